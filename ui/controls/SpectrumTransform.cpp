#include "ui/controls/SpectrumTransform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>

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
    for (int half = 1; half < m; wr += half, wi += half, half *= 2)
        for (int start = 0; start < m; start += 2 * half)
        {
            float* __restrict ar = re.data() + start;
            float* __restrict ai = im.data() + start;
            float* __restrict br = ar + half;
            float* __restrict bi = ai + half;
            for (int j = 0; j < half; ++j)
            {
                const float tr = br[j] * wr[j] - bi[j] * wi[j];
                const float ti = br[j] * wi[j] + bi[j] * wr[j];
                br[j] = ar[j] - tr;
                bi[j] = ai[j] - ti;
                ar[j] += tr;
                ai[j] += ti;
            }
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
