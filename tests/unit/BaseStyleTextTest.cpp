// Note-unit display texts and palette helpers of the base style.
#include <gtest/gtest.h>

#include "ui/controls/VarlinLookAndFeel.h"

namespace
{
struct NoteUnitCase
{
    const char* text;
    const char* fraction;   // display form; the text itself when it is no note unit
    bool comboNoteUnit;     // the combo box draws it as a fraction (and hides its label)
};

const NoteUnitCase kNoteUnitCases[] = {
    { "16n", "1/16", true },
    { "1n", "1/1", true },
    { " 8nd ", "1/8.", true },
    { "4nt", "1/4t", true },
    { "32nt", "1/32t", true },
    { "128nd", "1/128.", true },
    { "0n", "0n", true },           // has a digit, but no positive value
    { "n", "n", false },
    { "nd", "nd", false },
    { "Sine", "Sine", false },
    { "Round Robin", "Round Robin", false },
    { "Off", "Off", false },
    { "16x", "16x", false },
    { "", "", false },
    { "99999999999999n", "1/999999999", true }, // a run of digits is capped, not overflowed
};
} // namespace

TEST (BaseStyleText, NoteUnitFractionAndComboRecognition)
{
    for (const auto& c : kNoteUnitCases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (VarlinLookAndFeel::noteUnitToFraction (c.text), juce::String (c.fraction));
        EXPECT_EQ (VarlinLookAndFeel::isNoteUnitText (c.text), c.comboNoteUnit);
    }
}

TEST (BaseStyleText, MeterRampExactColours)
{
    EXPECT_EQ (meterRampColour (0.0f).getARGB(), 0xff20d4c0u);
    EXPECT_EQ (meterRampColour (0.65f).getARGB(), 0xfff0a020u);
    EXPECT_EQ (meterRampColour (1.0f).getARGB(), 0xffff4400u);

    // Half-way up the lower segment lies between its two ends on every channel.
    const auto midLow = meterRampColour (0.325f);
    EXPECT_NEAR (midLow.getRed(), (0x20 + 0xf0) / 2, 1);
    EXPECT_NEAR (midLow.getGreen(), (0xd4 + 0xa0) / 2, 1);

    // Out-of-range and non-finite levels stay on the ramp's ends.
    EXPECT_EQ (meterRampColour (-3.0f).getARGB(), 0xff20d4c0u);
    EXPECT_EQ (meterRampColour (7.0f).getARGB(), 0xffff4400u);
    EXPECT_EQ (meterRampColour (std::numeric_limits<float>::quiet_NaN()).getARGB(), 0xff20d4c0u);
}

TEST (BaseStyleText, ModColourIsDarkenedLavender)
{
    EXPECT_EQ (kModColour, juce::Colours::lavender.darker (0.4f));
}
