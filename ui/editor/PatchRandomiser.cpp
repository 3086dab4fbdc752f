// Random patches: the tables of what "RND" and each tab's "R" draw, and the
// three kinds of draw. Message thread.

#include "ui/editor/PatchRandomiser.h"

#include <cmath>

#include "processor/ParameterIDs.h"

namespace
{
using Kind = PatchRandomiser::Kind;
using Spec = PatchRandomiser::Spec;

// Six of the seven wave shapes: "Smooth Rnd" is never drawn.
constexpr int kDrawnWaves = 6;
constexpr int kAllNoteUnits = 24;
constexpr int kAllResonatorModes = 8;

constexpr Spec kGlobals[] = {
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
constexpr Spec kHeadEnabled     { "headEnabled_",     Kind::onOffSwitch };
constexpr Spec kBpfFreq         { "bpfFreq_",         Kind::floatRange, 80.0f, 16000.0f };
constexpr Spec kBpfQ            { "bpfQ_",            Kind::floatRange, 0.5f, 8.0f };
constexpr Spec kLfoDepth        { "lfoDepth_",        Kind::floatRange, 0.0f, 0.8f };
constexpr Spec kLfoRate         { "lfoRate_",         Kind::choice, 0.0f, 0.0f, kAllNoteUnits };
constexpr Spec kLfoWave         { "lfoWave_",         Kind::choice, 0.0f, 0.0f, kDrawnWaves };
constexpr Spec kLfoRateSync     { "lfoRateSync_",     Kind::onOffSwitch };
constexpr Spec kHeadModDepth    { "headModDepth_",    Kind::floatRange, 0.0f, 0.7f };
constexpr Spec kHeadModWave     { "headModWave_",     Kind::choice, 0.0f, 0.0f, kDrawnWaves };
constexpr Spec kHeadModRateSync { "headModRateSync_", Kind::onOffSwitch };
constexpr Spec kHeadModRate     { "headModRate_",     Kind::choice, 0.0f, 0.0f, kAllNoteUnits };
constexpr Spec kHeadModRateFree { "headModRateFree_", Kind::floatRange, 0.05f, 8.0f };
constexpr Spec kHeadModDuration { "headModDuration_", Kind::floatRange, 0.1f, 1.0f };
constexpr Spec kTremoRate       { "tremoRate_",       Kind::floatRange, 0.1f, 12.0f };
constexpr Spec kTremoDep        { "tremoDep_",        Kind::floatRange, 0.0f, 0.8f };
constexpr Spec kRingFreq        { "ringFreq_",        Kind::floatRange, 20.0f, 3000.0f };
constexpr Spec kRingMix         { "ringMix_",         Kind::floatRange, 0.0f, 0.7f };
constexpr Spec kResMode         { "resMode_",         Kind::choice, 0.0f, 0.0f, kAllResonatorModes };
constexpr Spec kResPitch        { "resPitch_",        Kind::floatRange, 40.0f, 2000.0f };
constexpr Spec kResDecay        { "resDecay_",        Kind::floatRange, 0.125f, 5.0f };
constexpr Spec kResMix          { "resMix_",          Kind::floatRange, 0.0f, 0.8f };
constexpr Spec kHeadPan         { "headPan_",         Kind::floatRange, -0.8f, 0.8f };
constexpr Spec kHeadOffset      { "headOffset_",      Kind::floatRange, -0.5f, 0.5f };
constexpr Spec kHeadOffsetL     { "headOffsetL_",     Kind::floatRange, -1.0f, 1.0f };
constexpr Spec kHeadOffsetR     { "headOffsetR_",     Kind::floatRange, -1.0f, 1.0f };
constexpr Spec kEqLowCut        { "eqLowCut_",        Kind::floatRange, 20.0f, 2000.0f };
constexpr Spec kEqHighCut       { "eqHighCut_",       Kind::floatRange, 1000.0f, 20000.0f };

constexpr Spec kPerHead[] = {
    kHeadEnabled, kBpfFreq, kBpfQ, kLfoDepth, kLfoRate, kLfoWave, kLfoRateSync,
    kHeadModDepth, kHeadModWave, kHeadModRateSync, kHeadModRate, kHeadModRateFree, kHeadModDuration,
    kTremoRate, kTremoDep, kRingFreq, kRingMix,
    kResMode, kResPitch, kResDecay, kResMix,
    kHeadPan, kHeadOffset, kHeadOffsetL, kHeadOffsetR,
};

// PHASE leaves the common offset and the phase switches alone, FILTER the drive
// and the free LFO rate, EQ its on switch (new corners are heard only where the
// EQ is already on; the two corners are drawn apart and may cross).
constexpr Spec kPhaseTab[] = { kHeadOffsetL, kHeadOffsetR };
constexpr Spec kFilterTab[] = { kBpfFreq, kBpfQ, kLfoDepth, kLfoRate, kLfoWave, kLfoRateSync };
constexpr Spec kModTab[] = { kHeadModDepth, kHeadModWave, kHeadModRateSync, kHeadModRate, kHeadModRateFree,
                         kHeadModDuration };
constexpr Spec kFxTab[] = { kTremoRate, kTremoDep, kRingFreq, kRingMix };
constexpr Spec kResTab[] = { kResMode, kResPitch, kResDecay, kResMix };
constexpr Spec kEqTab[] = { kEqLowCut, kEqHighCut };

template <size_t N>
constexpr PatchRandomiser::SpecList listOf (const Spec (&a)[N]) { return { a, (int) N }; }

// Writes a value in the parameter's own units, clamped into its range.
void writeReal (juce::RangedAudioParameter& p, float value)
{
    const float normalised = juce::jlimit (0.0f, 1.0f, p.convertTo0to1 (value));

    if (std::isfinite (normalised))
        p.setValueNotifyingHost (normalised);
}
} // namespace

const PatchRandomiser::SpecList PatchRandomiser::kAllGlobals = listOf (kGlobals);
const PatchRandomiser::SpecList PatchRandomiser::kAllPerHead = listOf (kPerHead);
const PatchRandomiser::SpecList PatchRandomiser::kTabPerHead[kNumTabs] = {
    listOf (kPhaseTab), listOf (kFilterTab), listOf (kModTab),
    listOf (kFxTab),    listOf (kResTab),    listOf (kEqTab),
};

void PatchRandomiser::setRandomFloat (juce::AudioProcessorValueTreeState& apvts, juce::Random& random,
                                      const juce::String& id, float lo, float hi)
{
    if (auto* p = apvts.getParameter (id))
    {
        const float v = lo + random.nextFloat() * (hi - lo);

        if (std::isfinite (v))
            writeReal (*p, v);
    }
}

void PatchRandomiser::setRandomChoice (juce::AudioProcessorValueTreeState& apvts, juce::Random& random,
                                       const juce::String& id, int n)
{
    if (n < 1)
        return;

    if (auto* p = apvts.getParameter (id))
        writeReal (*p, (float) random.nextInt (n));
}

void PatchRandomiser::setRandomSwitch (juce::AudioProcessorValueTreeState& apvts, juce::Random& random,
                                       const juce::String& id)
{
    if (auto* p = apvts.getParameter (id))
        p->setValueNotifyingHost (random.nextFloat() > 0.5f ? 1.0f : 0.0f);
}

void PatchRandomiser::apply (juce::AudioProcessorValueTreeState& apvts, juce::Random& random, const Spec& spec,
                             const juce::String& id)
{
    switch (spec.kind)
    {
        case Kind::floatRange: setRandomFloat (apvts, random, id, spec.lo, spec.hi); break;
        case Kind::choice:     setRandomChoice (apvts, random, id, spec.choices); break;
        case Kind::onOffSwitch: setRandomSwitch (apvts, random, id); break;
    }
}

void PatchRandomiser::randomiseAll (juce::AudioProcessorValueTreeState& apvts, juce::Random& random)
{
    for (const auto& spec : kAllGlobals)
        apply (apvts, random, spec, spec.id);

    for (int head = 0; head < kNumHeads; ++head)
        for (const auto& spec : kAllPerHead)
            apply (apvts, random, spec, juce::String (spec.id) + juce::String (head));
}

void PatchRandomiser::randomiseTab (juce::AudioProcessorValueTreeState& apvts, juce::Random& random, int tab)
{
    if (tab < 0 || tab >= kNumTabs)
        return;

    for (int head = 0; head < kNumHeads; ++head)
        for (const auto& spec : kTabPerHead[tab])
            apply (apvts, random, spec, juce::String (spec.id) + juce::String (head));
}
