#pragma once
// A software renderer that also notes every glyph it draws, with the font it
// was drawn in, so a test can read back which texts a paint produced: how
// often and where a title was drawn, or whether the framework shortened a
// text with an ellipsis. Message thread.

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace uitest
{
struct DrawnGlyphs
{
    struct Drawn
    {
        int glyph;
        juce::Font font;
        juce::Point<float> at;   // where the glyph's baseline starts, before the context's origin
    };

    std::vector<Drawn> drawn;

    // Where `text` was drawn as consecutive glyphs in `font`'s typeface and
    // weight, at any height: the first glyph of each time (blanks draw no
    // glyph, so they are left out of the search).
    std::vector<juce::Point<float>> find (const juce::String& text, const juce::Font& font) const
    {
        std::vector<juce::Point<float>> found;
        const auto wanted = glyphsOf (text.removeCharacters (" \t\n"), font);
        if (wanted.isEmpty())
            return found;

        for (size_t i = 0; i + (size_t) wanted.size() <= drawn.size(); ++i)
        {
            bool match = true;
            for (int k = 0; k < wanted.size() && match; ++k)
            {
                const auto& d = drawn[i + (size_t) k];
                match = d.glyph == wanted[k] && d.font.getTypefaceName() == font.getTypefaceName()
                        && d.font.isBold() == font.isBold();
            }
            if (match)
                found.push_back (drawn[i].at);
        }
        return found;
    }

    int count (const juce::String& text, const juce::Font& font) const { return (int) find (text, font).size(); }

    // True when three full stops were drawn in a row in one font: the
    // framework's ellipsis for a text too long for its box.
    bool drewEllipsis() const
    {
        int dots = 0;
        for (const auto& d : drawn)
        {
            dots = d.glyph == glyphsOf (".", d.font)[0] ? dots + 1 : 0;
            if (dots == 3)
                return true;
        }
        return false;
    }

    static juce::Array<int> glyphsOf (const juce::String& text, const juce::Font& font)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        font.getGlyphPositions (text, glyphs, offsets);
        return glyphs;
    }
};

class GlyphRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit GlyphRecorder (const juce::Image& target) : juce::LowLevelGraphicsSoftwareRenderer (target) {}

    void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
    {
        glyphs.drawn.push_back ({ glyphNumber, getFont(), { t.getTranslationX(), t.getTranslationY() } });
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, t);
    }

    DrawnGlyphs glyphs;
};

// The glyphs `c` draws itself (with its children too when asked).
inline DrawnGlyphs glyphsPaintedBy (juce::Component& c, bool withChildren)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
    GlyphRecorder recorder (image);
    {
        juce::Graphics g (recorder);
        if (withChildren)
        {
            c.paintEntireComponent (g, false);
        }
        else
        {
            c.paint (g);
            c.paintOverChildren (g);
        }
    }
    return recorder.glyphs;
}
} // namespace uitest
