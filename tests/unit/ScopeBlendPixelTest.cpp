// The scope's row blends give the framework's pixels exactly: the still layers
// and the picture tests are drawn by the framework, and a trace drawn over them
// must not shift a channel by one where nothing moved.
#include <gtest/gtest.h>

#include "ui/controls/ScopeBlendPixel.h"

#include <random>

namespace
{
juce::PixelARGB premultiplied (juce::uint8 a, juce::uint8 r, juce::uint8 g, juce::uint8 b)
{
    juce::PixelARGB p;
    p.setARGB (a, r, g, b);
    return p;
}

// Blends src over dst with extraAlpha (256 meaning the plain blend) both ways
// and compares the colour channels, and for PixelARGB the alpha as well.
template <typename PixelType>
void expectSameBlend (PixelType dst, juce::PixelARGB src, juce::uint32 extraAlpha, bool plain)
{
    PixelType expected = dst;
    if (plain)
        expected.blend (src);
    else
        expected.blend (src, extraAlpha);

    PixelType stored;
    auto p = ScopeBlendPixel<PixelType>::load (reinterpret_cast<const juce::uint8*> (&dst));
    if (plain)
        p.blend (src);
    else
        p.blend (src, extraAlpha);
    p.store (reinterpret_cast<juce::uint8*> (&stored));

    ASSERT_EQ (stored.getNativeARGB(), expected.getNativeARGB())
        << "dst " << std::hex << dst.getNativeARGB() << " src " << src.getNativeARGB() << std::dec << " extra " << extraAlpha
        << (plain ? " plain" : "");
}
} // namespace

TEST (ScopeBlendPixel, MatchesTheFrameworksBlendsOnEdgesAndASeededSweep)
{
    // The ends of every range: clear and opaque sources, no and full extra
    // alpha, black and white under, a source bright enough that the sum clamps.
    const juce::PixelARGB sources[] = { premultiplied (0, 0, 0, 0), premultiplied (255, 255, 255, 255),
                                        premultiplied (255, 32, 212, 192), premultiplied (46, 46, 0, 30),
                                        premultiplied (24, 0, 0, 0), premultiplied (1, 1, 0, 1) };
    const juce::uint32 extras[] = { 0, 1, 127, 128, 255, 256 };
    juce::PixelRGB rgbUnder[3];
    rgbUnder[0].setARGB (255, 0, 0, 0);
    rgbUnder[1].setARGB (255, 255, 255, 255);
    rgbUnder[2].setARGB (255, 7, 8, 16);
    const juce::PixelARGB argbUnder[] = { premultiplied (0, 0, 0, 0), premultiplied (255, 255, 255, 255), premultiplied (153, 0, 0, 0) };
    for (const auto& src : sources)
        for (const auto extra : extras)
            for (const bool plain : { false, true })
            {
                for (const auto& dst : rgbUnder)
                    expectSameBlend (dst, src, extra, plain);
                for (const auto& dst : argbUnder)
                    expectSameBlend (dst, src, extra, plain);
            }

    const unsigned seed = 22;
    SCOPED_TRACE (seed);
    std::mt19937 rng (seed);
    const auto below = [&rng] (unsigned limit) { return (juce::uint8) (rng() % (limit + 1)); };
    for (int i = 0; i < 200000; ++i)
    {
        const auto a = below (255);
        const auto src = premultiplied (a, below (a), below (a), below (a));
        const auto extra = (juce::uint32) (rng() % 257);
        const bool plain = (i & 7) == 0;
        juce::PixelRGB rgb;
        rgb.setARGB (255, below (255), below (255), below (255));
        expectSameBlend (rgb, src, extra, plain);
        const auto da = below (255);
        expectSameBlend (premultiplied (da, below (da), below (da), below (da)), src, extra, plain);
    }
}
