#pragma once
// The delay-line resonators' saturation, tanh in float precision, four values
// at a time: within 2e-7 of the exact tanh (relative), odd, +-1 from |x| = 10
// on (infinities too), NaN stays NaN. The one-value form runs the same lane
// operations, so a run and one value at a time give the same floats.
// Audio thread; pure.

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>

// tanh |x| = m / (m + 2) with m = e^2|x| - 1, and m = (2^k - 1) + 2^k (e^r - 1)
// for 2|x| = k ln 2 + r, |r| <= ln 2 / 2, e^r - 1 from a polynomial: near 0
// (k = 0) m is the polynomial alone, so small values keep their precision.
inline __m128 saturate4 (__m128 x) noexcept
{
    const __m128 signBit = _mm_set1_ps (-0.0f);
    const __m128 a = _mm_andnot_ps (signBit, x);
    const __m128 y = _mm_add_ps (a, a);
    const __m128i ki = _mm_cvtps_epi32 (_mm_mul_ps (y, _mm_set1_ps (1.44269504088896341f)));
    const __m128 k = _mm_cvtepi32_ps (ki);
    // ln 2 in two parts, the first exact in few bits, so the remainder is exact.
    const __m128 r = _mm_sub_ps (_mm_sub_ps (y, _mm_mul_ps (k, _mm_set1_ps (0.693359375f))),
                                 _mm_mul_ps (k, _mm_set1_ps (-2.12194440e-4f)));
    __m128 q = _mm_set1_ps (1.9875691500e-4f);
    q = _mm_add_ps (_mm_mul_ps (q, r), _mm_set1_ps (1.3981999507e-3f));
    q = _mm_add_ps (_mm_mul_ps (q, r), _mm_set1_ps (8.3334519073e-3f));
    q = _mm_add_ps (_mm_mul_ps (q, r), _mm_set1_ps (4.1665795894e-2f));
    q = _mm_add_ps (_mm_mul_ps (q, r), _mm_set1_ps (1.6666665459e-1f));
    q = _mm_add_ps (_mm_mul_ps (q, r), _mm_set1_ps (5.0000001201e-1f));
    const __m128 expRMinusOne = _mm_add_ps (_mm_mul_ps (q, _mm_mul_ps (r, r)), r);
    const __m128 twoToK = _mm_castsi128_ps (_mm_slli_epi32 (_mm_add_epi32 (ki, _mm_set1_epi32 (127)), 23));
    const __m128 m = _mm_add_ps (_mm_sub_ps (twoToK, _mm_set1_ps (1.0f)), _mm_mul_ps (twoToK, expRMinusOne));
    __m128 t = _mm_div_ps (m, _mm_add_ps (m, _mm_set1_ps (2.0f)));

    // From |x| = 10 on (infinity too) tanh rounds to 1; NaN passes as it is.
    const __m128 full = _mm_cmpge_ps (a, _mm_set1_ps (10.0f));
    t = _mm_or_ps (_mm_andnot_ps (full, t), _mm_and_ps (full, _mm_set1_ps (1.0f)));
    t = _mm_or_ps (t, _mm_and_ps (signBit, x));
    const __m128 notNumber = _mm_cmpunord_ps (x, x);
    return _mm_or_ps (_mm_andnot_ps (notNumber, t), _mm_and_ps (notNumber, x));
}

inline float saturateSample (float x) noexcept
{
    return _mm_cvtss_f32 (saturate4 (_mm_set_ss (x)));
}

// x[i] = saturateSample (x[i]) in place.
inline void saturateRun (float* x, int n) noexcept
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps (x + i, saturate4 (_mm_loadu_ps (x + i)));
    for (; i < n; ++i)
        x[i] = saturateSample (x[i]);
}

#else

// The same operations one value at a time.
inline float saturateSample (float x) noexcept
{
    if (std::isnan (x))
        return x;
    const float a = std::abs (x);
    if (a >= 10.0f)
        return std::copysign (1.0f, x);
    const float y = a + a;
    const float k = std::nearbyint (y * 1.44269504088896341f);
    const float r = (y - k * 0.693359375f) - k * -2.12194440e-4f;
    float q = 1.9875691500e-4f;
    q = q * r + 1.3981999507e-3f;
    q = q * r + 8.3334519073e-3f;
    q = q * r + 4.1665795894e-2f;
    q = q * r + 1.6666665459e-1f;
    q = q * r + 5.0000001201e-1f;
    const float expRMinusOne = q * (r * r) + r;
    const float twoToK = std::ldexp (1.0f, (int) k);
    const float m = (twoToK - 1.0f) + twoToK * expRMinusOne;
    const float t = m / (m + 2.0f);
    return std::copysign (t, x);
}

inline void saturateRun (float* x, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        x[i] = saturateSample (x[i]);
}

#endif
