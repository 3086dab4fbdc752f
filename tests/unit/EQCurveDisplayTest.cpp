// EQ curve: the response formula and its drawing, which the enable switch only restyles.
#include <gtest/gtest.h>

#include "ui/controls/EQCurveDisplay.h"

#include <cmath>

TEST (EQCurve, ResponseFormula)
{
    const double halfPower = 10.0 * std::log10 (0.5);
    const struct { double f, low, high, db, tol; } cases[] = {
        { 20.0, 20.0, 20000.0, halfPower, 1e-3 },          // left plot edge with the defaults
        { 20000.0, 20.0, 20000.0, halfPower, 1e-3 },       // right plot edge
        { 1000.0, 20.0, 20000.0, 0.0, 1e-3 },
        { 1000.0, 1000.0, 1000.0, 2.0 * halfPower, 1e-6 }, // both corners at 1 kHz: peak -6 dB
        { 500.0, 1000.0, 1000.0, 10.0 * std::log10 (1.0 / 17.0 / (1.0 + 1.0 / 16.0)), 1e-6 },
        { 20.0, 20000.0, 20.0, -100.0, 1e-9 },             // floored
    };
    for (const auto& c : cases)
        EXPECT_NEAR (EQCurveDisplay::responseDb (c.f, c.low, c.high), c.db, c.tol) << c.f << " " << c.low << " " << c.high;
}

TEST (EQCurve, PathSpansThePlotOnePointPerPixel)
{
    const juce::Rectangle<float> plot (2, 2, 100, 72);
    const auto path = EQCurveDisplay::createCurvePath (plot, 20.0f, 20000.0f);

    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (path); it.next();)
        points.push_back ({ it.x1, it.y1 });

    ASSERT_EQ (points.size(), 101u);
    const float minus3 = 38.0f + 3.0103f / 36.0f * 36.0f; // cy + dB / 36 * half height
    EXPECT_NEAR (points.front().x, 2.0f, 1e-4f);
    EXPECT_NEAR (points.front().y, minus3, 0.01f);
    EXPECT_NEAR (points.back().x, 102.0f, 1e-4f);
    EXPECT_NEAR (points.back().y, minus3, 0.01f);
    EXPECT_NEAR (points[50].y, 38.0f, 0.01f);

    EXPECT_TRUE (EQCurveDisplay::createCurvePath ({ 2, 2, 0, 0 }, 20.0f, 20000.0f).getBounds().isFinite());
}

TEST (EQCurve, EnablingRestylesWithoutMovingTheCurve)
{
    // The brightest row of a column (above the labels, off the 0 dB line) is the stroke.
    const auto strokeRows = [] (bool enabled)
    {
        EQCurveDisplay eq;
        eq.setBounds (0, 0, 120, 80);
        eq.lowCut = 1000.0f;
        eq.highCut = 1000.0f;
        eq.enabled = enabled;
        juce::Image img (juce::Image::ARGB, 120, 80, true);
        {
            juce::Graphics g (img);
            eq.paint (g);
        }
        std::vector<int> rows;
        for (int x : { 60, 63, 66, 71, 75 }) // where the -6 dB peak lies inside the plot
        {
            int best = -1;
            float bright = -1.0f;
            for (int y = 3; y < 64; ++y)
            {
                if (y >= 39 && y <= 41) // the 0 dB line
                    continue;
                const auto c = img.getPixelAt (x, y);
                const float v = (float) c.getRed() + c.getGreen() + c.getBlue();
                if (v > bright) { bright = v; best = y; }
            }
            rows.push_back (best);
        }
        return std::make_pair (rows, img.getPixelAt (66, rows[2]));
    };

    const auto [onRows, onColour] = strokeRows (true);
    const auto [offRows, offColour] = strokeRows (false);
    EXPECT_EQ (onRows, offRows);
    EXPECT_GT (onColour.getRed(), offColour.getRed() + 100);
}
