// Which names the framework's strings hold, and how they are drawn.
#include "ui/editor/PresetNames.h"

#include <cstring>

namespace
{
bool isContinuation (unsigned char c) noexcept
{
    return (c & 0xc0) == 0x80;
}

// The length of the well-formed sequence at `p` (1 to 4), or 0 when the
// string would misread it. `value` receives the number it encodes.
int sequenceAt (const unsigned char* p, const unsigned char* end, juce::uint32& value) noexcept
{
    const auto lead = p[0];
    if (lead < 0x80)
    {
        value = lead;
        return lead == 0 ? 0 : 1;
    }

    int extra = 0;
    juce::uint32 v = 0;
    if (lead >= 0xc2 && lead <= 0xdf)      { extra = 1; v = lead & 0x1fu; }
    else if (lead >= 0xe0 && lead <= 0xef) { extra = 2; v = lead & 0x0fu; }
    else if (lead >= 0xf0 && lead <= 0xf7) { extra = 3; v = lead & 0x07u; }
    else
        return 0;

    if (end - p <= extra)
        return 0;
    for (int i = 1; i <= extra; ++i)
    {
        if (! isContinuation (p[i]))
            return 0;
        v = (v << 6) | (p[i] & 0x3fu);
    }

    // The shortest form only: an overlong one reads as another character (a
    // slash, even) to the framework but compares as different bytes on disk.
    if ((extra == 2 && v < 0x800) || (extra == 3 && v < 0x10000))
        return 0;

    value = v;
    return extra + 1;
}

bool isCharacter (juce::uint32 v) noexcept
{
    return v <= 0x10ffff && ! (v >= 0xd800 && v <= 0xdfff);
}
} // namespace

bool PresetNames::canHold (const char* bytes, std::size_t size) noexcept
{
    const auto* p = reinterpret_cast<const unsigned char*> (bytes);
    const auto* end = p + size;
    while (p < end)
    {
        juce::uint32 v = 0;
        const int n = sequenceAt (p, end, v);
        if (n == 0)
            return false;
        p += n;
    }
    return true;
}

bool PresetNames::canHold (const juce::String& path) noexcept
{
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
        const int n = sequenceAt (q, end, v);
        if (n == 0 || ! isCharacter (v))
            break;
        q += n;
    }
    if (q == end)
        return name;

    juce::String result;
    result.preallocateBytes ((size_t) (end - p) * 3);
    while (p < end)
    {
        juce::uint32 v = 0;
        const int n = sequenceAt (p, end, v);
        if (n > 0 && isCharacter (v))
        {
            result += juce::String (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (p)),
                                    juce::CharPointer_UTF8 (reinterpret_cast<const char*> (p + n)));
            p += n;
        }
        else
        {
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
        if (used + n > maxBytes)
            break;
        used += n;
        cut += juce::String (start, t);
    }
    return cut;
}
