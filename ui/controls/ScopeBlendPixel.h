#pragma once
// One pixel of a scope's picture while a trace row is blended into it: loaded
// from an image of PixelType (PixelRGB or PixelARGB), blended with premultiplied
// sources as the framework's PixelType::blend does, and stored back. Message thread.

#include <juce_graphics/juce_graphics.h>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
#endif

#if defined(__SSE2__) || defined(_M_X64)
// One pixel as four 16-bit lanes (blue, green, red, alpha), blended with the
// framework's own arithmetic for all channels at once: the source scaled by the
// extra alpha and shifted down by 8, the destination by 256 minus the scaled
// alpha and shifted down by 8, the sum clamped to 255. Every product fits in 16
// bits, so the pixels come out the same as the framework's blends make them.
template <typename PixelType>
struct ScopeBlendPixel
{
    __m128i lanes;

    static ScopeBlendPixel of (juce::uint32 nativeARGB)
    {
        return { _mm_unpacklo_epi8 (_mm_cvtsi32_si128 ((int) nativeARGB), _mm_setzero_si128()) };
    }
    static ScopeBlendPixel load (const juce::uint8* at) { return of (reinterpret_cast<const PixelType*> (at)->getNativeARGB()); }

    void blend (const juce::PixelARGB& src, juce::uint32 extraAlpha)
    {
        const __m128i s = _mm_unpacklo_epi8 (_mm_cvtsi32_si128 ((int) src.getNativeARGB()), _mm_setzero_si128());
        const __m128i scaled = _mm_srli_epi16 (_mm_mullo_epi16 (s, _mm_set1_epi16 ((short) extraAlpha)), 8);
        const __m128i rest = _mm_sub_epi16 (_mm_set1_epi16 (256), _mm_shufflelo_epi16 (scaled, _MM_SHUFFLE (3, 3, 3, 3)));
        const __m128i under = _mm_srli_epi16 (_mm_mullo_epi16 (lanes, rest), 8);
        lanes = _mm_min_epi16 (_mm_add_epi16 (scaled, under), _mm_set1_epi16 (255));
    }
    void blend (const juce::PixelARGB& src) { blend (src, 256); }

    void store (juce::uint8* at) const
    {
        const auto c = (juce::uint32) _mm_cvtsi128_si32 (_mm_packus_epi16 (lanes, lanes));
        reinterpret_cast<PixelType*> (at)->setARGB ((juce::uint8) (c >> 24), (juce::uint8) (c >> 16), (juce::uint8) (c >> 8), (juce::uint8) c);
    }
};
#else
template <typename PixelType>
struct ScopeBlendPixel
{
    PixelType p;

    static ScopeBlendPixel load (const juce::uint8* at) { return { *reinterpret_cast<const PixelType*> (at) }; }
    void blend (const juce::PixelARGB& src, juce::uint32 extraAlpha) { p.blend (src, extraAlpha); }
    void blend (const juce::PixelARGB& src) { p.blend (src); }
    void store (juce::uint8* at) const { *reinterpret_cast<PixelType*> (at) = p; }
};
#endif
