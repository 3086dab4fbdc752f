/*
 * Checks the engine's sample-level arithmetic directly, with no processor involved. The shaping,
 * gain and phase functions are held to tables of expected points, with tolerances where rounding
 * is allowed. The functions that work on a whole run of samples are instead held, bit for bit, to
 * their one-sample counterparts, which serve as the reference. Each test builds its own loop line
 * or smoothers, so no test depends on another having run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "processor/BlockControl.h"
#include "processor/LoopLine.h"
#include "processor/OutputStage.h"
#include "processor/SmootherRun.h"
#include "processor/VoiceChain.h"

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
} // namespace

TEST (EngineMath, SinLookupFollowsTheSineOverAnyPhase)
{
    // Phase is counted in turns, so 1.25 must land on 0.25 and -0.25 on 0.75. The tiny negative
    // phase is an edge case of wrapping: in float, -1.0e-9 plus 1 rounds to exactly 1.0, not to
    // something just below it.
    struct Case { float turns, expected; } cases[] = {
        { 0.0f, 0.0f }, { 0.25f, 1.0f }, { 0.5f, 0.0f }, { 0.75f, -1.0f },
        { 1.25f, 1.0f }, { -0.25f, -1.0f }, { 0.1f, 0.58778525f }, { -1.0e-9f, 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (sinLookup (c.turns), c.expected, 2.0e-5f) << c.turns;

    // The sweep covers three whole turns, from -1.5 to 1.5, in steps of 1/3333 turn, so most of
    // its phases fall between the round ones tabled above.
    float worst = 0.0f;
    for (int i = 0; i < 10000; ++i)
    {
        const float x = (float) i / 3333.0f - 1.5f;
        worst = std::max (worst, std::abs (sinLookup (x) - std::sin (juce::MathConstants<float>::twoPi * x)));
    }
    EXPECT_LT (worst, 2.0e-5f);
}

TEST (EngineMath, SoftClipPoints)
{
    // Expected values follow x (27 + x^2) / (27 + 9 x^2), which gives 28/36 at 1, and hold from 4
    // onwards at 172/171 = 1.0058479. Infinity has to be caught before the formula, where it would
    // become infinity over infinity, a NaN.
    struct Case { float x, expected; } cases[] = {
        { 0.0f, 0.0f }, { 0.1f, 0.1f * 27.01f / 27.09f }, { 1.0f, 28.0f / 36.0f }, { -1.0f, -28.0f / 36.0f },
        { 4.0f, 1.0058479f }, { 9.0f, 1.0058479f }, { -100.0f, -1.0058479f }, { kInf, 1.0058479f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (softClip (c.x), c.expected, 1.0e-6f) << c.x;

    // Continuous at the knee and slope 1 at 0.
    EXPECT_NEAR (softClip (3.9999f), 1.0058479f, 1.0e-4f);
    EXPECT_NEAR (softClip (1.0e-3f) / 1.0e-3f, 1.0f, 1.0e-5f);
}

TEST (EngineMath, LimiterAndNonFiniteGuard)
{
    // The flag decides what infinity becomes: the limiter's ceiling when on, 0 when off. NaN ends
    // as 0 either way, and a finite 10 passes untouched without the limiter.
    struct Case { float in; bool limiterOn; float expected; } cases[] = {
        { 1.0f, true, 0.8728f }, { 10.0f, true, 1.4207603f }, { -10.0f, true, -1.4207603f },
        { kInf, true, 1.4207603f }, { -kInf, true, -1.4207603f }, { kNaN, true, 0.0f },
        { 0.0f, true, 0.0f }, { 10.0f, false, 10.0f }, { kInf, false, 0.0f }, { kNaN, false, 0.0f },
    };
    // The limiter comes first, so an infinity is already bounded when the guard sees it. A NaN
    // that got through would fail here too, since no comparison with it holds.
    for (const auto& c : cases)
        EXPECT_NEAR (finiteOutput (limitSample (c.in, c.limiterOn), c.limiterOn), c.expected, 1.0e-4f)
            << c.in << (c.limiterOn ? " limited" : " unlimited");
}

TEST (EngineMath, EqualPowerMixAndPanLaw)
{
    const auto dryOnly = equalPowerGains (0.0f);
    EXPECT_EQ (dryOnly.wet, 0.0f);
    EXPECT_EQ (dryOnly.dry, 1.0f); // mix 0 must pass the input bit for bit
    const auto wetOnly = equalPowerGains (1.0f);
    EXPECT_NEAR (wetOnly.wet, 1.0f, 1.0e-6f);
    EXPECT_NEAR (wetOnly.dry, 0.0f, 1.0e-6f);
    // 0.125 is exact in binary, so the loop reaches 1.0 itself and both ends are checked.
    for (float mix = 0.0f; mix <= 1.0f; mix += 0.125f)
    {
        const auto g = equalPowerGains (mix);
        EXPECT_NEAR (g.wet * g.wet + g.dry * g.dry, 1.0f, 1.0e-4f) << mix;
    }

    // The pan maps to an angle of (pan + 1) pi / 4, scaled by the square root of 2 so that the
    // centre is unity on both sides. Pan 0.5 gives 0.375 pi, so about 0.541 left and 1.307 right,
    // whose squares still add up to 2.
    struct Case { float pan, left, right; } cases[] = {
        { 0.0f, 1.0f, 1.0f }, { -1.0f, 1.4142135f, 0.0f }, { 1.0f, 0.0f, 1.4142135f },
        { 0.5f, 1.4142135f * std::cos (0.375f * juce::MathConstants<float>::pi),
          1.4142135f * std::sin (0.375f * juce::MathConstants<float>::pi) },
    };
    for (const auto& c : cases)
    {
        const auto g = panGains (c.pan);
        EXPECT_NEAR (g.left, c.left, 1.0e-6f) << c.pan;
        EXPECT_NEAR (g.right, c.right, 1.0e-6f) << c.pan;
        EXPECT_NEAR (g.left * g.left + g.right * g.right, 2.0f, 1.0e-5f) << c.pan;
    }
}

TEST (EngineMath, DriveTremoloAndRingModulatorPoints)
{
    // A drive this small must leave the sample bit-identical, hence the exact comparison. Full
    // drive keeps 1.0 at 1.0 but lifts 0.1 to about 0.73, with the same curve for negative input.
    EXPECT_EQ (driveSample (0.3f, 0.001f), 0.3f);
    EXPECT_NEAR (driveSample (1.0f, 1.0f), 1.0f, 1.0e-6f);
    EXPECT_NEAR (driveSample (0.1f, 1.0f), 0.7257f, 1.0e-4f);
    EXPECT_NEAR (driveSample (-0.1f, 1.0f), -0.7257f, 1.0e-4f);

    // Depth comes first, phase in turns second. The gain moves between 1 - depth and 1, so depth
    // 0.4 at the sine's lowest point leaves 0.6.
    EXPECT_EQ (tremoloGain (0.0f, 0.75f), 1.0f);
    EXPECT_NEAR (tremoloGain (1.0f, 0.75f), 0.0f, 1.0e-6f); // sine at -1
    EXPECT_NEAR (tremoloGain (1.0f, 0.25f), 1.0f, 1.0e-6f); // sine at +1
    EXPECT_NEAR (tremoloGain (0.4f, 0.75f), 0.6f, 1.0e-6f);

    EXPECT_EQ (ringModulate (0.5f, 0.3f, 0.0f), 0.5f);
    EXPECT_NEAR (ringModulate (0.5f, 0.3f, 1.0f), 0.5f * 0.3f, 1.0e-7f);
    EXPECT_NEAR (ringModulate (0.5f, 0.3f, 0.5f), 0.5f * (0.5f + 0.5f * 0.3f), 1.0e-7f);

    EXPECT_DOUBLE_EQ (advancePhase (0.9, phaseIncrement (4800.0, 48000.0)), 0.9 + 0.1 - 1.0);
    // The increment is 62.5 turns, so the sum is 63; taking off a single turn would leave 62.
    EXPECT_NEAR (advancePhase (0.5, phaseIncrement (3.0e6, 48000.0)), 0.0, 1.0e-9); // a carrier above the rate still wraps
}

TEST (EngineMath, ReadLoopLineInterpolatesAndClamps)
{
    LoopLine line;
    line.prepare (8);
    for (int i = 1; i <= 10; ++i)
        line.write ((float) i); // the line now holds 3..10, 10 written last

    // Distance 1 is the newest sample, and fractions blend towards the older neighbour: 6.25 lies
    // between 5 and 4, giving 4.75. Distances above 7, the line's length less one, read as 7;
    // negative ones and NaN read as 0.
    struct Case { float distance, expected; } cases[] = {
        { 1.0f, 10.0f }, { 2.0f, 9.0f }, { 1.5f, 9.5f }, { 7.0f, 4.0f }, { 6.25f, 4.75f }, { 7.25f, 4.0f },
        { 0.0f, 3.0f },   // distance 0 is the oldest sample, about to be overwritten
        { -5.0f, 3.0f }, { kNaN, 3.0f }, { 100.0f, 4.0f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (readLoopLine (line, c.distance), c.expected) << c.distance;

    // A line that was never prepared must answer with silence.
    LoopLine empty;
    EXPECT_EQ (readLoopLine (empty, 3.0f), 0.0f);
}

TEST (EngineMath, LoopLineRunMatchesSampleBySampleReadsOrDeclines)
{
    LoopLine line;
    line.prepare (32);
    for (int i = 0; i < 32; ++i)
        line.write (std::sin (0.7f * (float) i) + 0.01f * (float) i);

    // Starting write positions near both ends of the line, steady and
    // moving write positions, whole and fractional distances, and distances
    // the per-sample read clamps.
    struct Case { int writeIndex, advance; float distance; } cases[] = {
        { 10, 1, 3.25f }, { 10, 1, 1.0f }, { 3, 1, 2.5f }, { 3, 1, 3.0f }, { 3, 1, 3.5f }, { 25, 1, 0.5f },
        { 30, 1, 20.75f }, { 28, 1, 0.0f }, { 31, 0, 7.125f }, { 0, 0, 0.0f }, { 12, 1, 31.0f }, { 12, 1, 40.0f }, { 12, 1, -1.0f },
        { 12, 1, kNaN },
    };
    constexpr int n = 6;
    for (const auto& c : cases)
    {
        float run[n];
        const bool read = readLoopLineRun (line, c.writeIndex, c.advance, c.distance, run, n);
        // Declining is only allowed where the read clamps or its two
        // samples cross the end of the line within the run.
        bool mayDecline = ! (c.distance >= 0.0f) || c.distance > 31.0f;
        // Whole samples back from the write position, clamped as the read
        // clamps the distance (NaN, or a float beyond int's range, cast to
        // int is undefined).
        const int back = ! (c.distance >= 0.0f) ? 0 : c.distance > 31.0f ? 31 : (int) c.distance;
        int lastP = -1;
        for (int i = 0; i < n; ++i)
        {
            // The first sample of the run is read at the starting write position itself; the
            // position advances only after it.
            const int w = (c.writeIndex + c.advance * i) % 32;
            if (read)
            {
                EXPECT_EQ (run[i], readLoopLineAt (line, w, c.distance)) << c.writeIndex << " " << c.distance << " " << i;
            }
            // The newer of the two samples the read blends; the older one sits just before it.
            // Adding 32 keeps the value positive before the remainder is taken.
            const int p = (w - back + 32) % 32;
            // At p == 0 the older sample is at the other end of the line. From write position 28
            // at distance 0 the run visits 28 to 31 and then 0, so it declines; from 30 at 20.75
            // only the write position wraps, and the run must succeed.
            mayDecline = mayDecline || p == 0 || (i > 0 && p != lastP + c.advance);
            lastP = p;
        }
        // Equality works both ways: declining a run that could have been read fails as well.
        EXPECT_EQ (read, ! mayDecline) << c.writeIndex << " " << c.distance;
    }
}

TEST (EngineMath, LoopLineReadsOfMovingDistancesGiveTheOneByOneValues)
{
    LoopLine line;
    line.prepare (32);
    for (int i = 0; i < 32; ++i)
        line.write (std::sin (0.7f * (float) i) + 0.01f * (float) i);

    // Distances gliding across whole samples, over both ends of the line
    // and beyond them, NaN among them; write positions steady and moving,
    // wrapping within the run; run lengths with and without a scalar tail.
    std::vector<float> distances;
    for (int i = 0; i < 29; ++i)
        distances.push_back (-1.5f + 1.17f * (float) i);
    distances[5] = kNaN;
    distances[6] = 31.0f;
    distances[7] = 0.0f;
    distances[8] = std::nextafter (31.0f, 32.0f);
    for (const int writeIndex : { 0, 9, 27, 31 })
        for (const int advance : { 0, 1 })
            for (const int n : { 29, 4, 3 })
            {
                float out[29];
                readLoopLineEach (line, writeIndex, advance, distances.data(), out, n);
                for (int i = 0; i < n; ++i)
                {
                    // Unlike readLoopLineRun, the position advances before the first read, hence i
                    // + 1.
                    const int w = (writeIndex + advance * (i + 1)) % 32;
                    ASSERT_EQ (out[i], readLoopLineAt (line, w, distances[(size_t) i]))
                        << writeIndex << " " << advance << " " << i << " " << distances[(size_t) i];
                }
            }
}

TEST (EngineMath, SmootherRunsGiveTheValuesOfSteppingOneByOne)
{
    // A ramp that ends inside the run, one that runs through it and a smoother at rest.
    struct Case { int rampSteps; float target; int runLength; } cases[] = {
        { 5, 2.0f, 8 }, { 40, -1.0f, 16 }, { 5, 0.0f, 8 },
    };
    for (const auto& c : cases)
    {
        juce::SmoothedValue<float> a, b, d, e;
        // The target is set last, so the ramp starts from 0 with its length already in place. A
        // target of 0 equals the current value and starts no ramp.
        for (auto* s : { &a, &b, &d, &e })
        {
            s->reset (c.rampSteps);
            s->setCurrentAndTargetValue (0.0f);
            s->setTargetValue (c.target);
        }

        // a and d take the whole run at once, while b and e are stepped as their references. For 5
        // steps to 2.0, next holds 0.4, 0.8 and so on up to 2.0, then stays there; current starts
        // one value earlier, at 0.
        float next[64], current[64];
        const bool held = nextSmoothedValues (a, next, c.runLength);
        currentSmoothedValues (d, current, c.runLength);
        EXPECT_EQ (held, c.target == 0.0f);
        for (int i = 0; i < c.runLength; ++i)
        {
            // The value is read before e steps, because current holds what each sample sees ahead
            // of its advance.
            EXPECT_EQ (current[i], e.getCurrentValue()) << i;
            e.getNextValue();
            EXPECT_EQ (next[i], b.getNextValue()) << i;
        }
        // The smoothers must also end in the same place, or the following run would start from a
        // different value.
        EXPECT_EQ (a.getCurrentValue(), b.getCurrentValue());
        EXPECT_EQ (d.getCurrentValue(), e.getCurrentValue());
    }
}
