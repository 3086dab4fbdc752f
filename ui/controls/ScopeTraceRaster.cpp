#include "ui/controls/ScopeTraceRaster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
const juce::Colour kCyan (0xff20d4c0), kPurple (0xffb040e0);
constexpr int kSamples = 2;  // distance samples per pixel, each way
}

void ScopeTraceRaster::paint (juce::Graphics& g, int width, int height, const float* pointX, const float* pointY, int n, float mid)
{
    if (width <= 0 || height <= 0 || n < 2)
        return;
    const float scale = juce::jlimit (0.25f, 4.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const int W = std::max (1, juce::roundToInt ((float) width * scale));
    const int H = std::max (1, juce::roundToInt ((float) height * scale));
    const int SW = W * kSamples, SH = H * kSamples;
    if (! image.isValid() || image.getWidth() != W || image.getHeight() != H)
    {
        image = juce::Image (juce::Image::ARGB, W, H, true);
        distance.assign ((size_t) SW * (size_t) SH, 0.0f);
    }

    // Distances are measured between sample points, kSamples x kSamples to a
    // pixel, in sample units.
    const float toSamples = scale * (float) kSamples;
    const float glowRadius = 2.0f * toSamples, coreRadius = 0.7f * toSamples;
    const float reach = glowRadius + 1.0f;
    float minX = std::numeric_limits<float>::max(), maxX = -minX, minY = minX, maxY = -minX;
    for (int i = 0; i < n; ++i)
    {
        if (! (std::isfinite (pointX[i]) && std::isfinite (pointY[i])))
            continue;
        minX = std::min (minX, pointX[i] * toSamples);
        maxX = std::max (maxX, pointX[i] * toSamples);
        minY = std::min (minY, pointY[i] * toSamples);
        maxY = std::max (maxY, pointY[i] * toSamples);
    }
    if (minX > maxX)
        return;
    // The drawn area in whole pixels; sample columns and rows follow from it.
    const auto toColumn = [W] (float x) { return (int) std::floor (juce::jlimit (0.0f, (float) W, x / (float) kSamples)); };
    const auto toRow = [H] (float y) { return (int) std::floor (juce::jlimit (0.0f, (float) H, y / (float) kSamples)); };
    area = juce::Rectangle<int>::leftTopRightBottom (toColumn (minX - reach), toRow (minY - reach),
                                                     std::min (W, toColumn (maxX + reach) + 1),
                                                     std::min (H, toRow (maxY + reach) + 1));
    if (area.isEmpty())
        return;

    const float far = reach * reach;
    for (int y = area.getY() * kSamples; y < area.getBottom() * kSamples; ++y)
        std::fill_n (distance.data() + (size_t) y * (size_t) SW + (size_t) (area.getX() * kSamples),
                     area.getWidth() * kSamples, far);

    const auto sampleColumn = [&] (float x) { return juce::jlimit (area.getX() * kSamples, area.getRight() * kSamples, (int) std::floor (juce::jlimit (-1.0f, (float) SW, x))); };
    const auto sampleRow = [&] (float y) { return juce::jlimit (area.getY() * kSamples, area.getBottom() * kSamples, (int) std::floor (juce::jlimit (-1.0f, (float) SH, y))); };
    for (int i = 0; i + 1 < n; ++i)
    {
        const float ax = pointX[i] * toSamples, ay = pointY[i] * toSamples;
        const float bx = pointX[i + 1] * toSamples, by = pointY[i + 1] * toSamples;
        if (! (std::isfinite (ax) && std::isfinite (ay) && std::isfinite (bx) && std::isfinite (by)))
            continue;
        const float ex = bx - ax, ey = by - ay;
        const float length2 = ex * ex + ey * ey;
        const float inverse = length2 > 0.0f ? 1.0f / length2 : 0.0f;
        const int x0 = sampleColumn (std::min (ax, bx) - reach), x1 = sampleColumn (std::max (ax, bx) + reach + 1.0f);
        const int y0 = sampleRow (std::min (ay, by) - reach), y1 = sampleRow (std::max (ay, by) + reach + 1.0f);
        // Branch-free, so the compiler runs the row four or eight samples at a time.
        for (int y = y0; y < y1; ++y)
        {
            float* __restrict row = distance.data() + (size_t) y * (size_t) SW;
            const float cy = (float) y + 0.5f - ay;
            for (int x = x0; x < x1; ++x)
            {
                const float cx = (float) x + 0.5f - ax;
                const float t = std::max (0.0f, std::min (1.0f, (cx * ex + cy * ey) * inverse));
                const float dx = cx - t * ex, dy = cy - t * ey;
                row[x] = std::min (row[x], dx * dx + dy * dy);
            }
        }
    }

    // The glow in one colour, the core in a gradient from cyan at the zero line to
    // purple at the top (clamped beyond both), the core over the glow.
    const float glowAlpha = kCyan.withAlpha (0.18f).getFloatAlpha();
    const float glowRGB[3] = { kCyan.getFloatRed(), kCyan.getFloatGreen(), kCyan.getFloatBlue() };
    const float perSample = 1.0f / (float) (kSamples * kSamples);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        const float position = juce::jlimit (0.0f, 1.0f, (mid - ((float) y + 0.5f) / scale) / (mid - 4.0f));
        const auto core = kCyan.interpolatedWith (kPurple, std::isfinite (position) ? position : 0.0f);
        const float coreRGB[3] = { core.getFloatRed(), core.getFloatGreen(), core.getFloatBlue() };
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            float glowCover = 0.0f, coreCover = 0.0f;
            for (int sy = 0; sy < kSamples; ++sy)
            {
                const float* samples = distance.data() + (size_t) (y * kSamples + sy) * (size_t) SW + (size_t) (x * kSamples);
                for (int sx = 0; sx < kSamples; ++sx)
                {
                    if (samples[sx] >= far)
                        continue;
                    const float d = std::sqrt (samples[sx]);
                    glowCover += juce::jlimit (0.0f, 1.0f, glowRadius + 0.5f - d);
                    coreCover += juce::jlimit (0.0f, 1.0f, coreRadius + 0.5f - d);
                }
            }
            auto* pixel = reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (x, y));
            if (glowCover <= 0.0f)
            {
                pixel->setARGB (0, 0, 0, 0);
                continue;
            }
            coreCover *= perSample;
            const float keep = glowAlpha * glowCover * perSample * (1.0f - coreCover);
            const auto byte = [] (float v) { return (juce::uint8) juce::jlimit (0, 255, (int) (v * 255.0f + 0.5f)); };
            pixel->setARGB (byte (coreCover + keep), byte (coreRGB[0] * coreCover + glowRGB[0] * keep),
                            byte (coreRGB[1] * coreCover + glowRGB[1] * keep), byte (coreRGB[2] * coreCover + glowRGB[2] * keep));
        }
    }

    if (scale == 1.0f)
        g.drawImage (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                     area.getX(), area.getY(), area.getWidth(), area.getHeight());
    else
        g.drawImageTransformed (image.getClippedImage (area),
                                juce::AffineTransform::translation ((float) area.getX(), (float) area.getY())
                                    .scaled (1.0f / scale));
}
