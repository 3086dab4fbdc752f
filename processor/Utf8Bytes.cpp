// The byte rule for text the framework's strings hold. Any thread.
#include "processor/Utf8Bytes.h"

namespace
{
bool isContinuation (unsigned char c) noexcept
{
    return (c & 0xc0) == 0x80;
}
} // namespace

int Utf8Bytes::sequenceAt (const unsigned char* p, const unsigned char* end, juce::uint32& value) noexcept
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
    // slash, even) to the framework but compares as different bytes.
    if ((extra == 2 && v < 0x800) || (extra == 3 && v < 0x10000))
        return 0;

    value = v;
    return extra + 1;
}

bool Utf8Bytes::isWellFormed (const char* bytes, std::size_t size) noexcept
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

bool Utf8Bytes::isCharacter (juce::uint32 v) noexcept
{
    return v <= 0x10ffff && ! (v >= 0xd800 && v <= 0xdfff);
}
