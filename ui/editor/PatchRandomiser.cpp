// Random patches: the tables of what "RND" and each tab's "R" draw, and the
// three kinds of draw. Message thread.

#include "ui/editor/PatchRandomiser.h"

#include <cmath>

#include "processor/ParameterIDs.h"

namespace
{
using Kind = PatchRandomiser::Kind;
using Draw = PatchRandomiser::Draw;

// Six of the seven wave shapes: "Smooth Rnd" is never drawn.
constexpr int kDrawnWaves = 6;
// A choice draw takes an index from 0 to one below its count, so this one covers 0 to 23.
constexpr int kAllNoteUnits = 24;
constexpr int kAllResonatorModes = 8;

// A choice row has to spell out two zeros for lo and hi, because the count is the last field of
// Draw; a switch row needs neither. Both modRate and modRateFree are drawn whichever way
// modRateSync falls, so the rate that is not in use changes too.
constexpr Draw kGlobals[] = {
    { "headSpread",  Kind::floatRange, 0.0f, 1.0f },
    { "feedback",    Kind::floatRange, 0.0f, 0.75f },
    { "mix",         Kind::floatRange, 0.3f, 1.0f },
    { "modDepth",    Kind::floatRange, 0.0f, 0.7f },
    { "modWave",     Kind::choice, 0.0f, 0.0f, kDrawnWaves },
    { "modRateSync", Kind::onOffSwitch },
    { "modRate",     Kind::choice, 0.0f, 0.0f, kAllNoteUnits },
    { "modRateFree", Kind::floatRange, 0.05f, 8.0f },
    { "modMode",     Kind::onOffSwitch },
};

// One range per randomised per-head parameter, shared by "RND" and the tabs.
constexpr Draw kHeadEnabled     { "headEnabled_",     Kind::onOffSwitch };
// The draw is uniform in the parameter's own units, so half of all results lie above the midpoint
// of 8040 and low values are rare.
constexpr Draw kBpfFreq         { "bpfFreq_",         Kind::floatRange, 80.0f, 16000.0f };
constexpr Draw kBpfQ            { "bpfQ_",            Kind::floatRange, 0.5f, 8.0f };
constexpr Draw kLfoDepth        { "lfoDepth_",        Kind::floatRange, 0.0f, 0.8f };
constexpr Draw kLfoRate         { "lfoRate_",         Kind::choice, 0.0f, 0.0f, kAllNoteUnits };
constexpr Draw kLfoWave         { "lfoWave_",         Kind::choice, 0.0f, 0.0f, kDrawnWaves };
constexpr Draw kLfoRateSync     { "lfoRateSync_",     Kind::onOffSwitch };
constexpr Draw kHeadModDepth    { "headModDepth_",    Kind::floatRange, 0.0f, 0.7f };
constexpr Draw kHeadModWave     { "headModWave_",     Kind::choice, 0.0f, 0.0f, kDrawnWaves };
constexpr Draw kHeadModRateSync { "headModRateSync_", Kind::onOffSwitch };
constexpr Draw kHeadModRate     { "headModRate_",     Kind::choice, 0.0f, 0.0f, kAllNoteUnits };
constexpr Draw kHeadModRateFree { "headModRateFree_", Kind::floatRange, 0.05f, 8.0f };
constexpr Draw kHeadModDuration { "headModDuration_", Kind::floatRange, 0.1f, 1.0f };
constexpr Draw kTremoRate       { "tremoRate_",       Kind::floatRange, 0.1f, 12.0f };
constexpr Draw kTremoDep        { "tremoDep_",        Kind::floatRange, 0.0f, 0.8f };
constexpr Draw kRingFreq        { "ringFreq_",        Kind::floatRange, 20.0f, 3000.0f };
constexpr Draw kRingMix         { "ringMix_",         Kind::floatRange, 0.0f, 0.7f };
constexpr Draw kResMode         { "resMode_",         Kind::choice, 0.0f, 0.0f, kAllResonatorModes };
constexpr Draw kResPitch        { "resPitch_",        Kind::floatRange, 40.0f, 2000.0f };
constexpr Draw kResDecay        { "resDecay_",        Kind::floatRange, 0.125f, 5.0f };
constexpr Draw kResMix          { "resMix_",          Kind::floatRange, 0.0f, 0.8f };
constexpr Draw kHeadPan         { "headPan_",         Kind::floatRange, -0.8f, 0.8f };
constexpr Draw kHeadOffset      { "headOffset_",      Kind::floatRange, -0.5f, 0.5f };
constexpr Draw kHeadOffsetL     { "headOffsetL_",     Kind::floatRange, -1.0f, 1.0f };
constexpr Draw kHeadOffsetR     { "headOffsetR_",     Kind::floatRange, -1.0f, 1.0f };
constexpr Draw kEqLowCut        { "eqLowCut_",        Kind::floatRange, 20.0f, 2000.0f };
// Overlaps kEqLowCut between 1000 and 2000; only when both draws land in that band can the corners
// cross.
constexpr Draw kEqHighCut       { "eqHighCut_",       Kind::floatRange, 1000.0f, 20000.0f };

// The two EQ corners are absent, so "RND" leaves them as they are and only the EQ tab draws them.
// The rows are copies of the constants above, so a changed range takes effect both here and in the
// tab that uses it.
constexpr Draw kPerHead[] = {
    kHeadEnabled, kBpfFreq, kBpfQ, kLfoDepth, kLfoRate, kLfoWave, kLfoRateSync,
    kHeadModDepth, kHeadModWave, kHeadModRateSync, kHeadModRate, kHeadModRateFree, kHeadModDuration,
    kTremoRate, kTremoDep, kRingFreq, kRingMix,
    kResMode, kResPitch, kResDecay, kResMix,
    kHeadPan, kHeadOffset, kHeadOffsetL, kHeadOffsetR,
};

// PHASE leaves the common offset and the phase switches alone, FILTER the drive
// and the free LFO rate, EQ its on switch (new corners are heard only where the
// EQ is already on; the two corners are drawn apart and may cross).
constexpr Draw kPhaseTab[] = { kHeadOffsetL, kHeadOffsetR };
// No tab lists kHeadEnabled, kHeadPan or kHeadOffset; those three change only through "RND".
constexpr Draw kFilterTab[] = { kBpfFreq, kBpfQ, kLfoDepth, kLfoRate, kLfoWave, kLfoRateSync };
constexpr Draw kModTab[] = { kHeadModDepth, kHeadModWave, kHeadModRateSync, kHeadModRate, kHeadModRateFree,
                         kHeadModDuration };
constexpr Draw kFxTab[] = { kTremoRate, kTremoDep, kRingFreq, kRingMix };
constexpr Draw kResTab[] = { kResMode, kResPitch, kResDecay, kResMix };
constexpr Draw kEqTab[] = { kEqLowCut, kEqHighCut };

// Taking the array by reference lets the compiler deduce its length, so a list cannot disagree
// with its table. The result only points at the rows, so the array must live as long as the list,
// as the namespace-scope tables here do.
template <size_t N>
constexpr PatchRandomiser::DrawList listOf (const Draw (&a)[N]) { return { a, (int) N }; }

// Writes a value in the parameter's own units, clamped into its range.
void writeReal (juce::RangedAudioParameter& p, float value)
{
    // The host interface takes 0..1, so the value is converted first: on a linear range of 0 to
    // 1000, 250 becomes 0.25. The clamp keeps a table range that is wider than the parameter's
    // from leaving 0..1.
    const float normalised = juce::jlimit (0.0f, 1.0f, p.convertTo0to1 (value));

    // A NaN passes through jlimit unchanged because its comparisons are all false, hence this test
    // after the clamp.
    if (std::isfinite (normalised))
        p.setValueNotifyingHost (normalised);
}
} // namespace

const PatchRandomiser::DrawList PatchRandomiser::kAllGlobals = listOf (kGlobals);
const PatchRandomiser::DrawList PatchRandomiser::kAllPerHead = listOf (kPerHead);
// The position is the tab number and must keep the order of the editor's tab row, PHASE = 0 to EQ
// = 5. A missing row would be zero-filled, giving an empty list that draws nothing.
const PatchRandomiser::DrawList PatchRandomiser::kTabPerHead[kNumTabs] = {
    listOf (kPhaseTab), listOf (kFilterTab), listOf (kModTab),
    listOf (kFxTab),    listOf (kResTab),    listOf (kEqTab),
};

void PatchRandomiser::setRandomFloat (juce::AudioProcessorValueTreeState& apvts, juce::Random& random,
                                      const juce::String& id, float lo, float hi)
{
    if (auto* p = apvts.getParameter (id))
    {
        // nextFloat lies in 0 up to but not including 1. For a pan of -0.8 to 0.8, a draw of 0.25
        // gives -0.8 + 0.25 * 1.6 = -0.4.
        const float v = lo + random.nextFloat() * (hi - lo);

        if (std::isfinite (v))
            writeReal (*p, v);
    }
}

void PatchRandomiser::setRandomChoice (juce::AudioProcessorValueTreeState& apvts, juce::Random& random,
                                       const juce::String& id, int n)
{
    // nextInt needs a positive bound. Since choices defaults to 0, a choice row that leaves out
    // its count ends here and changes nothing.
    if (n < 1)
        return;

    // With n = 6 the index runs from 0 to 5 and is written as a real value, so the parameter's own
    // range turns it into 0..1.
    if (auto* p = apvts.getParameter (id))
        writeReal (*p, (float) random.nextInt (n));
}

void PatchRandomiser::setRandomSwitch (juce::AudioProcessorValueTreeState& apvts, juce::Random& random,
                                       const juce::String& id)
{
    // 0 and 1 are already the ends of the normalised range, so no conversion through writeReal is
    // needed.
    if (auto* p = apvts.getParameter (id))
        p->setValueNotifyingHost (random.nextFloat() > 0.5f ? 1.0f : 0.0f);
}

void PatchRandomiser::apply (juce::AudioProcessorValueTreeState& apvts, juce::Random& random, const Draw& draw,
                             const juce::String& id)
{
    // Each kind reads only its own fields: lo and hi for a range, choices for an index, neither
    // for a switch.
    switch (draw.kind)
    {
        case Kind::floatRange: setRandomFloat (apvts, random, id, draw.lo, draw.hi); break;
        case Kind::choice:     setRandomChoice (apvts, random, id, draw.choices); break;
        case Kind::onOffSwitch: setRandomSwitch (apvts, random, id); break;
    }
}

void PatchRandomiser::randomiseAll (juce::AudioProcessorValueTreeState& apvts, juce::Random& random)
{
    // Globals come first and then head by head, so the order of the rows decides which random
    // number each parameter receives; reordering a table changes the patch a given seed produces.
    for (const auto& draw : kAllGlobals)
        apply (apvts, random, draw, draw.id);

    // The identifier is the prefix plus the zero-based head number: "bpfFreq_" for head 3 becomes
    // "bpfFreq_3".
    for (int head = 0; head < kNumHeads; ++head)
        for (const auto& draw : kAllPerHead)
            apply (apvts, random, draw, juce::String (draw.id) + juce::String (head));
}

void PatchRandomiser::randomiseTab (juce::AudioProcessorValueTreeState& apvts, juce::Random& random, int tab)
{
    // Must come before the loop, because tab indexes kTabPerHead directly.
    if (tab < 0 || tab >= kNumTabs)
        return;

    for (int head = 0; head < kNumHeads; ++head)
        for (const auto& draw : kTabPerHead[tab])
            apply (apvts, random, draw, juce::String (draw.id) + juce::String (head));
}
