#include "processor/Resonator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

const float Resonator::kBellRatios[kNumModes] = { 1.0f, 2.0f, 2.45f, 3.0f, 4.0f, 5.4f, 6.0f, 8.0f, 10.24f, 12.25f, 15.0f, 18.0f };
const float Resonator::kBellAmps[kNumModes] = { 0.7f, 0.5f, 0.45f, 0.3f, 0.4f, 0.15f, 0.12f, 0.1f, 0.06f, 0.04f, 0.03f, 0.02f };
const float Resonator::kMarimbaRatios[kNumModes] = { 1.0f, 3.0f, 6.0f, 9.5f, 13.8f, 18.9f, 24.8f, 31.5f, 39.2f, 47.9f, 57.6f, 68.3f };
const float Resonator::kMarimbaAmps[kNumModes] = { 0.8f, 0.5f, 0.25f, 0.08f, 0.04f, 0.02f, 0.01f, 0.01f, 0.005f, 0.005f, 0.003f, 0.002f };
const float Resonator::kBeamRatios[kNumModes] = { 1.0f, 6.267f, 17.55f, 34.39f, 56.84f, 84.91f, 118.8f, 158.1f, 203.0f, 253.0f, 309.0f, 370.0f };
const float Resonator::kMembraneRatios[kNumModes] = { 1.0f, 1.593f, 2.136f, 2.295f, 2.653f, 2.917f, 3.156f, 3.5f, 3.598f, 4.059f, 4.23f, 4.61f };

namespace
{
// e^x for 4e-4 <= x <= 20, to about 1e-15 relative: x = k ln 2 + r with
// |r| <= ln 2 / 2, e^r from its Taylor series to the 11th power (the first
// term left out is below 1e-14), times 2^k built in the exponent bits.
double expForSaturation (double x) noexcept
{
    const double k = std::nearbyint (x * 1.4426950408889634);
    const double r = (x - k * 6.93147180369123816490e-01) - k * 1.90821492927058770002e-10;
    double p = 1.0 / 39916800.0;
    p = p * r + 1.0 / 3628800.0;
    p = p * r + 1.0 / 362880.0;
    p = p * r + 1.0 / 40320.0;
    p = p * r + 1.0 / 5040.0;
    p = p * r + 1.0 / 720.0;
    p = p * r + 1.0 / 120.0;
    p = p * r + 1.0 / 24.0;
    p = p * r + 1.0 / 6.0;
    p = p * r + 0.5;
    p = p * r + 1.0;
    p = p * r + 1.0;
    const auto bits = (std::uint64_t) ((std::int64_t) k + 1023) << 52;
    double scale;
    std::memcpy (&scale, &bits, sizeof scale);
    return p * scale;
}

// tanh rounded to float through one double exponential: the same float as
// the library's tanh but for the rare value within 1e-15 of a rounding edge
// (then one unit in the last place). Below 2e-4, tanh(x) rounds to x itself.
float saturate (float x) noexcept
{
    const double a = std::abs ((double) x);
    if (a < 2.0e-4)
        return x;
    if (a >= 10.0)
        return std::copysign (1.0f, x);
    if (std::isnan (a))
        return x;
    const double e = expForSaturation (2.0 * a);
    return (float) std::copysign ((e - 1.0) / (e + 1.0), (double) x);
}

#if defined(__SSE2__)
// saturate of two values in the two double lanes of a register, with the
// same operations in the same order, so the same floats (NaN stays NaN).
void saturatePair (const float* in, float* out) noexcept
{
    const __m128d x = _mm_cvtps_pd (_mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (in))));
    const __m128d signBit = _mm_set1_pd (-0.0);
    const __m128d a = _mm_andnot_pd (signBit, x);
    const __m128d y = _mm_add_pd (a, a);

    const __m128d k = _mm_cvtepi32_pd (_mm_cvtpd_epi32 (_mm_mul_pd (y, _mm_set1_pd (1.4426950408889634))));
    const __m128d r = _mm_sub_pd (_mm_sub_pd (y, _mm_mul_pd (k, _mm_set1_pd (6.93147180369123816490e-01))),
                                  _mm_mul_pd (k, _mm_set1_pd (1.90821492927058770002e-10)));
    static constexpr double kTerms[] = { 1.0 / 3628800.0, 1.0 / 362880.0, 1.0 / 40320.0, 1.0 / 5040.0, 1.0 / 720.0,
                                         1.0 / 120.0, 1.0 / 24.0, 1.0 / 6.0, 0.5, 1.0, 1.0 };
    __m128d p = _mm_set1_pd (1.0 / 39916800.0);
    for (const double term : kTerms)
        p = _mm_add_pd (_mm_mul_pd (p, r), _mm_set1_pd (term));
    // 2^k from the exponent bits; lanes outside 2e-4..10 compute nonsense and are replaced below.
    const __m128i biased = _mm_add_epi32 (_mm_cvtpd_epi32 (k), _mm_set1_epi32 (1023));
    const __m128i wide = _mm_slli_epi64 (_mm_unpacklo_epi32 (biased, _mm_setzero_si128()), 52);
    const __m128d e = _mm_mul_pd (p, _mm_castsi128_pd (wide));
    const __m128d t = _mm_div_pd (_mm_sub_pd (e, _mm_set1_pd (1.0)), _mm_add_pd (e, _mm_set1_pd (1.0)));
    const __m128d sign = _mm_and_pd (signBit, x);
    __m128d result = _mm_or_pd (t, sign);

    const __m128d tiny = _mm_cmplt_pd (a, _mm_set1_pd (2.0e-4));
    const __m128d huge = _mm_cmpge_pd (a, _mm_set1_pd (10.0));
    const __m128d notNumber = _mm_cmpunord_pd (a, a);
    result = _mm_or_pd (_mm_andnot_pd (huge, result), _mm_and_pd (huge, _mm_or_pd (_mm_set1_pd (1.0), sign)));
    const __m128d keep = _mm_or_pd (tiny, notNumber);
    result = _mm_or_pd (_mm_andnot_pd (keep, result), _mm_and_pd (keep, x));
    _mm_storel_pi (reinterpret_cast<__m64*> (out), _mm_cvtpd_ps (result));
}
#endif
} // namespace

void Resonator::prepare (double sampleRate)
{
    const auto size = (size_t) std::ceil (sampleRate / 20.0) + 4;
    delay.assign (size, 0.0f);
    length = (int) size;
    writeIndex = 0;
    averageState = 0.0f;
    clearModeMemories();
    cachedMode = -1;
    cachedFreq = cachedDecay = -1.0f;
    gainDelay = lineMode = -1;
}

void Resonator::clearModeMemories() noexcept
{
    std::fill (std::begin (modes.y1), std::end (modes.y1), 0.0f);
    std::fill (std::begin (modes.y2), std::end (modes.y2), 0.0f);
}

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

    if (isModal (mode))
        processModalRun (samples, mixes, first, n, mode, freq, sampleRate, decay);
    else if (mode == comb)
        processDelayLineRun<comb> (samples, mixes, first, n, freq, sampleRate, decay);
    else if (mode == pipe)
        processDelayLineRun<pipe> (samples, mixes, first, n, freq, sampleRate, decay);
    else if (mode == karplusStrong)
        processDelayLineRun<karplusStrong> (samples, mixes, first, n, freq, sampleRate, decay);
}

template <int model>
void Resonator::processDelayLineRun (float* samples, const float* mixes, int first, int n, float freq,
                                     float sampleRate, float decay) noexcept
{
    updateLine (model, freq, sampleRate);
    const int d = lineDelay;
    const float g = loopGainFor (d, decay, sampleRate);
    float* const line = delay.data();
    int w = writeIndex;
    float average = averageState;

#if defined(__SSE2__)
    // When every sample sounds and the line is longer than the run, the run
    // reads only what was written before it: the values to saturate come
    // first, then two saturations at a time, then the writes.
    constexpr int kMaxRun = 64;
    const int count = n - first;
    bool allSound = count <= kMaxRun && d >= count;
    for (int i = first; allSound && i < n; ++i)
        allSound = mixes[i] >= 0.001f;
    if (allSound)
    {
        alignas (16) float delayed[kMaxRun], values[kMaxRun + 1], saturated[kMaxRun + 1];
        int readIndex = w - d;
        if (readIndex < 0)
            readIndex += length;
        for (int j = 0; j < count; ++j)
        {
            delayed[j] = line[readIndex];
            if (++readIndex >= length)
                readIndex = 0;
            const float in = samples[first + j];
            if constexpr (model == comb)
            {
                values[j] = in + g * delayed[j];
            }
            else
            {
                const float a = (delayed[j] + average) * 0.5f;
                average = a;
                values[j] = model == pipe ? in - g * a : in + g * a;
            }
        }
        values[count] = 0.0f;
        for (int j = 0; j < count; j += 2)
            saturatePair (values + j, saturated + j);
        for (int j = 0; j < count; ++j)
        {
            line[w] = saturated[j];
            if (++w >= length)
                w = 0;
            const float in = samples[first + j];
            samples[first + j] = in + (delayed[j] - in) * mixes[first + j];
        }
        writeIndex = w;
        averageState = average;
        return;
    }
#endif

    for (int i = first; i < n; ++i)
    {
        const float mix = mixes[i];
        if (mix < 0.001f)
            continue;
        const float in = samples[i];
        int readIndex = w - d;
        if (readIndex < 0)
            readIndex += length;
        const float delayed = line[readIndex];

        float v;
        if constexpr (model == comb)
        {
            v = in + g * delayed;
        }
        else
        {
            const float a = (delayed + average) * 0.5f;
            average = a;
            v = model == pipe ? in - g * a : in + g * a;
        }

        line[w] = saturate (v);
        if (++w >= length)
            w = 0;
        samples[i] = in + (delayed - in) * mix;
    }
    writeIndex = w;
    averageState = average;
}

void Resonator::processModalRun (float* samples, const float* mixes, int first, int n, int mode, float freq,
                                 float sampleRate, float decay) noexcept
{
    const float scaled = scaledModalDecay (mode, decay);
    if (mode != cachedMode || freq != cachedFreq || scaled != cachedDecay)
        rebuildModes (mode, freq, scaled, sampleRate);

#if defined(__SSE2__)
    // The twelve filters in three registers of four; each lane does what the
    // one-sample code does, and the bank's sum adds in the same order.
    auto& m = modes;
    __m128 y1[3], y2[3];
    for (int j = 0; j < 3; ++j)
    {
        y1[j] = _mm_load_ps (m.y1 + 4 * j);
        y2[j] = _mm_load_ps (m.y2 + 4 * j);
    }
    for (int i = first; i < n; ++i)
    {
        const float mix = mixes[i];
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
        const __m128 pairs = _mm_add_ps (sum, _mm_shuffle_ps (sum, sum, _MM_SHUFFLE (2, 3, 0, 1)));
        const float total = _mm_cvtss_f32 (_mm_add_ss (pairs, _mm_movehl_ps (pairs, pairs)));
        const float out = total * bankGain;
        samples[i] = in + (out - in) * mix;
    }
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
        const int d = (int) std::round (sampleRate / std::max (20.0f, f));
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

    delay[(size_t) writeIndex] = saturate (w);
    if (++writeIndex >= length)
        writeIndex = 0;

    return in + (delayed - in) * mix;
}

float Resonator::processModal (float in, int mode, float freq, float sampleRate, float decay, float mix) noexcept
{
    const float scaled = scaledModalDecay (mode, decay);

    if (mode != cachedMode || freq != cachedFreq || scaled != cachedDecay)
        rebuildModes (mode, freq, scaled, sampleRate);

    auto& m = modes;
    float y[kNumModes];
    for (int i = 0; i < kNumModes; ++i)
    {
        y[i] = m.b0[i] * in - m.a1[i] * m.y1[i] - m.a2[i] * m.y2[i];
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
    const float decadesBelow = 1.0f - std::log10 (std::max (freq, 20.0f) / 20.0f);
    return std::pow (10.0f, decadesBelow * dbPerDecade / 20.0f);
}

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
        fi = fi < 10.0f ? 10.0f : std::min (fi, nyquistGuard);

        const float r = std::exp (-1.0f / (t * sampleRate));
        // (1 - R^2) keeps each mode's peak gain nearly independent of its decay.
        modes.b0[i] = (1.0f - r * r) * amp;
        modes.a1[i] = -2.0f * r * std::cos (twoPi * fi / sampleRate);
        modes.a2[i] = r * r;
    }
}
