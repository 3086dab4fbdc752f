// Both channels of a head's modal bank in one pass, four filters per SSE2
// register (three registers per channel). Audio thread; samples in place.

#include "processor/ModalBankPair.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__SSE2__)
namespace
{
constexpr int kStretch = 16;

// Blends totals (per sample of both channels) with the input where the mix
// sounds: in + (total x gain - in) x mix, four samples at a time.
void blendFour (float* samples, const float* mixes, __m128 totals, float gain) noexcept
{
    const __m128 in = _mm_loadu_ps (samples), mix = _mm_loadu_ps (mixes);
    const __m128 out = _mm_mul_ps (totals, _mm_set1_ps (gain));
    const __m128 blended = _mm_add_ps (in, _mm_mul_ps (_mm_sub_ps (out, in), mix));
    // Not "under the threshold" (a NaN mix sounds, as one sample does).
    const __m128 sounds = _mm_cmpnlt_ps (mix, _mm_set1_ps (0.001f));
    _mm_storeu_ps (samples, _mm_or_ps (_mm_and_ps (sounds, blended), _mm_andnot_ps (sounds, in)));
}

// The bank's total of one sample from its four lane sums: (s0 + s1) + (s2 + s3).
float laneTotal (const float* s) noexcept
{
    return (s[0] + s[1]) + (s[2] + s[3]);
}
} // namespace
#endif

void processModalPair (const ModalBankView& left, const ModalBankView& right, float* leftSamples,
                       float* rightSamples, const float* mixes, int first, int n) noexcept
{
#if defined(__SSE2__)
    // The filters run sample by sample and leave each sample's four lane sums
    // per channel; the sums are then added up and blended four samples at a
    // time, a stretch at a time.
    __m128 y1[2][3], y2[2][3];
    const ModalBankView* const banks[2] = { &left, &right };
    float* const samples[2] = { leftSamples, rightSamples };
    for (int c = 0; c < 2; ++c)
        for (int j = 0; j < 3; ++j)
        {
            y1[c][j] = _mm_load_ps (banks[c]->y1 + 4 * j);
            y2[c][j] = _mm_load_ps (banks[c]->y2 + 4 * j);
        }
    alignas (16) float sums[2][kStretch][4];
    for (int start = first; start < n; start += kStretch)
    {
        const int count = std::min (kStretch, n - start);
        for (int s = 0; s < count; ++s)
        {
            const int i = start + s;
            if (mixes[i] < 0.001f)
            {
                // Passes, and its sums are not used.
                _mm_store_ps (sums[0][s], _mm_setzero_ps());
                _mm_store_ps (sums[1][s], _mm_setzero_ps());
                continue;
            }
            for (int c = 0; c < 2; ++c)
            {
                const auto& b = *banks[c];
                const __m128 x = _mm_set1_ps (samples[c][i]);
                __m128 sum = _mm_setzero_ps();
                for (int j = 0; j < 3; ++j)
                {
                    const __m128 y = _mm_sub_ps (_mm_sub_ps (_mm_mul_ps (_mm_load_ps (b.b0 + 4 * j), x),
                                                             _mm_mul_ps (_mm_load_ps (b.a1 + 4 * j), y1[c][j])),
                                                 _mm_mul_ps (_mm_load_ps (b.a2 + 4 * j), y2[c][j]));
                    y2[c][j] = y1[c][j];
                    y1[c][j] = y;
                    sum = _mm_add_ps (sum, y);
                }
                _mm_store_ps (sums[c][s], sum);
            }
        }
        for (int c = 0; c < 2; ++c)
        {
            int s = 0;
            for (; s + 4 <= count; s += 4)
            {
                // Rows of lane sums become columns, so each lane adds one sample's total.
                __m128 r0 = _mm_load_ps (sums[c][s]), r1 = _mm_load_ps (sums[c][s + 1]);
                __m128 r2 = _mm_load_ps (sums[c][s + 2]), r3 = _mm_load_ps (sums[c][s + 3]);
                _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
                blendFour (samples[c] + start + s, mixes + start + s, _mm_add_ps (_mm_add_ps (r0, r1), _mm_add_ps (r2, r3)),
                           banks[c]->gain);
            }
            for (; s < count; ++s)
            {
                const int i = start + s;
                if (mixes[i] < 0.001f)
                    continue;
                const float in = samples[c][i];
                samples[c][i] = in + (laneTotal (sums[c][s]) * banks[c]->gain - in) * mixes[i];
            }
        }
    }
    for (int c = 0; c < 2; ++c)
        for (int j = 0; j < 3; ++j)
        {
            _mm_storeu_ps (banks[c]->y1 + 4 * j, y1[c][j]);
            _mm_storeu_ps (banks[c]->y2 + 4 * j, y2[c][j]);
        }
#else
    const ModalBankView* const banks[2] = { &left, &right };
    float* const samples[2] = { leftSamples, rightSamples };
    for (int i = first; i < n; ++i)
    {
        const float mix = mixes[i];
        if (mix < 0.001f)
            continue;
        for (int c = 0; c < 2; ++c)
        {
            const auto& b = *banks[c];
            const float in = samples[c][i];
            float s[4] = {};
            for (int f = 0; f < 12; ++f)
            {
                const float y = b.b0[f] * in - b.a1[f] * b.y1[f] - b.a2[f] * b.y2[f];
                b.y2[f] = b.y1[f];
                b.y1[f] = y;
                s[f % 4] += y;
            }
            const float out = ((s[0] + s[1]) + (s[2] + s[3])) * b.gain;
            samples[c][i] = in + (out - in) * mix;
        }
    }
#endif
}
