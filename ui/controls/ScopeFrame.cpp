/*
 * Paints the parts of a scope panel that stay the same between frames: shadow, body and outlines
 * below the content, scanlines and a vignette above it. With a backdrop, the frame is drawn over
 * it into an opaque image of device pixels, which later paints copy until size or scale changes.
 * Without one, the frame is drawn directly. The overlay is kept in the caller's image and size
 * pair, in whole local pixels, and rebuilt when either dimension changes.
 */
#include "ui/controls/ScopeFrame.h"

#include <algorithm>

void ScopeFrame::paintFrame (juce::Graphics& g, float w, float h)
{
    g.setColour (juce::Colour (0x99000000));
    g.fillRoundedRectangle (-2.0f, -2.0f, std::max (0.0f, w + 4.0f), std::max (0.0f, h + 4.0f), 6.0f);
    g.setColour (juce::Colour (0xff070810));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 4.0f);
    g.setColour (juce::Colour (0xff0a0e1a));
    g.drawRoundedRectangle (0.5f, 0.5f, std::max (0.0f, w - 1.0f), std::max (0.0f, h - 1.0f), 4.0f, 2.5f);
    g.setColour (juce::Colour (0xff20d4c0).withAlpha (0.55f));
    g.drawRoundedRectangle (1.5f, 1.5f, std::max (0.0f, w - 3.0f), std::max (0.0f, h - 3.0f), 3.5f, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    g.drawLine (5.0f, 1.0f, w - 5.0f, 1.0f, 1.0f);
}

void ScopeFrame::paintFrame (juce::Graphics& g, float w, float h, Cache& cache)
{
    if (! cache.paintBackdrop)
    {
        paintFrame (g, w, h);
        return;
    }
    const float scale = juce::jlimit (0.25f, 4.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const int W = std::max (1, juce::roundToInt (w * scale)), H = std::max (1, juce::roundToInt (h * scale));
    if (! cache.image.isValid() || cache.image.getWidth() != W || cache.image.getHeight() != H || cache.scale != scale)
    {
        // Opaque, so RGB: it is then copied row by row rather than blended.
        cache.image = juce::Image (juce::Image::RGB, W, H, true);
        cache.scale = scale;
        juce::Graphics ig (cache.image);
        ig.addTransform (juce::AffineTransform::scale (scale));
        {
            // The saved state undoes any clip, colour or transform the backdrop sets, so the frame
            // still starts from the plain scaling.
            const juce::Graphics::ScopedSaveState state (ig);
            cache.paintBackdrop (ig);
        }
        paintFrame (ig, w, h);
    }
    if (scale == 1.0f)
        g.drawImageAt (cache.image, 0, 0);
    else
        g.drawImageTransformed (cache.image, juce::AffineTransform::scale (1.0f / scale));
}

bool ScopeFrame::paintOverlay (juce::Graphics& g, juce::Image& overlay, int (&overlaySize)[2], float w, float h)
{
    const bool rebuilt = prepareOverlay (overlay, overlaySize, w, h);
    // prepareOverlay leaves an earlier image in place when the size is empty, so the size is
    // tested again before drawing.
    if (overlay.isValid() && (int) w > 0 && (int) h > 0)
        g.drawImageAt (overlay, 0, 0);
    return rebuilt;
}

bool ScopeFrame::prepareOverlay (juce::Image& overlay, int (&overlaySize)[2], float w, float h)
{
    // Truncation means 200.4 and 200.9 share one overlay of width 200.
    const int W = (int) w, H = (int) h;
    if (W <= 0 || H <= 0)
        return false;   // an image can't be empty; nothing would show anyway

    bool rebuilt = false;
    if (! overlay.isValid() || overlaySize[0] != W || overlaySize[1] != H)
    {
        overlay = juce::Image (juce::Image::ARGB, W, H, true);
        overlaySize[0] = W;
        overlaySize[1] = H;

        juce::Graphics ig (overlay);
        ig.setColour (juce::Colour (0x18000000));
        for (int j = 0; j < H; j += 2)
            ig.fillRect (0, j, W, 1);

        const float fw = (float) W, fh = (float) H;
        // The radius is half the width: in a 200 x 100 panel the middle of the top edge, 50 from
        // the centre, gets about half the edge's darkness.
        ig.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, 0.5f * fw, 0.5f * fh,
                                                  juce::Colour (0xaa000000), 0.0f, 0.5f * fh, true));
        ig.fillRoundedRectangle (0.0f, 0.0f, fw, fh, 4.0f);
        rebuilt = true;
    }
    return rebuilt;
}
