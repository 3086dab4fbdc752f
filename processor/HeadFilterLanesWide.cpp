// The heads' filters eight lanes at a time in AVX registers, for processors
// that have AVX (checked at run time); the same operations per lane as the
// four-lane code, so the same values. Audio thread; samples in place.

#include "processor/HeadFilterLanesWide.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace
{
// Rows of eight become columns of eight.
__attribute__ ((target ("avx"))) inline void transpose8 (__m256 (&r)[8]) noexcept
{
    // AVX unpack and shuffle work within each 128-bit half. After both steps u0 holds element 0 of
    // rows 0 to 3 in its low half and element 4 of the same rows in its high half.
    const __m256 t0 = _mm256_unpacklo_ps (r[0], r[1]), t1 = _mm256_unpackhi_ps (r[0], r[1]);
    const __m256 t2 = _mm256_unpacklo_ps (r[2], r[3]), t3 = _mm256_unpackhi_ps (r[2], r[3]);
    const __m256 t4 = _mm256_unpacklo_ps (r[4], r[5]), t5 = _mm256_unpackhi_ps (r[4], r[5]);
    const __m256 t6 = _mm256_unpacklo_ps (r[6], r[7]), t7 = _mm256_unpackhi_ps (r[6], r[7]);
    const __m256 u0 = _mm256_shuffle_ps (t0, t2, _MM_SHUFFLE (1, 0, 1, 0));
    const __m256 u1 = _mm256_shuffle_ps (t0, t2, _MM_SHUFFLE (3, 2, 3, 2));
    const __m256 u2 = _mm256_shuffle_ps (t1, t3, _MM_SHUFFLE (1, 0, 1, 0));
    const __m256 u3 = _mm256_shuffle_ps (t1, t3, _MM_SHUFFLE (3, 2, 3, 2));
    const __m256 u4 = _mm256_shuffle_ps (t4, t6, _MM_SHUFFLE (1, 0, 1, 0));
    const __m256 u5 = _mm256_shuffle_ps (t4, t6, _MM_SHUFFLE (3, 2, 3, 2));
    const __m256 u6 = _mm256_shuffle_ps (t5, t7, _MM_SHUFFLE (1, 0, 1, 0));
    const __m256 u7 = _mm256_shuffle_ps (t5, t7, _MM_SHUFFLE (3, 2, 3, 2));
    // 0x20 joins two low halves and 0x31 two high ones, so u0 and u4 give column 0 in r[0] and
    // column 4 in r[4]. A second call restores the rows.
    r[0] = _mm256_permute2f128_ps (u0, u4, 0x20);
    r[1] = _mm256_permute2f128_ps (u1, u5, 0x20);
    r[2] = _mm256_permute2f128_ps (u2, u6, 0x20);
    r[3] = _mm256_permute2f128_ps (u3, u7, 0x20);
    r[4] = _mm256_permute2f128_ps (u0, u4, 0x31);
    r[5] = _mm256_permute2f128_ps (u1, u5, 0x31);
    r[6] = _mm256_permute2f128_ps (u2, u6, 0x31);
    r[7] = _mm256_permute2f128_ps (u3, u7, 0x31);
}
} // namespace

// Gathers the lanes' coefficients and memories into columns, runs all n samples in registers and
// writes only samples and memories back. Coefficients are taken as they stand and hold for the
// whole run, so they must be up to date before the call. No two lanes may share a filter, sections
// or samples, as each lane's state is loaded once and stored once.
__attribute__ ((target ("avx"))) void processWideFilterLanes (const FilterLane (&lanes)[8], int n) noexcept
{
    // The zeroes matter: an idle lane keeps zero coefficients and memories and so computes zeros,
    // and a lane without EQ keeps a zero mask. The aligned loads and stores need the 32-byte
    // alignment.
    alignas (32) float c1[8] {}, c2[8] {}, c3[8] {}, s1[8] {}, s2[8] {}, eqMask[8] {};
    alignas (32) float b[4][5][8] {}, z[4][2][8] {};
    bool anyEq = false, allUsed = true;
    for (int j = 0; j < 8; ++j)
    {
        const auto& lane = lanes[j];
        if (lane.filter == nullptr)
        {
            allUsed = false;
            continue;
        }
        c1[j] = lane.filter->a1;
        c2[j] = lane.filter->a2;
        c3[j] = lane.filter->a3;
        s1[j] = lane.filter->ic1eq;
        s2[j] = lane.filter->ic2eq;
        if (lane.sections != nullptr)
        {
            anyEq = true;
            const std::uint32_t all = 0xffffffffu;
            // All bits set is a NaN when read as a float, so the mask is copied as bytes and not
            // assigned as a number.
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

    const __m256 two = _mm256_set1_ps (2.0f);
    const __m256 a1 = _mm256_load_ps (c1), a2 = _mm256_load_ps (c2), a3 = _mm256_load_ps (c3);
    __m256 ic1 = _mm256_load_ps (s1), ic2 = _mm256_load_ps (s2);
    const __m256 useEq = _mm256_load_ps (eqMask);
    __m256 eb[4][5], ez1[4], ez2[4];
    for (int s = 0; s < 4; ++s)
    {
        for (int t = 0; t < 5; ++t)
            eb[s][t] = _mm256_load_ps (b[s][t]);
        ez1[s] = _mm256_load_ps (z[s][0]);
        ez2[s] = _mm256_load_ps (z[s][1]);
    }

    // The filter alone, then with the EQ sections where a lane has them.
    const auto filter = [&] (__m256 v) __attribute__ ((target ("avx"))) -> __m256
    {
        // d, bp and lp all need the memories from the previous sample, so ic1 and ic2 change only
        // after them. The grouping of the sums follows stepHeadFilter, since another order could
        // round differently.
        const __m256 d = _mm256_sub_ps (v, ic2);
        const __m256 bp = _mm256_add_ps (_mm256_mul_ps (a1, ic1), _mm256_mul_ps (a2, d));
        const __m256 lp = _mm256_add_ps (_mm256_add_ps (ic2, _mm256_mul_ps (a2, ic1)), _mm256_mul_ps (a3, d));
        ic1 = _mm256_sub_ps (_mm256_mul_ps (two, bp), ic1);
        ic2 = _mm256_sub_ps (_mm256_mul_ps (two, lp), ic2);
        return lp;
    };
    const auto sample = [&] (__m256 v) __attribute__ ((target ("avx"))) -> __m256
    {
        const __m256 lp = filter (v);
        // The block loop has already made this choice; the test serves the single-sample loop,
        // which calls this for every sample.
        if (! anyEq)
            return lp;
        __m256 y = lp;
        for (int s = 0; s < 4; ++s)
        {
            const __m256 x = y;
            // The order is fixed: y uses the old ez1, ez1 uses the new y and the old ez2, and ez2
            // comes last.
            y = _mm256_add_ps (_mm256_mul_ps (eb[s][0], x), ez1[s]);
            ez1[s] = _mm256_add_ps (_mm256_sub_ps (_mm256_mul_ps (eb[s][1], x), _mm256_mul_ps (eb[s][3], y)), ez2[s]);
            ez2[s] = _mm256_sub_ps (_mm256_mul_ps (eb[s][2], x), _mm256_mul_ps (eb[s][4], y));
        }
        // The and-not inverts the mask, so lanes without EQ take the plain low-pass and their
        // zero-coefficient EQ result is dropped.
        return _mm256_or_ps (_mm256_and_ps (useEq, y), _mm256_andnot_ps (useEq, lp));
    };

    // Both loops share i. With n = 19 and eight lanes in use, blocks cover samples 0 to 15 and the
    // single steps 16 to 18; with an idle lane, single steps do all 19.
    int i = 0;
    // The block loads and stores don't test for idle lanes, whose samples pointer may be null.
    if (allUsed)
    {
        // Without EQ in any lane, the filter alone, so that no sample asks.
        for (; i + 8 <= n; i += 8)
        {
            __m256 r[8];
            for (int j = 0; j < 8; ++j)
                r[j] = _mm256_loadu_ps (lanes[j].samples + i);
            // Before this r[j] is eight samples of lane j; after it r[k] is sample i + k of every
            // lane. The registers must then be run in ascending order, as each call advances the
            // memories.
            transpose8 (r);
            if (anyEq)
                for (auto& v : r)
                    v = sample (v);
            else
                for (auto& v : r)
                    v = filter (v);
            transpose8 (r);
            for (int j = 0; j < 8; ++j)
                _mm256_storeu_ps (lanes[j].samples + i, r[j]);
        }
    }
    for (; i < n; ++i)
    {
        // Idle lanes keep the zero input, and their samples pointer is never touched here or in
        // the write below.
        alignas (32) float in[8] {}, out[8];
        for (int j = 0; j < 8; ++j)
            if (lanes[j].filter != nullptr)
                in[j] = lanes[j].samples[i];
        _mm256_store_ps (out, sample (_mm256_load_ps (in)));
        for (int j = 0; j < 8; ++j)
            if (lanes[j].filter != nullptr)
                lanes[j].samples[i] = out[j];
    }

    // Storing once after both loops lets the next call carry on where this one ended; with n = 0
    // the memories go back unchanged.
    _mm256_store_ps (s1, ic1);
    _mm256_store_ps (s2, ic2);
    for (int s = 0; s < 4; ++s)
    {
        _mm256_store_ps (z[s][0], ez1[s]);
        _mm256_store_ps (z[s][1], ez2[s]);
    }
    for (int j = 0; j < 8; ++j)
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

void processWideFilterLanes (const FilterLane (&lanes)[8], int n) noexcept
{
    // The copied lanes still point at the caller's filters, sections and samples, so both calls of
    // four work on the originals.
    const FilterLane low[4] = { lanes[0], lanes[1], lanes[2], lanes[3] };
    const FilterLane high[4] = { lanes[4], lanes[5], lanes[6], lanes[7] };
    processFilterLanes (low, n);
    processFilterLanes (high, n);
}
#endif
