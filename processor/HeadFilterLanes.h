#pragma once
// Head filters side by side: four channels of the heads (a lane each) run
// their band-pass filters and held EQ sections in one SSE register, each lane
// with its own coefficients. Each lane does the same operations in the same
// order as stepHeadFilter and Biquad::process, so the values are the same.
// Audio thread; samples in place.

#include <cstdint>
#include <cstring>

#include "processor/HeadEq.h"
#include "processor/HeadFilter.h"

struct FilterLane
{
    HeadFilterState* filter = nullptr; // null: an idle lane, fed zeros and not kept
    Biquad* sections = nullptr;        // the four held EQ sections, or null without EQ
    float* samples = nullptr;
};

#if defined(__SSE2__)
#include <emmintrin.h>

inline void processFilterLanes (const FilterLane (&lanes)[4], int n) noexcept
{
    alignas (16) float c1[4] {}, c2[4] {}, c3[4] {}, s1[4] {}, s2[4] {};
    alignas (16) float eqMask[4] {};
    alignas (16) float b[4][5][4] {}, z[4][2][4] {}; // [section][b0 b1 b2 a1 a2][lane], [section][z1 z2][lane]
    bool anyEq = false;
    for (int j = 0; j < 4; ++j)
    {
        const auto& lane = lanes[j];
        if (lane.filter == nullptr)
            continue;
        c1[j] = lane.filter->a1;
        c2[j] = lane.filter->a2;
        c3[j] = lane.filter->a3;
        s1[j] = lane.filter->ic1eq;
        s2[j] = lane.filter->ic2eq;
        if (lane.sections != nullptr)
        {
            anyEq = true;
            std::uint32_t all = 0xffffffffu;
            std::memcpy (&eqMask[j], &all, sizeof all);
            for (int s = 0; s < 4; ++s)
            {
                const auto& q = lane.sections[s];
                b[s][0][j] = q.b0;
                b[s][1][j] = q.b1;
                b[s][2][j] = q.b2;
                b[s][3][j] = q.a1;
                b[s][4][j] = q.a2;
                z[s][0][j] = q.z1;
                z[s][1][j] = q.z2;
            }
        }
    }

    const __m128 two = _mm_set1_ps (2.0f);
    const __m128 a1 = _mm_load_ps (c1), a2 = _mm_load_ps (c2), a3 = _mm_load_ps (c3);
    __m128 ic1 = _mm_load_ps (s1), ic2 = _mm_load_ps (s2);
    const __m128 useEq = _mm_load_ps (eqMask);
    __m128 eb[4][5], ez1[4], ez2[4];
    for (int s = 0; s < 4; ++s)
    {
        for (int t = 0; t < 5; ++t)
            eb[s][t] = _mm_load_ps (b[s][t]);
        ez1[s] = _mm_load_ps (z[s][0]);
        ez2[s] = _mm_load_ps (z[s][1]);
    }

    float zeros[4] {};
    const float* in[4];
    for (int j = 0; j < 4; ++j)
        in[j] = lanes[j].filter != nullptr ? lanes[j].samples : zeros;
    const int step[4] = { lanes[0].filter != nullptr ? 1 : 0, lanes[1].filter != nullptr ? 1 : 0,
                          lanes[2].filter != nullptr ? 1 : 0, lanes[3].filter != nullptr ? 1 : 0 };

    // The filter alone, then with the EQ sections where a lane has them.
    const auto filter = [&] (__m128 v) -> __m128
    {
        const __m128 d = _mm_sub_ps (v, ic2);
        const __m128 bp = _mm_add_ps (_mm_mul_ps (a1, ic1), _mm_mul_ps (a2, d));
        const __m128 lp = _mm_add_ps (_mm_add_ps (ic2, _mm_mul_ps (a2, ic1)), _mm_mul_ps (a3, d));
        ic1 = _mm_sub_ps (_mm_mul_ps (two, bp), ic1);
        ic2 = _mm_sub_ps (_mm_mul_ps (two, lp), ic2);
        return lp;
    };
    const auto sample = [&] (__m128 v) -> __m128
    {
        const __m128 lp = filter (v);
        if (! anyEq)
            return lp;
        __m128 y = lp;
        for (int s = 0; s < 4; ++s)
        {
            const __m128 x = y;
            y = _mm_add_ps (_mm_mul_ps (eb[s][0], x), ez1[s]);
            ez1[s] = _mm_add_ps (_mm_sub_ps (_mm_mul_ps (eb[s][1], x), _mm_mul_ps (eb[s][3], y)), ez2[s]);
            ez2[s] = _mm_sub_ps (_mm_mul_ps (eb[s][2], x), _mm_mul_ps (eb[s][4], y));
        }
        return _mm_or_ps (_mm_and_ps (useEq, y), _mm_andnot_ps (useEq, lp));
    };

    int i = 0;
    // Four samples of four lanes at a time, turned so that a register holds one sample of every lane.
    if (step[0] && step[1] && step[2] && step[3])
    {
        // Without EQ in any lane, the filter alone, so that no sample asks.
        for (; i + 4 <= n; i += 4)
        {
            __m128 r0 = _mm_loadu_ps (in[0] + i), r1 = _mm_loadu_ps (in[1] + i);
            __m128 r2 = _mm_loadu_ps (in[2] + i), r3 = _mm_loadu_ps (in[3] + i);
            _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
            if (anyEq)
            {
                r0 = sample (r0);
                r1 = sample (r1);
                r2 = sample (r2);
                r3 = sample (r3);
            }
            else
            {
                r0 = filter (r0);
                r1 = filter (r1);
                r2 = filter (r2);
                r3 = filter (r3);
            }
            _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
            _mm_storeu_ps (lanes[0].samples + i, r0);
            _mm_storeu_ps (lanes[1].samples + i, r1);
            _mm_storeu_ps (lanes[2].samples + i, r2);
            _mm_storeu_ps (lanes[3].samples + i, r3);
        }
    }
    for (; i < n; ++i)
    {
        alignas (16) float out[4];
        _mm_store_ps (out, sample (_mm_setr_ps (in[0][i * step[0]], in[1][i * step[1]], in[2][i * step[2]],
                                                in[3][i * step[3]])));
        for (int j = 0; j < 4; ++j)
            if (step[j])
                lanes[j].samples[i] = out[j];
    }

    _mm_store_ps (s1, ic1);
    _mm_store_ps (s2, ic2);
    for (int s = 0; s < 4; ++s)
    {
        _mm_store_ps (z[s][0], ez1[s]);
        _mm_store_ps (z[s][1], ez2[s]);
    }
    for (int j = 0; j < 4; ++j)
    {
        const auto& lane = lanes[j];
        if (lane.filter == nullptr)
            continue;
        lane.filter->ic1eq = s1[j];
        lane.filter->ic2eq = s2[j];
        if (lane.sections != nullptr)
            for (int s = 0; s < 4; ++s)
            {
                lane.sections[s].z1 = z[s][0][j];
                lane.sections[s].z2 = z[s][1][j];
            }
    }
}
#else
inline void processFilterLanes (const FilterLane (&lanes)[4], int n) noexcept
{
    for (const auto& lane : lanes)
        if (lane.filter != nullptr)
            for (int i = 0; i < n; ++i)
            {
                float v = stepHeadFilter (*lane.filter, lane.samples[i]);
                if (lane.sections != nullptr)
                    for (int s = 0; s < 4; ++s)
                        v = lane.sections[s].process (v);
                lane.samples[i] = v;
            }
}
#endif
