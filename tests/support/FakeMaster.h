#pragma once
// Access to the fake MTS-ESP master library built beside the test binaries.

#include <dlfcn.h>

#include <juce_core/juce_core.h>

struct FakeMaster
{
    static juce::String path()
    {
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
            .getSiblingFile ("libfake_mts_master.so").getFullPathName();
    }

    // The layer opens the library with RTLD_LOCAL; a second dlopen of the same
    // path returns the same instance, so the controls reach its state.
    static void* handle()
    {
        static void* h = dlopen (path().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        return h;
    }

    static void setActive (bool active)
    {
        using Fn = void (*) (int);
        if (auto fn = reinterpret_cast<Fn> (dlsym (handle(), "fakeMasterSetActive")))
            fn (active ? 1 : 0);
    }

    // Plain twelve-tone equal temperament at A4 = 440 Hz, period 12, instead of quarter tones.
    static void setTwelveTone (bool on)
    {
        using Fn = void (*) (int);
        if (auto fn = reinterpret_cast<Fn> (dlsym (handle(), "fakeMasterSetTwelveTone")))
            fn (on ? 1 : 0);
    }

    // A UTF-8 scale name (a literal: the master keeps the pointer); null restores the default.
    static void setScaleName (const char* name)
    {
        using Fn = void (*) (const char*);
        if (auto fn = reinterpret_cast<Fn> (dlsym (handle(), "fakeMasterSetScaleName")))
            fn (name);
    }

    static int clientCount()
    {
        using Fn = int (*)();
        auto fn = reinterpret_cast<Fn> (dlsym (handle(), "fakeMasterClientCount"));
        return fn != nullptr ? fn() : -1000;
    }
};
