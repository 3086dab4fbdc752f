/*
 * Draws the EQ response from the two cut frequencies alone, without any audio. paint() lays down
 * the grid, gets a polyline from createCurvePath(), then fills and strokes it. createCurvePath()
 * samples responseDb() along the inverse of the mapping xForFrequency() gives grid and labels, so
 * the two mappings must change together.
 */
#include "ui/controls/EQCurveDisplay.h"

#include <cmath>

namespace
{
constexpr double kLog20Hz = 1.30103; // log10 (20)
constexpr double kDecades = 3.0;     // 20 Hz .. 20 kHz

// Position is linear in log10 (freq): 1 kHz gives (3 - 1.30103) / 3, about 0.566 of the width. The
// clamp pins outside frequencies to the plot's edges.
float xForFrequency (juce::Rectangle<float> plot, double freq)
{
    const double f = juce::jlimit (20.0, 20000.0, freq);
    return plot.getX() + (float) ((std::log10 (f) - kLog20Hz) / kDecades) * plot.getWidth();
}
} // namespace

// Each factor is a power ratio, the squared magnitude of a second-order Butterworth filter, hence
// 10 and not 20 before the log. At freq == low the high-pass factor is 1/2, or -3 dB.
double EQCurveDisplay::responseDb (double freq, double low, double high)
{
    const double f = juce::jlimit (1.0, 48000.0, freq);
    const double highPass = 1.0 / (1.0 + std::pow (low / f, 4.0));
    const double lowPass = 1.0 / (1.0 + std::pow (f / high, 4.0));
    return 10.0 * std::log10 (std::max (1.0e-10, highPass * lowPass));
}

juce::Path EQCurveDisplay::createCurvePath (juce::Rectangle<float> plot, float low, float high)
{
    const float pw = plot.getWidth();
    const float cy = plot.getY() + 0.5f * plot.getHeight();
    const int n = (int) pw;

    juce::Path curve;

    for (int i = 0; i <= n; ++i)
    {
        // A plot of zero width still gets its one point, so 0 / 0 must be avoided.
        const double t = pw > 0.0f ? (double) i / pw : 0.0;
        const double f = std::pow (10.0, t * kDecades + kLog20Hz);
        // In a plot 72 px high 1 dB is 1 px, so -3 dB lies 3 px below cy. Levels under -36 dB run
        // past the bottom edge, as nothing clamps them here.
        const float y = cy - (float) (responseDb (f, low, high) / 36.0) * plot.getHeight() * 0.5f;
        const juce::Point<float> p (plot.getX() + (float) i, y);

        if (i == 0)
            curve.startNewSubPath (p);
        else
            curve.lineTo (p);
    }

    return curve;
}

void EQCurveDisplay::paint (juce::Graphics& g)
{
    const juce::Rectangle<float> plot (2.0f, 2.0f, (float) std::max (0, getWidth() - 4),
                                       (float) std::max (0, getHeight() - 4));
    const float cy = plot.getY() + 0.5f * plot.getHeight();

    g.setColour (juce::Colour (0xff06080f));
    g.fillRoundedRectangle (plot, 4.0f);

    g.setColour (juce::Colour (0xff1a2030));
    for (double f : { 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0 })
    {
        const float x = xForFrequency (plot, f);
        g.drawLine (x, plot.getY(), x, plot.getBottom(), 1.0f);
    }

    g.setColour (juce::Colour (0xff2a3040));
    g.drawLine (plot.getX(), cy, plot.getRight(), cy, 1.0f);

    g.setColour (juce::Colour (0xff404860));
    g.setFont (juce::Font (8.0f));
    const struct { double freq; const char* text; } labels[] = { { 100.0, "100" }, { 1000.0, "1k" }, { 10000.0, "10k" } };
    for (const auto& label : labels)
        g.drawText (label.text, (int) xForFrequency (plot, label.freq) - 12, (int) (plot.getBottom() - 12.0f), 24, 10,
                    juce::Justification::centred);

    const juce::Colour c (enabled ? 0xffff8040 : 0xff405060);
    const auto curve = createCurvePath (plot, lowCut, highCut);

    // The fill closes a copy along the 0 dB line; closing the curve itself would make the stroke
    // trace that line too.
    auto fill = curve;
    fill.lineTo (plot.getRight(), cy);
    fill.lineTo (plot.getX(), cy);
    fill.closeSubPath();
    g.setColour (c.withAlpha (enabled ? 0.12f : 0.04f));
    g.fillPath (fill);

    g.setColour (c.withAlpha (enabled ? 0.9f : 0.4f));
    g.strokePath (curve, juce::PathStrokeType (enabled ? 1.5f : 1.0f));

    g.setColour (juce::Colour (0xff1a2030));
    g.drawRoundedRectangle (plot, 4.0f, 1.0f);
}
