/*
 * Tests the resonator in two ways: by measuring its output against known acoustics (echo times,
 * partial frequencies, decay rates, levels), and by comparing one way of computing it with another
 * (runs with single samples, a channel pair with single channels, wide registers with narrow
 * ones). The helpers feed signals through a Resonator and measure the strength of a tone in the
 * result. A Resonator carries its memory from call to call, so the comparisons prepare two
 * instances alike, give them the same history and then compare their samples. Noise comes from
 * generators with fixed seeds, so a failure repeats at the same sample.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include <juce_core/juce_core.h>

#include "processor/ModalBankPair.h"
#include "processor/Resonator.h"
#include "processor/SaturateRun.h"
#include "processor/SaturateRunWide.h"
#include "support/ReferenceResonator.h"

namespace
{
constexpr double kPi = 3.141592653589793;

// Feeds the samples in order through process(), so a second call with the same resonator continues
// from where the first one stopped. Tests below rely on this to warm a resonator up and then
// listen to what it still holds.
std::vector<float> run (Resonator& r, const std::vector<float>& input, int mode, float freq, float rate, float decay, float mix = 1.0f)
{
    std::vector<float> out (input.size());
    for (size_t i = 0; i < input.size(); ++i)
        out[i] = r.process (input[i], mode, freq, rate, decay, mix);
    return out;
}

// Uses a fresh resonator at full mix, so what comes out after sample 0 is the resonator's own
// response. The impulse is small by default to stay in the nearly straight part of the saturation:
// tanh(0.1) is 0.0997.
std::vector<float> impulseResponse (int mode, float freq, float rate, float decay, int numSamples, float amplitude = 0.1f)
{
    Resonator r;
    r.prepare (rate);
    std::vector<float> in ((size_t) numSamples, 0.0f);
    in[0] = amplitude;
    return run (r, in, mode, freq, rate, decay);
}

// Amplitude of the sinusoid at `freq` within x[start, start + count).
double toneAmplitude (const std::vector<float>& x, int start, int count, double freq, double rate)
{
    // Goertzel recursion: one multiply-add per sample.
    const double c = 2.0 * std::cos (2.0 * kPi * freq / rate);
    // s1 and s2 hold the last two values of the recursion. The range from start to start + count
    // must lie inside x, as no bounds are checked.
    double s1 = 0.0, s2 = 0.0;
    for (int n = 0; n < count; ++n)
    {
        const double s = (double) x[(size_t) (start + n)] + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // The expression under the root is the squared magnitude of the correlation with the tone;
    // rounding can push it slightly below zero, hence the max. A sinusoid of amplitude A sums to
    // about A * count / 2, so 2 / count turns the magnitude back into A.
    return 2.0 * std::sqrt (std::max (0.0, s1 * s1 + s2 * s2 - c * s1 * s2)) / count;
}

double rms (const std::vector<float>& x)
{
    double s = 0.0;
    for (float v : x)
        s += (double) v * v;
    return std::sqrt (s / (double) x.size());
}

// Takes an amplitude ratio, not a power ratio: 0.5 gives -6.02 dB. The ratio must be above zero
// for a finite result.
double dB (double ratio) { return 20.0 * std::log10 (ratio); }

// Frequency a prepared modal filter resonates at, from its pole angle.
double modeFrequency (const ResonatorModes& m, int i, double rate)
{
    // With poles at radius r and angle w, a2 is r * r and a1 is -2 * r * cos(w). Dividing by twice
    // the root of a2 removes the radius, so the decay does not affect the frequency found.
    return std::acos (-m.a1[i] / (2.0 * std::sqrt (m.a2[i]))) * rate / (2.0 * kPi);
}

const int kAllModels[] = { Resonator::karplusStrong, Resonator::comb, Resonator::bell, Resonator::pipe,
                           Resonator::marimba, Resonator::beam, Resonator::membrane };
} // namespace

TEST (Resonator, DelayLineEchoArrivesAfterTheLengthOfOnePeriod)
{
    // The delay is the period rounded to whole samples: 48000 / 220 = 218.18 gives 218. For 40 kHz
    // the period is 1.2 samples, and the line holds at its minimum of two.
    struct Case { int mode; float freq; float rate; int delaySamples; } cases[] = {
        { Resonator::karplusStrong, 220.0f, 48000.0f, 218 },
        { Resonator::comb, 220.0f, 48000.0f, 218 },
        { Resonator::pipe, 4000.0f, 44100.0f, 22 },   // halved pitch: round(44100 / 2000)
        { Resonator::karplusStrong, 5.0f, 48000.0f, 2400 }, // below 20 Hz the line stops at 20 Hz
        { Resonator::comb, 40000.0f, 48000.0f, 2 },   // a period of one sample or less rings at two
    };
    for (const auto& c : cases)
    {
        // One sample more than the delay makes the expected echo the last element of the output.
        const auto out = impulseResponse (c.mode, c.freq, c.rate, 1.0f, c.delaySamples + 1);
        for (int n = 1; n < c.delaySamples; ++n)
            ASSERT_EQ (out[(size_t) n], 0.0f) << "mode " << c.mode << " at " << n;
        // The first echo is the saturated input with its full size and sign, whichever model is
        // chosen; loss and averaging show up only on later trips.
        EXPECT_NEAR (out[(size_t) c.delaySamples], std::tanh (0.1f), 1e-6f) << "mode " << c.mode;
    }
}

TEST (Resonator, PluckedStringRingsAtItsDelayAndDecaysBySixtyDecibelsPerDecayTime)
{
    const float rate = 48000.0f;
    const auto out = impulseResponse (Resonator::karplusStrong, 220.0f, rate, 1.0f, 48000);

    // D = 218 plus the one-sample lag of the averaging memory: 48000 / 219 = 219.18 Hz.
    double bestFreq = 0.0, best = 0.0;
    // Scans in steps of 0.02 Hz, fine enough for the 0.1 Hz tolerance below, and keeps the
    // frequency with the strongest response over the first half second.
    for (double f = 215.0; f < 225.0; f += 0.02)
        if (const double a = toneAmplitude (out, 0, 24000, f, rate); a > best)
            best = a, bestFreq = f;
    EXPECT_NEAR (bestFreq, 48000.0 / 219.0, 0.1);

    // The two windows have equal length and start at 0.1 s and 0.6 s. A fall of 60 dB per second
    // over the 0.5 s between them gives the -30 dB expected below.
    const double early = toneAmplitude (out, 4800, 4800, bestFreq, rate);
    const double late = toneAmplitude (out, 28800, 4800, bestFreq, rate);
    EXPECT_NEAR (dB (late / early), -30.0, 1.0); // 0.5 s of a 1 s decay
}

TEST (Resonator, CombWithoutDecayIsAPlainEcho)
{
    const float rate = 48000.0f;
    // All three decay times, 1 ms and below, must behave alike: the line returns the input once
    // and feeds nothing back.
    for (float decay : { 0.001f, 0.0005f, 0.0f })
    {
        Resonator r;
        r.prepare (rate);
        const int d = 109; // round(48000 / 440)

        // One period of input with magnitudes from 1e-6 to 30, then silence:
        // the line gives back its saturated input, within the saturation's
        // 2e-7 of the exact tanh.
        juce::Random rnd (7);
        std::vector<float> burst (2 * d, 0.0f);
        // The exponent runs from -6 to 1.5, which spreads the magnitudes evenly over the decades
        // instead of crowding them near the top.
        for (int n = 0; n < d; ++n)
            burst[(size_t) n] = (rnd.nextBool() ? 1.0f : -1.0f) * std::pow (10.0f, rnd.nextFloat() * 7.5f - 6.0f);
        // The second half of the burst is silence, so it collects the echo and also leaves zeros
        // in the line. The next run on the same resonator therefore starts with an empty line.
        const auto echo = run (r, burst, Resonator::comb, 440.0f, rate, decay, 1.0f);
        for (int n = 0; n < d; ++n)
        {
            const double expected = std::tanh ((double) burst[(size_t) n]);
            ASSERT_NEAR (echo[(size_t) (n + d)], expected, std::abs (expected) * 2e-7) << "input " << burst[(size_t) n];
        }

        // A blend of input and echo, with nothing fed back.
        std::vector<float> in (1000);
        for (auto& v : in)
            v = rnd.nextFloat() - 0.5f;
        const auto out = run (r, in, Resonator::comb, 440.0f, rate, decay, 0.7f);
        for (size_t n = 0; n < in.size(); ++n)
        {
            // For the first 109 samples the line still returns those zeros; from then on it
            // returns the saturated input of 109 samples earlier.
            const float echoed = n >= (size_t) d ? std::tanh (in[n - (size_t) d]) : 0.0f;
            ASSERT_NEAR (out[n], in[n] + (echoed - in[n]) * 0.7f, 1e-6f) << "decay " << decay << " at " << n;
        }
    }
}

TEST (Resonator, CombEchoesFallBySixtyDecibelsPerDecayTime)
{
    // The impulse of 0.01 keeps the saturation from adding to the measured decay: tanh(0.01) lies
    // only about 0.0003 dB below 0.01, while the tolerance is 0.1 dB.
    const float rate = 48000.0f;
    const auto out = impulseResponse (Resonator::comb, 480.0f, rate, 0.5f, 24200, 0.01f);
    // 48000 / 480 is exactly 100, so echoes fall on multiples of 100. The first is at 100 and the
    // 241st at 24100, inside the 24200 samples computed.
    const int d = 100;
    // 240 round trips of 100 samples each = 0.5 s, the decay time.
    EXPECT_NEAR (dB (out[(size_t) (241 * d)] / out[(size_t) d]), -60.0, 0.1);
}

TEST (Resonator, PipeHasOddHarmonicsOnly)
{
    const float rate = 48000.0f;
    const auto out = impulseResponse (Resonator::pipe, 440.0f, rate, 2.0f, 48000);
    // A loop that turns the sign over on each trip repeats after two trips, so the fundamental has
    // a period of 2 * 219 samples, or about 109.6 Hz. The 440 Hz asked for is halved first, giving
    // the line of 218.
    const double f1 = rate / (2.0 * 219.0); // line of 218 samples plus the averaging lag
    double odd[4], even[3];
    for (int k = 0; k < 4; ++k)
        odd[k] = toneAmplitude (out, 0, 48000, (2 * k + 1) * f1, rate);
    for (int k = 0; k < 3; ++k)
        even[k] = toneAmplitude (out, 0, 48000, (2 * k + 2) * f1, rate);
    // Each even harmonic is held against both odd neighbours: for k = 0, harmonic 2 against 1 and
    // 3. Comparing neighbours keeps the general fall in level towards high harmonics from deciding
    // the result.
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_GT (dB (odd[k] / even[k]), 20.0) << "harmonic " << 2 * k + 2;
        EXPECT_GT (dB (odd[k + 1] / even[k]), 20.0) << "harmonic " << 2 * k + 2;
    }
}

TEST (Resonator, ModalModelsPeakAtTheirRatiosTimesPitch)
{
    const float rate = 48000.0f, pitch = 110.0f;
    struct Model { int mode; const float* ratios; } models[] = {
        { Resonator::bell, Resonator::kBellRatios },
        { Resonator::marimba, Resonator::kMarimbaRatios },
        { Resonator::beam, Resonator::kBeamRatios },
        { Resonator::membrane, Resonator::kMembraneRatios },
    };
    for (const auto& m : models)
    {
        const auto out = impulseResponse (m.mode, pitch, rate, 1.0f, 3 * 48000);
        for (int i = 0; i + 1 < Resonator::kNumModes; ++i)
        {
            const double fi = pitch * m.ratios[i];
            // Partials above this limit are clamped to one shared frequency, so there would be no
            // valley between them to measure.
            if (pitch * m.ratios[i + 1] > 0.49 * rate)
                break;
            // The geometric mean lies midway between two partials on a pitch scale: for ratios 1
            // and 4 it is 2.
            const double between = pitch * std::sqrt (m.ratios[i] * m.ratios[i + 1]);
            const double peak = toneAmplitude (out, 0, (int) out.size(), fi, rate);
            const double valley = toneAmplitude (out, 0, (int) out.size(), between, rate);
            EXPECT_GT (dB (peak / valley), 6.0) << "mode " << m.mode << " partial " << i;
        }
    }
}

TEST (Resonator, ModesAreClampedBelowNyquist)
{
    // The upper partials stop at 0.49 x rate: 21609 Hz at 44.1 kHz and 23520 Hz at 48 kHz. The
    // beam's second partial, 18801 Hz, still lies under the limit and keeps its place, while its
    // third would be at 52.65 kHz.
    struct Case { int mode; float freq; float rate; double expected[Resonator::kNumModes]; } cases[] = {
        { Resonator::beam, 3000.0f, 44100.0f,
          { 3000, 18801, 21609, 21609, 21609, 21609, 21609, 21609, 21609, 21609, 21609, 21609 } },
        { Resonator::bell, 15000.0f, 48000.0f,
          { 15000, 23520, 23520, 23520, 23520, 23520, 23520, 23520, 23520, 23520, 23520, 23520 } },
        // The fundamental itself stops at 0.45 x rate, and at 20 Hz at the bottom.
        { Resonator::membrane, 30000.0f, 48000.0f,
          { 21600, 23520, 23520, 23520, 23520, 23520, 23520, 23520, 23520, 23520, 23520, 23520 } },
        { Resonator::marimba, 5.0f, 48000.0f,
          { 20, 60, 120, 190, 276, 378, 496, 630, 784, 958, 1152, 1366 } },
    };
    for (const auto& c : cases)
    {
        Resonator r;
        r.prepare (c.rate);
        // The coefficients are worked out during process(), so one sample has to go through before
        // modes can be read. A zero sample does this without exciting the filters.
        r.process (0.0f, c.mode, c.freq, c.rate, 1.0f, 1.0f);
        for (int i = 0; i < Resonator::kNumModes; ++i)
            EXPECT_NEAR (modeFrequency (r.modes, i, c.rate), c.expected[i], c.expected[i] * 5e-3) << "mode " << c.mode << " partial " << i;
    }

    // A clamped partial rings below Nyquist instead of folding back: beam at 3 kHz
    // has energy at 21.6 kHz and none where 52.65 kHz would alias (8.55 kHz).
    const auto out = impulseResponse (Resonator::beam, 3000.0f, 44100.0f, 1.0f, 4410);
    EXPECT_GT (dB (toneAmplitude (out, 0, 4410, 21609, 44100) / toneAmplitude (out, 0, 4410, 8550, 44100)), 20.0);
}

TEST (Resonator, ModalPartialsDecayWithTheirOwnTimes)
{
    // Marimba, decay 8 s: scaled decay 1 s; partial 0 has t = 1 s, partial 1
    // (ratio 3) t = 1 / 3^0.9 = 0.372 s, partial 2 (ratio 6) t = 1 / 6^0.9 = 0.200 s.
    const float rate = 48000.0f, pitch = 200.0f;
    const auto out = impulseResponse (Resonator::marimba, pitch, rate, 8.0f, 48000);
    // These times are time constants, after which a partial has fallen to 1 / e, and not the 60 dB
    // times used for the delay-line models.
    struct Partial { double ratio; double t; } partials[] = { { 1.0, 1.0 }, { 3.0, 0.3720 }, { 6.0, 0.1993 } };
    for (const auto& p : partials)
    {
        const double a1 = toneAmplitude (out, 4800, 2400, pitch * p.ratio, rate);
        const double a2 = toneAmplitude (out, 19200, 2400, pitch * p.ratio, rate);
        // The windows start 14400 samples apart, which is 0.3 s. The amplitude falls by exp(-0.3 /
        // t) in between, so t is 0.3 divided by the logarithm of the ratio; for t = 1 s the ratio
        // is 1.35.
        const double measured = 0.3 / std::log (a1 / a2);
        EXPECT_NEAR (measured, p.t, p.t * 0.03) << "ratio " << p.ratio;
    }

    // Bell, decay 1 s: scaled 0.1875 s, partial 11 (ratio 18) t = 0.1875 / 18^1.2.
    Resonator bell;
    bell.prepare (rate);
    bell.process (0.0f, Resonator::bell, 100.0f, rate, 1.0f, 1.0f);
    // The partial is too short to measure well by windows, so its time is read from the pole: the
    // radius is the root of a2 and equals exp(-1 / (t * rate)). Here 18^1.2 is about 32.1, and
    // 0.1875 / 32.1 gives 0.00584 s, some 280 samples.
    EXPECT_NEAR (-1.0 / (rate * std::log (std::sqrt ((double) bell.modes.a2[11]))), 0.00584, 0.00001);
}

TEST (Resonator, LowPitchesAreAttenuatedPerDecadeBelow200Hz)
{
    // The bank at (f, 48 kHz, decay) has the same filters as at (2f, 96 kHz,
    // decay / 2); only the level the pitch gives it differs.
    struct Case { int mode; float freq; double expectedDb; } cases[] = {
        { Resonator::membrane, 100.0f, -6.0206 },  // 100 Hz against 200 Hz
        { Resonator::bell, 100.0f, -9.0309 },      // 30 dB per decade for the bell
        { Resonator::marimba, 150.0f, -2.4988 },   // 150 Hz against 300 Hz
        { Resonator::membrane, 20.0f, -6.0206 },   // 20 (-20 dB) against 40 (-13.98 dB)
        { Resonator::membrane, 300.0f, 0.0 },      // above 200 Hz nothing changes
    };
    for (const auto& c : cases)
    {
        const auto low = impulseResponse (c.mode, c.freq, 48000.0f, 8.0f, 48000);
        // Doubling both pitch and rate and halving the decay keeps each filter the same when
        // counted in samples, so equal sample counts can be compared directly.
        const auto high = impulseResponse (c.mode, 2.0f * c.freq, 96000.0f, 4.0f, 48000);
        EXPECT_NEAR (dB (rms (low) / rms (high)), c.expectedDb, 0.01) << "mode " << c.mode << " at " << c.freq;
    }

    EXPECT_NEAR (dB (Resonator::lowPitchLevel (Resonator::membrane, 20.0f)), -20.0, 1e-4);
    // The level stops falling at 20 Hz, so 5 Hz gives the same -20 dB.
    EXPECT_NEAR (dB (Resonator::lowPitchLevel (Resonator::membrane, 5.0f)), -20.0, 1e-4);
    EXPECT_NEAR (dB (Resonator::lowPitchLevel (Resonator::bell, 20.0f)), -30.0, 1e-4);
}

TEST (Resonator, StaysFiniteAndBoundedUnderHotInput)
{
    const float rate = 48000.0f;
    for (int mode : kAllModels)
        for (float pitch : { 20.0f, 4000.0f })
        {
            Resonator r;
            r.prepare (rate);
            juce::Random rnd (3);
            // One peak for each second of the two. A loop that gains energy on each trip would
            // show as a larger second peak long before a value stopped being finite.
            double firstPeak = 0.0, lastPeak = 0.0;
            const int n = 2 * 48000;
            for (int i = 0; i < n; ++i)
            {
                // +12 dBFS: noise plus a sine on the resonator's own pitch.
                const float in = 2.0f * (rnd.nextFloat() * 2.0f - 1.0f) + 2.0f * (float) std::sin (2.0 * kPi * pitch * i / rate);
                const float out = r.process (in, mode, pitch, rate, 8.0f, 1.0f);
                ASSERT_TRUE (std::isfinite (out)) << "mode " << mode << " pitch " << pitch;
                (i < n / 2 ? firstPeak : lastPeak) = std::max (i < n / 2 ? firstPeak : lastPeak, (double) std::abs (out));
            }
            // The margin allows for noise that happens to peak higher in the second half; the
            // fixed limit that follows catches a level that is steady but far too high.
            EXPECT_LT (lastPeak, 1.5 * firstPeak + 1.0) << "mode " << mode << " pitch " << pitch;
            EXPECT_LT (lastPeak, 200.0) << "mode " << mode << " pitch " << pitch;
        }
}

TEST (Resonator, MixZeroPassesTheInputAndMovesNoState)
{
    const float rate = 48000.0f;
    juce::Random rnd (11);
    std::vector<float> warm (700), hold (300), after (700);
    for (auto* v : { &warm, &hold, &after })
        for (auto& s : *v)
            s = rnd.nextFloat() - 0.5f;

    for (int mode : kAllModels)
    {
        Resonator a, b;
        a.prepare (rate);
        b.prepare (rate);
        // Both resonators get the same history, so any later difference can only come from the
        // samples that a alone is given at low mix.
        run (a, warm, mode, 330.0f, rate, 2.0f);
        run (b, warm, mode, 330.0f, rate, 2.0f);
        // A mix of 0.0009 is under the threshold and has to act exactly like 0: the input passes
        // unchanged and nothing is written to memory.
        for (float mix : { 0.0f, 0.0009f })
        {
            const auto passed = run (a, hold, mode, 330.0f, rate, 2.0f, mix);
            EXPECT_EQ (passed, hold) << "mode " << mode;
        }
        // Comparing sounding output afterwards covers the hidden state as well, since a line or
        // filter that had moved on during the hold would give different samples here.
        EXPECT_EQ (run (a, after, mode, 330.0f, rate, 2.0f), run (b, after, mode, 330.0f, rate, 2.0f)) << "mode " << mode;
    }

    // Without prepare() both families hand the input back, even at full mix.
    Resonator unprepared;
    EXPECT_EQ (unprepared.process (0.25f, Resonator::bell, 220.0f, rate, 1.0f, 1.0f), 0.25f);
    EXPECT_EQ (unprepared.process (0.25f, Resonator::comb, 220.0f, rate, 1.0f, 1.0f), 0.25f);
}

TEST (Resonator, EachFamilyKeepsItsOwnMemoryAcrossModelChanges)
{
    const float rate = 48000.0f;
    // The burst of 400 samples is longer than the string's line of 218, so the string is already
    // repeating when the bell interrupts it.
    std::vector<float> burst (400, 0.0f), silence (900, 0.0f);
    for (size_t i = 0; i < 50; ++i)
        burst[i] = 0.3f;

    // A string interrupted by a bell resumes exactly where it stood, and so does the bell.
    Resonator mixed, stringOnly, bellOnly;
    for (auto* r : { &mixed, &stringOnly, &bellOnly })
        r->prepare (rate);
    run (mixed, burst, Resonator::karplusStrong, 220.0f, rate, 2.0f);
    run (stringOnly, burst, Resonator::karplusStrong, 220.0f, rate, 2.0f);
    run (mixed, burst, Resonator::bell, 500.0f, rate, 2.0f);
    run (bellOnly, burst, Resonator::bell, 500.0f, rate, 2.0f);
    // Only the mixed resonator changed models. Equal tails show that the delay line stood still
    // while the bell sounded, and the next comparison shows the same of the bell's filters while
    // the string rang.
    EXPECT_EQ (run (mixed, silence, Resonator::karplusStrong, 220.0f, rate, 2.0f),
               run (stringOnly, silence, Resonator::karplusStrong, 220.0f, rate, 2.0f));
    EXPECT_EQ (run (mixed, silence, Resonator::bell, 500.0f, rate, 2.0f),
               run (bellOnly, silence, Resonator::bell, 500.0f, rate, 2.0f));
}

TEST (Resonator, ResetSilencesWithoutResizingOrMovingTheWritePosition)
{
    const float rate = 44100.0f;
    Resonator r;
    r.prepare (rate);
    EXPECT_EQ (r.length, 2209); // ceil(44100 / 20) + 4
    EXPECT_EQ ((int) r.delay.size(), r.length);

    std::vector<float> burst (1000, 0.0f);
    burst[0] = 0.5f;
    // Filling both a string and a modal model first gives reset() something to clear in each
    // family.
    run (r, burst, Resonator::karplusStrong, 220.0f, rate, 4.0f);
    run (r, burst, Resonator::membrane, 220.0f, rate, 4.0f);
    // The position is read after the bursts, so the check compares with a place the line has
    // really moved to.
    const int position = r.writeIndex;
    r.reset();
    EXPECT_EQ (r.writeIndex, position);
    EXPECT_EQ (r.length, 2209);
    EXPECT_EQ (r.cachedMode, -1);
    // At 220 Hz the longest line here is the pipe's, at 44100 / 110 = 401 samples, so 3000 samples
    // of silence would bring out anything left within its reach.
    const std::vector<float> silence (3000, 0.0f);
    for (int mode : kAllModels)
        for (float v : run (r, silence, mode, 220.0f, rate, 4.0f))
            ASSERT_EQ (v, 0.0f) << "mode " << mode;
}

TEST (Resonator, RunsGiveTheSampleBySampleValuesOfEveryModel)
{
    // Runs of a few lengths with the mix dipping under its threshold (those
    // samples pass and move nothing), for every model, against process().
    const float rate = 48000.0f;
    juce::Random rnd (11);
    // Walking from the first model to the last as integers relies on the enumerators between them
    // being consecutive.
    for (int mode = Resonator::karplusStrong; mode <= Resonator::membrane; ++mode)
    {
        // The local name run hides the helper function of that name inside this loop, which is why
        // the reference samples are stepped by hand.
        Resonator one, run;
        one.prepare (rate);
        run.prepare (rate);
        int at = 0;
        for (const int n : { 64, 1, 17, 64, 3, 40, 64, 64 })
        {
            std::vector<float> samples ((size_t) n), mixes ((size_t) n);
            for (int i = 0; i < n; ++i)
            {
                samples[(size_t) i] = at < 400 ? 0.8f * (rnd.nextFloat() - 0.5f) : 0.0f;
                // The counter runs on across runs, so the dips (samples 0 to 6, 35 to 41 and so
                // on) are not tied to where a run begins and can start or end in the middle of
                // one.
                mixes[(size_t) i] = (at / 7) % 5 == 0 ? 0.0005f : 0.2f + 0.8f * rnd.nextFloat();
                ++at;
            }
            std::vector<float> expected = samples;
            for (int i = 0; i < n; ++i)
                expected[(size_t) i] = one.process (expected[(size_t) i], mode, 330.0f, rate, 1.5f, mixes[(size_t) i]);
            run.processRun (samples.data(), mixes.data(), n, mode, 330.0f, rate, 1.5f);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (samples[(size_t) i], expected[(size_t) i]) << "mode " << mode << " sample " << at - n + i;
        }
        // Whole runs under the threshold leave everything as it was.
        std::vector<float> quiet (32, 0.3f), low (32, 0.0f);
        run.processRun (quiet.data(), low.data(), 32, mode, 330.0f, rate, 1.5f);
        EXPECT_TRUE (std::all_of (quiet.begin(), quiet.end(), [] (float x) { return x == 0.3f; }));
        // Only one of the two resonators received the quiet run. An equal next sample at full mix
        // shows that the run did not advance its state.
        EXPECT_EQ (run.process (0.1f, mode, 330.0f, rate, 1.5f, 1.0f), one.process (0.1f, mode, 330.0f, rate, 1.5f, 1.0f));
    }
}

TEST (Resonator, DelayLineRunsSaturateLikeOneSampleAtATimeOverEveryMagnitude)
{
    // Whole runs that sound, with inputs from 1e-6 to 1e30 of both signs,
    // infinities and NaN among them, on lines longer than a run (200 Hz:
    // 240 samples) and shorter (4 kHz: 12, and the shortest, 2), over more
    // than the whole line so that reads and writes wrap.
    const float rate = 48000.0f;
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    juce::Random rnd (5);
    for (const int mode : { (int) Resonator::comb, (int) Resonator::karplusStrong, (int) Resonator::pipe })
        for (const float pitch : { 200.0f, 4000.0f, 30000.0f })
        {
            Resonator one, run;
            one.prepare (rate);
            run.prepare (rate);
            for (int block = 0; block < 48; ++block)
            {
                // Lengths of 63 and 64 cover runs with and without a remainder after groups of
                // four. The 48 blocks add up to 3056 samples, more than the 2404 slots of a line
                // prepared at 48 kHz, so the position wraps.
                const int n = block % 3 == 0 ? 63 : 64;
                std::vector<float> samples ((size_t) n), mixes ((size_t) n, 0.9f);
                for (auto& x : samples)
                    x = (rnd.nextBool() ? 1.0f : -1.0f) * std::pow (10.0f, rnd.nextFloat() * 36.0f - 6.0f);
                if (block == 5)
                    samples[3] = inf, samples[4] = -inf, samples[9] = nan;
                std::vector<float> expected = samples;
                for (int i = 0; i < n; ++i)
                    expected[(size_t) i] = one.process (expected[(size_t) i], mode, pitch, rate, 0.8f, 0.9f);
                run.processRun (samples.data(), mixes.data(), n, mode, pitch, rate, 0.8f);
                for (int i = 0; i < n; ++i)
                {
                    const float a = samples[(size_t) i], b = expected[(size_t) i];
                    // NaN differs from itself, so two NaNs have to be accepted as a match
                    // explicitly.
                    ASSERT_TRUE (a == b || (std::isnan (a) && std::isnan (b)))
                        << "mode " << mode << " pitch " << pitch << " block " << block << " sample " << i << ": " << a
                        << " vs " << b;
                }
            }
        }
}

TEST (Resonator, SaturationIsTanhWithinTwoTenMillionths)
{
    // Every 61st float from 1e-6 to 12, both signs.
    float worst = 0.0f;
    const auto bitsOf = [] (float f) { std::uint32_t b; std::memcpy (&b, &f, sizeof b); return b; };
    // Neighbouring positive floats have consecutive bit patterns, so adding 61 to the bits moves
    // 61 floats on and samples each power of two equally densely.
    for (std::uint32_t b = bitsOf (1.0e-6f); b < bitsOf (12.0f); b += 61)
    {
        float x;
        std::memcpy (&x, &b, sizeof x);
        const double exact = std::tanh ((double) x);
        const float t = saturateSample (x);
        ASSERT_LE (std::abs (t - exact), 2e-7 * exact) << "x " << x;
        // The curve has to be odd to the last bit: negating the input may change nothing but the
        // sign.
        ASSERT_EQ (saturateSample (-x), -t) << "x " << x;
        worst = std::max (worst, (float) (std::abs (t - exact) / exact));
    }
    // A worst error of exactly zero would mean that the sweep compared nothing.
    EXPECT_GT (worst, 0.0f);

    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { float x, expected; } cases[] = {
        { 0.0f, 0.0f }, { 1.0e-40f, 1.0e-40f }, { 1.0e-5f, 1.0e-5f }, { 10.0f, 1.0f }, { 1.0e30f, 1.0f },
        { inf, 1.0f }, { -10.0f, -1.0f }, { -inf, -1.0f }, { 0.625f, (float) std::tanh (0.625) },
    };
    // The tolerance scales with the expected value, so it is zero for an input of 0 and the result
    // there must be exact.
    for (const auto& c : cases)
        EXPECT_NEAR (saturateSample (c.x), c.expected, 2e-7 * std::abs (c.expected)) << "x " << c.x;
    EXPECT_TRUE (std::signbit (saturateSample (-0.0f)));
    EXPECT_TRUE (std::isnan (saturateSample (nan)));

    // Runs of every length give the one-value floats, NaN and infinities among them.
    for (int n = 1; n <= 9; ++n)
    {
        std::vector<float> x ((size_t) n);
        // NaN joins from length 3 and minus infinity from length 6; the other values alternate in
        // sign, such as 0.37, then -0.74. A special value must not disturb the ones computed
        // beside it.
        for (int i = 0; i < n; ++i)
            x[(size_t) i] = i == 2 ? nan : (i == 5 ? -inf : 0.37f * (float) (i + 1) * (i % 2 == 0 ? 1.0f : -1.0f));
        std::vector<float> y = x;
        saturateRun (y.data(), n);
        for (int i = 0; i < n; ++i)
        {
            const float expected = saturateSample (x[(size_t) i]);
            ASSERT_TRUE (y[(size_t) i] == expected || (std::isnan (y[(size_t) i]) && std::isnan (expected))) << n << " " << i;
        }
    }
}

TEST (Resonator, EveryModelFollowsTheDoublePrecisionReference)
{
    // Half a second of noise bursts and silence in runs of several lengths,
    // with the mix dipping under its threshold now and then, through every
    // model at three pitches, against the one-sample step as it was computed
    // with a double-precision saturation. The difference is rounding: it
    // stays under 2e-6 of the reference's peak, string feedback included.
    const float rate = 48000.0f;
    const int runs[] = { 64, 17, 64, 1, 64, 40, 64, 64, 3 };
    for (const int mode : kAllModels)
        for (const float pitch : { 110.0f, 330.0f, 2500.0f })
        {
            Resonator now, before;
            now.prepare (rate);
            before.prepare (rate);
            juce::Random rnd (17);
            double peak = 0.0, worst = 0.0;
            // The list of nine lengths repeats until 24000 samples are done. The step is added
            // before r moves on, so it matches the run just processed.
            for (int at = 0, r = 0; at < 24000; at += runs[r % 9], ++r)
            {
                const int n = runs[r % 9];
                std::vector<float> samples ((size_t) n), mixes ((size_t) n);
                for (int i = 0; i < n; ++i)
                {
                    const int t = at + i;
                    // Bursts last 600 samples out of each 6000, which leaves long stretches where
                    // only the resonator's own feedback sounds and rounding differences can build
                    // up.
                    samples[(size_t) i] = (t % 6000) < 600 ? 0.9f * (rnd.nextFloat() - 0.5f) : 0.0f;
                    // The mix dips for 500 samples out of 3500, first at 1500 to 1999. The dip at
                    // 12000 falls on the start of a burst, so input is also skipped.
                    mixes[(size_t) i] = (t / 500) % 7 == 3 ? 0.0005f : 0.6f + 0.4f * rnd.nextFloat();
                }
                std::vector<float> expected = samples;
                for (int i = 0; i < n; ++i)
                    expected[(size_t) i] = reference::process (before, expected[(size_t) i], mode, pitch, rate, 2.0f,
                                                               mixes[(size_t) i]);
                now.processRun (samples.data(), mixes.data(), n, mode, pitch, rate, 2.0f);
                for (int i = 0; i < n; ++i)
                {
                    peak = std::max (peak, (double) std::abs (expected[(size_t) i]));
                    worst = std::max (worst, (double) std::abs (samples[(size_t) i] - expected[(size_t) i]));
                }
            }
            // The limit below is relative to the peak, so the reference has to be sounding for it
            // to mean anything.
            EXPECT_GT (peak, 0.01) << "mode " << mode << " pitch " << pitch;
            EXPECT_LE (worst, 2e-6 * peak) << "mode " << mode << " pitch " << pitch;
        }
}

TEST (Resonator, BothChannelsRunTogetherWithTheOneChannelValues)
{
    // A head's two channels through one pair call, against each channel on
    // its own: different inputs, the mix dipping under its threshold, runs of
    // several lengths, every model (the modal ones share one pass).
    const float rate = 48000.0f;
    juce::Random rnd (23);
    for (const int mode : kAllModels)
    {
        Resonator pair[2], alone[2];
        for (auto* r : { &pair[0], &pair[1], &alone[0], &alone[1] })
            r->prepare (rate);
        int at = 0;
        for (const int n : { 64, 1, 17, 64, 3, 40, 64, 64 })
        {
            std::vector<float> samples[2], mixes ((size_t) n);
            for (auto& s : samples)
                s.resize ((size_t) n);
            for (int i = 0; i < n; ++i, ++at)
            {
                // The channels get separate noise at different levels, so samples swapped or mixed
                // between the two would show. Input stops at 300 of the 317 samples, and the rest
                // is ringing.
                samples[0][(size_t) i] = at < 300 ? 0.8f * (rnd.nextFloat() - 0.5f) : 0.0f;
                samples[1][(size_t) i] = at < 300 ? 0.5f * (rnd.nextFloat() - 0.5f) : 0.0f;
                mixes[(size_t) i] = (at / 9) % 6 == 0 ? 0.0005f : 0.2f + 0.8f * rnd.nextFloat();
            }
            std::vector<float> expected[2] = { samples[0], samples[1] };
            // Each reference channel goes through processRun on its own with the same mixes that
            // the pair call gets once for both.
            for (int c = 0; c < 2; ++c)
                alone[c].processRun (expected[c].data(), mixes.data(), n, mode, 440.0f, rate, 1.2f);
            Resonator::processRunPair (pair[0], pair[1], samples[0].data(), samples[1].data(), mixes.data(), n, mode,
                                       440.0f, rate, 1.2f);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ (samples[c][(size_t) i], expected[c][(size_t) i])
                        << "mode " << mode << " channel " << c << " sample " << at - n + i;
        }
    }
}

TEST (Resonator, ModalPairsGiveTheSameValuesInEveryRegisterWidth)
{
    // The SSE2 pass and, where the processor has AVX, the wide one, on banks
    // of each modal model with their own coefficients per channel.
    if (! wideLanesAvailable())
        GTEST_SKIP() << "no AVX on this processor";
    const float rate = 44100.0f;
    const int modal[] = { Resonator::bell, Resonator::marimba, Resonator::beam, Resonator::membrane };
    for (const int mode : modal)
    {
        // The first index is the register width and the second the channel. Each width owns a full
        // set of filters, because both passes change the filter memory.
        Resonator banks[2][2];
        for (int path = 0; path < 2; ++path)
        {
            banks[path][0].rebuildModes (mode, 300.0f, 0.4f, rate);
            banks[path][1].rebuildModes (mode, 700.0f, 0.3f, rate);
        }
        // The view holds pointers into the resonator's arrays, so the filter memory carries over
        // from block to block and a small difference in one block would reach the next.
        const auto view = [] (Resonator& r, float gain)
        { return ModalBankView { r.modes.b0, r.modes.a1, r.modes.a2, r.modes.y1, r.modes.y2, gain }; };
        juce::Random rnd (29);
        for (int block = 0; block < 20; ++block)
        {
            std::vector<float> in[2], mixes (64);
            for (auto& s : in)
            {
                s.resize (64);
                // Four blocks of noise are followed by sixteen of silence, so the decay is
                // compared as well as the driven sound.
                for (auto& x : s)
                    x = block < 4 ? rnd.nextFloat() - 0.5f : 0.0f;
            }
            // The mix is zero at samples 5, 18, 31, 44 and 57, which puts skipped samples between
            // sounding ones within a block.
            for (size_t i = 0; i < mixes.size(); ++i)
                mixes[i] = i % 13 == 5 ? 0.0f : 0.9f;
            std::vector<float> narrow[2] = { in[0], in[1] }, wide[2] = { in[0], in[1] };
            processModalPair (view (banks[0][0], 2.5f), view (banks[0][1], 1.5f), narrow[0].data(), narrow[1].data(),
                              mixes.data(), block % 3, 64);
            processModalPairWide (view (banks[1][0], 2.5f), view (banks[1][1], 1.5f), wide[0].data(), wide[1].data(),
                                  mixes.data(), block % 3, 64);
            for (int c = 0; c < 2; ++c)
            {
                ASSERT_EQ (narrow[c], wide[c]) << "mode " << mode << " block " << block << " channel " << c;
                // Two silent outputs would be equal too, so each block must also contain some
                // sound.
                ASSERT_TRUE (std::any_of (narrow[c].begin(), narrow[c].end(), [] (float x) { return x != 0.0f; }));
            }
        }
    }
}

TEST (Resonator, SaturationGivesTheSameFloatsInEveryRegisterWidth)
{
    // Where the processor has AVX, eight at a time against four at a time:
    // a sweep of magnitudes of both signs with infinities, NaN and zeros
    // among them, in runs of every length up to 17 (the tail included).
    if (! wideLanesAvailable())
        GTEST_SKIP() << "no AVX on this processor";
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> values;
    // Multiplying by 1.0007 spaces the magnitudes evenly on a logarithmic scale, about 28000 of
    // them, each with both signs.
    for (float x = 1.0e-7f; x < 40.0f; x *= 1.0007f)
        values.insert (values.end(), { x, -x });
    values.insert (values.end(), { inf, -inf, nan, 0.0f, -0.0f, 10.0f, -10.0f, 9.9999f });
    // Seventeen is two groups of eight plus one. Changing the length also shifts where a value
    // falls within its group, and length 1 reaches all values, whereas longer runs leave out an
    // incomplete last group.
    for (int n = 1; n <= 17; ++n)
        for (size_t at = 0; at + (size_t) n <= values.size(); at += (size_t) n)
        {
            std::vector<float> four (values.begin() + (long) at, values.begin() + (long) at + n), eight = four;
            saturateRun (four.data(), n);
            saturateRunWide (eight.data(), n);
            // Comparing bytes is stricter than ==: it tells -0 from 0 and lets a NaN match only
            // when its bits are the same.
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (std::memcmp (&four[(size_t) i], &eight[(size_t) i], sizeof (float)), 0)
                    << "x " << values[at + (size_t) i] << ": " << four[(size_t) i] << " vs " << eight[(size_t) i];
        }
}
