// The head voice and the published levels measured in the processor's output:
// the ring modulator's frequency, the drive curve, the head meters' fall, the
// feedback LED level, the "FB RMS" normalisation and the meters over any block size.
#include <gtest/gtest.h>

#include <cmath>

#include "processor/VoiceChain.h"
#include "support/EngineHarness.h"

using namespace engine_test;

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 480;

// Only head 0 sounds, through a wide-open filter, with no feedback.
void prepareHeadZero (WendrelixAudioProcessor& proc)
{
    dryFree (proc);
    soloHeads (proc, { 0 });
    setHeadParam (proc, "bpfFreq_", 0, 18000.0f);
    setHeadParam (proc, "bpfQ_", 0, 0.7f);
}

std::function<float (int, int)> constant (float value)
{
    return [value] (int, int) { return value; };
}

double meanOf (const std::vector<float>& x, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += x[(size_t) i];
    return sum / (double) (to - from);
}
} // namespace

TEST (EngineVoice, RingModulatorSoundsAtItsOwnFrequencyWhateverTheTremolo)
{
    // A steady input ring-modulated at full mix is a sine at the ring frequency.
    struct Case { float ringHz; float tremoloDepth; } cases[] = { { 100.0f, 0.0f }, { 100.0f, 0.5f }, { 37.5f, 0.5f },
                                                                  { 1000.0f, 0.0f } };
    for (const auto& c : cases)
    {
        WendrelixAudioProcessor proc;
        prepareHeadZero (proc);
        setHeadParam (proc, "ringFreq_", 0, c.ringHz);
        setHeadParam (proc, "ringMix_", 0, 1.0f);
        setHeadParam (proc, "tremoRate_", 0, 4.0f);
        setHeadParam (proc, "tremoDep_", 0, c.tremoloDepth);
        proc.prepareToPlay (kRate, kBlock);

        const auto out = run (proc, 72000, kBlock, constant (0.5f));
        for (const auto* channel : { &out.left, &out.right })
            EXPECT_NEAR (zeroCrossingFrequency (*channel, 24000, 72000, kRate), c.ringHz, 0.002 * c.ringHz)
                << c.ringHz << " Hz, tremolo " << c.tremoloDepth;
    }
}

TEST (EngineVoice, DriveBendsTheHeadAlongTheVoiceDriveCurve)
{
    // A steady level through the head with and without drive: the ratio is
    // the drive curve's gain at that level.
    const auto level = [] (float input, float drive)
    {
        WendrelixAudioProcessor proc;
        prepareHeadZero (proc);
        setHeadParam (proc, "headDrive_", 0, drive);
        proc.prepareToPlay (kRate, kBlock);
        const auto out = run (proc, 24000, kBlock, constant (input));
        return meanOf (out.left, 20000, 24000);
    };

    struct Case { float input; float drive; } cases[] = { { 0.1f, 1.0f }, { 0.05f, 0.25f }, { 0.4f, 0.5f },
                                                          { 0.9f, 1.0f }, { 0.2f, 0.001f } };
    for (const auto& c : cases)
    {
        const double expected = (double) driveSample (c.input, c.drive) / (double) c.input;
        EXPECT_NEAR (level (c.input, c.drive) / level (c.input, 0.0f), expected, 1.0e-4 * expected)
            << c.input << " at drive " << c.drive;
    }
    // A tap of 0.1 at full drive comes out at about 0.7257.
    EXPECT_NEAR (level (0.1f, 1.0f) / level (0.1f, 0.0f) * 0.1, 0.7257, 1.0e-3);
}

TEST (EngineMeters, AHeadMeterFallsToFivePercentInOneSecond)
{
    WendrelixAudioProcessor proc;
    prepareHeadZero (proc);
    proc.prepareToPlay (kRate, kBlock);
    run (proc, 72000, kBlock, constant (0.5f));
    const float startL = proc.headLevelL[0].load(), startR = proc.headLevelR[0].load();
    ASSERT_NEAR (startL, 0.5f, 1.0e-3f);
    ASSERT_NEAR (startR, 0.5f, 1.0e-3f);

    setHeadParam (proc, "headEnabled_", 0, 0.0f); // silent from the next block on
    run (proc, 48000, kBlock, constant (0.5f));
    EXPECT_NEAR (proc.headLevelL[0].load() / startL, 0.05f, 5.0e-4f);
    EXPECT_NEAR (proc.headLevelR[0].load() / startR, 0.05f, 5.0e-4f);
}

TEST (EngineMeters, FeedbackLedShowsFourTimesTheAmountTimesTheHeadLevel)
{
    struct Case { float feedback; float input; float expected; } cases[] = {
        { 0.25f, 0.2f, 0.2f },
        { 0.5f, 0.3f, 0.6f },
        { 0.5f, 0.8f, 1.0f }, // 1.6, held at full scale
    };
    for (const auto& c : cases)
    {
        WendrelixAudioProcessor proc;
        prepareHeadZero (proc);
        setParam (proc, "feedback", c.feedback);
        proc.prepareToPlay (kRate, kBlock);
        run (proc, 96000, kBlock, constant (c.input));
        EXPECT_NEAR (proc.feedbackLevel.load(), c.expected, 0.01f * c.expected) << c.feedback << " " << c.input;
    }
}

TEST (EngineMeters, FbRmsNormalisesTheWetSumByTheHeadsLevels)
{
    // Eight heads each at three times full scale: the gains sum to 8, the
    // levels to 24, so the RMS option brings the wet output down threefold.
    double level[2] {};
    for (int rms = 0; rms < 2; ++rms)
    {
        WendrelixAudioProcessor proc;
        dryFree (proc);
        setParam (proc, "fbRMS", (float) rms);
        proc.prepareToPlay (kRate, kBlock);
        const auto out = run (proc, 96000, kBlock, constant (3.0f));
        level[rms] = meanOf (out.left, 84000, 96000);
    }
    EXPECT_NEAR (level[0], 3.0, 0.01);
    EXPECT_NEAR (level[1] / level[0], 1.0 / 3.0, 0.003);
}

TEST (EngineMeters, AHeadMeterReadsTheMeanMagnitudeWhateverTheBlockSize)
{
    // A steady head at 0.5: every block's mean magnitude is 0.5, whether its
    // samples add four at a time, one at a time or both (7 = 4 + 3).
    for (const int block : { 128, 61, 7, 3 })
    {
        WendrelixAudioProcessor proc;
        prepareHeadZero (proc);
        proc.prepareToPlay (kRate, block);
        run (proc, 48000, block, constant (0.5f));
        EXPECT_NEAR (proc.headLevelL[0].load(), 0.5f, 1.0e-4f) << "blocks of " << block;
        EXPECT_NEAR (proc.headLevelR[0].load(), 0.5f, 1.0e-4f) << "blocks of " << block;
    }
}
