/*
 * Colours a signal with one of seven physical models, either one sample at a time or over a run in
 * place. The delay-line models read a ring buffer a whole number of samples back, feed that value
 * through a loop gain and tanh saturation, and write it at the shared write position. The modal
 * models sum twelve two-pole filters whose coefficients are rebuilt when mode, pitch or decay
 * changes. One-sample and run paths share the ring, the filter memories and the cached settings,
 * so a caller may switch between them mid-stream. The ring must be sized by prepare() before
 * anything sounds, and again whenever the sample rate changes.
 */
#include "processor/Resonator.h"

#include "processor/ModalBankPair.h"
#include "processor/SaturateRun.h"
#include "processor/SaturateRunWide.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Each ratio multiplies the played pitch and the amplitude in the same column scales that filter's
// input. The ratios start at 1 and rise, so dividing a decay by a power of the ratio makes upper
// partials die sooner.
const float Resonator::kBellRatios[kNumModes] = { 1.0f, 2.0f, 2.45f, 3.0f, 4.0f, 5.4f, 6.0f, 8.0f, 10.24f, 12.25f, 15.0f, 18.0f };
const float Resonator::kBellAmps[kNumModes] = { 0.7f, 0.5f, 0.45f, 0.3f, 0.4f, 0.15f, 0.12f, 0.1f, 0.06f, 0.04f, 0.03f, 0.02f };
const float Resonator::kMarimbaRatios[kNumModes] = { 1.0f, 3.0f, 6.0f, 9.5f, 13.8f, 18.9f, 24.8f, 31.5f, 39.2f, 47.9f, 57.6f, 68.3f };
const float Resonator::kMarimbaAmps[kNumModes] = { 0.8f, 0.5f, 0.25f, 0.08f, 0.04f, 0.02f, 0.01f, 0.01f, 0.005f, 0.005f, 0.003f, 0.002f };
// Beam and membrane have no amplitude table; rebuildModes derives their levels from the mode's
// index.
const float Resonator::kBeamRatios[kNumModes] = { 1.0f, 6.267f, 17.55f, 34.39f, 56.84f, 84.91f, 118.8f, 158.1f, 203.0f, 253.0f, 309.0f, 370.0f };
const float Resonator::kMembraneRatios[kNumModes] = { 1.0f, 1.593f, 2.136f, 2.295f, 2.653f, 2.917f, 3.156f, 3.5f, 3.598f, 4.059f, 4.23f, 4.61f };

namespace
{
// Copies n values of a ring of `size` from index `from` on, wrapping once at most.
void readRing (const float* ring, int size, int from, float* out, int n) noexcept
{
    // The caller keeps 0 <= from < size and n <= size. With size 2404, from 2400 and n 64, head is
    // 4 and the other 60 values come from the ring's start; without a wrap the second copy has
    // zero bytes.
    const int head = std::min (n, size - from);
    std::memcpy (out, ring + from, (size_t) head * sizeof (float));
    std::memcpy (out + head, ring, (size_t) (n - head) * sizeof (float));
}

// Mirror of readRing, under the same limits on index and count.
void writeRing (float* ring, int size, int to, const float* in, int n) noexcept
{
    const int head = std::min (n, size - to);
    std::memcpy (ring + to, in, (size_t) head * sizeof (float));
    std::memcpy (ring, in + head, (size_t) (n - head) * sizeof (float));
}

// Whether no mix from `first` to n is under the threshold (a NaN mix sounds,
// as it does one sample at a time).
bool everySampleSounds (const float* mixes, int first, int n) noexcept
{
    // The vector loop gathers its comparisons and tests them once after the last full group of
    // four; i then stands at the remainder, which the scalar loop finishes.
    int i = first;
#if defined(__SSE2__)
    const __m128 threshold = _mm_set1_ps (0.001f);
    __m128 quiet = _mm_setzero_ps();
    for (; i + 4 <= n; i += 4)
        quiet = _mm_or_ps (quiet, _mm_cmplt_ps (_mm_loadu_ps (mixes + i), threshold));
    if (_mm_movemask_ps (quiet) != 0)
        return false;
#endif
    for (; i < n; ++i)
        if (mixes[i] < 0.001f)
            return false;
    return true;
}
} // namespace

void Resonator::prepare (double sampleRate)
{
    // One period of 20 Hz plus a few spare slots: 48000 Hz gives 2400 + 4 = 2404. updateLine never
    // asks for a longer delay, because it raises the pitch to at least 20 Hz.
    const auto size = (size_t) std::ceil (sampleRate / 20.0) + 4;
    delay.assign (size, 0.0f);
    length = (int) size;
    writeIndex = 0;
    averageState = 0.0f;
    clearModeMemories();
    // The modal cache compares mode, pitch and decay but not the sample rate, so it has to be
    // invalidated here or the bank would keep coefficients of the old rate.
    cachedMode = -1;
    cachedFreq = cachedDecay = -1.0f;
    // The cached line delay was limited by the old ring length, which isn't part of its key
    // either; -1 matches no model and forces a new computation.
    gainDelay = lineMode = -1;
}

void Resonator::clearModeMemories() noexcept
{
    std::fill (std::begin (modes.y1), std::end (modes.y1), 0.0f);
    std::fill (std::begin (modes.y2), std::end (modes.y2), 0.0f);
}

// The line delay and loop gain stay cached, since they depend on settings and ring length, not on
// the sound that was cleared.
void Resonator::reset() noexcept
{
    std::fill (delay.begin(), delay.end(), 0.0f);
    averageState = 0.0f;
    clearModeMemories();
    cachedMode = -1;
    cachedFreq = cachedDecay = -1.0f;
}

float Resonator::process (float in, int mode, float freq, float sampleRate, float decay, float mix) noexcept
{
    if (mix < 0.001f || length < 1)
        return in;
    if (isDelayLine (mode))
        return processDelayLine (in, mode, freq, sampleRate, decay, mix);
    if (isModal (mode))
        return processModal (in, mode, freq, sampleRate, decay, mix);
    return in;
}

void Resonator::processRun (float* samples, const float* mixes, int n, int mode, float freq, float sampleRate,
                            float decay) noexcept
{
    // Samples whose mix is under the threshold pass and move nothing, so
    // the run starts at the first one that sounds.
    int first = 0;
    while (first < n && mixes[first] < 0.001f)
        ++first;
    if (first == n || length < 1)
        return;

    // Each delay-line model gets its own instantiation, so its feedback formula is chosen at
    // compile time and not inside the sample loops. Mode off, or an unknown mode, leaves the
    // samples as they are.
    if (isModal (mode))
        processModalRun (samples, mixes, first, n, mode, freq, sampleRate, decay);
    else if (mode == comb)
        processDelayLineRun<comb> (samples, mixes, first, n, freq, sampleRate, decay);
    else if (mode == pipe)
        processDelayLineRun<pipe> (samples, mixes, first, n, freq, sampleRate, decay);
    else if (mode == karplusStrong)
        processDelayLineRun<karplusStrong> (samples, mixes, first, n, freq, sampleRate, decay);
}

void Resonator::takeModesFrom (const Resonator& other) noexcept
{
    // An equal triple means equal coefficients and bankGain, as these change only together with
    // it. A bank that was just reset holds -1 and therefore copies.
    if (other.cachedMode == cachedMode && other.cachedFreq == cachedFreq && other.cachedDecay == cachedDecay)
        return;
    cachedMode = other.cachedMode;
    cachedFreq = other.cachedFreq;
    cachedDecay = other.cachedDecay;
    bankGain = other.bankGain;
    std::copy (std::begin (other.modes.b0), std::end (other.modes.b0), std::begin (modes.b0));
    std::copy (std::begin (other.modes.a1), std::end (other.modes.a1), std::begin (modes.a1));
    std::copy (std::begin (other.modes.a2), std::end (other.modes.a2), std::begin (modes.a2));
}

void Resonator::processRunPair (Resonator& left, Resonator& right, float* leftSamples, float* rightSamples,
                                const float* mixes, int n, int mode, float freq, float sampleRate, float decay) noexcept
{
    // Delay lines have no joint pass, and a channel without a ring must pass its input, which
    // processRun sees to for each side.
    if (! isModal (mode) || left.length < 1 || right.length < 1)
    {
        left.processRun (leftSamples, mixes, n, mode, freq, sampleRate, decay);
        right.processRun (rightSamples, mixes, n, mode, freq, sampleRate, decay);
        return;
    }
    int first = 0;
    while (first < n && mixes[first] < 0.001f)
        ++first;
    if (first == n)
        return;

    // Both channels share their settings, so the right bank takes the left's
    // coefficients rather than working them out again.
    left.rebuildModes (mode, freq, scaledModalDecay (mode, decay), sampleRate);
    // This has to follow the left's rebuild. The right also takes the cached triple, so a later
    // call on it alone with the same settings finds its bank up to date.
    right.takeModesFrom (left);
    const auto view = [] (Resonator& r)
    { return ModalBankView { r.modes.b0, r.modes.a1, r.modes.a2, r.modes.y1, r.modes.y2, r.bankGain }; };
    if (wideLanesAvailable())
        processModalPairWide (view (left), view (right), leftSamples, rightSamples, mixes, first, n);
    else
        processModalPair (view (left), view (right), leftSamples, rightSamples, mixes, first, n);
}

template <int model>
void Resonator::processDelayLineRun (float* samples, const float* mixes, int first, int n, float freq,
                                     float sampleRate, float decay) noexcept
{
    if (! everySampleSounds (mixes, first, n))
    {
        // A gate edge: the samples under the threshold pass and move nothing.
        for (int i = first; i < n; ++i)
            if (mixes[i] >= 0.001f)
                samples[i] = processDelayLine (samples[i], model, freq, sampleRate, decay, mixes[i]);
        return;
    }

    // Settings are constant over the run, so the delay and loop gain are worked out once. The
    // write position and average live in locals and go back to the members at the end.
    updateLine (model, freq, sampleRate);
    const int d = lineDelay;
    const float g = loopGainFor (d, decay, sampleRate);
    float* const line = delay.data();
    int w = writeIndex;
    float average = averageState;
    // A stretch no longer than the delay reads only what was written before
    // it, so its reads, its values to feed back, their saturations, its
    // writes and its mix each run over the stretch.
    constexpr int kStretch = 64;
    float delayed[kStretch], fed[kStretch];
    for (int start = first; start < n;)
    {
        // The delay is at least 2, so the loop always advances. At 2000 Hz and 48000 Hz the delay
        // is 24 and the stretches are 24 samples long; reading further would need values this
        // stretch has yet to write.
        const int count = std::min ({ kStretch, d, n - start });
        float* const io = samples + start;
        const float* const mix = mixes + start;
        int readIndex = w - d;
        if (readIndex < 0)
            readIndex += length;
        readRing (line, length, readIndex, delayed, count);

        if constexpr (model == comb)
        {
            for (int j = 0; j < count; ++j)
                fed[j] = io[j] + g * delayed[j];
        }
        else
        {
            // The two-point average is the only recurrence along the line.
            for (int j = 0; j < count; ++j)
                fed[j] = average = (delayed[j] + average) * 0.5f;
            // The pipe feeds back inverted: its resonances sit at odd multiples of rate / 2D.
            const float loop = model == pipe ? -g : g;
            for (int j = 0; j < count; ++j)
                fed[j] = io[j] + loop * fed[j];
        }
        if (wideLanesAvailable())
            saturateRunWide (fed, count);
        else
            saturateRun (fed, count);
        writeRing (line, length, w, fed, count);
        // count is smaller than the ring, so one subtraction is enough to wrap.
        w += count;
        if (w >= length)
            w -= length;

        // The mix overwrites the dry input, so it must come after the feedback loops above that
        // read it.
        for (int j = 0; j < count; ++j)
            io[j] = io[j] + (delayed[j] - io[j]) * mix[j];
        start += count;
    }
    writeIndex = w;
    averageState = average;
}

void Resonator::processModalRun (float* samples, const float* mixes, int first, int n, int mode, float freq,
                                 float sampleRate, float decay) noexcept
{
    // rebuildModes wants the scaled decay. Passing the raw one would change both the sound and the
    // cache key.
    rebuildModes (mode, freq, scaledModalDecay (mode, decay), sampleRate);

#if defined(__SSE2__)
    // The twelve filters in three registers of four; each lane does what the
    // one-sample code does, and the bank's sum adds in the same order.
    auto& m = modes;
    __m128 y1[3], y2[3];
    for (int j = 0; j < 3; ++j)
    {
        // Aligned loads rely on the alignas (16) of the arrays; offsets of four floats keep that
        // alignment.
        y1[j] = _mm_load_ps (m.y1 + 4 * j);
        y2[j] = _mm_load_ps (m.y2 + 4 * j);
    }
    for (int i = first; i < n; ++i)
    {
        const float mix = mixes[i];
        // The bank freezes during a quiet sample and resumes from the same memories when the mix
        // returns.
        if (mix < 0.001f)
            continue;
        const float in = samples[i];
        const __m128 x = _mm_set1_ps (in);
        __m128 sum = _mm_setzero_ps();
        for (int j = 0; j < 3; ++j)
        {
            const __m128 y = _mm_sub_ps (_mm_sub_ps (_mm_mul_ps (_mm_load_ps (m.b0 + 4 * j), x),
                                                     _mm_mul_ps (_mm_load_ps (m.a1 + 4 * j), y1[j])),
                                         _mm_mul_ps (_mm_load_ps (m.a2 + 4 * j), y2[j]));
            y2[j] = y1[j];
            y1[j] = y;
            sum = _mm_add_ps (sum, y);
        }
        // Swapping neighbours gives s0+s1 in lane 0 and s2+s3 in lane 2; movehl brings lane 2
        // down, so the total is (s0+s1)+(s2+s3), the grouping processModal uses.
        const __m128 pairs = _mm_add_ps (sum, _mm_shuffle_ps (sum, sum, _MM_SHUFFLE (2, 3, 0, 1)));
        const float total = _mm_cvtss_f32 (_mm_add_ss (pairs, _mm_movehl_ps (pairs, pairs)));
        const float out = total * bankGain;
        samples[i] = in + (out - in) * mix;
    }
    // The memories were carried in registers, so without this store the next run would start from
    // stale values.
    for (int j = 0; j < 3; ++j)
    {
        _mm_store_ps (m.y1 + 4 * j, y1[j]);
        _mm_store_ps (m.y2 + 4 * j, y2[j]);
    }
#else
    for (int i = first; i < n; ++i)
        samples[i] = processModal (samples[i], mode, freq, sampleRate, decay, mixes[i]);
#endif
}

// Sound passes the loop decay * rate / delay times in `decay` seconds, and the gain is the
// matching root of 0.001. A delay of 100 at 48000 Hz with a 1 s decay makes 480 passes, giving
// about 0.9857; at 5 s the root is about 0.9971 and the cap of 0.995 applies. Decays up to 0.001 s
// give zero, so there is no feedback.
float Resonator::loopGainFor (int delaySamples, float decay, float sampleRate) noexcept
{
    if (delaySamples != gainDelay || decay != gainDecay || sampleRate != gainRate)
    {
        gainDelay = delaySamples;
        gainDecay = decay;
        gainRate = sampleRate;
        // The loop loses 60 dB in `decay` seconds and never rings forever.
        loopGain = decay > 0.001f ? std::min (0.995f, std::pow (0.001f, (float) delaySamples / (decay * sampleRate))) : 0.0f;
    }
    return loopGain;
}

void Resonator::updateLine (int mode, float freq, float sampleRate) noexcept
{
    if (mode != lineMode || freq != lineFreq || sampleRate != lineRate)
    {
        lineMode = mode;
        lineFreq = freq;
        lineRate = sampleRate;
        const float f = mode == pipe ? freq * 0.5f : freq;
        // The delay is a whole number of samples: 440 Hz at 48000 Hz gives 109.09, hence 109. The
        // pipe halves the pitch first and gets 218, so it reaches the 20 Hz floor at 40 Hz.
        const int d = (int) std::round (sampleRate / std::max (20.0f, f));
        // At most length - 1, so one added ring length always brings a negative read index back
        // inside.
        lineDelay = d > 1 ? std::min (d, length - 1) : 2;
    }
}

float Resonator::processDelayLine (float in, int mode, float freq, float sampleRate, float decay, float mix) noexcept
{
    updateLine (mode, freq, sampleRate);
    const int d = lineDelay;
    const float g = loopGainFor (d, decay, sampleRate);

    int readIndex = writeIndex - d;
    if (readIndex < 0)
        readIndex += length;
    const float delayed = delay[(size_t) readIndex];

    float w;
    if (mode == comb)
    {
        w = in + g * delayed;
    }
    else
    {
        const float a = (delayed + averageState) * 0.5f;
        averageState = a;
        // The pipe feeds back inverted: its resonances sit at odd multiples of rate / 2D.
        w = mode == pipe ? in - g * a : in + g * a;
    }

    // Saturation holds finite stored values within +-1, so the loop can't grow without bound. The
    // new value is heard only after the delay, as the output below uses the one read before this
    // write.
    delay[(size_t) writeIndex] = saturateSample (w);
    if (++writeIndex >= length)
        writeIndex = 0;

    return in + (delayed - in) * mix;
}

float Resonator::processModal (float in, int mode, float freq, float sampleRate, float decay, float mix) noexcept
{
    rebuildModes (mode, freq, scaledModalDecay (mode, decay), sampleRate);

    auto& m = modes;
    float y[kNumModes];
    for (int i = 0; i < kNumModes; ++i)
    {
        y[i] = m.b0[i] * in - m.a1[i] * m.y1[i] - m.a2[i] * m.y2[i];
        // The older memory must take y1 before y1 is replaced.
        m.y2[i] = m.y1[i];
        m.y1[i] = y[i];
    }
    // Four running sums instead of one chain of twelve dependent additions.
    float s[4] = {};
    for (int i = 0; i < kNumModes; i += 4)
        for (int j = 0; j < 4; ++j)
            s[j] += y[i + j];
    const float sum = (s[0] + s[1]) + (s[2] + s[3]);

    const float out = sum * bankGain;
    return in + (out - in) * mix;
}

float Resonator::scaledModalDecay (int mode, float decay) noexcept
{
    switch (mode)
    {
        case bell:    return std::max (0.15f, decay * 0.1875f);
        case marimba: return std::max (0.3f, decay * 0.125f);
        case beam:    return std::max (0.5f, decay * 0.075f);
        default:      return std::max (0.3f, decay * 0.125f);
    }
}

float Resonator::lowPitchLevel (int mode, float freq) noexcept
{
    if (freq >= 200.0f)
        return 1.0f;
    const float dbPerDecade = mode == bell ? -30.0f : -20.0f;
    // Runs from 0 at 200 Hz, where the level joins 1 without a step, to 1 at 20 Hz and below.
    // There the bell falls to about 0.032 and the others to 0.1; halfway, near 63 Hz, the bell is
    // at -15 dB, about 0.18.
    const float decadesBelow = 1.0f - std::log10 (std::max (freq, 20.0f) / 20.0f);
    return std::pow (10.0f, decadesBelow * dbPerDecade / 20.0f);
}

// sampleRate is not compared, so a new rate takes effect only after prepare() or reset() has
// cleared the cached triple.
void Resonator::rebuildModes (int mode, float freq, float decay, float sampleRate) noexcept
{
    if (mode == cachedMode && freq == cachedFreq && decay == cachedDecay)
        return;
    cachedMode = mode;
    cachedFreq = freq;
    cachedDecay = decay;

    bankGain = 2.5f * lowPitchLevel (mode, freq);

    const float f0 = freq < 20.0f ? 20.0f : std::min (freq, 0.45f * sampleRate);
    const float nyquistGuard = 0.49f * sampleRate;
    constexpr float twoPi = 6.283185307179586f;

    for (int i = 0; i < kNumModes; ++i)
    {
        float ratio, t, amp;
        switch (mode)
        {
            case bell:
                ratio = kBellRatios[i];
                // t is the time in which this mode falls to 1/e. The floors keep it positive, so r
                // below can't exceed 1.
                t = std::max (0.003f, decay / std::pow (ratio, 1.2f));
                amp = kBellAmps[i];
                break;
            case marimba:
                ratio = kMarimbaRatios[i];
                t = std::max (0.003f, decay / std::pow (ratio, 0.9f));
                amp = kMarimbaAmps[i];
                break;
            case beam:
                ratio = kBeamRatios[i];
                // The square makes upper beam modes very short: with a decay of 0.5 s the second
                // gets about 0.0127 s, and the third already hits the 0.002 s floor.
                t = std::max (0.002f, decay / (ratio * ratio));
                amp = 1.0f / std::pow ((float) (i + 1), 1.5f);
                break;
            default:
                ratio = kMembraneRatios[i];
                t = std::max (0.005f, decay / std::pow (ratio, 0.7f));
                amp = (i == 0 || i == 3 || i == 8 ? 0.65f : 0.42f) / (1.0f + 0.35f * (float) i);
                break;
        }

        float fi = f0 * ratio;
        // Partials above the guard are moved down to it, not dropped. A marimba at 440 Hz and
        // 48000 Hz has its last two, 25344 and 30052 Hz, both placed at 23520 Hz.
        fi = fi < 10.0f ? 10.0f : std::min (fi, nyquistGuard);

        const float r = std::exp (-1.0f / (t * sampleRate));
        // (1 - R^2) keeps each mode's peak gain nearly independent of its decay.
        modes.b0[i] = (1.0f - r * r) * amp;
        // The poles lie at radius r and angle 2 pi fi / rate: the angle sets the pitch, the radius
        // the decay. The filter subtracts a1 and a2, hence the minus sign here.
        modes.a1[i] = -2.0f * r * std::cos (twoPi * fi / sampleRate);
        modes.a2[i] = r * r;
    }
}
