#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <mutex>
#include <thread>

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
        {
            EXPECT_TRUE (std::all_of (out.right.begin(), out.right.end(), [] (float x) { return x == 0.0f; }));
        }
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
                    {
                        ASSERT_LE (std::abs (x), kCeiling) << "rate " << rate << " block " << block;
                    }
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

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 128;
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// Base patches in which every recursive state of the engine holds something:
// filters with Q, EQ and a free-running LFO; drive, tremolo, ring and a free
// global position modulator; Bell and K-S resonators under free per-head
// modulators. All keep the default feedback of 0.3.
struct BasePatch
{
    const char* name;
    void (*apply) (WendrelixAudioProcessor&);
};

const BasePatch kBasePatches[] = {
    { "filters, EQ and free LFOs",
      [] (WendrelixAudioProcessor& p)
      {
          for (int k = 0; k < kNumHeads; ++k)
          {
              setHeadParam (p, "bpfQ_", k, 4.0f);
              setHeadParam (p, "eqEnable_", k, 1.0f);
              setHeadParam (p, "eqLowCut_", k, 150.0f);
              setHeadParam (p, "eqHighCut_", k, 6000.0f);
              setHeadParam (p, "lfoDepth_", k, 0.4f);
              setHeadParam (p, "lfoRateSync_", k, 0.0f);
              setHeadParam (p, "lfoRateFree_", k, 2.0f + (float) k);
              setHeadParam (p, "lfoWave_", k, (float) (k % 5));
          }
      } },
    { "drive, tremolo, ring and a free modulator",
      [] (WendrelixAudioProcessor& p)
      {
          setParam (p, "modDepth", 0.2f);
          setParam (p, "modRateSync", 0.0f);
          setParam (p, "modRateFree", 1.5f);
          for (int k = 0; k < kNumHeads; ++k)
          {
              setHeadParam (p, "headDrive_", k, 0.3f);
              setHeadParam (p, "tremoDep_", k, 0.6f);
              setHeadParam (p, "tremoRate_", k, 5.0f);
              setHeadParam (p, "ringMix_", k, 0.5f);
              setHeadParam (p, "ringFreq_", k, 220.0f);
          }
      } },
    { "Bell and K-S resonators",
      [] (WendrelixAudioProcessor& p)
      {
          setParam (p, "modMode", 1.0f);
          for (int k = 0; k < kNumHeads; ++k)
          {
              setHeadParam (p, "resMode_", k, k % 2 == 0 ? 3.0f : 1.0f);
              setHeadParam (p, "resMix_", k, 0.7f);
              setHeadParam (p, "resPitch_", k, 110.0f * (float) (k + 1));
              setHeadParam (p, "headModDepth_", k, 0.1f);
              setHeadParam (p, "headModRateSync_", k, 0.0f);
              setHeadParam (p, "headModRateFree_", k, 0.7f);
          }
      } },
};

float patchInput (int i, int c)
{
    return 0.3f * std::sin ((float) i * 0.031f + (float) c) + 0.1f * std::sin ((float) i * 0.0071f);
}

double rmsOf (const std::vector<float>& x, size_t from)
{
    double sum = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        sum += (double) x[i] * x[i];
    return std::sqrt (sum / (double) (x.size() - from));
}

// A quarter of a second to warm up; after the bad block, a second (or half
// of one), measured over its last quarter.
constexpr int kWarmUp = (int) kRate / 4;
constexpr int kSecond = (int) kRate;

// Each channel scored on its own: a heal that left one side's resonator
// broken silences that side for good while the other plays on.
struct Outcome
{
    bool finite = true;
    double rms[2] {};
};

Outcome outcomeOf (const Signal& s)
{
    return { allFiniteWithin (s, 1.0e6f),
             { rmsOf (s.left, s.left.size() * 3 / 4), rmsOf (s.right, s.right.size() * 3 / 4) } };
}

// A processor with the patch, prepared.
std::unique_ptr<WendrelixAudioProcessor> patchedProcessor (const BasePatch& patch)
{
    auto proc = std::make_unique<WendrelixAudioProcessor>();
    patch.apply (*proc);
    proc->prepareToPlay (kRate, kBlock);
    return proc;
}

std::unique_ptr<WendrelixAudioProcessor> warmProcessor (const BasePatch& patch)
{
    auto proc = patchedProcessor (patch);
    run (*proc, kWarmUp, kBlock, patchInput);
    return proc;
}

Outcome referenceOutcome (const BasePatch& patch, int after = kSecond)
{
    auto proc = warmProcessor (patch);
    run (*proc, kBlock, kBlock, patchInput);
    return outcomeOf (run (*proc, after, kBlock, patchInput));
}

::testing::AssertionResult soundIntact (const Outcome& after, const Outcome& reference)
{
    if (! after.finite)
        return ::testing::AssertionFailure() << "a sample is not finite";
    for (int c = 0; c < 2; ++c)
    {
        const double db = 20.0 * std::log10 (std::max (after.rms[c], 1.0e-9) / reference.rms[c]);
        if (std::abs (db) > 6.0)
            return ::testing::AssertionFailure() << (c == 0 ? "left" : "right") << " level moved by " << db << " dB";
    }
    return ::testing::AssertionSuccess();
}

// One block with the given parameters NaN through `write`, then their old
// values back the same way, then a second of sound.
template <typename Write>
Outcome nanBlockOutcome (WendrelixAudioProcessor* proc, const std::vector<int>& indices, Write write, int after)
{
    run (*proc, kWarmUp, kBlock, patchInput);
    auto& params = proc->getParameters();
    std::vector<float> saved;
    for (const int i : indices)
        saved.push_back (params[i]->getValue());
    for (const int i : indices)
        write (*proc, i, kNan);
    run (*proc, kBlock, kBlock, patchInput);
    for (size_t j = 0; j < indices.size(); ++j)
        write (*proc, indices[j], saved[j]);
    return outcomeOf (run (*proc, after, kBlock, patchInput));
}

template <typename Write>
Outcome afterNanBlock (const BasePatch& patch, const std::vector<int>& indices, Write write, int after = kSecond)
{
    return nanBlockOutcome (patchedProcessor (patch).get(), indices, write, after);
}

void writeLikeAHost (WendrelixAudioProcessor& proc, int index, float normalised)
{
    proc.getParameters()[index]->setValueNotifyingHost (normalised);
}

// Past the parameters, straight into the value the engine reads: stands for
// any fault that puts a NaN into the engine's state.
void writeEngineValue (WendrelixAudioProcessor& proc, int index, float normalised)
{
    auto* p = dynamic_cast<juce::RangedAudioParameter*> (proc.getParameters()[index]);
    proc.apvts.getRawParameterValue (p->paramID)->store (std::isnan (normalised) ? normalised
                                                                                 : p->convertFrom0to1 (normalised));
}

std::vector<int> allParameterIndices (const WendrelixAudioProcessor& proc)
{
    std::vector<int> all ((size_t) proc.getParameters().size());
    std::iota (all.begin(), all.end(), 0);
    return all;
}
} // namespace

TEST (EngineRobustness, EveryParameterNanForOneBlockLeavesTheSoundIntact)
{
    // A host can hand over NaN for any parameter, as setValueNotifyingHost:
    // the parameter and the value the engine reads keep their number, and a
    // second later the sound is that of the same patch without the NaN block.
    // All 329 go NaN in the same block; should the sound move, each one is
    // tried alone to name the culprits.
    for (const auto& patch : kBasePatches)
    {
        SCOPED_TRACE (patch.name);
        const auto reference = referenceOutcome (patch);
        ASSERT_TRUE (reference.finite);
        ASSERT_GT (std::min (reference.rms[0], reference.rms[1]), 0.01);

        {
            auto proc = warmProcessor (patch);
            for (auto* p : proc->getParameters())
            {
                auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
                auto* engineValue = proc->apvts.getRawParameterValue (ranged->paramID);
                const float before = p->getValue(), engineBefore = engineValue->load();
                p->setValueNotifyingHost (kNan);
                EXPECT_EQ (p->getValue(), before) << ranged->paramID;
                EXPECT_EQ (engineValue->load(), engineBefore) << ranged->paramID;
            }
        }

        WendrelixAudioProcessor names;
        const auto all = allParameterIndices (names);
        const auto together = afterNanBlock (patch, all, writeLikeAHost);
        EXPECT_TRUE (soundIntact (together, reference));
        if (! soundIntact (together, reference))
        {
            for (const int i : all)
                EXPECT_TRUE (soundIntact (afterNanBlock (patch, { i }, writeLikeAHost), reference))
                    << names.getParameters()[i]->getName (100);
        }
    }
}

TEST (EngineRobustness, NonFiniteStateHealsAtTheBlockEnd)
{
    // NaN straight into the value the engine reads, one parameter at a time,
    // for one block: whatever state it reaches (filter and EQ memories,
    // resonators, oscillator and modulator phases, meters) is cleared at the
    // block's end, and half a second later the sound is back. The 987 runs
    // share the cores, each with its own processor and result; processors
    // are made and deleted one at a time.
    constexpr int kAfterHeal = kSecond / 2;
    WendrelixAudioProcessor names;
    const auto all = allParameterIndices (names);
    for (const auto& patch : kBasePatches)
    {
        SCOPED_TRACE (patch.name);
        const auto reference = referenceOutcome (patch, kAfterHeal);
        ASSERT_TRUE (reference.finite);
        ASSERT_GT (std::min (reference.rms[0], reference.rms[1]), 0.01);
        std::vector<Outcome> outcomes (all.size());
        std::atomic<size_t> next { 0 };
        std::mutex lifecycle;
        std::vector<std::thread> workers;
        for (unsigned t = 0; t < std::clamp (std::thread::hardware_concurrency(), 1u, 4u); ++t)
            workers.emplace_back ([&]
            {
                for (size_t j; (j = next++) < all.size();)
                {
                    std::unique_ptr<WendrelixAudioProcessor> proc;
                    {
                        const std::scoped_lock made (lifecycle);
                        proc = patchedProcessor (patch);
                    }
                    outcomes[j] = nanBlockOutcome (proc.get(), { all[j] }, writeEngineValue, kAfterHeal);
                    const std::scoped_lock deleted (lifecycle);
                    proc.reset();
                }
            });
        for (auto& w : workers)
            w.join();
        for (size_t j = 0; j < all.size(); ++j)
            EXPECT_TRUE (soundIntact (outcomes[j], reference)) << names.getParameters()[all[j]]->getName (100);
    }
}

TEST (EngineRobustness, PanicClearsTheHeadFiltersWithTheLoop)
{
    // After PANIC the loop is empty, so whatever still sounds rings in a
    // head's state: sharp filters and the EQ must start from silence too.
    WendrelixAudioProcessor proc;
    for (int k = 0; k < kNumHeads; ++k)
    {
        setHeadParam (proc, "bpfQ_", k, 12.0f);
        setHeadParam (proc, "eqEnable_", k, 1.0f);
        setHeadParam (proc, "eqLowCut_", k, 200.0f);
    }
    proc.prepareToPlay (kRate, kBlock);
    run (proc, (int) kRate / 2, kBlock, noise (0.8f, 17));

    proc.resetRequested = true;
    const auto after = run (proc, kBlock, kBlock, silence());
    for (size_t i = 0; i < after.left.size(); ++i)
        ASSERT_TRUE (after.left[i] == 0.0f && after.right[i] == 0.0f) << "sample " << i;
}

TEST (EngineRobustness, ALoadedStateOfNansKeepsEveryParameter)
{
    // State and preset loading reach the parameters through the value-tree
    // state, which hands each loaded value to the parameter as a host does.
    WendrelixAudioProcessor proc;
    setParam (proc, "feedback", 0.55f);
    setHeadParam (proc, "headEnabled_", 2, 0.0f);
    setHeadParam (proc, "resMode_", 4, 5.0f);

    std::vector<float> before, engineBefore;
    for (auto* p : proc.getParameters())
    {
        before.push_back (p->getValue());
        engineBefore.push_back (proc.apvts.getRawParameterValue (dynamic_cast<juce::RangedAudioParameter*> (p)->paramID)->load());
    }

    auto state = proc.apvts.copyState();
    for (auto child : state)
        child.setProperty ("value", kNan, nullptr);
    proc.apvts.replaceState (state);

    auto& params = proc.getParameters();
    for (int i = 0; i < params.size(); ++i)
    {
        const auto& id = dynamic_cast<juce::RangedAudioParameter*> (params[i])->paramID;
        EXPECT_EQ (params[i]->getValue(), before[(size_t) i]) << id;
        EXPECT_EQ (proc.apvts.getRawParameterValue (id)->load(), engineBefore[(size_t) i]) << id;
    }
}
