/*
 * Connects a client to a tuning master library found at run time and turns its tables into note
 * frequencies. Registration searches a path list, loads the first library that qualifies, caches
 * its function pointers for the process and stores a pointer to them in the client. Each query
 * then asks that library again whether a master is active and falls back to fixed defaults if not.
 * Register before querying, and deregister last, since that frees the client.
 */
#include "processor/MtsEspClient.h"

#include <cmath>
#include <dlfcn.h>
#include <map>
#include <mutex>

namespace
{
struct MasterLibrary
{
    using IsActiveFn = int (*)();
    using TuningFn = const double* (*)();
    using ChannelTuningFn = const double* (*) (int);
    using ScaleNameFn = const char* (*)();
    using PeriodFn = double (*)();
    using NotifyFn = void (*)();

    // The one required entry point: loadMasterLibrary rejects a library without it, so
    // MTS_HasMaster calls it unchecked. The pointers below may stay null and need a test before
    // each call.
    IsActiveFn isActive = nullptr;
    TuningFn tuning = nullptr;
    ChannelTuningFn channelTuning = nullptr;
    ScaleNameFn scaleName = nullptr;
    PeriodFn period = nullptr;
    NotifyFn clientAdded = nullptr;
    NotifyFn clientRemoved = nullptr;
};

// Loaded libraries are kept for the life of the process: clients on other
// threads may still hold their function pointers.
const MasterLibrary* loadMasterLibrary (const juce::StringArray& paths)
{
    static std::mutex mutex;
    // Map nodes do not move on insertion, so returned pointers stay valid as more libraries load.
    // Only successes are stored; a path that failed is tried again on the next call.
    static std::map<juce::String, MasterLibrary> loaded;

    const std::lock_guard<std::mutex> lock (mutex);

    for (const auto& path : paths)
    {
        // Looked up per path, inside the loop, so an earlier path that has become loadable still
        // wins over a later one already cached.
        if (auto it = loaded.find (path); it != loaded.end())
            return &it->second;

        // A bare file name would make dlopen search the system's library directories, so only
        // absolute paths to existing files get through.
        if (! juce::File::isAbsolutePath (path) || ! juce::File (path).existsAsFile())
            continue;

        void* handle = dlopen (path.toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            continue;

        MasterLibrary lib;
        lib.isActive = reinterpret_cast<MasterLibrary::IsActiveFn> (dlsym (handle, "mtsMasterIsActive"));
        if (lib.isActive == nullptr)
        {
            dlclose (handle);
            continue;
        }
        lib.tuning = reinterpret_cast<MasterLibrary::TuningFn> (dlsym (handle, "mtsMasterTuning"));
        lib.channelTuning = reinterpret_cast<MasterLibrary::ChannelTuningFn> (dlsym (handle, "mtsMasterChannelTuning"));
        lib.scaleName = reinterpret_cast<MasterLibrary::ScaleNameFn> (dlsym (handle, "mtsMasterScaleName"));
        lib.period = reinterpret_cast<MasterLibrary::PeriodFn> (dlsym (handle, "mtsMasterPeriodSemitones"));
        lib.clientAdded = reinterpret_cast<MasterLibrary::NotifyFn> (dlsym (handle, "mtsMasterClientAdded"));
        lib.clientRemoved = reinterpret_cast<MasterLibrary::NotifyFn> (dlsym (handle, "mtsMasterClientRemoved"));

        return &loaded.emplace (path, lib).first->second;
    }

    return nullptr;
}

double equalTemperament (int note) noexcept
{
    // Dividing by 12.0 keeps fractions of an octave, which integer division would drop: note 69
    // gives 440 Hz, 81 gives 880 and 60 about 261.63.
    return 440.0 * std::pow (2.0, (note - 69) / 12.0);
}

bool isUsableFrequency (double hz) noexcept
{
    return std::isfinite (hz) && hz > 0.0;
}
} // namespace

struct MTSClient
{
    // Set once at registration and null if no library qualified; a library installed later is seen
    // only by newly registered clients.
    const MasterLibrary* library = nullptr;
};

juce::StringArray mtsesp::defaultMasterLibraryPaths()
{
   #if JUCE_WINDOWS
    return { juce::File::getSpecialLocation (juce::File::globalApplicationsDirectory)
                 .getChildFile ("Common Files").getChildFile ("MTS-ESP").getChildFile ("LIBMTS.dll").getFullPathName() };
   #elif JUCE_MAC
    return { "/Library/Application Support/MTS-ESP/libMTS.dylib" };
   #else
    return { "/Library/Application Support/MTS-ESP/libMTS.dylib", "/usr/local/lib/libMTS.so" };
   #endif
}

MTSClient* mtsesp::registerClientWithPaths (const juce::StringArray& paths)
{
    auto* client = new MTSClient();
    client->library = loadMasterLibrary (paths);
    // Runs after the loader's lock is released, and is matched by clientRemoved in
    // MTS_DeregisterClient.
    if (client->library != nullptr && client->library->clientAdded != nullptr)
        client->library->clientAdded();
    return client;
}

namespace
{
juce::StringArray& pathOverride()
{
    // No lock guards this list, so overriding and registering must stay on one thread.
    static juce::StringArray paths;
    return paths;
}
} // namespace

void mtsesp::overrideMasterLibraryPaths (const juce::StringArray& paths)
{
    pathOverride() = paths;
}

MTSClient* MTS_RegisterClient()
{
    const auto& custom = pathOverride();
    return mtsesp::registerClientWithPaths (custom.isEmpty() ? mtsesp::defaultMasterLibraryPaths() : custom);
}

void MTS_DeregisterClient (MTSClient* client)
{
    if (client == nullptr)
        return;
    if (client->library != nullptr && client->library->clientRemoved != nullptr)
        client->library->clientRemoved();
    delete client;
}

bool MTS_HasMaster (const MTSClient* client)
{
    return client != nullptr && client->library != nullptr && client->library->isActive() != 0;
}

double MTS_NoteToFrequency (const MTSClient* client, char midiNote, char midiChannel)
{
    // Keeps the index inside the 128-entry table; where char is signed, bytes from 0x80 up arrive
    // negative and become note 0.
    const int note = juce::jlimit (0, 127, (int) midiNote);

    if (MTS_HasMaster (client))
    {
        const auto* lib = client->library;
        const int channel = (int) midiChannel;
        const double* table = nullptr;
        // A channel outside 0..15, such as -1, skips the per-channel lookup and uses the global
        // table.
        if (lib->channelTuning != nullptr && channel >= 0 && channel < 16)
            table = lib->channelTuning (channel);
        if (table == nullptr && lib->tuning != nullptr)
            table = lib->tuning();
        // An unusable entry goes straight to equal temperament; a bad value in a channel table
        // does not cause a second look in the global one.
        if (table != nullptr && isUsableFrequency (table[note]))
            return table[note];
    }

    return equalTemperament (note);
}

const char* MTS_GetScaleName (const MTSClient* client)
{
    if (MTS_HasMaster (client) && client->library->scaleName != nullptr)
        return client->library->scaleName();
    return "";
}

double MTS_GetPeriodSemitones (const MTSClient* client)
{
    if (MTS_HasMaster (client) && client->library->period != nullptr)
    {
        const double p = client->library->period();
        if (std::isfinite (p) && p > 0.0)
            return p;
    }
    return 12.0;
}
