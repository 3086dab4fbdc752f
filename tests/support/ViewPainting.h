#pragma once
// Paints a component at a given size into an off-screen image, the way the tests
// look at pixels without a display.

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdlib>

inline juce::Image paintAtSize (juce::Component& c, int width, int height)
{
    c.setSize (width, height);
    juce::Image image (juce::Image::ARGB, std::max (1, width), std::max (1, height), true);
    juce::Graphics g (image);
    c.paint (g);
    return image;
}

// How far a picture strays from a reference of the same size, in 8-bit steps
// of the colour channel that differs most: the worst pixel, the worst mean over
// three by three pixels (what the eye takes in), the mean over the picture, and
// how many pixels differ by more than `offBy`.
struct PictureDifference
{
    int worst = 0, worstBox = 0, pixelsOff = 0;
    double mean = 0.0;
};

inline PictureDifference comparePictures (const juce::Image& picture, const juce::Image& reference, int offBy = 255)
{
    PictureDifference d;
    const int w = picture.getWidth(), h = picture.getHeight();
    double total = 0.0;

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto p = picture.getPixelAt (x, y), q = reference.getPixelAt (x, y);
            const int diff = std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                         std::abs (p.getBlue() - q.getBlue()) });
            d.worst = std::max (d.worst, diff);
            d.pixelsOff += diff > offBy ? 1 : 0;
            total += diff;
        }

    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x)
        {
            int sum[3] = {};
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i)
                {
                    const auto p = picture.getPixelAt (x + i, y + j), q = reference.getPixelAt (x + i, y + j);
                    sum[0] += p.getRed() - q.getRed();
                    sum[1] += p.getGreen() - q.getGreen();
                    sum[2] += p.getBlue() - q.getBlue();
                }
            d.worstBox = std::max ({ d.worstBox, std::abs (sum[0]) / 9, std::abs (sum[1]) / 9, std::abs (sum[2]) / 9 });
        }

    d.mean = w * h > 0 ? total / (w * h) : 0.0;
    return d;
}
