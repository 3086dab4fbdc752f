#pragma once
// The strip of eight tabbed head columns. This part holds the tab table and the
// per-tab parameter lists, and moves a tab's or a head's values into and out of
// a map (values in the parameters' own units). Message thread only.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

class HeadStripInner : public juce::Component
{
public:
    static constexpr int kNumTabs = 6;

    struct TabDef
    {
        const char* icon;   // one UTF-8 symbol; stored, drawn by no view
        const char* name;   // caption, such as "FILTER"
        juce::Colour colour;
    };

    // Indexed by tab number: 0 PHASE, 1 FILTER, 2 MOD, 3 FX, 4 RES, 5 EQ.
    static const TabDef kTabDefs[kNumTabs];

    // A fixed list of per-head parameter prefixes (identifier = prefix + head).
    struct PrefixList
    {
        const char* const* prefixes;
        int count;

        const char* const* begin() const noexcept { return prefixes; }
        const char* const* end() const noexcept { return prefixes + count; }
    };

    // The prefixes owned by each tab, in list order.
    static const PrefixList kTabParamPrefixes[kNumTabs];

    // What a head copy holds besides the six tabs' prefixes.
    static const PrefixList kHeadOnlyPrefixes;

    // The 34 prefixes of a head copy: every tab's list, then kHeadOnlyPrefixes.
    static juce::StringArray headParamPrefixes();

    using ParamMap = std::map<juce::String, float>;

    // Replaces `out` with the current values of tab `tab` of head `head`; a tab
    // outside 0..5 leaves it empty. Unknown identifiers and values that are not
    // finite are left out.
    static void collectTabParams (const juce::AudioProcessorValueTreeState& apvts, int head, int tab, ParamMap& out);

    // The same for the whole head parameter set.
    static void collectHeadParams (const juce::AudioProcessorValueTreeState& apvts, int head, ParamMap& out);

    // Writes every entry to head `head` (the key's suffix after its last '_' is
    // replaced by the head), through the target parameter's range, notifying the
    // host. Unknown identifiers and non-finite values are skipped.
    static void applyParamMap (juce::AudioProcessorValueTreeState& apvts, const ParamMap& values, int head);
};
