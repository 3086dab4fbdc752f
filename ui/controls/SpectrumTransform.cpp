#include "ui/controls/SpectrumTransform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>

#if defined(__SSE2__) || defined(_M_X64)
 #include <xmmintrin.h>
#endif

const SpectrumTransform::Tables& SpectrumTransform::tablesFor (int order)
{
    // Every editor's view asks for the same order: the cosines are worked out
    // once, not each time an editor opens. Held until the process ends.
    static std::mutex lock;
    static std::array<std::unique_ptr<Tables>, 32> made;
    const std::lock_guard<std::mutex> guard (lock);
    auto& t = made[(size_t) order];
    if (t != nullptr)
        return *t;

    t = std::make_unique<Tables>();
    const int n = 1 << order, m = 1 << (order - 1);
    int bits = 0;
    while ((1 << bits) < m)
        ++bits;
    t->reversed.resize ((size_t) m);
    for (int i = 0; i < m; ++i)
    {
        int r = 0;
        for (int b = 0; b < bits; ++b)
            r |= ((i >> b) & 1) << (bits - 1 - b);
        t->reversed[(size_t) i] = r;
    }
    // Stage with butterflies half apart uses e^(-2 pi i j / (2 half)), j < half.
    // The last stage's angles hold every earlier stage's (j / half is the same
    // fraction there, scaled by a power of two, which rounds alike), so only
    // its cosines are worked out and the others taken from them.
    const int last = m / 2;
    t->twiddleRe.resize ((size_t) std::max (0, m - 1));
    t->twiddleIm.resize ((size_t) std::max (0, m - 1));
    if (last > 0)
    {
        float* lastRe = t->twiddleRe.data() + (last - 1);
        float* lastIm = t->twiddleIm.data() + (last - 1);
        for (int j = 0; j < last; ++j)
        {
            const double angle = -M_PI * (double) j / (double) last;
            lastRe[j] = (float) std::cos (angle);
            lastIm[j] = (float) std::sin (angle);
        }
        for (int half = 1, offset = 0; half < last; offset += half, half *= 2)
            for (int j = 0; j < half; ++j)
            {
                t->twiddleRe[(size_t) (offset + j)] = lastRe[j * (last / half)];
                t->twiddleIm[(size_t) (offset + j)] = lastIm[j * (last / half)];
            }
    }
    t->splitCos.resize ((size_t) m);
    t->splitSin.resize ((size_t) m);
    for (int k = 0; k < m; ++k)
    {
        const double angle = 2.0 * M_PI * (double) k / (double) n;
        t->splitCos[(size_t) k] = (float) std::cos (angle);
        t->splitSin[(size_t) k] = (float) std::sin (angle);
    }
    return *t;
}

SpectrumTransform::SpectrumTransform (int order)
    : n (1 << order), m (1 << (order - 1)), tables (tablesFor (order))
{
    re.resize ((size_t) m);
    im.resize ((size_t) m);
}

namespace
{
inline void butterfly (float& ar, float& ai, float& br, float& bi, float wr, float wi)
{
    const float tr = br * wr - bi * wi;
    const float ti = br * wi + bi * wr;
    br = ar - tr;
    bi = ai - ti;
    ar += tr;
    ai += ti;
}
} // namespace

void SpectrumTransform::magnitudes (const float* input, float* out)
{
    for (int i = 0; i < m; ++i)
    {
        const int r = tables.reversed[(size_t) i];
        re[(size_t) r] = input[2 * i];
        im[(size_t) r] = input[2 * i + 1];
    }
    const float* wr = tables.twiddleRe.data();
    const float* wi = tables.twiddleIm.data();
    int half = 1;
    // The first two stages run within each four samples: done four samples at
    // a time rather than stage by stage, with the same butterflies.
    if (m >= 4)
    {
        for (int start = 0; start < m; start += 4)
        {
            float* ar = re.data() + start;
            float* ai = im.data() + start;
            butterfly (ar[0], ai[0], ar[1], ai[1], wr[0], wi[0]);
            butterfly (ar[2], ai[2], ar[3], ai[3], wr[0], wi[0]);
            butterfly (ar[0], ai[0], ar[2], ai[2], wr[1], wi[1]);
            butterfly (ar[1], ai[1], ar[3], ai[3], wr[2], wi[2]);
        }
        wr += 3;
        wi += 3;
        half = 4;
    }
    for (; half < m; wr += half, wi += half, half *= 2)
        for (int start = 0; start < m; start += 2 * half)
        {
            float* __restrict ar = re.data() + start;
            float* __restrict ai = im.data() + start;
            float* __restrict br = ar + half;
            float* __restrict bi = ai + half;
#if defined(__SSE2__) || defined(_M_X64)
            // Four butterflies at once, each with the same operations in the
            // same order as one at a time, so the same results.
            if (half % 4 == 0)
            {
                for (int j = 0; j < half; j += 4)
                {
                    const __m128 vbr = _mm_loadu_ps (br + j), vbi = _mm_loadu_ps (bi + j);
                    const __m128 vwr = _mm_loadu_ps (wr + j), vwi = _mm_loadu_ps (wi + j);
                    const __m128 var = _mm_loadu_ps (ar + j), vai = _mm_loadu_ps (ai + j);
                    const __m128 tr = _mm_sub_ps (_mm_mul_ps (vbr, vwr), _mm_mul_ps (vbi, vwi));
                    const __m128 ti = _mm_add_ps (_mm_mul_ps (vbr, vwi), _mm_mul_ps (vbi, vwr));
                    _mm_storeu_ps (br + j, _mm_sub_ps (var, tr));
                    _mm_storeu_ps (bi + j, _mm_sub_ps (vai, ti));
                    _mm_storeu_ps (ar + j, _mm_add_ps (var, tr));
                    _mm_storeu_ps (ai + j, _mm_add_ps (vai, ti));
                }
                continue;
            }
#endif
            for (int j = 0; j < half; ++j)
                butterfly (ar[j], ai[j], br[j], bi[j], wr[j], wi[j]);
        }
    // Bin k of the real signal from bins k and m - k of the complex one.
    for (int k = 0; k < m; ++k)
    {
        const int c = (m - k) & (m - 1);
        const float zr = re[(size_t) k], zi = im[(size_t) k], cr = re[(size_t) c], ci = -im[(size_t) c];
        const float er = 0.5f * (zr + cr), ei = 0.5f * (zi + ci);
        const float orr = 0.5f * (zi - ci), oi = -0.5f * (zr - cr);
        const float co = tables.splitCos[(size_t) k], si = tables.splitSin[(size_t) k];
        const float xr = er + co * orr + si * oi, xi = ei + co * oi - si * orr;
        out[k] = std::sqrt (xr * xr + xi * xi);
    }
}
