#pragma once
// The soft saturation over runs of samples, four at a time: the head drive,
// the output limiter and the clip of the feedback sum. Each lane does the same
// operations in the same order as softClip, so the values are the same.
// Audio thread; pure; samples linear.

#include "processor/EngineMath.h"

#if defined(__SSE2__)
#include <emmintrin.h>

// softClip of four lanes: the rational is computed everywhere (its value at
// an infinity is thrown away), then the lanes beyond +-4 take the ends.
inline __m128 softClip4 (__m128 x) noexcept
{
    const __m128 x2 = _mm_mul_ps (x, x);
    const __m128 curve = _mm_div_ps (_mm_mul_ps (x, _mm_add_ps (x2, _mm_set1_ps (27.0f))),
                                     _mm_add_ps (_mm_mul_ps (_mm_set1_ps (9.0f), x2), _mm_set1_ps (27.0f)));
    const __m128 below = _mm_cmplt_ps (x, _mm_set1_ps (-4.0f));
    const __m128 above = _mm_cmpgt_ps (x, _mm_set1_ps (4.0f));
    const __m128 ends = _mm_or_ps (_mm_and_ps (below, _mm_set1_ps (-1.0058479f)),
                                   _mm_and_ps (above, _mm_set1_ps (1.0058479f)));
    return _mm_or_ps (_mm_andnot_ps (_mm_or_ps (below, above), curve), ends);
}
#endif

// y[i] = softClip (v[i] x kd) / norm: the head drive with its gain and normalisation.
inline void driveRun (const float* v, float* y, int n, float kd, float norm) noexcept
{
    int i = 0;
#if defined(__SSE2__)
    const __m128 gain = _mm_set1_ps (kd), divisor = _mm_set1_ps (norm);
    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps (y + i, _mm_div_ps (softClip4 (_mm_mul_ps (_mm_loadu_ps (v + i), gain)), divisor));
#endif
    for (; i < n; ++i)
        y[i] = softClip (v[i] * kd) / norm;
}

// x[i] = limitSample (x[i], true) in place: soft limit to +3 dBFS.
inline void limitRun (float* x, int n) noexcept
{
    int i = 0;
#if defined(__SSE2__)
    const __m128 scale = _mm_set1_ps (1.4125f);
    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps (x + i, _mm_mul_ps (scale, softClip4 (_mm_div_ps (_mm_loadu_ps (x + i), scale))));
#endif
    // Beyond +-4 softClip gives its ends, and 1.4125 times an end is exactly
    // the ceiling, so the limit needs no ends of its own.
    for (; i < n; ++i)
        x[i] = 1.4125f * softClip (x[i] / 1.4125f);
}

// clipped[i] = softClip (sum[i] / wetNorm), or of sum[i] itself with boost.
inline void feedbackClipRun (const float* sum, float* clipped, int n, float wetNorm, bool boost) noexcept
{
    int i = 0;
#if defined(__SSE2__)
    const __m128 norm = _mm_set1_ps (wetNorm);
    for (; i + 4 <= n; i += 4)
    {
        const __m128 s = _mm_loadu_ps (sum + i);
        _mm_storeu_ps (clipped + i, softClip4 (boost ? s : _mm_div_ps (s, norm)));
    }
#endif
    for (; i < n; ++i)
        clipped[i] = softClip (boost ? sum[i] : sum[i] / wetNorm);
}
