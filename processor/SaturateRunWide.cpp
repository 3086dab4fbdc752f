// The delay-line resonators' saturation eight values at a time with AVX, for
// processors that have it (checked at run time): lane by lane the operations
// of saturate4, so the same floats. AVX has no eight-lane integer arithmetic,
// so the power of two is built in two halves. Audio thread; pure.

#include "processor/SaturateRunWide.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace
{
__attribute__ ((target ("avx"))) __m256 saturate8 (__m256 x) noexcept
{
    const __m256 signBit = _mm256_set1_ps (-0.0f);
    const __m256 a = _mm256_andnot_ps (signBit, x);
    const __m256 y = _mm256_add_ps (a, a);
    const __m256i ki = _mm256_cvtps_epi32 (_mm256_mul_ps (y, _mm256_set1_ps (1.44269504088896341f)));
    const __m256 k = _mm256_cvtepi32_ps (ki);
    const __m256 r = _mm256_sub_ps (_mm256_sub_ps (y, _mm256_mul_ps (k, _mm256_set1_ps (0.693359375f))),
                                    _mm256_mul_ps (k, _mm256_set1_ps (-2.12194440e-4f)));
    __m256 q = _mm256_set1_ps (1.9875691500e-4f);
    q = _mm256_add_ps (_mm256_mul_ps (q, r), _mm256_set1_ps (1.3981999507e-3f));
    q = _mm256_add_ps (_mm256_mul_ps (q, r), _mm256_set1_ps (8.3334519073e-3f));
    q = _mm256_add_ps (_mm256_mul_ps (q, r), _mm256_set1_ps (4.1665795894e-2f));
    q = _mm256_add_ps (_mm256_mul_ps (q, r), _mm256_set1_ps (1.6666665459e-1f));
    q = _mm256_add_ps (_mm256_mul_ps (q, r), _mm256_set1_ps (5.0000001201e-1f));
    const __m256 expRMinusOne = _mm256_add_ps (_mm256_mul_ps (q, _mm256_mul_ps (r, r)), r);
    const __m128i bias = _mm_set1_epi32 (127);
    const __m128i low = _mm_slli_epi32 (_mm_add_epi32 (_mm256_castsi256_si128 (ki), bias), 23);
    const __m128i high = _mm_slli_epi32 (_mm_add_epi32 (_mm256_extractf128_si256 (ki, 1), bias), 23);
    const __m256 twoToK = _mm256_castsi256_ps (_mm256_insertf128_si256 (_mm256_castsi128_si256 (low), high, 1));
    const __m256 m = _mm256_add_ps (_mm256_sub_ps (twoToK, _mm256_set1_ps (1.0f)), _mm256_mul_ps (twoToK, expRMinusOne));
    __m256 t = _mm256_div_ps (m, _mm256_add_ps (m, _mm256_set1_ps (2.0f)));

    const __m256 full = _mm256_cmp_ps (a, _mm256_set1_ps (10.0f), _CMP_GE_OQ);
    t = _mm256_or_ps (_mm256_andnot_ps (full, t), _mm256_and_ps (full, _mm256_set1_ps (1.0f)));
    t = _mm256_or_ps (t, _mm256_and_ps (signBit, x));
    const __m256 notNumber = _mm256_cmp_ps (x, x, _CMP_UNORD_Q);
    return _mm256_or_ps (_mm256_andnot_ps (notNumber, t), _mm256_and_ps (notNumber, x));
}
} // namespace

__attribute__ ((target ("avx"))) void saturateRunWide (float* x, int n) noexcept
{
    int i = 0;
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_ps (x + i, saturate8 (_mm256_loadu_ps (x + i)));
    if (i < n)
    {
        // The last few through a full register; the lanes past the end are zeros.
        alignas (32) float rest[8] {};
        std::memcpy (rest, x + i, (size_t) (n - i) * sizeof (float));
        _mm256_store_ps (rest, saturate8 (_mm256_load_ps (rest)));
        std::memcpy (x + i, rest, (size_t) (n - i) * sizeof (float));
    }
}

#else

#include "processor/SaturateRun.h"

void saturateRunWide (float* x, int n) noexcept
{
    saturateRun (x, n);
}

#endif
