/*
 * Pins the plugin's parameter list and the small conversions around it. A hand-written table is
 * compared with the processor's parameters index by index, so an inserted, moved or retuned
 * parameter fails at its host position. The other tests cover the per-head identifier strings, the
 * decibel text of the head gain, the note lengths in beats and the sine table. A deliberate change
 * to the layout has to be made in the table here as well, at the same position.
 */
#include <gtest/gtest.h>

#include "processor/GainText.h"
#include "processor/PluginProcessor.h"
#include "processor/SinTable.h"

namespace
{
// One expected parameter. The kind decides which fields are compared: float rows use the range,
// skew and default, choice rows use the list and the default as an index.
struct ParamSpec
{
    juce::String id;
    juce::String name;
    char kind; // 'f' float, 'c' choice
    float start, end, interval, skew, def;
    // Not owned, and null on float rows; the list must outlive the row.
    const juce::StringArray* choices;
};

// The expected table, written out independently of the layout code.
std::vector<ParamSpec> expectedParameters()
{
    std::vector<ParamSpec> p;
    auto f = [&] (juce::String id, juce::String name, float s, float e, float i, float k, float d) {
        p.push_back ({ id, name, 'f', s, e, i, k, d, nullptr });
    };
    // Keeps the address of the list it is given, so a temporary must not be passed. The range runs
    // over the indices: 24 note units give 0 to 23.
    auto c = [&] (juce::String id, juce::String name, const juce::StringArray& list, int d) {
        p.push_back ({ id, name, 'c', 0, (float) list.size() - 1, 1, 1, (float) d, &list });
    };
    const juce::StringArray stops { "Stop No", "Stop Res Ring", "Stop All" };
    // Static because the returned rows point at this list after the function has ended; the local
    // above would be gone by then.
    static const juce::StringArray stopList = stops;

    c ("loopRate", "Loop Rate", kNoteUnits, 4);
    f ("loopSpeed", "Loop Speed", 0.05f, 4, 0.001f, 0.4f, 1);
    c ("loopSync", "Loop Sync", kSyncModeNames, 1);
    f ("headSpread", "Head Spread", 0, 1, 0.001f, 1, 1);
    f ("spreadPivot", "Spread Pivot", 0, 1, 0.001f, 1, 0);
    f ("spreadSkew", "Spread Skew", -1, 1, 0.001f, 1, 0);
    f ("feedback", "Feedback", 0, 0.99f, 0.001f, 1, 0.3f);
    f ("mix", "Mix", 0, 1, 0.001f, 1, 0.7f);
    f ("wetGain", "Wet Gain", 0, 4, 0.001f, 0.5f, 1);
    // On/off switches in this form are float parameters with range 0 to 1 and step 1, so the test
    // expects a float type for them, unlike the per-head "Enabled", which is a two-entry choice.
    f ("loopFeedback", "Loop Feedback", 0, 1, 1, 1, 0);
    f ("limiterOn", "Limiter", 0, 1, 1, 1, 1);
    f ("fbBoost", "FB Boost", 0, 1, 1, 1, 0);
    f ("fbRMS", "FB RMS", 0, 1, 1, 1, 0);
    c ("modWave", "Mod Wave", kWaveShapeNames, 0);
    c ("modRate", "Mod Rate", kNoteUnits, 7);
    f ("modRateFree", "Mod Rate (Free)", 0.05f, 20, 0.001f, 0.35f, 0.5f);
    c ("modRateSync", "Mod Rate Sync", kSyncModeNames, 1);
    f ("modDepth", "Mod Depth", 0, 1, 0.001f, 1, 0);
    f ("modDuration", "Mod Duration", 0, 1, 0.001f, 1, 1);
    c ("modMode", "Mod Mode Per-Head", kModModeNames, 0);
    f ("musicalMode", "Musical Mode", 0, 1, 1, 1, 0);
    f ("musicalPitch", "Musical Pitch", -12, 12, 1, 1, 0);

    // Default frequencies mirror around the middle: heads 1 and 8 share 18000, heads 4 and 5 share
    // 318.
    const float freqs[] = { 18000, 6460, 1760, 318, 318, 1760, 6460, 18000 };
    for (int k = 0; k < 8; ++k)
    {
        // Names count heads from 1 but identifiers from 0, so "Head 1 Freq" belongs to bpfFreq_0.
        // Each head adds 38 rows after the 22 global ones, which puts the first row of head k at
        // host index 22 + 38 * k, or 288 for k = 7.
        const juce::String n = "Head " + juce::String (k + 1);
        const juce::String s = juce::String (k);
        f ("bpfFreq_" + s, n + " Freq", 20, 18000, 1, 0.3f, freqs[k]);
        f ("bpfQ_" + s, n + " Q", 0.5f, 12, 0.01f, 0.5f, 2);
        // A skew above 1 gives the upper end more of the travel: the halfway position is -90 + 93
        // * 0.5^(1/3), about -16.2 dB, rather than -43.5.
        f ("headGain_" + s, n + " Gain", -90, 3, 0.1f, 3, 0);
        c ("lfoRate_" + s, n + " LFO Rate", kNoteUnits, 7);
        f ("lfoRateFree_" + s, n + " LFO Rate (Free)", 0.05f, 20, 0.001f, 0.22f, 0.5f);
        c ("lfoRateSync_" + s, n + " LFO Rate Sync", kSyncModeNames, 1);
        f ("lfoDepth_" + s, n + " LFO Depth", 0, 1, 0.001f, 1, 0);
        c ("lfoWave_" + s, n + " LFO Wave", kWaveShapeNames, 5);
        f ("headPan_" + s, n + " Pan", -1, 1, 0.001f, 1, 0);
        c ("headEnabled_" + s, n + " Enabled", kOnOffNames, 1);
        f ("headMidiEn_" + s, n + " MIDI Enable", 0, 1, 1, 1, 1);
        f ("resMidiTranspose_" + s, n + " Res MIDI Transpose", -96, 96, 1, 1, 0);
        f ("ringMidiTranspose_" + s, n + " Ring MIDI Transpose", -96, 96, 1, 1, 0);
        f ("headPhaseL_" + s, n + " Phase L", 0, 1, 1, 1, 0);
        f ("headPhaseR_" + s, n + " Phase R", 0, 1, 1, 1, 0);
        f ("headSwap_" + s, n + " Swap LR", 0, 1, 1, 1, 0);
        c ("headModWave_" + s, n + " Mod Wave", kWaveShapeNames, 0);
        c ("headModRate_" + s, n + " Mod Rate", kNoteUnits, 7);
        f ("headModRateFree_" + s, n + " Mod Rate (Free)", 0.05f, 20, 0.001f, 0.35f, 0.5f);
        c ("headModRateSync_" + s, n + " Mod Rate Sync", kSyncModeNames, 1);
        f ("headModDepth_" + s, n + " Mod Depth", 0, 1, 0.001f, 1, 0);
        f ("headModDuration_" + s, n + " Mod Duration", 0, 1, 0.001f, 1, 1);
        f ("headModPhaseOff_" + s, n + " LFO Phase Offset", -180, 180, 0.1f, 1, 0);
        f ("headDrive_" + s, n + " Drive", 0, 1, 0.001f, 1, 0);
        f ("tremoRate_" + s, n + " Tremolo Rate", 0.1f, 20, 0.01f, 0.4f, 4);
        f ("tremoDep_" + s, n + " Tremolo Depth", 0, 1, 0.001f, 1, 0);
        f ("ringFreq_" + s, n + " Ring Freq", 10, 5000, 0.1f, 0.35f, 100);
        f ("ringMix_" + s, n + " Ring Mix", 0, 1, 0.001f, 1, 0);
        c ("resMode_" + s, n + " Res Mode", kResonatorModeNames, 0);
        f ("resPitch_" + s, n + " Res Pitch", 20, 4000, 0.1f, 0.35f, 220);
        f ("resDecay_" + s, n + " Res Decay", 0.125f, 8, 0.001f, 0.4f, 1);
        f ("resMix_" + s, n + " Res Mix", 0, 1, 0.001f, 1, 1);
        f ("headOffset_" + s, n + " Offset", -1, 1, 0.001f, 1, 0);
        f ("headOffsetL_" + s, n + " Offset L", -1, 1, 0.001f, 1, 0);
        f ("headOffsetR_" + s, n + " Offset R", -1, 1, 0.001f, 1, 0);
        // An interval of 0 means no snapping. Both cuts default to the outer end of their range,
        // 20 and 20000.
        f ("eqLowCut_" + s, n + " EQ Low Cut", 20, 20000, 0, 0.25f, 20);
        f ("eqHighCut_" + s, n + " EQ High Cut", 20, 20000, 0, 0.25f, 20000);
        f ("eqEnable_" + s, n + " EQ Enable", 0, 1, 1, 1, 0);
    }
    f ("midiEnabled", "MIDI Enable", 0, 1, 1, 1, 0);
    c ("midiMode", "MIDI Mode", kMidiModeNames, 0);
    c ("midiStopMode", "MIDI Stop Mode", stopList, 0);
    return p;
}
} // namespace

TEST (ParameterLayout, EveryParameterInHostOrderWithRangeDefaultAndChoices)
{
    WendrelixAudioProcessor proc;
    const auto& params = proc.getParameters();
    const auto expected = expectedParameters();

    // The total is 22 global rows, 8 * 38 head rows and 3 MIDI rows. Both sizes are asserted, not
    // just expected, because the loop below indexes both lists up to 328.
    ASSERT_EQ (params.size(), 329);
    ASSERT_EQ ((int) expected.size(), 329);
    EXPECT_EQ (kNumParameters, 329);

    for (int i = 0; i < 329; ++i)
    {
        SCOPED_TRACE ("host index " + std::to_string (i));
        const auto& e = expected[(size_t) i];
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (params[i]);
        // Asserted since the pointer is used right after; the trace above names the index where
        // the run stopped.
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->paramID, e.id);
        EXPECT_EQ (withId->getName (100), e.name);
        EXPECT_EQ (withId->getVersionHint(), 1);

        if (e.kind == 'c')
        {
            auto* choice = dynamic_cast<juce::AudioParameterChoice*> (params[i]);
            ASSERT_NE (choice, nullptr);
            EXPECT_EQ (choice->choices, *e.choices);
            // The default was stored as a float to share the field with the other kind, so it is
            // turned back into an index.
            EXPECT_EQ (choice->getIndex(), (int) e.def);
        }
        else
        {
            auto* fp = dynamic_cast<juce::AudioParameterFloat*> (params[i]);
            ASSERT_NE (fp, nullptr);
            const auto& r = fp->range;
            EXPECT_FLOAT_EQ (r.start, e.start);
            EXPECT_FLOAT_EQ (r.end, e.end);
            EXPECT_FLOAT_EQ (r.interval, e.interval);
            EXPECT_FLOAT_EQ (r.skew, e.skew);
            // Skew is measured from the start of the range, not mirrored around its centre, even
            // for ranges such as -1 to 1.
            EXPECT_FALSE (r.symmetricSkew);
            // The tolerance grows with the default: 0.001 up to a magnitude of 1, but 18 for a
            // default of 18000. The raw value read through the state tree is held to the same
            // limit.
            EXPECT_NEAR (fp->get(), e.def, 1e-3f * std::max (1.0f, std::abs (e.def)));
            EXPECT_NEAR (proc.apvts.getRawParameterValue (e.id)->load(), e.def, 1e-3f * std::max (1.0f, std::abs (e.def)));
        }
    }
}

TEST (ParameterLayout, PerHeadIdentifierArraysAreFilledOnceAndStable)
{
    initializeParameterIDStrings();
    // A joined copy, not references, so the second call can't alter it; strings appended to or
    // renumbered by that call would show up as a difference.
    const juce::String before = headFreqIDStr[7] + headRingMidiTransposeIDStr[0] + headModWaveIDStr[3];
    initializeParameterIDStrings();
    EXPECT_EQ (before, headFreqIDStr[7] + headRingMidiTransposeIDStr[0] + headModWaveIDStr[3]);
    EXPECT_EQ (headFreqIDStr[7], "bpfFreq_7");
    EXPECT_EQ (headRingMidiTransposeIDStr[0], "ringMidiTranspose_0");
    EXPECT_EQ (headEQEnableIDStr[5], "eqEnable_5");
}

TEST (ParameterLayout, OnlyHeadGainHasTextFunctions)
{
    WendrelixAudioProcessor proc;
    auto* gain = proc.apvts.getParameter ("headGain_2");
    auto* pan = proc.apvts.getParameter ("headPan_2");
    ASSERT_NE (gain, nullptr);
    // getText takes a normalised value, hence the conversion from decibels first. The plain 0.0f
    // on the next line is therefore the bottom of the range, -90 dB, and not 0 dB.
    EXPECT_EQ (gain->getText (gain->convertTo0to1 (-6.0f), 0), "-6.0 dB");
    EXPECT_EQ (gain->getText (0.0f, 0), "-inf");
    EXPECT_NEAR (gain->convertFrom0to1 (gain->getValueForText ("-12.5 dB")), -12.5f, 1e-4f);
    EXPECT_NE (pan->getText (pan->getValue(), 0).endsWith ("dB"), true);
}

TEST (GainText, FormatsAndParses)
{
    // The switch to "-inf" comes above the range's floor: -89.5 already reads as "-inf", while
    // -89.4, one step of 0.1 higher, still shows its number.
    struct { float v; const char* text; } formats[] = {
        { -89.5f, "-inf" }, { -90.0f, "-inf" }, { -89.4f, "-89.4 dB" }, { 3.0f, "3.0 dB" }, { -6.0f, "-6.0 dB" }, { 0.0f, "0.0 dB" },
    };
    for (auto& c : formats)
        EXPECT_EQ (headGainToText (c.v, 10), c.text) << c.v;

    // Words containing "inf" give the floor of -90, whereas text with no number in it gives 0 dB.
    // The unit is optional.
    struct { const char* text; float v; } parses[] = {
        { "-inf", -90.0f }, { "minus infinity", -90.0f }, { "-12.5 dB", -12.5f }, { "dB", 0.0f }, { "abc", 0.0f }, { "2", 2.0f },
    };
    for (auto& c : parses)
        EXPECT_FLOAT_EQ (headGainFromText (c.text), c.v) << c.text;
}

TEST (NoteUnits, BeatsOfEveryEntry)
{
    // Eight groups of three, each dotted, straight, triplet: 1.5, 1 and 2/3 times the straight
    // length. Index 7 is the straight entry of the third group, one beat; index 23 is 4 / 128 * 2
    // / 3, about 0.0208. The index 30 tried at the end must give 0.03125, the straight length of
    // the last group, as index 22 does.
    const float expected[] = { 6, 4, 2.6666667f, 3, 2, 1.3333334f, 1.5f, 1, 0.6666667f, 0.75f, 0.5f, 0.33333334f,
                               0.375f, 0.25f, 0.16666667f, 0.1875f, 0.125f, 0.083333336f,
                               0.09375f, 0.0625f, 0.041666668f, 0.046875f, 0.03125f, 0.020833334f };
    ASSERT_EQ (kNoteUnits.size(), 24);
    for (int i = 0; i < 24; ++i)
        EXPECT_FLOAT_EQ (noteUnitToBeats (i), expected[i]) << kNoteUnits[i];
    EXPECT_EQ (kNoteUnits[7], "4n");
    EXPECT_EQ (kNoteUnits[23], "128nt");
    // Out-of-range groups clamp instead of reading past the table.
    EXPECT_FLOAT_EQ (noteUnitToBeats (30), 0.03125f);
}

TEST (SinTable, KeyPoints)
{
    // One cycle spans 1024 steps, so 256 is a quarter turn and 128 is 45 degrees, the square root
    // of one half. Index 1024 is a real entry that closes the cycle, so the table needs at least
    // 1025 values. Only the first zero is compared exactly; the later ones may carry rounding.
    EXPECT_EQ (gSinTable[0], 0.0f);
    EXPECT_NEAR (gSinTable[256], 1.0f, 1e-7f);
    EXPECT_NEAR (gSinTable[512], 0.0f, 1e-6f);
    EXPECT_NEAR (gSinTable[768], -1.0f, 1e-7f);
    EXPECT_NEAR (gSinTable[1024], 0.0f, 1e-6f);
    EXPECT_NEAR (gSinTable[128], std::sqrt (0.5f), 1e-6f);
}
