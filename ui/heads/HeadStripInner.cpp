/*
 * Copies a head's parameter values out of the parameter tree into a map, and writes such a map
 * back to any head. The prefix tables decide what a copy holds: the collect functions append a
 * head number to each prefix and key the map by the resulting identifier. Applying swaps that
 * number for the target head's, so a map taken from one head fits all the others. Values stay in
 * the parameters' own units until they are written.
 */
#include "ui/heads/HeadStripInner.h"

#include <cmath>

// The palette's colours are inline variables, initialised before the tables of
// this file that copy them at start-up.
#include "ui/controls/Palette.h"

namespace
{
// Each prefix must end in '_', because applyParamMap cuts the key after its last underscore. Heads
// count from 0 here: "headPan_0" belongs to the column titled HEAD 1.
const char* const kPhasePrefixes[] = { "headGain_", "headPan_", "headOffsetL_", "headOffsetR_",
                                       "headPhaseL_", "headPhaseR_", "headSwap_" };
const char* const kFilterPrefixes[] = { "bpfFreq_", "bpfQ_", "headDrive_", "lfoDepth_",
                                        "lfoRateFree_", "lfoRate_", "lfoWave_" };
const char* const kModPrefixes[] = { "headModDepth_", "headModRateFree_", "headModRate_",
                                     "headModWave_", "headModDuration_", "headModPhaseOff_" };
const char* const kFxPrefixes[] = { "tremoRate_", "tremoDep_", "ringFreq_", "ringMix_" };
const char* const kResPrefixes[] = { "resPitch_", "resDecay_", "resMix_", "resMode_" };
const char* const kEqPrefixes[] = { "eqLowCut_", "eqHighCut_", "eqEnable_" };
const char* const kHeadOnly[] = { "headEnabled_", "headOffset_", "headMidiEn_" };

// Only points at the table, with the count taken from the array's size, so the array must outlive
// the list.
template <size_t N>
constexpr HeadStripInner::PrefixList listOf (const char* const (&a)[N]) { return { a, (int) N }; }

// Adds prefix + head for every prefix whose parameter exists and holds a finite value.
void collectPrefixes (const juce::AudioProcessorValueTreeState& apvts, int head,
                      const HeadStripInner::PrefixList& list, HeadStripInner::ParamMap& out)
{
    const juce::String suffix (head);

    for (auto* prefix : list)
    {
        const auto id = juce::String (prefix) + suffix;

        if (auto* raw = apvts.getRawParameterValue (id))
        {
            const float v = raw->load();

            // A skipped value has no key, so a later paste leaves that parameter of the target
            // head alone.
            if (std::isfinite (v))
                out[id] = v;
        }
    }
}
} // namespace

const HeadStripInner::TabDef HeadStripInner::kTabDefs[kNumTabs] = {
    { u8"\u25CD", "PHASE",  juce::Colour (0xffd9ccacu) },
    { u8"\u2299", "FILTER", juce::Colour (0xff00c8e0u) },
    { u8"\u223F", "MOD",    kModColour },
    { u8"\u2B21", "FX",     juce::Colour (0xff6090f0u) },
    { u8"\u25CE", "RES",    juce::Colour (0xff00e080u) },
    { u8"\u224B", "EQ",     juce::Colour (0xffff8040u) },
};

// Same order as kTabDefs and the Tab enum; the three must change together.
const HeadStripInner::PrefixList HeadStripInner::kTabParamPrefixes[kNumTabs] = {
    listOf (kPhasePrefixes), listOf (kFilterPrefixes), listOf (kModPrefixes),
    listOf (kFxPrefixes),    listOf (kResPrefixes),    listOf (kEqPrefixes),
};

const HeadStripInner::PrefixList HeadStripInner::kHeadOnlyPrefixes = listOf (kHeadOnly);

juce::StringArray HeadStripInner::headParamPrefixes()
{
    juce::StringArray all;

    for (const auto& list : kTabParamPrefixes)
        for (auto* prefix : list)
            all.add (prefix);

    for (auto* prefix : kHeadOnlyPrefixes)
        all.add (prefix);

    return all;
}

void HeadStripInner::collectTabParams (const juce::AudioProcessorValueTreeState& apvts, int head, int tab, ParamMap& out)
{
    out.clear();

    if (tab >= 0 && tab < kNumTabs)
        collectPrefixes (apvts, head, kTabParamPrefixes[tab], out);
}

void HeadStripInner::collectHeadParams (const juce::AudioProcessorValueTreeState& apvts, int head, ParamMap& out)
{
    out.clear();

    // collectTabParams would clear the map on every tab, so the lists are gathered directly.
    for (const auto& list : kTabParamPrefixes)
        collectPrefixes (apvts, head, list, out);

    collectPrefixes (apvts, head, kHeadOnlyPrefixes, out);
}

void HeadStripInner::applyParamMap (juce::AudioProcessorValueTreeState& apvts, const ParamMap& values, int head)
{
    const juce::String suffix (head);

    for (const auto& [key, value] : values)
    {
        if (! std::isfinite (value))
            continue;

        // For head 5, "lfoRateFree_2" is cut after index 11 and becomes "lfoRateFree_5". A key
        // without an underscore is used unchanged, whatever the head.
        const int underscore = key.lastIndexOfChar ('_');
        const auto id = underscore >= 0 ? key.substring (0, underscore + 1) + suffix : key;

        if (auto* param = apvts.getParameter (id))
            param->setValueNotifyingHost (param->convertTo0to1 (value));
    }
}
