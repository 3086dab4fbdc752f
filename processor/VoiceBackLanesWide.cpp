// The stages of a head's voice after its filter eight samples at a time in
// AVX registers, for processors that have it (checked at run time): lane by
// lane the operations of the four-sample code, so the same values; the last
// few samples one at a time. Audio thread.

#include "processor/VoiceBackLanes.h"

#include <cmath>

#include "processor/VoiceChain.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace
{
// One sample at a time, for the up to seven left after the last full eight. The gated value goes
// back into voice[i], which then serves as the tap, while the return value carries the later
// stages.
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

float sumSample (const VoiceBack& b, float y, float v, int i, float* wet, float* feedback) noexcept
{
    // With weightsHold set, the gain, pan and gate arrays aren't read, so they may then stay null.
    const float weight = b.weightsHold ? b.heldWeight : b.gain[i] * b.pan[i] * b.gate[i];
    const float out = y * weight;
    wet[i] += out;
    feedback[i] += v * weight;
    return std::abs (out);
}

// Takes a where a mask lane is all ones and b where it is all zeros. The target attribute enables
// AVX for this function alone, and the callers it is inlined into need the same target.
__attribute__ ((target ("avx"), always_inline)) inline __m256 select (__m256 mask, __m256 a, __m256 b) noexcept
{
    return _mm256_or_ps (_mm256_and_ps (mask, a), _mm256_andnot_ps (mask, b));
}

// softClip in eight lanes, as softClip4 does it in four.
__attribute__ ((target ("avx"), always_inline)) inline __m256 softClip8 (__m256 x) noexcept
{
    const __m256 x2 = _mm256_mul_ps (x, x);
    const __m256 curve = _mm256_div_ps (_mm256_mul_ps (x, _mm256_add_ps (x2, _mm256_set1_ps (27.0f))),
                                        _mm256_add_ps (_mm256_mul_ps (_mm256_set1_ps (9.0f), x2), _mm256_set1_ps (27.0f)));
    // Ordered comparisons are false for NaN, so a NaN input keeps the curve's lane and stays NaN.
    const __m256 below = _mm256_cmp_ps (x, _mm256_set1_ps (-4.0f), _CMP_LT_OQ);
    const __m256 above = _mm256_cmp_ps (x, _mm256_set1_ps (4.0f), _CMP_GT_OQ);
    // The ends meet the curve at the limits: x = 4 gives 4 * 43 / 171 = 1.0058479, so there is no
    // step. An infinity makes the curve NaN, but its lane is masked out below.
    const __m256 ends = _mm256_or_ps (_mm256_and_ps (below, _mm256_set1_ps (-1.0058479f)),
                                      _mm256_and_ps (above, _mm256_set1_ps (1.0058479f)));
    return _mm256_or_ps (_mm256_andnot_ps (_mm256_or_ps (below, above), curve), ends);
}

// Returns the shaped voice and leaves the gated but otherwise unshaped tap in v; the tap is also
// stored back into voice when the gate moves.
__attribute__ ((target ("avx"), always_inline)) inline __m256 shapeEight (const VoiceBack& b, float* voice, int i,
                                                                          __m256& v) noexcept
{
    v = _mm256_loadu_ps (voice + i);
    if (b.gated)
    {
        v = _mm256_mul_ps (v, _mm256_loadu_ps (b.durationGate + i));
        _mm256_storeu_ps (voice + i, v);
    }
    __m256 y = v;
    if (b.driven)
        y = _mm256_div_ps (softClip8 (_mm256_mul_ps (v, _mm256_set1_ps (b.kd))), _mm256_set1_ps (b.driveNorm));
    if (b.tremolo)
        y = _mm256_mul_ps (y, _mm256_loadu_ps (b.trem + i));
    if (b.ring)
    {
        const __m256 m = _mm256_mul_ps (_mm256_set1_ps (b.ringMix), _mm256_loadu_ps (b.ringGate + i));
        // Crossfades from the dry to the ring-modulated voice: y = 0.8, sine -0.5 and m = 0.25
        // give 0.8 * 0.75 - 0.4 * 0.25 = 0.5.
        const __m256 blend = _mm256_add_ps (_mm256_mul_ps (y, _mm256_sub_ps (_mm256_set1_ps (1.0f), m)),
                                            _mm256_mul_ps (_mm256_mul_ps (y, _mm256_loadu_ps (b.ringSin + i)), m));
        // Above the threshold only: a NaN mix passes the signal, as one sample does.
        y = select (_mm256_cmp_ps (m, _mm256_set1_ps (0.001f), _CMP_GT_OQ), blend, y);
    }
    return y;
}

// Adds onto what wet and feedback already hold, so several voices can gather in the same arrays.
__attribute__ ((target ("avx"), always_inline)) inline void sumEight (const VoiceBack& b, __m256 y, __m256 v, int i,
                                                                      float* wet, float* feedback,
                                                                      __m256& absSum) noexcept
{
    const __m256 weight = b.weightsHold
                              ? _mm256_set1_ps (b.heldWeight)
                              : _mm256_mul_ps (_mm256_mul_ps (_mm256_loadu_ps (b.gain + i), _mm256_loadu_ps (b.pan + i)),
                                               _mm256_loadu_ps (b.gate + i));
    const __m256 out = _mm256_mul_ps (y, weight);
    _mm256_storeu_ps (wet + i, _mm256_add_ps (_mm256_loadu_ps (wet + i), out));
    _mm256_storeu_ps (feedback + i, _mm256_add_ps (_mm256_loadu_ps (feedback + i), _mm256_mul_ps (v, weight)));
    // -0.0f has only the sign bit set, so andnot clears the sign and keeps the magnitude: an
    // output of -0.3 adds 0.3.
    absSum = _mm256_add_ps (absSum, _mm256_andnot_ps (_mm256_set1_ps (-0.0f), out));
}

__attribute__ ((target ("avx"))) float laneSum (__m256 lanes) noexcept
{
    alignas (32) float l[8];
    _mm256_store_ps (l, lanes);
    return ((l[0] + l[1]) + (l[2] + l[3])) + ((l[4] + l[5]) + (l[6] + l[7]));
}
} // namespace

// Runs full eights, then finishes singly: n = 21 takes two rounds of eight and five single
// samples. A processor without AVX would stop on an illegal instruction, hence the run-time check
// before calling.
__attribute__ ((target ("avx"))) float voiceIntoSumsWide (const VoiceBack& b, float* v, float* wet, float* fb,
                                                          int n) noexcept
{
    // With every stage off and the weight held, y equals the tap, so one product per sample serves
    // both sums and v needs no store.
    const bool plain = ! (b.gated || b.driven || b.tremolo || b.ring) && b.weightsHold;
    int i = 0;
    __m256 absSums = _mm256_setzero_ps();
    if (plain)
    {
        // The tap itself, weighed: the output and the feedback are the same.
        const __m256 weight = _mm256_set1_ps (b.heldWeight), signBit = _mm256_set1_ps (-0.0f);
        for (; i + 8 <= n; i += 8)
        {
            const __m256 out = _mm256_mul_ps (_mm256_loadu_ps (v + i), weight);
            _mm256_storeu_ps (wet + i, _mm256_add_ps (_mm256_loadu_ps (wet + i), out));
            _mm256_storeu_ps (fb + i, _mm256_add_ps (_mm256_loadu_ps (fb + i), out));
            absSums = _mm256_add_ps (absSums, _mm256_andnot_ps (signBit, out));
        }
    }
    else
    {
        for (; i + 8 <= n; i += 8)
        {
            __m256 tap;
            const __m256 y = shapeEight (b, v, i, tap);
            sumEight (b, y, tap, i, wet, fb, absSums);
        }
    }
    float tail = 0.0f;
    // The plain case ends here too: with its flags off, shapeSample returns v[i] unchanged.
    for (; i < n; ++i)
    {
        const float y = shapeSample (b, v, i); // gates v[i] first
        tail += sumSample (b, y, v[i], i, wet, fb);
    }
    return tail + laneSum (absSums);
}

// The tap register is dropped because shapeEight has already written the gated samples back into
// v, where shapedIntoSumsWide picks them up after the resonator.
__attribute__ ((target ("avx"))) void shapeVoiceWide (const VoiceBack& b, float* v, float* y, int n) noexcept
{
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        __m256 tap;
        _mm256_storeu_ps (y + i, shapeEight (b, v, i, tap));
    }
    for (; i < n; ++i)
        y[i] = shapeSample (b, v, i);
}

// Expects v as shapeVoiceWide left it: the duration gate isn't applied here, so an ungated v would
// reach the feedback sum ungated.
__attribute__ ((target ("avx"))) float shapedIntoSumsWide (const VoiceBack& b, const float* y, const float* v,
                                                           float* wet, float* fb, int n) noexcept
{
    int i = 0;
    __m256 absSums = _mm256_setzero_ps();
    for (; i + 8 <= n; i += 8)
        sumEight (b, _mm256_loadu_ps (y + i), _mm256_loadu_ps (v + i), i, wet, fb, absSums);
    float tail = 0.0f;
    for (; i < n; ++i)
        tail += sumSample (b, y[i], v[i], i, wet, fb);
    return tail + laneSum (absSums);
}

#else

// On other architectures the wide names still link, and forward to the ordinary versions.
float voiceIntoSumsWide (const VoiceBack& b, float* v, float* wet, float* fb, int n) noexcept
{
    return voiceIntoSums (b, v, wet, fb, n);
}

void shapeVoiceWide (const VoiceBack& b, float* v, float* y, int n) noexcept
{
    shapeVoice (b, v, y, n);
}

float shapedIntoSumsWide (const VoiceBack& b, const float* y, const float* v, float* wet, float* fb, int n) noexcept
{
    return shapedIntoSums (b, y, v, wet, fb, n);
}

#endif
