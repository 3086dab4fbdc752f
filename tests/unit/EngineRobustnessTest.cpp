#include <gtest/gtest.h>

#include <cmath>

#include "support/EngineHarness.h"

using namespace engine_test;

namespace
{
constexpr float kCeiling = 1.4207603f;

std::function<float (int, int)> noise (float amplitude, int seed)
{
    auto random = std::make_shared<juce::Random> (seed);
    return [random, amplitude] (int, int) { return amplitude * (2.0f * random->nextFloat() - 1.0f); };
}

::testing::AssertionResult allFiniteWithin (const Signal& s, float bound)
{
    for (const auto* channel : { &s.left, &s.right })
        for (size_t i = 0; i < channel->size(); ++i)
        {
            const float x = (*channel)[i];
            if (! std::isfinite (x) || std::abs (x) > bound)
                return ::testing::AssertionFailure() << "sample " << i << " is " << x;
        }
    return ::testing::AssertionSuccess();
}
} // namespace

TEST (EngineRobustness, BlockSizesRatesAndChannelCountsGiveFiniteLimitedOutput)
{
    struct Case { double rate; int block; int channels; } cases[] = {
        { 22050.0, 1, 2 }, { 44100.0, 0, 2 }, { 44100.0, 37, 1 }, { 48000.0, 4096, 2 },
        { 88200.0, 128, 1 }, { 96000.0, 255, 2 }, { 192000.0, 512, 2 },
    };

    for (const auto& c : cases)
    {
        WendrelixAudioProcessor proc;
        setParam (proc, "feedback", 0.9f);
        setParam (proc, "fbBoost", 1.0f);
        for (int k = 0; k < kNumHeads; ++k)
            setHeadParam (proc, "bpfQ_", k, 12.0f);
        proc.prepareToPlay (c.rate, std::max (1, c.block));

        if (c.block == 0)
        {
            juce::AudioBuffer<float> empty (2, 0);
            juce::MidiBuffer midi;
            for (int i = 0; i < 10; ++i)
                proc.processBlock (empty, midi);
            continue;
        }

        const auto out = run (proc, (int) (c.rate * 0.5), c.block, noise (1.5f, 3), c.channels);
        EXPECT_TRUE (allFiniteWithin (out, kCeiling)) << c.rate << " Hz, block " << c.block;
        if (c.channels == 1)
            EXPECT_TRUE (std::all_of (out.right.begin(), out.right.end(), [] (float x) { return x == 0.0f; }));
    }
}

TEST (EngineRobustness, RandomParameterChangesEveryBlockStayFiniteAndUnderTheCeiling)
{
    for (const double rate : { 22050.0, 48000.0, 192000.0 })
    {
        WendrelixAudioProcessor proc;
        proc.prepareToPlay (rate, 256);
        juce::Random random (11);
        auto& params = proc.getParameters();
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        auto input = noise (2.0f, 5);

        for (int block = 0; block < 300; ++block)
        {
            for (int j = 0; j < 20; ++j)
                params[random.nextInt (params.size())]->setValueNotifyingHost (random.nextFloat());
            const bool limiterOn = proc.apvts.getRawParameterValue ("limiterOn")->load() > 0.5f;

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (c, i, input (i, c));
            proc.processBlock (buffer, midi);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                {
                    const float x = buffer.getSample (c, i);
                    ASSERT_TRUE (std::isfinite (x)) << "rate " << rate << " block " << block;
                    if (limiterOn)
                        ASSERT_LE (std::abs (x), kCeiling) << "rate " << rate << " block " << block;
                }
        }
    }
}

TEST (EngineRobustness, NonFiniteInputIsForgottenWithinALoopLength)
{
    auto sine = [] (int i, int) { return 0.5f * std::sin ((float) i * 0.05f); };

    // The same history with the bad samples as plain ones, for comparison.
    auto playThrough = [&] (float badValue, float& tailPeak, float& inputLevel)
    {
        WendrelixAudioProcessor proc;
        setParam (proc, "limiterOn", 0.0f);
        proc.prepareToPlay (48000.0, 512);
        run (proc, 48000, 512, sine);
        run (proc, 512, 512, [badValue] (int i, int) { return i % 7 == 0 ? badValue : 0.1f; });

        // The loop is one second: after it every head has passed the bad samples.
        const auto recovered = run (proc, 2 * 48000, 512, sine);
        EXPECT_TRUE (allFiniteWithin (recovered, 10.0f)) << badValue;
        tailPeak = 0.0f;
        for (size_t i = 48000; i < recovered.left.size(); ++i)
            tailPeak = std::max (tailPeak, std::abs (recovered.left[i]));
        inputLevel = proc.inputLevel.load();
    };

    float referencePeak = 0.0f, referenceLevel = 0.0f;
    playThrough (0.1f, referencePeak, referenceLevel);
    ASSERT_GT (referencePeak, 0.05f);

    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity() })
    {
        float peak = 0.0f, level = 0.0f;
        playThrough (bad, peak, level);
        EXPECT_NEAR (peak, referencePeak, 0.1f * referencePeak) << "the heads did not recover from " << bad;
        EXPECT_NEAR (level, referenceLevel, 1.0e-3f) << "the input level did not recover from " << bad;
    }
}

TEST (EngineRobustness, EveryParameterNanForOneBlockLeavesTheSoundIntact)
{
    // A host can hand over NaN for a parameter. Here every one is NaN for a
    // block, with a fully wet Bell resonator whose memories would keep a NaN.
    WendrelixAudioProcessor proc;
    setHeadParam (proc, "resMode_", 0, 3.0f);
    setHeadParam (proc, "resMix_", 0, 1.0f);
    proc.prepareToPlay (48000.0, 256);
    const auto sine = [] (int i, int c) { return 0.4f * std::sin ((float) i * 0.031f + (float) c); };
    const auto rmsOfTail = [] (const Signal& s)
    {
        double sum = 0.0;
        for (size_t i = s.left.size() / 2; i < s.left.size(); ++i)
            sum += (double) s.left[i] * s.left[i];
        return std::sqrt (sum / (double) (s.left.size() / 2));
    };

    const double before = rmsOfTail (run (proc, 96000, 256, sine));
    ASSERT_GT (before, 0.01);

    auto& params = proc.getParameters();
    std::vector<float> saved;
    for (auto* p : params)
    {
        saved.push_back (p->getValue());
        p->setValue (std::numeric_limits<float>::quiet_NaN());
    }
    EXPECT_TRUE (allFiniteWithin (run (proc, 256, 256, sine), kCeiling));

    for (int i = 0; i < params.size(); ++i)
        params[i]->setValue (saved[(size_t) i]);
    const auto after = run (proc, 96000, 256, sine);
    EXPECT_TRUE (allFiniteWithin (after, kCeiling));
    EXPECT_NEAR (rmsOfTail (after), before, 0.5 * before);
}
