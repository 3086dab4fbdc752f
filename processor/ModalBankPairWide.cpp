// Both channels of a head's modal bank in one pass with AVX, for processors
// that have it (checked at run time): register j holds filters 4j..4j+3 of
// the left channel and of the right. The same operations per filter and the
// same order of the sums as the SSE2 pass, so the same values.
// Audio thread; samples in place.

#include "processor/ModalBankPair.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

// The target attribute enables AVX for this function alone, so a caller must check for it first.
// Filter 5, for example, sits in register 1, in lane 1 for the left channel and lane 5 for the
// right. The filter memories stay in registers for the whole run and go back to the banks at the
// end.
__attribute__ ((target ("avx"))) void processModalPairWide (const ModalBankView& left, const ModalBankView& right,
                                                             float* leftSamples, float* rightSamples,
                                                             const float* mixes, int first, int n) noexcept
{
    constexpr int kStretch = 16;
    // The coefficients are copied side by side into 32-byte aligned arrays, which the aligned
    // loads in the filter loop require.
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

    // Each sample's four lane sums of each channel: left in 0..3, right in 4..7.
    alignas (32) float sums[kStretch][8];
    const ModalBankView* const banks[2] = { &left, &right };
    float* const samples[2] = { leftSamples, rightSamples };
    // Working in stretches bounds the sums buffer, whatever the length of the run.
    for (int start = first; start < n; start += kStretch)
    {
        const int count = std::min (kStretch, n - start);
        for (int s = 0; s < count; ++s)
        {
            const int i = start + s;
            if (mixes[i] < 0.001f)
            {
                // The filter memories stay put for this sample. Its row is still zeroed because
                // the blend below loads rows in groups of four, including those of passed samples.
                _mm256_store_ps (sums[s], _mm256_setzero_ps());
                continue;
            }
            const __m256 x = _mm256_insertf128_ps (_mm256_castps128_ps256 (_mm_set1_ps (leftSamples[i])),
                                                   _mm_set1_ps (rightSamples[i]), 1);
            __m256 sum = _mm256_setzero_ps();
            for (int j = 0; j < 3; ++j)
            {
                const __m256 y = _mm256_sub_ps (_mm256_sub_ps (_mm256_mul_ps (_mm256_load_ps (b0[j]), x),
                                                               _mm256_mul_ps (_mm256_load_ps (a1[j]), y1[j])),
                                                _mm256_mul_ps (_mm256_load_ps (a2[j]), y2[j]));
                // The older memory must take y1 before y1 is overwritten with the new output.
                y2[j] = y1[j];
                y1[j] = y;
                // Lane f of each half gathers filters f, f + 4 and f + 8, as the SSE2 pass does.
                sum = _mm256_add_ps (sum, y);
            }
            _mm256_store_ps (sums[s], sum);
        }
        for (int c = 0; c < 2; ++c)
        {
            const float gain = banks[c]->gain;
            float* const io = samples[c] + start;
            const float* const mix = mixes + start;
            int s = 0;
            // A stretch of 10 samples takes two groups of four here and leaves samples 8 and 9 to
            // the single-sample loop.
            for (; s + 4 <= count; s += 4)
            {
                // Rows of lane sums become columns, so each lane adds one sample's total.
                __m128 r0 = _mm_load_ps (sums[s] + 4 * c), r1 = _mm_load_ps (sums[s + 1] + 4 * c);
                __m128 r2 = _mm_load_ps (sums[s + 2] + 4 * c), r3 = _mm_load_ps (sums[s + 3] + 4 * c);
                _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
                const __m128 totals = _mm_add_ps (_mm_add_ps (r0, r1), _mm_add_ps (r2, r3));
                const __m128 in = _mm_loadu_ps (io + s), m = _mm_loadu_ps (mix + s);
                const __m128 out = _mm_mul_ps (totals, _mm_set1_ps (gain));
                // An input of 0.5, a scaled total of 0.9 and a mix of 0.25 give 0.5 + 0.4 x 0.25 =
                // 0.6.
                const __m128 blended = _mm_add_ps (in, _mm_mul_ps (_mm_sub_ps (out, in), m));
                // Not-less-than is also true for a NaN mix, matching the scalar tests, where NaN
                // fails the comparison and the sample is processed. Lanes under the threshold keep
                // their input unchanged.
                const __m128 sounds = _mm_cmpnlt_ps (m, _mm_set1_ps (0.001f));
                _mm_storeu_ps (io + s, _mm_or_ps (_mm_and_ps (sounds, blended), _mm_andnot_ps (sounds, in)));
            }
            for (; s < count; ++s)
            {
                if (mix[s] < 0.001f)
                    continue;
                const float* const l = sums[s] + 4 * c;
                const float in = io[s];
                // The brackets matter: float addition depends on its order, and this one matches
                // the groups of four, so a sample's value does not depend on which loop handles
                // it.
                io[s] = in + (((l[0] + l[1]) + (l[2] + l[3])) * gain - in) * mix[s];
            }
        }
    }
    // Splits each register back into its left and right halves, so the next call carries on from
    // these memories.
    for (int j = 0; j < 3; ++j)
    {
        _mm_storeu_ps (left.y1 + 4 * j, _mm256_castps256_ps128 (y1[j]));
        _mm_storeu_ps (right.y1 + 4 * j, _mm256_extractf128_ps (y1[j], 1));
        _mm_storeu_ps (left.y2 + 4 * j, _mm256_castps256_ps128 (y2[j]));
        _mm_storeu_ps (right.y2 + 4 * j, _mm256_extractf128_ps (y2[j], 1));
    }
}

#else

// Other processor families have no AVX, so the same entry point hands the work to the ordinary
// pass and callers need no separate case.
void processModalPairWide (const ModalBankView& left, const ModalBankView& right, float* leftSamples,
                           float* rightSamples, const float* mixes, int first, int n) noexcept
{
    processModalPair (left, right, leftSamples, rightSamples, mixes, first, n);
}

#endif
