// Both channels of a head's modal bank in one pass with AVX, for processors
// that have it (checked at run time): register j holds filters 4j..4j+3 of
// the left channel and of the right. The same operations per filter and the
// same order of the sums as the SSE2 pass, so the same values.
// Audio thread; samples in place.

#include "processor/ModalBankPair.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

bool wideModalPairsAvailable() noexcept
{
    static const bool available = __builtin_cpu_supports ("avx");
    return available;
}

__attribute__ ((target ("avx"))) void processModalPairWide (const ModalBankView& left, const ModalBankView& right,
                                                             float* leftSamples, float* rightSamples,
                                                             const float* mixes, int first, int n) noexcept
{
    alignas (32) float b0[3][8], a1[3][8], a2[3][8];
    __m256 y1[3], y2[3];
    for (int j = 0; j < 3; ++j)
    {
        for (int f = 0; f < 4; ++f)
        {
            b0[j][f] = left.b0[4 * j + f];
            b0[j][f + 4] = right.b0[4 * j + f];
            a1[j][f] = left.a1[4 * j + f];
            a1[j][f + 4] = right.a1[4 * j + f];
            a2[j][f] = left.a2[4 * j + f];
            a2[j][f + 4] = right.a2[4 * j + f];
        }
        y1[j] = _mm256_insertf128_ps (_mm256_castps128_ps256 (_mm_loadu_ps (left.y1 + 4 * j)),
                                      _mm_loadu_ps (right.y1 + 4 * j), 1);
        y2[j] = _mm256_insertf128_ps (_mm256_castps128_ps256 (_mm_loadu_ps (left.y2 + 4 * j)),
                                      _mm_loadu_ps (right.y2 + 4 * j), 1);
    }
    for (int i = first; i < n; ++i)
    {
        const float mix = mixes[i];
        if (mix < 0.001f)
            continue;
        const float inL = leftSamples[i], inR = rightSamples[i];
        const __m256 x = _mm256_insertf128_ps (_mm256_castps128_ps256 (_mm_set1_ps (inL)), _mm_set1_ps (inR), 1);
        __m256 sum = _mm256_setzero_ps();
        for (int j = 0; j < 3; ++j)
        {
            const __m256 y = _mm256_sub_ps (_mm256_sub_ps (_mm256_mul_ps (_mm256_load_ps (b0[j]), x),
                                                           _mm256_mul_ps (_mm256_load_ps (a1[j]), y1[j])),
                                            _mm256_mul_ps (_mm256_load_ps (a2[j]), y2[j]));
            y2[j] = y1[j];
            y1[j] = y;
            sum = _mm256_add_ps (sum, y);
        }
        // Each channel's four lane sums as (s0 + s1) + (s2 + s3), both at once.
        const __m128 sumL = _mm256_castps256_ps128 (sum), sumR = _mm256_extractf128_ps (sum, 1);
        const __m128 low = _mm_unpacklo_ps (sumL, sumR), high = _mm_unpackhi_ps (sumL, sumR);
        const __m128 pairs = _mm_add_ps (_mm_movelh_ps (low, high), _mm_movehl_ps (high, low));
        alignas (16) float totals[4];
        _mm_store_ps (totals, _mm_add_ps (pairs, _mm_movehl_ps (pairs, pairs)));
        const float outL = totals[0] * left.gain, outR = totals[1] * right.gain;
        leftSamples[i] = inL + (outL - inL) * mix;
        rightSamples[i] = inR + (outR - inR) * mix;
    }
    for (int j = 0; j < 3; ++j)
    {
        _mm_storeu_ps (left.y1 + 4 * j, _mm256_castps256_ps128 (y1[j]));
        _mm_storeu_ps (right.y1 + 4 * j, _mm256_extractf128_ps (y1[j], 1));
        _mm_storeu_ps (left.y2 + 4 * j, _mm256_castps256_ps128 (y2[j]));
        _mm_storeu_ps (right.y2 + 4 * j, _mm256_extractf128_ps (y2[j], 1));
    }
}

#else

bool wideModalPairsAvailable() noexcept
{
    return false;
}

void processModalPairWide (const ModalBankView& left, const ModalBankView& right, float* leftSamples,
                           float* rightSamples, const float* mixes, int first, int n) noexcept
{
    processModalPair (left, right, leftSamples, rightSamples, mixes, first, n);
}

#endif
