// Both channels of a head's modal bank in one pass, four filters per SSE2
// register (three registers per channel). Audio thread; samples in place.

#include "processor/ModalBankPair.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void processModalPair (const ModalBankView& left, const ModalBankView& right, float* leftSamples,
                       float* rightSamples, const float* mixes, int first, int n) noexcept
{
#if defined(__SSE2__)
    __m128 y1[2][3], y2[2][3];
    const ModalBankView* const banks[2] = { &left, &right };
    for (int c = 0; c < 2; ++c)
        for (int j = 0; j < 3; ++j)
        {
            y1[c][j] = _mm_loadu_ps (banks[c]->y1 + 4 * j);
            y2[c][j] = _mm_loadu_ps (banks[c]->y2 + 4 * j);
        }
    for (int i = first; i < n; ++i)
    {
        const float mix = mixes[i];
        if (mix < 0.001f)
            continue;
        const float in[2] = { leftSamples[i], rightSamples[i] };
        __m128 sum[2];
        for (int c = 0; c < 2; ++c)
        {
            const __m128 x = _mm_set1_ps (in[c]);
            sum[c] = _mm_setzero_ps();
            for (int j = 0; j < 3; ++j)
            {
                const auto& b = *banks[c];
                const __m128 y = _mm_sub_ps (_mm_sub_ps (_mm_mul_ps (_mm_loadu_ps (b.b0 + 4 * j), x),
                                                         _mm_mul_ps (_mm_loadu_ps (b.a1 + 4 * j), y1[c][j])),
                                             _mm_mul_ps (_mm_loadu_ps (b.a2 + 4 * j), y2[c][j]));
                y2[c][j] = y1[c][j];
                y1[c][j] = y;
                sum[c] = _mm_add_ps (sum[c], y);
            }
        }
        // Each channel's four lane sums as (s0 + s1) + (s2 + s3), both at once.
        const __m128 low = _mm_unpacklo_ps (sum[0], sum[1]), high = _mm_unpackhi_ps (sum[0], sum[1]);
        const __m128 pairs = _mm_add_ps (_mm_movelh_ps (low, high), _mm_movehl_ps (high, low));
        alignas (16) float totals[4];
        _mm_store_ps (totals, _mm_add_ps (pairs, _mm_movehl_ps (pairs, pairs)));
        const float outL = totals[0] * left.gain, outR = totals[1] * right.gain;
        leftSamples[i] = in[0] + (outL - in[0]) * mix;
        rightSamples[i] = in[1] + (outR - in[1]) * mix;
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
