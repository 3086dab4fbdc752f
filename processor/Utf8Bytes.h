#pragma once
// Which byte strings the framework's strings walk exactly. A juce::String
// keeps UTF-8 bytes as they came and steps over a character by its lead byte
// without looking at what follows, so text that isn't well-formed UTF-8 is
// misread, and a cut sequence at its end is stepped past the terminator.
// Names from disk and text from outside are held to this rule before any
// string walks them. Any thread.

#include <juce_core/juce_core.h>

#include <cstddef>

struct Utf8Bytes
{
    Utf8Bytes() = delete;

    // The length of the well-formed sequence at `p` (1 to 4), or 0 for a zero
    // byte or bytes the string would misread: lead bytes C2..F7 with all their
    // continuation bytes, no overlong form, no stray continuation byte.
    // Surrogates and values above U+10FFFF pass: the string walks and copies
    // them exactly, though no character is drawn for them. `value` receives
    // the number the sequence encodes.
    static int sequenceAt (const unsigned char* p, const unsigned char* end, juce::uint32& value) noexcept;

    // Every byte of the range is part of such a sequence (and none is zero).
    static bool isWellFormed (const char* bytes, std::size_t size) noexcept;

    // A value that is a character of its own (no surrogate, at most U+10FFFF).
    static bool isCharacter (juce::uint32 value) noexcept;
};
