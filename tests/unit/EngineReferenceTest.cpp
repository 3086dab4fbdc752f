// The whole engine against outputs kept from its plain scalar form, one head
// and one sample at a time. Its faster forms run heads side by side and
// stages over whole sub-blocks, which may round differently, so they are held
// to a stated tolerance rather than to the bit:
//
//   the error's RMS at least 60 dB under the reference's RMS, and no sample
//   off by more than 1 % of the reference's peak.
//
// A broken position, wave, gate, crossfade, filter, voice or resonator is
// heard at -20 dB or louder; rounding stays near -100 dB.
//
// The references sit in tests/data (float32, little-endian, left and right
// interleaved, every 16th sample from the first half second on). After a
// deliberate change of what the engine plays, rewrite them with
//   CARROVANE_WRITE_ENGINE_REFERENCE=1 build/tests/carrovane_tests --gtest_filter='EngineReference.*'
// and say in the commit why the sound changed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "processor/WideLanes.h"
#include "support/EngineHarness.h"

using namespace engine_test;

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 128;
constexpr int kSamples = (int) (kRate * 2.5);
constexpr int kFrom = (int) (kRate * 0.5);
constexpr int kStride = 16;

// Two steady tones per channel under a slow swell: band-limited, so that a
// read a hair's breadth elsewhere differs by rounding only.
float input (int i, int channel)
{
    const double t = (double) i / kRate;
    const double swell = 0.6 + 0.4 * std::sin (2.0 * juce::MathConstants<double>::pi * 0.7 * t);
    const double a = channel == 0 ? 220.0 : 247.0, b = channel == 0 ? 331.0 : 373.0;
    return (float) (0.3 * swell
                    * (std::sin (2.0 * juce::MathConstants<double>::pi * a * t)
                       + 0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * b * t + (double) channel)));
}

void everyHead (WendrelixAudioProcessor& proc, const juce::String& prefix, float value)
{
    for (int k = 0; k < kNumHeads; ++k)
        setHeadParam (proc, prefix, k, value);
}

// Every head voiced, each with its own Square (crossfading jumps) or Sine
// modulation; Bell resonators on heads 1-4 and K-S strings on 5-8.
void fullPatch (WendrelixAudioProcessor& proc)
{
    setParam (proc, "feedback", 0.6f);
    setParam (proc, "modMode", 1.0f);
    for (int k = 0; k < kNumHeads; ++k)
    {
        setHeadParam (proc, "headEnabled_", k, 1.0f);
        setHeadParam (proc, "headModWave_", k, k % 2 == 0 ? 3.0f : 0.0f);
        setHeadParam (proc, "headModDepth_", k, 0.3f);
        setHeadParam (proc, "headModRateSync_", k, 0.0f);
        setHeadParam (proc, "headModRateFree_", k, 2.0f + 0.5f * (float) k);
        setHeadParam (proc, "resMode_", k, k < 4 ? 3.0f : 1.0f);
        setHeadParam (proc, "resMix_", k, 0.6f);
        setHeadParam (proc, "resDecay_", k, 2.0f);
    }
    everyHead (proc, "eqEnable_", 1.0f);
    everyHead (proc, "eqLowCut_", 120.0f);
    everyHead (proc, "eqHighCut_", 9000.0f);
    everyHead (proc, "headDrive_", 0.5f);
    everyHead (proc, "tremoDep_", 0.5f);
    everyHead (proc, "ringMix_", 0.4f);
    everyHead (proc, "lfoDepth_", 0.5f);
    everyHead (proc, "lfoWave_", 0.0f); // the random waves draw from a clock-seeded generator
}

// Global Triangle modulation gated by a duration, the other resonator
// models, swapped and inverted channels, offsets, and a loop whose shape is
// moved while it plays (see `moves`).
void sweepPatch (WendrelixAudioProcessor& proc)
{
    setParam (proc, "loopSync", 0.0f);
    setParam (proc, "loopSpeed", 1.3f);
    setParam (proc, "feedback", 0.45f);
    setParam (proc, "modWave", 2.0f);
    setParam (proc, "modDepth", 0.5f);
    setParam (proc, "modDuration", 0.6f);
    setParam (proc, "modRateSync", 0.0f);
    setParam (proc, "modRateFree", 3.5f);
    const float modes[kNumHeads] = { 2.0f, 4.0f, 5.0f, 6.0f, 7.0f, 0.0f, 2.0f, 0.0f };
    for (int k = 0; k < kNumHeads; ++k)
    {
        setHeadParam (proc, "headEnabled_", k, k == 5 ? 0.0f : 1.0f);
        setHeadParam (proc, "resMode_", k, modes[k]);
        setHeadParam (proc, "resMix_", k, 0.4f);
        setHeadParam (proc, "headPhaseL_", k, k % 3 == 0 ? 1.0f : 0.0f);
        setHeadParam (proc, "headSwap_", k, k % 2 == 1 ? 1.0f : 0.0f);
        setHeadParam (proc, "headOffsetL_", k, -0.05f * (float) k);
        setHeadParam (proc, "headOffsetR_", k, 0.03f * (float) k);
        setHeadParam (proc, "headPan_", k, -0.8f + 0.2f * (float) k);
        setHeadParam (proc, "tremoDep_", k, k % 2 == 0 ? 0.7f : 0.0f);
        setHeadParam (proc, "tremoRate_", k, 3.0f + (float) k);
    }
    everyHead (proc, "lfoWave_", 0.0f);
}

// Musical pitch a fifth up (falling ramp, crossfaded jumps) into a boosted
// loop feedback and the limiter.
void musicalPatch (WendrelixAudioProcessor& proc)
{
    setParam (proc, "musicalMode", 1.0f);
    setParam (proc, "musicalPitch", 7.0f);
    setParam (proc, "modDepth", 0.8f);
    setParam (proc, "feedback", 0.7f);
    setParam (proc, "fbBoost", 1.0f);
    setParam (proc, "loopFeedback", 1.0f);
    setParam (proc, "wetGain", 2.5f);
    everyHead (proc, "lfoWave_", 0.0f);
    everyHead (proc, "headDrive_", 0.3f);
}

// Parameter moves in the middle of a run, before the block that starts at `sample`.
void moves (WendrelixAudioProcessor& proc, const juce::String& patch, int sample)
{
    if (patch != "sweep")
        return;
    if (sample == (int) (kRate * 0.8) / kBlock * kBlock)
    {
        setParam (proc, "headSpread", 0.55f);
        setParam (proc, "spreadSkew", 0.4f);
        setHeadParam (proc, "headOffset_", 2, 0.2f);
    }
    if (sample == (int) (kRate * 1.6) / kBlock * kBlock)
    {
        setParam (proc, "loopSpeed", 0.9f);
        setParam (proc, "spreadPivot", 0.7f);
        setParam (proc, "modDepth", 0.2f);
    }
}

std::vector<float> render (const juce::String& patch)
{
    WendrelixAudioProcessor proc;
    if (patch == "full")
        fullPatch (proc);
    else if (patch == "sweep")
        sweepPatch (proc);
    else if (patch == "musical")
        musicalPatch (proc);
    proc.prepareToPlay (kRate, kBlock);

    std::vector<float> kept;
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;
    for (int start = 0; start < kSamples; start += kBlock)
    {
        moves (proc, patch, start);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < kBlock; ++i)
                buffer.setSample (c, i, input (start + i, c));
        proc.processBlock (buffer, midi);
        for (int i = 0; i < kBlock; ++i)
            if (start + i >= kFrom && (start + i) % kStride == 0)
                for (int c = 0; c < 2; ++c)
                    kept.push_back (buffer.getSample (c, i));
    }
    return kept;
}

std::string referencePath (const juce::String& patch)
{
    return std::string (CARROVANE_TEST_DATA_DIR) + "/engine-reference-" + patch.toStdString() + ".f32";
}

std::vector<float> readReference (const juce::String& patch)
{
    std::ifstream file (referencePath (patch), std::ios::binary);
    std::vector<float> values;
    float x = 0.0f;
    while (file.read (reinterpret_cast<char*> (&x), sizeof x))
        values.push_back (x);
    return values;
}
} // namespace

TEST (EngineReference, EveryPatchPlaysAsThePlainEngineWithinRounding)
{
    const bool write = std::getenv ("CARROVANE_WRITE_ENGINE_REFERENCE") != nullptr;
    for (const juce::String patch : { "default", "full", "sweep", "musical" })
    {
        const auto out = render (patch);
        if (write)
        {
            std::ofstream file (referencePath (patch), std::ios::binary | std::ios::trunc);
            file.write (reinterpret_cast<const char*> (out.data()), (std::streamsize) (out.size() * sizeof (float)));
            ASSERT_TRUE (file.good()) << referencePath (patch);
            continue;
        }

        const auto ref = readReference (patch);
        ASSERT_EQ (ref.size(), out.size()) << patch << ": " << referencePath (patch);

        double refSquares = 0.0, errorSquares = 0.0, refPeak = 0.0, worst = 0.0;
        size_t worstAt = 0;
        for (size_t i = 0; i < ref.size(); ++i)
        {
            ASSERT_TRUE (std::isfinite (out[i])) << patch << " value " << i;
            const double e = (double) out[i] - (double) ref[i];
            refSquares += (double) ref[i] * ref[i];
            errorSquares += e * e;
            refPeak = std::max (refPeak, std::abs ((double) ref[i]));
            if (std::abs (e) > worst)
            {
                worst = std::abs (e);
                worstAt = i;
            }
        }
        // A patch that fell silent would compare as equal to nothing.
        ASSERT_GT (refSquares / (double) ref.size(), 1e-4) << patch;

        const double errorDb = errorSquares > 0.0 ? 10.0 * std::log10 (errorSquares / refSquares) : -999.0;
        std::cout << "[ reference ] " << patch << ": error " << errorDb << " dB under the reference, worst "
                  << worst / refPeak * 100.0 << " % of its peak" << std::endl;
        EXPECT_LT (errorDb, -60.0) << patch;
        EXPECT_LT (worst, 0.01 * refPeak) << patch << ": value " << worstAt << " (channel " << worstAt % 2
                                          << ", sample " << kFrom + (int) (worstAt / 2) * kStride << ")";
    }
}

// The whole engine also runs on the SSE2 baseline alone (ctest
// engine_narrow_lanes), as on a processor without AVX; this shows that the
// switch for it takes hold.
TEST (EngineReference, TheEnvironmentCanKeepTheEngineOnTheBaseline)
{
    if (std::getenv ("CARROVANE_NARROW_LANES") != nullptr)
        EXPECT_FALSE (wideLanesAvailable());
    else
        EXPECT_EQ (wideLanesAvailable(), (bool) __builtin_cpu_supports ("avx"));
}
