/*
 * Formats head gains as text and parses them back; "-inf" becomes -90, which formats as "-inf"
 * again.
 */
#include "processor/GainText.h"

juce::String headGainToText (float decibels, int)
{
    if (decibels <= -89.5f)
        return "-inf";
    return juce::String (decibels, 1) + " dB";
}

float headGainFromText (const juce::String& text)
{
    if (text.contains ("inf"))
        return -90.0f;
    // A trailing " dB" is ignored, and text without a leading number gives 0.
    return text.getFloatValue();
}
