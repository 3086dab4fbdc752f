#include "ui/controls/FeedbackLedComponent.h"

#include "ui/controls/Palette.h"

#include <cmath>

int FeedbackLedComponent::litRows (float lvl, int rowsAvailable)
{
    // Also false for NaN: a broken level shows an empty meter.
    if (! (lvl > 0.0005f))
        return 0;

    const float e = juce::jlimit (0.0f, 1.0f, std::log10 (lvl) / 3.0f + 1.0f);
    return juce::roundToInt ((float) rowsAvailable * e);
}

juce::Rectangle<int> FeedbackLedComponent::rowsBetween (int fromLit, int toLit) const noexcept
{
    // Row j (from the bottom) is drawn at y = height - 2 - j.
    const int low = juce::jmin (fromLit, toLit), high = juce::jmax (fromLit, toLit);
    return { 1, getHeight() - 1 - high, getWidth() - 2, high - low };
}

void FeedbackLedComponent::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    g.setColour (juce::Colour (0xff080604));
    g.fillRect (0, 0, w, h);

    // A change of level repaints only the rows that went on or off: lay out
    // just the lit rows the clip reaches.
    const auto clip = g.getClipBounds();
    const int rows = litRows (level, h - 2);
    for (int j = juce::jmax (0, h - 1 - clip.getBottom()); j < juce::jmin (rows, h - 1 - clip.getY()); ++j)
    {
        g.setColour (meterRampColour ((float) j / (float) std::max (1, h - 2)).withAlpha (0.92f));
        g.fillRect (1, h - 2 - j, w - 2, 1);
    }

    // The outline as four whole-pixel rectangles: drawRect fills them as one
    // list, which the renderer turns into a shape, dearer than all the rest.
    g.setColour (juce::Colour (0xff2a1e0a));
    g.fillRect (0, 0, w, 1);
    g.fillRect (0, h - 1, w, 1);
    g.fillRect (0, 1, 1, juce::jmax (0, h - 2));
    g.fillRect (w - 1, 1, 1, juce::jmax (0, h - 2));
}
