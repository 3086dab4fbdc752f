// The stages of a head's voice after its filter, four samples at a time in
// SSE2 registers, the last few one at a time. Audio thread.

#include "processor/VoiceBackLanes.h"

#include <cmath>

#include "processor/SoftClipRuns.h"
#include "processor/VoiceChain.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
// Gates the voice at i (that is the feedback tap) and returns it driven,
// with tremolo and ring modulation: what the resonator takes.
float shapeSample (const VoiceBack& b, float* voice, int i) noexcept
{
    float v = voice[i];
    if (b.gated)
        voice[i] = v = v * b.durationGate[i];
    float y = b.driven ? softClip (v * b.kd) / b.driveNorm : v;
    if (b.tremolo)
        y *= b.trem[i];
    if (b.ring)
        y = ringModulate (y, b.ringSin[i], b.ringMix * b.ringGate[i]);
    return y;
}

// Weighs the shaped sample y and the tap v at i into the sums; returns |out|.
float sumSample (const VoiceBack& b, float y, float v, int i, float* wet, float* feedback) noexcept
{
    const float weight = b.weightsHold ? b.heldWeight : b.gain[i] * b.pan[i] * b.gate[i];
    const float out = y * weight;
    wet[i] += out;
    feedback[i] += v * weight;
    return std::abs (out);
}

#if defined(__SSE2__)
inline __attribute__ ((always_inline)) __m128 shapeFour (const VoiceBack& b, float* voice, int i, __m128& v) noexcept
{
    v = _mm_loadu_ps (voice + i);
    if (b.gated)
    {
        v = _mm_mul_ps (v, _mm_loadu_ps (b.durationGate + i));
        _mm_storeu_ps (voice + i, v);
    }
    __m128 y = b.driven ? _mm_div_ps (softClip4 (_mm_mul_ps (v, _mm_set1_ps (b.kd))), _mm_set1_ps (b.driveNorm)) : v;
    if (b.tremolo)
        y = _mm_mul_ps (y, _mm_loadu_ps (b.trem + i));
    if (b.ring)
    {
        const __m128 m = _mm_mul_ps (_mm_set1_ps (b.ringMix), _mm_loadu_ps (b.ringGate + i));
        const __m128 blend = _mm_add_ps (_mm_mul_ps (y, _mm_sub_ps (_mm_set1_ps (1.0f), m)),
                                         _mm_mul_ps (_mm_mul_ps (y, _mm_loadu_ps (b.ringSin + i)), m));
        // Above the threshold only: a NaN mix passes the signal, as one sample does.
        const __m128 on = _mm_cmpgt_ps (m, _mm_set1_ps (0.001f));
        y = _mm_or_ps (_mm_and_ps (on, blend), _mm_andnot_ps (on, y));
    }
    return y;
}

inline __attribute__ ((always_inline)) void sumFour (const VoiceBack& b, __m128 y, __m128 v, int i, float* wet, float* feedback, __m128& absSum) noexcept
{
    const __m128 weight = b.weightsHold ? _mm_set1_ps (b.heldWeight)
                                        : _mm_mul_ps (_mm_mul_ps (_mm_loadu_ps (b.gain + i), _mm_loadu_ps (b.pan + i)),
                                                      _mm_loadu_ps (b.gate + i));
    const __m128 out = _mm_mul_ps (y, weight);
    _mm_storeu_ps (wet + i, _mm_add_ps (_mm_loadu_ps (wet + i), out));
    _mm_storeu_ps (feedback + i, _mm_add_ps (_mm_loadu_ps (feedback + i), _mm_mul_ps (v, weight)));
    absSum = _mm_add_ps (absSum, _mm_andnot_ps (_mm_set1_ps (-0.0f), out));
}

// The four lanes of a meter sum added up.
float laneSum (__m128 lanes) noexcept
{
    alignas (16) float l[4];
    _mm_store_ps (l, lanes);
    return (l[0] + l[1]) + (l[2] + l[3]);
}
#endif

} // namespace

float voiceIntoSums (const VoiceBack& b, float* v, float* wet, float* fb, int n) noexcept
{
    int i = 0;
    float tail = 0.0f;
#if defined(__SSE2__)
    __m128 absSums = _mm_setzero_ps();
    const bool plain = ! (b.gated || b.driven || b.tremolo || b.ring) && b.weightsHold;
    if (plain)
    {
        // The tap itself, weighed: the output and the feedback are the same.
        const __m128 weight = _mm_set1_ps (b.heldWeight), signBit = _mm_set1_ps (-0.0f);
        const auto four = [&] (int at)
        {
            const __m128 out = _mm_mul_ps (_mm_loadu_ps (v + at), weight);
            _mm_storeu_ps (wet + at, _mm_add_ps (_mm_loadu_ps (wet + at), out));
            _mm_storeu_ps (fb + at, _mm_add_ps (_mm_loadu_ps (fb + at), out));
            absSums = _mm_add_ps (absSums, _mm_andnot_ps (signBit, out));
        };
        for (; i + 4 <= n; i += 4)
            four (i);
    }
    else
    {
        for (; i + 4 <= n; i += 4)
        {
            __m128 tap;
            const __m128 y = shapeFour (b, v, i, tap);
            sumFour (b, y, tap, i, wet, fb, absSums);
        }
    }
#endif
    for (; i < n; ++i)
    {
        const float y = shapeSample (b, v, i); // gates v[i] first
        tail += sumSample (b, y, v[i], i, wet, fb);
    }
#if defined(__SSE2__)
    tail += laneSum (absSums);
#endif
    return tail;
}

void shapeVoice (const VoiceBack& b, float* v, float* y, int n) noexcept
{
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4)
    {
        __m128 tap;
        _mm_storeu_ps (y + i, shapeFour (b, v, i, tap));
    }
#endif
    for (; i < n; ++i)
        y[i] = shapeSample (b, v, i);
}

float shapedIntoSums (const VoiceBack& b, const float* y, const float* v, float* wet, float* fb, int n) noexcept
{
    int i = 0;
    float tail = 0.0f;
#if defined(__SSE2__)
    __m128 absSums = _mm_setzero_ps();
    for (; i + 4 <= n; i += 4)
        sumFour (b, _mm_loadu_ps (y + i), _mm_loadu_ps (v + i), i, wet, fb, absSums);
#endif
    for (; i < n; ++i)
        tail += sumSample (b, y[i], v[i], i, wet, fb);
#if defined(__SSE2__)
    tail += laneSum (absSums);
#endif
    return tail;
}
