#pragma once
// Random patches for the editor's "RND" button and the six "R" buttons of its
// tab row: every listed parameter gets a value drawn from a fixed range, most
// narrower than the parameter's own, written through the parameter's range
// with the host notified. Message thread; values in the parameters' own units.

#include <juce_audio_processors/juce_audio_processors.h>

class PatchRandomiser
{
public:
    enum class Kind
    {
        floatRange, // uniform in [lo, hi] in real units, not along the knob's travel
        choice,     // index 0..choices-1
        onOffSwitch // off or on, even odds
    };

    struct Draw
    {
        const char* id; // a global identifier, or a per-head prefix ending in '_'
        Kind kind;
        float lo = 0.0f;
        float hi = 0.0f;
        int choices = 0;
    };

    struct DrawList
    {
        const Draw* draws;
        int count;

        const Draw* begin() const noexcept { return draws; }
        const Draw* end() const noexcept { return draws + count; }
    };

    static constexpr int kNumTabs = 6;

    // What "RND" draws: these globals, then these prefixes for heads 0..7.
    static const DrawList kAllGlobals;
    static const DrawList kAllPerHead;

    // What the "R" of tab 0..5 (PHASE, FILTER, MOD, FX, RES, EQ) draws on every head.
    static const DrawList kTabPerHead[kNumTabs];

    // The draws. A parameter that does not exist is skipped without drawing;
    // a value that is not finite is never written.
    static void setRandomFloat (juce::AudioProcessorValueTreeState&, juce::Random&, const juce::String& id,
                                float lo, float hi);
    static void setRandomChoice (juce::AudioProcessorValueTreeState&, juce::Random&, const juce::String& id, int n);
    static void setRandomSwitch (juce::AudioProcessorValueTreeState&, juce::Random&, const juce::String& id);
    static void apply (juce::AudioProcessorValueTreeState&, juce::Random&, const Draw&, const juce::String& id);

    static void randomiseAll (juce::AudioProcessorValueTreeState&, juce::Random&);

    // A tab outside 0..5 changes nothing.
    static void randomiseTab (juce::AudioProcessorValueTreeState&, juce::Random&, int tab);
};
