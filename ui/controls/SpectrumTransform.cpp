#include "ui/controls/SpectrumTransform.h"

#include <cmath>

SpectrumTransform::SpectrumTransform (int order)
    : n (1 << order), m (1 << (order - 1))
{
    int bits = 0;
    while ((1 << bits) < m)
        ++bits;
    reversed.resize ((size_t) m);
    for (int i = 0; i < m; ++i)
    {
        int r = 0;
        for (int b = 0; b < bits; ++b)
            r |= ((i >> b) & 1) << (bits - 1 - b);
        reversed[(size_t) i] = r;
    }
    // Stage with butterflies half apart uses e^(-2 pi i j / (2 half)), j < half.
    for (int half = 1; half < m; half *= 2)
        for (int j = 0; j < half; ++j)
        {
            const double angle = -M_PI * (double) j / (double) half;
            twiddleRe.push_back ((float) std::cos (angle));
            twiddleIm.push_back ((float) std::sin (angle));
        }
    for (int k = 0; k < m; ++k)
    {
        const double angle = 2.0 * M_PI * (double) k / (double) n;
        splitCos.push_back ((float) std::cos (angle));
        splitSin.push_back ((float) std::sin (angle));
    }
    re.resize ((size_t) m);
    im.resize ((size_t) m);
}

void SpectrumTransform::magnitudes (const float* input, float* out)
{
    for (int i = 0; i < m; ++i)
    {
        const int r = reversed[(size_t) i];
        re[(size_t) r] = input[2 * i];
        im[(size_t) r] = input[2 * i + 1];
    }
    const float* wr = twiddleRe.data();
    const float* wi = twiddleIm.data();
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
        const float co = splitCos[(size_t) k], si = splitSin[(size_t) k];
        const float xr = er + co * orr + si * oi, xi = ei + co * oi - si * orr;
        out[k] = std::sqrt (xr * xr + xi * xi);
    }
}
