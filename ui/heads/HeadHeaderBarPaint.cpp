// Header bar: the meters' ballistics, the note names, painting of the columns
// and the "M" buttons' square LED style. Message thread; levels linear 0..1.
#include "ui/heads/HeadHeaderBar.h"

#include "ui/controls/Palette.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kLeftMeterY = 1, kRightMeterY = 10, kMeterW = 108, kMeterH = 7;
constexpr int kTitleY = 18, kTitleH = 16;
constexpr int kNoteX = 18, kNoteW = 28;   // from the column's left edge
const juce::Colour kMeterBackground { 0xff080604u };

// A non-finite level from the engine must not stay in the displayed value for
// good: NaN reads as silence, infinity as full scale.
float finiteLevel (float t) noexcept
{
    if (std::isnan (t))
        return 0.0f;
    return std::isinf (t) ? (t > 0.0f ? 1.0f : 0.0f) : t;
}

float approach (float shown, float target) noexcept
{
    return shown + (target - shown) * (target > shown ? 0.7f : 0.08f);
}
} // namespace

int HeadHeaderBar::meterSegments (float level) noexcept
{
    if (! (level >= 0.001f))
        return 0;

    const float f = std::log10 (level) / 3.0f + 1.0f;   // -60..0 dB -> 0..1
    return f > 1.0f ? kMeterSegments : juce::jlimit (0, kMeterSegments, juce::roundToInt (f * (float) kMeterSegments));
}

juce::String HeadHeaderBar::noteName (int note)
{
    static const char* const noteNames[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    if (note < 0)
        return {};
    return juce::String (noteNames[note % 12]) + juce::String (note / 12 - 1);
}

juce::Rectangle<int> HeadHeaderBar::meterArea (int head)
{
    return { kColumnPitch * head + 3, kLeftMeterY, kMeterW, kRightMeterY + kMeterH - kLeftMeterY };
}

juce::Rectangle<int> HeadHeaderBar::titleRowArea (int head)
{
    return { kColumnPitch * head + 2, kTitleY, kColumnPitch - 4, kTitleH };
}

juce::Rectangle<int> HeadHeaderBar::noteArea (int head)
{
    return { kColumnPitch * head + kNoteX, kTitleY, kNoteW, kTitleH };
}

juce::Rectangle<int> HeadHeaderBar::titleArea (int head)
{
    return titleRowArea (head).withLeft (noteArea (head).getRight());
}

juce::Rectangle<int> HeadHeaderBar::meterInside (int head, bool left)
{
    return { kColumnPitch * head + 4, (left ? kLeftMeterY : kRightMeterY) + 1, kMeterSegments, kMeterH - 2 };
}

void HeadHeaderBar::updateLevels (const float* left, const float* right)
{
    // Only the segments that went on or off are drawn again: the stretch of the
    // meter's inside between the old and the new lit length.
    const auto follow = [this] (int h, bool isLeft, float& shown, float target) {
        const int before = meterSegments (shown);
        shown = approach (shown, finiteLevel (target));
        if (const int after = meterSegments (shown); after != before)
        {
            const auto inside = meterInside (h, isLeft);
            repaint (inside.withTrimmedLeft (juce::jmin (before, after)).withWidth (std::abs (after - before)));
        }
    };
    for (int h = 0; h < kNumHeads; ++h)
    {
        follow (h, true, meterLevelL[h], left[h]);
        follow (h, false, meterLevelR[h], right[h]);
    }
}

void HeadHeaderBar::setMidiNote (int head, int note)
{
    if (head < 0 || head >= kNumHeads || midiNote[head] == note)
        return;

    midiNote[head] = note;
    repaint (noteArea (head));
}

juce::Image HeadHeaderBar::makeMeterRamp()
{
    juce::Image segments (juce::Image::ARGB, kMeterSegments, kMeterH - 2, true);
    {
        juce::Graphics g (segments);
        for (int k = 0; k < kMeterSegments; ++k)
        {
            g.setColour (meterRampColour ((float) k / (float) kMeterSegments).withAlpha (0.92f));
            g.fillRect (k, 0, 1, kMeterH - 2);
        }
    }

    // The segments laid over the meter's background once: an opaque image is
    // copied onto the window rather than blended, to the same pixels.
    juce::Image ramp (juce::Image::RGB, kMeterSegments, kMeterH - 2, false);
    juce::Graphics g (ramp);
    g.fillAll (kMeterBackground);
    g.drawImageAt (segments, 0, 0);
    return ramp;
}

void HeadHeaderBar::paintMeterInside (juce::Graphics& g, juce::Rectangle<int> inside, float level) const
{
    // The lit segments are the first n columns of the ramp, one blit instead of
    // n rectangles; nearest-neighbour keeps each segment one solid colour at any scale.
    // An image is drawn at the opacity of the current colour: set an opaque one first.
    const int n = meterSegments (level);
    g.setColour (kMeterBackground);
    if (n > 0)
        g.drawImage (meterRamp, inside.getX(), inside.getY(), n, inside.getHeight(), 0, 0, n, inside.getHeight());
    if (n < kMeterSegments)
        g.fillRect (inside.withTrimmedLeft (n));
}

void HeadHeaderBar::paintMeter (juce::Graphics& g, int head, bool left) const
{
    const auto inside = meterInside (head, left);
    paintMeterInside (g, inside, left ? meterLevelL[head] : meterLevelR[head]);
    g.setColour (juce::Colour (0xff2a1e0a));
    g.drawRect (inside.expanded (1), 1);
}

namespace
{
// True when the clip touches the column only inside `inner`.
bool clipOnlyWithin (const juce::Graphics& g, juce::Rectangle<int> column, juce::Rectangle<int> inner)
{
    const juce::Rectangle<int> around[] = {
        column.withBottom (inner.getY()), column.withTop (inner.getBottom()),
        column.withLeft (inner.getRight()).withY (inner.getY()).withHeight (inner.getHeight()),
        column.withRight (inner.getX()).withY (inner.getY()).withHeight (inner.getHeight()),
    };
    for (const auto& r : around)
        if (! r.isEmpty() && g.clipRegionIntersects (r))
            return false;
    return true;
}
} // namespace

HeadHeaderBar::ColumnClip HeadHeaderBar::columnClip (const juce::Graphics& g, int i) const
{
    const juce::Rectangle<int> column (kColumnPitch * i, 0, kColumnPitch, getHeight());
    if (! g.clipRegionIntersects (column))
        return ColumnClip::none;

    // What a tick marks: stretches of the meters' insides, without their outlines.
    const auto left = meterInside (i, true), right = meterInside (i, false);
    const auto x = column.getX();
    const juce::Rectangle<int> aroundInsides[] = {
        { x, 0, kColumnPitch, left.getY() },
        { x, left.getBottom(), kColumnPitch, right.getY() - left.getBottom() },
        { x, right.getBottom(), kColumnPitch, getHeight() - right.getBottom() },
        { x, left.getY(), left.getX() - x, right.getBottom() - left.getY() },
        { left.getRight(), left.getY(), column.getRight() - left.getRight(), right.getBottom() - left.getY() },
    };
    if (std::none_of (std::begin (aroundInsides), std::end (aroundInsides),
                      [&g] (juce::Rectangle<int> r) { return g.clipRegionIntersects (r); }))
        return ColumnClip::meterInsides;

    return clipOnlyWithin (g, column, meterArea (i)) ? ColumnClip::meters : ColumnClip::more;
}

void HeadHeaderBar::paintColumn (juce::Graphics& g, int i) const
{
    const int x = kColumnPitch * i;
    const int h = getHeight();

    const juce::Rectangle<float> card ((float) (x + 2), 0.0f, 110.0f, (float) h);
    g.setColour (juce::Colour (0xff0a0c1a));
    g.fillRoundedRectangle (card, 3.0f);
    g.setColour (juce::Colour (0xff2a3060));
    g.drawRoundedRectangle (card, 3.0f, 1.0f);

    if (i < kNumHeads - 1)
    {
        g.setColour (juce::Colour (0xff00c8e0).withAlpha (0.35f));
        g.fillRect (x + 113, 2, 1, juce::jmax (0, h - 4));
    }

    paintMeter (g, i, true);
    paintMeter (g, i, false);

    // A meter tick repaints only the meters: no text to lay out then.
    if (g.clipRegionIntersects (titleRowArea (i)))
    {
        g.setColour (juce::Colour (0xff00c8e0));
        g.setFont (juce::Font (10.5f, juce::Font::bold));
        g.drawText ("HEAD " + juce::String (i + 1), titleArea (i), juce::Justification::centred, true);

        if (midiNote[i] >= 0)
        {
            g.setColour (juce::Colour (0xff00ff80));
            g.setFont (juce::Font (10.0f, juce::Font::bold));
            g.drawText (noteName (midiNote[i]), noteArea (i), juce::Justification::centredLeft, true);
        }
    }

    g.setColour (juce::Colour (0xff1a2040));
    for (const int sx : { x + 39, x + 74 })
        g.fillRect (sx, 62, 1, juce::jmax (0, h - 6 - 62));
}

void HeadHeaderBar::paint (juce::Graphics& g)
{
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    // A meter tick repaints a few small rectangles: skip the columns outside
    // them, and when each lies within its column's meters, draw only those.
    ColumnClip clips[kNumHeads];
    const auto clip = g.getClipBounds();
    bool metersOnly = clip.getRight() <= kNumHeads * kColumnPitch && clip.getBottom() <= getHeight();
    for (int i = 0; i < kNumHeads; ++i)
    {
        const bool inBounds = clip.intersects (juce::Rectangle<int> (kColumnPitch * i, 0, kColumnPitch, getHeight()));
        clips[i] = inBounds ? columnClip (g, i) : ColumnClip::none;
        metersOnly = metersOnly && clips[i] != ColumnClip::more;
    }

    if (metersOnly)
    {
        for (int i = 0; i < kNumHeads; ++i)
        {
            if (clips[i] == ColumnClip::meterInsides)
            {
                paintMeterInside (g, meterInside (i, true), meterLevelL[i]);
                paintMeterInside (g, meterInside (i, false), meterLevelR[i]);
            }
            else if (clips[i] == ColumnClip::meters)
            {
                // Under the meters the card is flat, and building its rounded
                // outline would cost more than everything else in the tick.
                g.setColour (juce::Colour (0xff0a0c1a));
                g.fillRect (meterArea (i));
                paintMeter (g, i, true);
                paintMeter (g, i, false);
            }
        }
        return;
    }

    g.fillAll (juce::Colour (0xff060710));
    for (int i = 0; i < kNumHeads; ++i)
        if (clips[i] != ColumnClip::none)
            paintColumn (g, i);

    g.setColour (juce::Colour (0xff1a2040));
    g.fillRect (0, getHeight() - 1, getWidth(), 1);
}

void HeadHeaderBar::SquareLedLnF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                        bool, bool)
{
    auto r = button.getLocalBounds().toFloat();
    r = r.withSizeKeepingCentre (juce::jmax (0.0f, r.getWidth() - 1.0f), juce::jmax (0.0f, r.getHeight() - 1.0f));

    if (button.isEnabled())
    {
        const auto c = button.findColour (juce::TextButton::buttonColourId);
        g.setColour (c);
        g.fillRect (r);
        g.setColour (c.brighter (0.4f));
        g.drawRect (r, 1.0f);
        return;
    }

    g.setColour (juce::Colour (0xff0a0b10));
    g.fillRect (r);
    g.setColour (juce::Colour (0xff222233));
    g.drawRect (r, 1.0f);
}

void HeadHeaderBar::SquareLedLnF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto text = button.getButtonText();
    if (text.isEmpty())
        return;

    const float W = (float) button.getWidth(), H = (float) button.getHeight();

    if (text != "M")
    {
        g.setColour (button.findColour (juce::TextButton::textColourOffId));
        g.setFont (juce::Font (0.65f * H, juce::Font::bold));
        g.drawFittedText (text, button.getLocalBounds(), juce::Justification::centred, 1);
        return;
    }

    // A three-key keyboard: dimmed when the button is disabled, brighter keys when on.
    const float e = button.isEnabled() ? 1.0f : 0.22f;
    const float top = 0.18f * H, left = 0.1f * W;
    const float kh = H - 2.0f * 0.18f * H, kw = (W - 2.0f * 0.1f * W) / 3.0f;

    g.setColour (juce::Colours::white.withAlpha ((button.getToggleState() ? 0.9f : 0.28f) * e));
    for (int j = 0; j < 3; ++j)
        g.fillRect (left + (float) j * kw + 0.5f, top, kw - 1.0f, kh);

    const float bw = 0.85f * kw, bh = 0.55f * kh, half = 0.5f * bw;
    const float x1 = left + kw - half - 0.18f * kw, x2 = left + 2.0f * kw - half + 0.18f * kw;
    g.setColour (juce::Colours::black.withAlpha (e));
    g.fillRect (x1, top, bw, bh);
    g.fillRect (x2, top, bw, bh);

    g.setColour (juce::Colour (0xff07080f).withAlpha (e));
    g.fillRect (x1 + half - 0.75f, top + bh, 1.5f, kh - bh);
    g.fillRect (x2 + half - 0.75f, top + bh, 1.5f, kh - bh);
}
