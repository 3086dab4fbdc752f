#pragma once
// One channel of the tape loop: a circular line written one sample per sample
// period and read at fractional distances behind the write position.
// Audio thread (prepare allocates on the set-up thread); units: samples.

#include <algorithm>
#include <cstddef>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

struct LoopLine
{
    std::vector<float> samples;
    int writeIndex = 0;

    // Allocates numSamples zeros and restarts writing at 0.
    void prepare (int numSamples);

    // Zeros the content and restarts writing at 0; no allocation.
    void clear() noexcept;

    void write (float x) noexcept
    {
        samples[(std::size_t) writeIndex] = x;
        if (++writeIndex >= (int) samples.size())
            writeIndex = 0;
    }
};

// The sample `distance` samples behind `writeIndex`, linearly interpolated:
// distance 1 is the sample written just before that position. Any distance
// is clamped into the line; an empty line reads 0.
inline float readLoopLineAt (const LoopLine& line, int writeIndex, float distance) noexcept
{
    const int n = (int) line.samples.size();
    if (n == 0)
        return 0.0f;

    int i = 0;
    float frac = 0.0f;
    if (! (distance >= 0.0f)) // also catches NaN
    {
        i = 0;
    }
    else if (distance > (float) (n - 1))
    {
        i = n - 1;
    }
    else
    {
        i = (int) distance;
        frac = distance - (float) i;
    }

    int p = writeIndex - i;
    if (p < 0)
        p += n;
    else if (p >= n)
        p -= n;
    int q = p - 1;
    if (q < 0)
        q += n;

    const float* s = line.samples.data();
    return s[p] + (s[q] - s[p]) * frac;
}

// n samples at one distance behind a write position that moves by `advance`
// (0 or 1) per sample from `writeIndex`, as readLoopLineAt gives them. Returns
// false, reading nothing, when the run would wrap around the line's end.
inline bool readLoopLineRun (const LoopLine& line, int writeIndex, int advance, float distance, float* out,
                             int n) noexcept
{
    const int size = (int) line.samples.size();
    if (size == 0 || ! (distance >= 0.0f) || distance > (float) (size - 1))
        return false;

    const int whole = (int) distance;
    const float frac = distance - (float) whole;
    int p = writeIndex - whole;
    if (p < 0)
        p += size;
    else if (p >= size)
        p -= size;
    if (p < 1 || p + advance * (n - 1) >= size)
        return false;

    const float* s = line.samples.data() + p;
    if (advance == 0)
    {
        std::fill (out, out + n, s[0] + (s[-1] - s[0]) * frac);
        return true;
    }
    for (int i = 0; i < n; ++i)
        out[i] = s[i] + (s[i - 1] - s[i]) * frac;
    return true;
}

// n samples, sample i at distances[i] behind a write position that stands at
// writeIndex + advance x (i + 1) (wrapped once; advance 0 or 1, n below the
// line's size), as readLoopLineAt gives them; four at a time.
inline void readLoopLineEach (const LoopLine& line, int writeIndex, int advance, const float* distances, float* out,
                              int n) noexcept
{
    const int size = (int) line.samples.size();
    int i = 0;
#if defined(__SSE2__)
    if (size > 0)
    {
        const float* const s = line.samples.data();
        const __m128i sizes = _mm_set1_epi32 (size);
        const __m128i one = _mm_set1_epi32 (1);
        const __m128 last = _mm_set1_ps ((float) (size - 1));
        const __m128i lastIndex = _mm_set1_epi32 (size - 1);
        for (; i + 4 <= n; i += 4)
        {
            __m128i w = _mm_set1_epi32 (writeIndex);
            if (advance != 0)
                w = _mm_add_epi32 (w, _mm_setr_epi32 (i + 1, i + 2, i + 3, i + 4));
            w = _mm_sub_epi32 (w, _mm_and_si128 (_mm_cmpgt_epi32 (w, _mm_sub_epi32 (sizes, one)), sizes));

            const __m128 d = _mm_loadu_ps (distances + i);
            const __m128 inside = _mm_cmpge_ps (d, _mm_setzero_ps()); // false for NaN too
            const __m128 beyond = _mm_and_ps (inside, _mm_cmpgt_ps (d, last));
            const __m128 between = _mm_andnot_ps (beyond, inside);
            const __m128i whole = _mm_cvttps_epi32 (_mm_and_ps (between, d));
            const __m128i index = _mm_or_si128 (_mm_and_si128 (_mm_castps_si128 (between), whole),
                                                _mm_and_si128 (_mm_castps_si128 (beyond), lastIndex));
            const __m128 frac = _mm_and_ps (between, _mm_sub_ps (d, _mm_cvtepi32_ps (whole)));

            __m128i p = _mm_sub_epi32 (w, index);
            p = _mm_add_epi32 (p, _mm_and_si128 (_mm_cmplt_epi32 (p, _mm_setzero_si128()), sizes));
            alignas (16) int ps[4];
            _mm_store_si128 (reinterpret_cast<__m128i*> (ps), p);
            __m128 at, before;
            if (_mm_movemask_ps (_mm_castsi128_ps (_mm_cmpeq_epi32 (p, _mm_setzero_si128()))) == 0)
            {
                // No position at the line's start: each sample and the one
                // before it are neighbours, loaded as one pair.
                const auto pair = [s] (int position)
                { return _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (s + position - 1)); };
                const __m128 low = _mm_unpacklo_ps (pair (ps[0]), pair (ps[1]));  // q0 q1 p0 p1
                const __m128 high = _mm_unpacklo_ps (pair (ps[2]), pair (ps[3])); // q2 q3 p2 p3
                before = _mm_movelh_ps (low, high);
                at = _mm_movehl_ps (high, low);
            }
            else
            {
                __m128i q = _mm_sub_epi32 (p, one);
                q = _mm_add_epi32 (q, _mm_and_si128 (_mm_cmplt_epi32 (q, _mm_setzero_si128()), sizes));
                alignas (16) int qs[4];
                _mm_store_si128 (reinterpret_cast<__m128i*> (qs), q);
                at = _mm_setr_ps (s[ps[0]], s[ps[1]], s[ps[2]], s[ps[3]]);
                before = _mm_setr_ps (s[qs[0]], s[qs[1]], s[qs[2]], s[qs[3]]);
            }
            _mm_storeu_ps (out + i, _mm_add_ps (at, _mm_mul_ps (_mm_sub_ps (before, at), frac)));
        }
    }
#endif
    for (; i < n; ++i)
    {
        int w = writeIndex + advance * (i + 1);
        if (w >= size)
            w -= size;
        out[i] = readLoopLineAt (line, w, distances[i]);
    }
}

// The same behind the line's own write position: distance 1 is the sample
// written last.
inline float readLoopLine (const LoopLine& line, float distance) noexcept
{
    return readLoopLineAt (line, line.writeIndex, distance);
}
