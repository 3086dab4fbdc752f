// Which names the framework's strings hold, and how they are drawn.
#include "ui/editor/PresetNames.h"

#include "processor/Utf8Bytes.h"

#include <cstring>

bool PresetNames::canHold (const char* bytes, std::size_t size) noexcept
{
    return Utf8Bytes::isWellFormed (bytes, size);
}

bool PresetNames::canHold (const juce::String& path) noexcept
{
    // The pointer leads into the string's own storage, so the check sees the raw bytes, not
    // characters the string has already decoded.
    const char* raw = path.toRawUTF8();
    return canHold (raw, std::strlen (raw));
}

bool PresetNames::canHold (const juce::File& file) noexcept
{
    return canHold (file.getFullPathName());
}

juce::String PresetNames::shown (const juce::String& name)
{
    const char* raw = name.toRawUTF8();
    const auto* p = reinterpret_cast<const unsigned char*> (raw);
    const auto* end = p + std::strlen (raw);

    // Most names are plain text and are drawn as they are; a menu of a large
    // library asks for a hundred thousand of them.
    const auto* q = p;
    for (juce::uint32 v = 0; q < end;)
    {
        const int n = Utf8Bytes::sequenceAt (q, end, v);
        if (n == 0 || ! Utf8Bytes::isCharacter (v))
            break;
        q += n;
    }
    // An empty name also returns here, since the loop never runs.
    if (q == end)
        return name;

    juce::String result;
    // U+FFFD takes three bytes in UTF-8, so ten bytes that are all replaced need thirty, the worst
    // case.
    result.preallocateBytes ((size_t) (end - p) * 3);
    while (p < end)
    {
        juce::uint32 v = 0;
        const int n = Utf8Bytes::sequenceAt (p, end, v);
        if (n > 0 && Utf8Bytes::isCharacter (v))
        {
            result += juce::String (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (p)),
                                    juce::CharPointer_UTF8 (reinterpret_cast<const char*> (p + n)));
            p += n;
        }
        else
        {
            // Malformed input advances one byte, so a good character right after it is still
            // found; a well-formed sequence that is no character is passed whole, a three-byte one
            // giving three marks.
            const int bytes = n > 0 ? n : 1;
            for (int i = 0; i < bytes; ++i)
                result += juce::String::charToString ((juce::juce_wchar) 0xfffd);
            p += bytes;
        }
    }
    return result;
}

int PresetNames::bytesOf (const juce::String& text) noexcept
{
    return (int) std::strlen (text.toRawUTF8());
}

juce::String PresetNames::cutToBytes (const juce::String& text, int maxBytes)
{
    if (bytesOf (text) <= maxBytes)
        return text;

    juce::String cut;
    int used = 0;
    for (auto t = text.getCharPointer(); ! t.isEmpty();)
    {
        const auto start = t;
        t.getAndAdvance();
        const auto n = (int) (t.getAddress() - start.getAddress());
        // Stopping, rather than skipping to a shorter character further on, keeps the result a
        // true start of the text: "aéb" cut to 2 bytes gives "a", as the two-byte é would make 3.
        if (used + n > maxBytes)
            break;
        used += n;
        cut += juce::String (start, t);
    }
    return cut;
}
