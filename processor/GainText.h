#pragma once
// Host-facing text of the head gain parameters, in dB; -89.5 dB and below read
// as silence ("-inf").

#include <juce_core/juce_core.h>

juce::String headGainToText (float decibels, int maximumLength);
float headGainFromText (const juce::String& text);
