#pragma once
// The three pages of the About / News / Shortcuts dialog: About and News
// (UTF-8) and the Shortcuts page (plain ASCII). Message thread.

#include <juce_core/juce_core.h>

namespace InfoPageTexts
{
// Product, maker and author, two spaces, a bar and two spaces apart; the first
// line of the About page and the last of the other two.
extern const char* const kCreditLine;

const juce::String& about();
const juce::String& news();
const juce::String& shortcuts();
} // namespace InfoPageTexts
