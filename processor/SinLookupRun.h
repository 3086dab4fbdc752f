#pragma once
// The table sine of a run of phases, four at a time: each lane takes the
// same steps as sinLookup, so the values are the same.
// Audio thread; pure; phases in turns.

#include "processor/EngineMath.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

inline void sinLookupRun (const float* phases, float* out, int n) noexcept
{
    int i = 0;
#if defined(__SSE2__)
    const __m128 tableSize = _mm_set1_ps ((float) kSinTableSize);
    const __m128i lastStep = _mm_set1_epi32 (kSinTableSize - 1);
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4)
    {
        const __m128 x = _mm_loadu_ps (phases + i);
        __m128i whole = _mm_cvttps_epi32 (x);
        // Truncation rounds negative phases up: one less where it did.
        whole = _mm_add_epi32 (whole, _mm_castps_si128 (_mm_cmpgt_ps (_mm_cvtepi32_ps (whole), x)));
        const __m128 pos = _mm_mul_ps (_mm_sub_ps (x, _mm_cvtepi32_ps (whole)), tableSize);
        __m128i j = _mm_cvttps_epi32 (pos);
        const __m128i over = _mm_cmpgt_epi32 (j, lastStep);
        j = _mm_or_si128 (_mm_andnot_si128 (over, j), _mm_and_si128 (over, lastStep));
        j = _mm_andnot_si128 (_mm_cmplt_epi32 (j, zero), j);

        alignas (16) int index[4];
        _mm_store_si128 (reinterpret_cast<__m128i*> (index), j);
        // Both ends of each lane's step in one load: l0 u0 l1 u1 and l2 u2 l3 u3.
        const auto pairAt = [] (int step) { return reinterpret_cast<const __m64*> (gSinPairs.pairs[step]); };
        const __m128 ends01 = _mm_loadh_pi (_mm_loadl_pi (_mm_setzero_ps(), pairAt (index[0])), pairAt (index[1]));
        const __m128 ends23 = _mm_loadh_pi (_mm_loadl_pi (_mm_setzero_ps(), pairAt (index[2])), pairAt (index[3]));
        const __m128 lower = _mm_shuffle_ps (ends01, ends23, _MM_SHUFFLE (2, 0, 2, 0));
        const __m128 upper = _mm_shuffle_ps (ends01, ends23, _MM_SHUFFLE (3, 1, 3, 1));
        const __m128 frac = _mm_sub_ps (pos, _mm_cvtepi32_ps (j));
        _mm_storeu_ps (out + i, _mm_add_ps (lower, _mm_mul_ps (_mm_sub_ps (upper, lower), frac)));
    }
#endif
    for (; i < n; ++i)
        out[i] = sinLookup (phases[i]);
}
