// Which names the framework's strings hold exactly, how they are drawn, and
// cutting a typed name to what a file name takes.
#include <gtest/gtest.h>

#include "ui/editor/PresetNames.h"

#include <string>

namespace
{
juce::String rawString (const std::string& bytes)
{
    // As the framework's folder reading makes it: the bytes copied as they are.
    return juce::String (juce::CharPointer_UTF8 (bytes.c_str()));
}

juce::String fffd (int n)
{
    return juce::String::repeatedString (juce::String::charToString ((juce::juce_wchar) 0xfffd), n);
}
} // namespace

TEST (PresetNames, HeldNamesAndHowTheyAreShown)
{
    struct Case { const char* what; std::string bytes; bool held; juce::String shown; };
    const Case cases[] = {
        { "plain", "Pad 1", true, "Pad 1" },
        { "UTF-8 letters", "Kl\xc3\xa4nge \xe2\x82\xac \xf0\x9f\x8e\xb9", true,
          juce::String (juce::CharPointer_UTF8 ("Kl\xc3\xa4nge \xe2\x82\xac \xf0\x9f\x8e\xb9")) },
        { "a surrogate (as some programs write)", "\xed\xa0\x80pad", true, fffd (3) + "pad" },
        { "above U+10FFFF", "x\xf4\x90\x80\x80", true, "x" + fffd (4) },
        { "Latin-1", "Kl\xe4nge", false, "Kl" + fffd (1) + "nge" },
        // A lead byte where a continuation byte belongs: each lead is drawn
        // alone, and the next one starts over.
        { "Latin-1, a lead after a lead", "Ma\xdf\xe4nderung", false, "Ma" + fffd (2) + "nderung" },
        { "Latin-1, leads only", "\xe9\xe8\xe0", false, fffd (3) },
        { "C3 C3", "\xc3\xc3", false, fffd (2) },
        { "E9 E9, then a continuation byte", "\xe9\xe9\xa9", false, fffd (3) },
        { "a lead as a four-byte sequence's last", "\xf0\x9f\x8e\xf0", false, fffd (4) },
        { "a cut sequence at the end", "Pad\xe2\x82", false, "Pad" + fffd (2) },
        { "a stray continuation byte", "Pr\x80set", false, "Pr" + fffd (1) + "set" },
        { "an overlong slash", "a\xc0\xaf" "b", false, "a" + fffd (2) + "b" },
        { "an overlong three-byte form", "\xe0\x82\xa9", false, fffd (3) },
        { "a five-byte lead", "\xf8\x88\x80\x80\x80", false, fffd (5) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (PresetNames::canHold (c.bytes.data(), c.bytes.size()), c.held);
        EXPECT_EQ (PresetNames::canHold (rawString (c.bytes)), c.held);
        EXPECT_EQ (PresetNames::canHold (juce::File ("/tmp/" + rawString (c.bytes))), c.held);
        EXPECT_EQ (PresetNames::shown (rawString (c.bytes)), c.shown);
    }
}

TEST (PresetNames, NamesAreCutBetweenCharacters)
{
    const auto umlauts = juce::String::repeatedString (juce::String (juce::CharPointer_UTF8 ("\xc3\xa4")), 130);
    EXPECT_EQ (PresetNames::bytesOf (umlauts), 260);
    EXPECT_EQ (PresetNames::cutToBytes (umlauts, 251), umlauts.substring (0, 125));
    EXPECT_EQ (PresetNames::cutToBytes ("abc", 251), "abc");
    EXPECT_EQ (PresetNames::cutToBytes (juce::String::repeatedString ("a", 300), 251).length(), 251);
}
