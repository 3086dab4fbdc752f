// Loads the built Carrovane VST3 bundle the way a DAW does and runs it at
// 48 kHz in blocks of 128 on a steady noise input, for counting the
// instructions of its process call under callgrind. The loop is filled for a
// second first; the counters are zeroed after that, so only the measured
// blocks count. Main thread only.
//
//   carrovane_hosted_run <bundle> <default|full> <measured blocks>
//
// With "editor" or "unmapped" in place of the block count it plays in real time
// instead, with the editor open (HostedEditorRun.cpp), for the seconds given;
// "blank" and "blank-unmapped" do the same with an empty component of the
// editor's size in the host's window and the editor never created, which is
// what the host costs by itself:
//
//   carrovane_hosted_run <bundle> <default|full> <editor|unmapped|blank|blank-unmapped> <seconds>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <valgrind/callgrind.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 128;

struct Setter
{
    std::map<juce::String, juce::AudioProcessorParameter*> byName;
    bool ok = true;

    explicit Setter (juce::AudioPluginInstance& plugin)
    {
        for (auto* p : plugin.getParameters())
            byName[p->getName (100)] = p;
    }

    // Sets a parameter from the text the plug-in itself would show for it.
    void set (const juce::String& name, const juce::String& text)
    {
        auto it = byName.find (name);
        if (it == byName.end())
        {
            std::fprintf (stderr, "no parameter \"%s\"\n", name.toRawUTF8());
            ok = false;
            return;
        }
        it->second->setValueNotifyingHost (it->second->getValueForText (text));
    }
};

// Every head voiced: per-head Square and Sine modulation (Square jumps
// crossfade), EQ, drive, tremolo, ring modulator, sine filter LFO, feedback 0.6,
// modal (Bell) resonators on heads 1-4 and K-S strings on heads 5-8.
void setFullPatch (Setter& s)
{
    s.set ("Feedback", "0.6");
    s.set ("Mod Mode Per-Head", "Per-Head");
    for (int k = 0; k < 8; ++k)
    {
        const juce::String head = "Head " + juce::String (k + 1) + " ";
        s.set (head + "Enabled", "On");
        s.set (head + "Mod Wave", k % 2 == 0 ? "Square" : "Sine");
        s.set (head + "Mod Depth", "0.3");
        s.set (head + "Mod Rate Sync", "Free");
        s.set (head + "Mod Rate (Free)", juce::String (2.0 + 0.5 * k));
        s.set (head + "EQ Enable", "1");
        s.set (head + "EQ Low Cut", "120");
        s.set (head + "EQ High Cut", "9000");
        s.set (head + "Drive", "0.5");
        s.set (head + "Tremolo Depth", "0.5");
        s.set (head + "Ring Mix", "0.4");
        s.set (head + "LFO Depth", "0.5");
        s.set (head + "LFO Wave", "Sine"); // no random draws: two runs give the same output
        s.set (head + "Res Mode", k < 4 ? "Bell" : "K-S");
        s.set (head + "Res Mix", "0.6");
        s.set (head + "Res Decay", "2");
    }
}
} // namespace

int runWithEditor (juce::AudioPluginInstance& plugin, double seconds, bool unmapped, bool blank,
                   const std::set<int>& hostThreads);
std::set<int> threadIds();

int main (int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf (stderr, "usage: %s <bundle> <default|full> <measured blocks>\n", argv[0]);
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    // The host's own timer thread starts (from the message loop) before the
    // plug-in is loaded, so that every thread that appears later is one the
    // plug-in started.
    struct Nothing : juce::Timer
    {
        void timerCallback() override {}
    } nothing;
    nothing.startTimer (1000);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    nothing.stopTimer();
    const auto hostThreads = threadIds();
    const juce::String bundle (argv[1]);
    const juce::String patch (argv[2]);
    const int measured = juce::String (argv[3]).getIntValue();

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle);
    if (found.isEmpty())
    {
        std::fprintf (stderr, "no plug-in in %s\n", bundle.toRawUTF8());
        return 1;
    }
    juce::String error;
    auto plugin = format.createInstanceFromDescription (*found[0], kRate, kBlock, error);
    if (plugin == nullptr)
    {
        std::fprintf (stderr, "could not load: %s\n", error.toRawUTF8());
        return 1;
    }

    Setter setter (*plugin);
    if (patch == "full")
        setFullPatch (setter);
    else if (patch != "default")
    {
        std::fprintf (stderr, "unknown patch %s\n", patch.toRawUTF8());
        return 2;
    }
    if (! setter.ok)
        return 1;

    const juce::String mode (argv[3]);
    if (mode == "editor" || mode == "unmapped" || mode == "blank" || mode == "blank-unmapped")
        return runWithEditor (*plugin, argc > 4 ? juce::String (argv[4]).getDoubleValue() : 10.0,
                              mode.endsWith ("unmapped"), mode.startsWith ("blank"), hostThreads);

    plugin->setPlayConfigDetails (2, 2, kRate, kBlock);
    plugin->prepareToPlay (kRate, kBlock);

    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;
    juce::Random random (1);
    std::vector<float> noise ((size_t) kBlock * 2);
    for (auto& x : noise)
        x = 0.5f * (random.nextFloat() * 2.0f - 1.0f);
    const auto runBlock = [&]
    {
        buffer.copyFrom (0, 0, noise.data(), kBlock);
        buffer.copyFrom (1, 0, noise.data() + kBlock, kBlock);
        midi.clear();
        plugin->processBlock (buffer, midi);
    };

    for (int i = 0; i < (int) (kRate / kBlock) + 1; ++i)
        runBlock();

    // A hash of the measured output's bits tells two builds that sound the same apart from ones that don't.
    std::uint64_t hash = 1469598103934665603ull;
    CALLGRIND_ZERO_STATS;
    for (int i = 0; i < measured; ++i)
    {
        runBlock();
        for (int c = 0; c < 2; ++c)
            for (int s = 0; s < kBlock; ++s)
            {
                std::uint32_t bits;
                const float x = buffer.getSample (c, s);
                std::memcpy (&bits, &x, sizeof bits);
                hash = (hash ^ bits) * 1099511628211ull;
            }
    }
    CALLGRIND_DUMP_STATS_AT ("measured");

    float peak = 0.0f;
    for (int c = 0; c < 2; ++c)
        peak = std::max (peak, buffer.getMagnitude (c, 0, kBlock));
    std::printf ("patch %s: %d blocks of %d, last block peak %.4f, output hash %016llx\n", patch.toRawUTF8(), measured,
                 kBlock, peak, (unsigned long long) hash);
    plugin->releaseResources();
    return 0;
}
