// Feedback LED: lit rows on the 60 dB scale and the ramp colours of the rows.
#include <gtest/gtest.h>

#include "ui/controls/FeedbackLedComponent.h"

#include <cmath>

namespace
{
juce::Image render (float level, int w = 6, int h = 62)
{
    FeedbackLedComponent led;
    led.setBounds (0, 0, w, h);
    led.level = level;
    juce::Image img (juce::Image::ARGB, w, h, true);
    juce::Graphics g (img);
    led.paint (g);
    return img;
}

// The ramp colour at alpha 0.92 over the LED's background.
juce::Colour lit (juce::uint32 argb) { return juce::Colour (0xff080604).overlaidWith (juce::Colour (argb).withAlpha (0.92f)); }

void expectNear (juce::Colour actual, juce::Colour expected, const char* where)
{
    EXPECT_NEAR (actual.getRed(), expected.getRed(), 2) << where;
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 2) << where;
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 2) << where;
}
} // namespace

TEST (FeedbackLed, LitRowsFollowTheLogScale)
{
    const struct { float level; int rows; } cases[] = {
        { 0.0f, 0 }, { 0.0004f, 0 }, { 0.001f, 0 }, { 0.01f, 20 }, { 0.1f, 40 }, { 1.0f, 60 }, { 4.0f, 60 },
        { std::numeric_limits<float>::quiet_NaN(), 0 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (FeedbackLedComponent::litRows (c.level, 60), c.rows) << c.level;

        // The painted meter agrees: row rows-1 is the top lit one, the row above is dark.
        const auto img = render (c.level);
        const juce::Colour dark (0xff080604);
        if (c.rows > 0)
        {
            EXPECT_NE (img.getPixelAt (3, 60 - (c.rows - 1)), dark) << c.level;
        }
        if (c.rows < 60)
        {
            EXPECT_EQ (img.getPixelAt (3, 60 - c.rows), dark) << c.level;
        }
    }
}

TEST (FeedbackLed, RowColoursRunThroughTheRamp)
{
    const auto img = render (1.0f);
    expectNear (img.getPixelAt (3, 60), lit (0xff20d4c0), "bottom row");
    expectNear (img.getPixelAt (3, 60 - 39), lit (0xfff0a020), "65 % row");
    const auto top = img.getPixelAt (3, 1);
    EXPECT_GT (top.getRed(), 0xe0);
    EXPECT_LT (top.getGreen(), 0x50);
    expectNear (img.getPixelAt (0, 30), juce::Colour (0xff2a1e0a), "outline");
}
