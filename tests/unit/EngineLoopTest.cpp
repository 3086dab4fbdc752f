#include <gtest/gtest.h>

#include "support/EngineHarness.h"

using namespace engine_test;

namespace
{
constexpr double kRate = 48000.0;
constexpr int kLoop = 48000; // "2n" at 120 BPM without a play head: one second

// Prepares a processor whose only sound is head `head` with a wide-open filter.
void prepareSingleHead (WendrelixAudioProcessor& proc, int head)
{
    dryFree (proc);
    soloHeads (proc, { head });
    setHeadParam (proc, "bpfFreq_", head, 18000.0f);
    setHeadParam (proc, "bpfQ_", head, 0.7f);
}
} // namespace

TEST (EngineLoop, ImpulseReachesEachHeadAtItsPlaceOnTheLoop)
{
    struct Case { float spread, pivot, skew; int head; double expectedDistance; } cases[] = {
        { 1.0f, 0.0f, 0.0f, 0, 240.0 },                 // raised to the 5 ms minimum
        { 1.0f, 0.0f, 0.0f, 1, kLoop / 8.0 },
        { 1.0f, 0.0f, 0.0f, 3, 3 * kLoop / 8.0 },
        { 1.0f, 0.0f, 0.0f, 7, 7 * kLoop / 8.0 },
        { 0.0f, 0.5f, 0.0f, 2, kLoop / 2.0 },           // no spread: every head at the pivot
        { 0.0f, 0.5f, 0.0f, 6, kLoop / 2.0 },
        { 1.0f, 0.0f, 1.0f, 4, 0.2052 * kLoop },        // half-span head crowds towards the pivot
        { 1.0f, 0.0f, -1.0f, 4, 0.7948 * kLoop },       // ... and away from it
    };

    for (const auto& c : cases)
    {
        WendrelixAudioProcessor proc;
        prepareSingleHead (proc, c.head);
        setParam (proc, "headSpread", c.spread);
        setParam (proc, "spreadPivot", c.pivot);
        setParam (proc, "spreadSkew", c.skew);
        proc.prepareToPlay (kRate, 512);

        const int impulseAt = 100;
        const auto out = run (proc, kLoop, 512, engine_test::impulseAt (impulseAt));
        const int peak = peakIndex (out.left, impulseAt + 10);
        // Distance 1 is the sample just written, and the wide-open filter peaks
        // one sample after its input: a head at distance d answers d later.
        const double tolerance = c.skew == 0.0f ? 0.0 : 1.5; // skewed places fall between samples
        EXPECT_NEAR (peak - impulseAt, c.expectedDistance, tolerance)
            << "head " << c.head << " spread " << c.spread << " skew " << c.skew;
        EXPECT_GT (std::abs (out.left[(size_t) peak]), 0.05f);
    }
}

namespace
{
// A 1 kHz burst of 5 ms under a Hann window.
std::function<float (int, int)> burstAt (int at, float amplitude)
{
    return [at, amplitude] (int i, int)
    {
        const int n = i - at;
        if (n < 0 || n >= 240)
            return 0.0f;
        const float window = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * (float) n / 240.0f);
        return amplitude * window * std::sin (juce::MathConstants<float>::twoPi * 1000.0f * (float) n / 48000.0f);
    };
}

float peakAround (const std::vector<float>& x, int centre, int radius)
{
    float peak = 0.0f;
    for (int i = std::max (0, centre - radius); i < std::min ((int) x.size(), centre + radius); ++i)
        peak = std::max (peak, std::abs (x[(size_t) i]));
    return peak;
}

std::function<float (int, int)> noiseInput (int seed)
{
    auto random = std::make_shared<juce::Random> (seed);
    return [random] (int, int) { return random->nextFloat() - 0.5f; };
}
} // namespace

TEST (EngineLoop, MixZeroPassesTheInputBitForBit)
{
    WendrelixAudioProcessor proc;
    setParam (proc, "mix", 0.0f);
    setParam (proc, "limiterOn", 0.0f);
    setParam (proc, "feedback", 0.9f);
    for (int k = 0; k < kNumHeads; ++k)
    {
        setHeadParam (proc, "headDrive_", k, 1.0f);
        setHeadParam (proc, "ringMix_", k, 1.0f);
        setHeadParam (proc, "eqEnable_", k, 1.0f);
    }
    proc.prepareToPlay (kRate, 256);

    auto input = [] (int i, int c) { return std::sin (0.01f * (float) i + (float) c) * 0.9f + 1.0e-7f * (float) (i % 13); };
    const auto out = run (proc, 20000, 256, input);
    for (int i = 0; i < 20000; ++i)
    {
        ASSERT_EQ (out.left[(size_t) i], input (i, 0)) << i;
        ASSERT_EQ (out.right[(size_t) i], input (i, 1)) << i;
    }
}

TEST (EngineLoop, FeedbackDecaysPerPassByTheAmountOverTheNormalisation)
{
    struct Case { float amount; bool boost; bool loopFeedback; float expectedRatio; int spacing; } cases[] = {
        { 0.8f, false, false, 0.8f / 8.0f, 24000 },
        { 0.8f, true, false, 0.8f, 24000 },
        { 0.5f, true, false, 0.5f, 24000 },
        { 0.8f, true, true, 0.8f, 24000 + kLoop }, // one more loop length per pass
    };
    for (const auto& c : cases)
    {
        WendrelixAudioProcessor proc;
        prepareSingleHead (proc, 4); // half a loop behind the write position
        setParam (proc, "feedback", c.amount);
        setParam (proc, "fbBoost", c.boost ? 1.0f : 0.0f);
        setParam (proc, "loopFeedback", c.loopFeedback ? 1.0f : 0.0f);
        proc.prepareToPlay (kRate, 512);

        const int burst = 1000;
        const auto out = run (proc, burst + 24000 + 2 * c.spacing + 2000, 512, burstAt (burst, 0.1f));
        const int first = burst + 24000 + 120;
        const float echo1 = peakAround (out.left, first, 400);
        const float echo2 = peakAround (out.left, first + c.spacing, 400);
        const float echo3 = peakAround (out.left, first + 2 * c.spacing, 400);
        EXPECT_NEAR (echo1, 0.1f / 8.0f, 0.002f);
        EXPECT_NEAR (echo2 / echo1, c.expectedRatio, 0.03f * c.expectedRatio) << c.amount << " boost " << c.boost;
        EXPECT_NEAR (echo3 / echo2, c.expectedRatio, 0.03f * c.expectedRatio) << c.amount << " boost " << c.boost;
        if (c.loopFeedback) // nothing where the echo would be without the extra line
        {
            EXPECT_LT (peakAround (out.left, first + 24000, 400), 0.01f * echo1);
        }
    }
}

TEST (EngineLoop, FreezeRepeatsTheCapturedLoopAndRecordsNothingNew)
{
    WendrelixAudioProcessor proc;
    prepareSingleHead (proc, 4);
    proc.prepareToPlay (kRate, 480);

    run (proc, kLoop, 480, noiseInput (9));
    proc.freezeLoop = true;
    const auto frozen = run (proc, 3 * kLoop, 480, [] (int, int) { return 0.8f; });

    // A one-second loop replays exactly, and the constant input never gets in.
    double mean = 0.0;
    for (int i = kLoop; i < 2 * kLoop; ++i)
    {
        ASSERT_NEAR (frozen.left[(size_t) i + kLoop], frozen.left[(size_t) i], 1.0e-5f) << i;
        mean += frozen.left[(size_t) i] - 0.8f * equalPowerGains (1.0f).dry;
    }
    EXPECT_LT (std::abs (mean / kLoop), 0.01);
    EXPECT_GT (peakAround (frozen.left, kLoop + kLoop / 2, kLoop / 2), 0.01f);

    // Released, the input records again: half a loop later the head hears it.
    proc.freezeLoop = false;
    const auto released = run (proc, kLoop, 480, [] (int, int) { return 0.8f; });
    EXPECT_NEAR (released.left[(size_t) kLoop - 100], 0.8f / 8.0f, 0.01f);
}

TEST (EngineLoop, ResetRequestEmptiesTheLoopSilencesTheBlockAndSendsNotesOff)
{
    // Two processors with the same history; only one is reset.
    auto makeFilled = []
    {
        auto proc = std::make_unique<WendrelixAudioProcessor>();
        setParam (*proc, "feedback", 0.9f);
        setParam (*proc, "loopFeedback", 1.0f);
        for (int k = 0; k < kNumHeads; ++k) // filters that ring for a few samples only
            setHeadParam (*proc, "bpfFreq_", k, 18000.0f), setHeadParam (*proc, "bpfQ_", k, 0.7f);
        proc->prepareToPlay (kRate, 480);
        run (*proc, 2 * kLoop, 480, noiseInput (4));
        return proc;
    };
    auto reset = makeFilled();
    auto twin = makeFilled();

    reset->resetRequested = true;
    juce::AudioBuffer<float> buffer (2, 480);
    for (int i = 0; i < 480; ++i)
        buffer.setSample (0, i, 0.9f), buffer.setSample (1, i, -0.9f);
    juce::MidiBuffer midi;
    reset->processBlock (buffer, midi);
    EXPECT_FALSE (reset->resetRequested.load());

    EXPECT_EQ (midi.getNumEvents(), 48);
    int channelCount[17] {};
    for (const auto metadata : midi)
    {
        const auto m = metadata.getMessage();
        EXPECT_EQ (metadata.samplePosition, 0);
        EXPECT_TRUE (m.isController());
        EXPECT_TRUE (m.getControllerNumber() == 123 || m.getControllerNumber() == 120);
        ++channelCount[m.getChannel()];
    }
    for (int ch = 1; ch <= 16; ++ch)
        EXPECT_EQ (channelCount[ch], 3) << ch;

    // Past the heads' filters' last ringing, the block is silent: the input was discarded.
    EXPECT_LT (buffer.getMagnitude (0, 16, 464), 1.0e-4f);
    EXPECT_LT (buffer.getMagnitude (1, 16, 464), 1.0e-4f);

    // After it, only echoes of that ringing come back; the twin replays its loop.
    const auto after = run (*reset, 3 * kLoop, 480, silence());
    run (*twin, 480, 480, silence());
    const auto twinAfter = run (*twin, 3 * kLoop, 480, silence());
    const float twinPeak = peakAround (twinAfter.left, 3 * kLoop / 2, 3 * kLoop / 2);
    EXPECT_GT (twinPeak, 0.02f);
    EXPECT_LT (peakAround (after.left, 3 * kLoop / 2, 3 * kLoop / 2), 0.02f * twinPeak);
}

TEST (EngineLoop, ModulationJumpsAreCrossfadedAndGlidesStaySmooth)
{
    // S&H jumps by random amounts, at 2 Hz several times a run.
    struct Case { int wave; const char* name; } cases[] = { { 3, "Square" }, { 1, "Sawtooth" }, { 5, "S&H" },
                                                            { 0, "Sine" } };
    for (const auto& c : cases)
    {
        WendrelixAudioProcessor proc;
        prepareSingleHead (proc, 4);
        setParam (proc, "modWave", (float) c.wave);
        setParam (proc, "modDepth", 0.5f);
        setParam (proc, "modRateSync", 0.0f);
        setParam (proc, "modRateFree", 2.0f);
        proc.prepareToPlay (kRate, 480);

        const float amplitude = 0.5f;
        const float hz = 110.0f; // a jump of 2E is not a whole number of its periods
        const auto out = run (proc, 3 * kLoop, 480, [=] (int i, int)
                              { return amplitude * std::sin (juce::MathConstants<float>::twoPi * hz * (float) i / (float) kRate); });

        const float wet = amplitude / 8.0f;
        const float pi = juce::MathConstants<float>::pi;
        const float ownStep = 2.0f * pi * hz / (float) kRate * wet;
        // A fade between two reads of the signal adds at most their difference
        // times the fade's steepest step, pi / 256 per sample.
        float bound = 1.1f * (ownStep + 2.0f * wet * pi / 256.0f);
        // A jump of 20 samples or less is read at once, with no fade. S&H
        // draws such a step now and then (about once in 140 draws here, as
        // the head moves by 2 x 2880 samples times the difference of two
        // uniform draws); the output then steps from the read at d to the read
        // at d + 20 one sample later, a distance of 21 samples along the sine,
        // at most 2 wet sin (pi hz 21 / rate). Square and Sawtooth always jump
        // by 2E = 5760 samples, so they keep the fade's bound.
        if (c.wave == 5)
            bound = std::max (bound, 1.1f * 2.0f * wet * std::sin (pi * hz * 21.0f / (float) kRate));
        float biggest = 0.0f;
        for (int i = kLoop + 1; i < 3 * kLoop; ++i)
            biggest = std::max (biggest, std::abs (out.left[(size_t) i] - out.left[(size_t) i - 1]));
        EXPECT_LT (biggest, bound) << c.name;
        EXPECT_GT (biggest, 0.5f * ownStep) << c.name;
    }
}

TEST (EngineLoop, GlobalDurationEighthLetsTheHeadsSoundOneAfterAnother)
{
    const int period = 12000; // 4 Hz
    int opening[kNumHeads] {};
    for (int k = 0; k < kNumHeads; ++k)
    {
        WendrelixAudioProcessor proc;
        prepareSingleHead (proc, k);
        setParam (proc, "headSpread", 0.0f); // every head 5 ms behind the input
        setParam (proc, "modRateSync", 0.0f);
        setParam (proc, "modRateFree", 4.0f);
        setParam (proc, "modDuration", 0.125f);
        proc.prepareToPlay (kRate, 480);

        const auto out = run (proc, 2 * period, 480, [] (int, int) { return 0.5f; });
        opening[k] = -1;
        for (int i = period; i < 2 * period && opening[k] < 0; ++i)
            if (out.left[(size_t) i] > 0.5f * 0.5f / 8.0f && out.left[(size_t) i - 1] <= 0.5f * 0.5f / 8.0f)
                opening[k] = i - period;
    }

    // Head k opens when the global phase reaches 1 - k/8: head 0, then 7, 6, ... 1.
    for (int k = 0; k < kNumHeads; ++k)
    {
        const int expected = ((kNumHeads - k) % kNumHeads) * period / kNumHeads;
        EXPECT_NEAR (opening[k], expected + 35, 40) << "head " << k;
    }
}

TEST (EngineLoop, AtTheShortestDistanceOfOneSampleAHeadHearsTheSampleJustRecorded)
{
    // At 300 Hz the 5 ms minimum is a single sample.
    WendrelixAudioProcessor proc;
    prepareSingleHead (proc, 0);
    proc.prepareToPlay (300.0, 16);
    const auto out = run (proc, 200, 16, engine_test::impulseAt (37));
    EXPECT_EQ (peakIndex (out.left), 37);
    EXPECT_GT (out.left[37], 0.05f);
}

TEST (EngineLoop, TheOutputDoesNotDependOnTheBlockSize)
{
    // Steady heads over more than the whole line (four seconds), so that
    // their reads cross its end; a globally modulated patch; and heads with
    // their own square-wave modulation, duration gate, EQ, drive, tremolo and
    // ring modulator. Blocks of 128 run in sub-blocks, blocks of one sample
    // by sample.
    enum class Patch { steady, globalSine, perHeadVoiced };
    const auto input = [] (int i, int c)
    { return 0.5f * std::sin (0.0131f * (float) i + 1.7f * (float) c) * std::sin (0.00071f * (float) i); };
    for (const auto patch : { Patch::steady, Patch::globalSine, Patch::perHeadVoiced })
    {
        Signal out[2];
        const int blocks[2] = { 128, 1 };
        for (int b = 0; b < 2; ++b)
        {
            WendrelixAudioProcessor proc;
            setParam (proc, "feedback", 0.5f);
            if (patch == Patch::globalSine)
            {
                setParam (proc, "modWave", 0.0f);
                setParam (proc, "modDepth", 0.3f);
            }
            if (patch == Patch::perHeadVoiced)
            {
                setParam (proc, "modMode", 1.0f);
                for (int k = 0; k < kNumHeads; ++k)
                {
                    setHeadParam (proc, "headModWave_", k, 3.0f);
                    setHeadParam (proc, "headModDepth_", k, 0.1f * (float) k);
                    setHeadParam (proc, "headModDuration_", k, 0.6f);
                    setHeadParam (proc, "eqEnable_", k, 1.0f);
                    setHeadParam (proc, "headDrive_", k, 0.5f);
                    setHeadParam (proc, "tremoDep_", k, 0.5f);
                    setHeadParam (proc, "ringMix_", k, 0.4f);
                }
            }
            proc.prepareToPlay (48000.0, blocks[b]);
            out[b] = run (proc, patch == Patch::steady ? 4 * 48000 + 9000 : 48000, blocks[b], input);
        }
        for (size_t i = 0; i < out[0].left.size(); ++i)
        {
            ASSERT_EQ (out[0].left[i], out[1].left[i]) << (int) patch << " sample " << i;
            ASSERT_EQ (out[0].right[i], out[1].right[i]) << (int) patch << " sample " << i;
        }
    }
}
