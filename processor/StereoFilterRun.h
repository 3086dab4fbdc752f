#pragma once
// A head's band-pass filter and held EQ sections for left and right at once,
// in two lanes of one SSE register: both channels share their coefficients,
// and each lane does the same operations in the same order as the scalar
// code, so the values are the same. Audio thread; samples in place.

#include "processor/HeadEq.h"
#include "processor/HeadFilter.h"

#if defined(__SSE2__)
#include <emmintrin.h>

// Returns false (doing nothing) where the two channels' coefficients differ.
inline bool processStereoFilterRun (HeadFilterState& left, HeadFilterState& right, Biquad* sectionsL,
                                    Biquad* sectionsR, int numSections, float* l, float* r, int n) noexcept
{
    if (left.a1 != right.a1 || left.a2 != right.a2 || left.a3 != right.a3)
        return false;
    for (int j = 0; j < numSections; ++j)
    {
        const auto& a = sectionsL[j];
        const auto& b = sectionsR[j];
        if (a.b0 != b.b0 || a.b1 != b.b1 || a.b2 != b.b2 || a.a1 != b.a1 || a.a2 != b.a2)
            return false;
    }

    const auto pair = [] (float x, float y) { return _mm_setr_ps (x, y, 0.0f, 0.0f); };
    const __m128 two = _mm_set1_ps (2.0f);
    const __m128 a1 = _mm_set1_ps (left.a1), a2 = _mm_set1_ps (left.a2), a3 = _mm_set1_ps (left.a3);
    __m128 ic1 = pair (left.ic1eq, right.ic1eq), ic2 = pair (left.ic2eq, right.ic2eq);

    constexpr int kMaxSections = 4;
    __m128 b0[kMaxSections], b1[kMaxSections], b2[kMaxSections], na1[kMaxSections], na2[kMaxSections];
    __m128 z1[kMaxSections], z2[kMaxSections];
    for (int j = 0; j < numSections; ++j)
    {
        b0[j] = _mm_set1_ps (sectionsL[j].b0);
        b1[j] = _mm_set1_ps (sectionsL[j].b1);
        b2[j] = _mm_set1_ps (sectionsL[j].b2);
        na1[j] = _mm_set1_ps (sectionsL[j].a1);
        na2[j] = _mm_set1_ps (sectionsL[j].a2);
        z1[j] = pair (sectionsL[j].z1, sectionsR[j].z1);
        z2[j] = pair (sectionsL[j].z2, sectionsR[j].z2);
    }

    for (int i = 0; i < n; ++i)
    {
        const __m128 v = pair (l[i], r[i]);
        const __m128 d = _mm_sub_ps (v, ic2);
        const __m128 bp = _mm_add_ps (_mm_mul_ps (a1, ic1), _mm_mul_ps (a2, d));
        __m128 y = _mm_add_ps (_mm_add_ps (ic2, _mm_mul_ps (a2, ic1)), _mm_mul_ps (a3, d));
        ic1 = _mm_sub_ps (_mm_mul_ps (two, bp), ic1);
        ic2 = _mm_sub_ps (_mm_mul_ps (two, y), ic2);

        for (int j = 0; j < numSections; ++j)
        {
            const __m128 x = y;
            y = _mm_add_ps (_mm_mul_ps (b0[j], x), z1[j]);
            z1[j] = _mm_add_ps (_mm_sub_ps (_mm_mul_ps (b1[j], x), _mm_mul_ps (na1[j], y)), z2[j]);
            z2[j] = _mm_sub_ps (_mm_mul_ps (b2[j], x), _mm_mul_ps (na2[j], y));
        }

        l[i] = _mm_cvtss_f32 (y);
        r[i] = _mm_cvtss_f32 (_mm_shuffle_ps (y, y, 1));
    }

    const auto lane = [] (__m128 x, int k) { return _mm_cvtss_f32 (k == 0 ? x : _mm_shuffle_ps (x, x, 1)); };
    left.ic1eq = lane (ic1, 0);
    right.ic1eq = lane (ic1, 1);
    left.ic2eq = lane (ic2, 0);
    right.ic2eq = lane (ic2, 1);
    for (int j = 0; j < numSections; ++j)
    {
        sectionsL[j].z1 = lane (z1[j], 0);
        sectionsR[j].z1 = lane (z1[j], 1);
        sectionsL[j].z2 = lane (z2[j], 0);
        sectionsR[j].z2 = lane (z2[j], 1);
    }
    return true;
}
#else
inline bool processStereoFilterRun (HeadFilterState&, HeadFilterState&, Biquad*, Biquad*, int, float*, float*, int) noexcept
{
    return false;
}
#endif
