// Value bubbles: placement, lifetime counted in timer ticks, independent ages, drawing.
#include <gtest/gtest.h>

#include "ui/controls/KnobValueOverlay.h"

namespace
{
// The overlay is added last and covers the whole editor, so it lies above both sources and shares
// the editor's coordinates.
struct OverlayTest : ::testing::Test
{
    OverlayTest()
    {
        editor.setBounds (0, 0, 400, 300);
        editor.addAndMakeVisible (a);
        editor.addAndMakeVisible (b);
        editor.addAndMakeVisible (overlay);
        a.setBounds (100, 50, 40, 40);
        b.setBounds (200, 120, 30, 20);
        overlay.setBounds (editor.getLocalBounds());
    }

    // Calls the timer callback directly, so age depends on the number of ticks and not on the
    // clock. One tick adds 30 ms.
    void tick (int n)
    {
        for (int i = 0; i < n; ++i)
            overlay.timerCallback();
    }

    // Returns null once the bubble has been removed. The pointer leads into the overlay's own map,
    // so it is fetched again after ticking and not kept.
    const KnobValueOverlay::Slot* slotOf (juce::Component& c)
    {
        auto it = overlay.getSlots().find (&c);
        return it == overlay.getSlots().end() ? nullptr : &it->second;
    }

    juce::Component editor, a, b;
    KnobValueOverlay overlay;
};
} // namespace

TEST_F (OverlayTest, BubbleHangsBelowItsSourceInTheSourceColour)
{
    overlay.showValue (&a, "0.5", juce::Colours::red);
    const auto* s = slotOf (a);
    ASSERT_NE (s, nullptr);
    // The bubble is centred on its source, 100 + 40 / 2 = 120, and starts 4 pixels below its
    // bottom edge, 50 + 40 + 4 = 94.
    EXPECT_EQ (s->x, 120);
    EXPECT_EQ (s->y, 94);
    EXPECT_EQ (s->text, "0.5");
    EXPECT_EQ (s->colour, juce::Colours::red);
    EXPECT_FLOAT_EQ (s->alpha, 1.0f);
    EXPECT_TRUE (overlay.isTimerRunning());
    // Both flags start as true, so the false values can only have come from the call. The overlay
    // covers the editor and would otherwise take clicks meant for the knobs.
    bool self = true, children = true;
    overlay.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);

    overlay.showValue (nullptr, "x", juce::Colours::red);
    // This overlay has no parent to place a bubble in, so the request is ignored and no timer
    // starts. A null source is ignored in the same way, which leaves the one earlier slot.
    KnobValueOverlay orphan;
    orphan.showValue (&a, "x", juce::Colours::red);
    EXPECT_EQ (overlay.getSlots().size(), 1u);
    EXPECT_TRUE (orphan.getSlots().empty());
    EXPECT_FALSE (orphan.isTimerRunning());
}

TEST_F (OverlayTest, LifetimeInTicks)
{
    overlay.showValue (&a, "1", juce::Colours::white);

    // The ticks add up over the rows to 40, 41 and 56. After 1200 ms the alpha falls evenly over
    // 500 ms: at 1230 ms it is 1 - 30 / 500 = 0.94, and at 1680 ms it is 1 - 480 / 500 = 0.04.
    const struct { int ticks; float alpha; } steps[] = {
        { 40, 1.0f },     // 1200 ms at full alpha
        { 1, 0.94f },     // the fade starts
        { 15, 0.04f },    // 1680 ms: nearly gone
    };
    for (const auto& st : steps)
    {
        tick (st.ticks);
        ASSERT_NE (slotOf (a), nullptr);
        EXPECT_NEAR (slotOf (a)->alpha, st.alpha, 1.0e-4f);
    }

    tick (1); // 1710 ms
    EXPECT_EQ (slotOf (a), nullptr);
    // The timer stops together with the last bubble, so an idle overlay costs no callbacks.
    EXPECT_FALSE (overlay.isTimerRunning());
}

TEST_F (OverlayTest, NewValueRestartsTheAgeAndSourcesAgeIndependently)
{
    overlay.showValue (&a, "1", juce::Colours::white);
    // At 45 ticks the bubble is 1350 ms old and already fading, so a full alpha afterwards shows
    // that the new value restarted it.
    tick (45);
    overlay.showValue (&a, "2", juce::Colours::white);
    EXPECT_FLOAT_EQ (slotOf (a)->alpha, 1.0f);
    EXPECT_EQ (slotOf (a)->ageMs, 0);

    tick (20);
    overlay.showValue (&b, "3", juce::Colours::white);
    tick (37); // a: 1710 ms, b: 1110 ms
    EXPECT_EQ (slotOf (a), nullptr);
    ASSERT_NE (slotOf (b), nullptr);
    EXPECT_FLOAT_EQ (slotOf (b)->alpha, 1.0f);
    // One bubble is still alive, so the removal of the other must not stop the shared timer.
    EXPECT_TRUE (overlay.isTimerRunning());

    // This brings b to 57 ticks, 1710 ms, the same age at which a was removed.
    tick (20);
    EXPECT_TRUE (overlay.getSlots().empty());
    EXPECT_FALSE (overlay.isTimerRunning());
}

TEST_F (OverlayTest, DrawsTheTextOnlyWhileTheBubbleLives)
{
    const auto inkIn = [this] (juce::Rectangle<int> area)
    {
        // The image starts fully transparent, so every pixel with some alpha was drawn by the
        // overlay. The inner block ends the Graphics object before the pixels are read.
        juce::Image img (juce::Image::ARGB, 400, 300, true);
        {
            juce::Graphics g (img);
            overlay.paint (g);
        }
        int ink = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                ink += img.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        return ink;
    };

    overlay.showValue (&a, "12.5", juce::Colour (0xff00c8e0));
    const juce::Rectangle<int> box (80, 72, 80, 23); // around x 120, from y - 22 to y
    EXPECT_GT (inkIn (box), 10);
    // An equal count over the whole image and the box means that no pixel lies outside the box.
    EXPECT_EQ (inkIn ({ 0, 0, 400, 300 }), inkIn (box)); // nothing outside the bubble

    // 57 ticks are 1710 ms, past the end of the fade, so the slot is gone and painting leaves the
    // image empty.
    tick (57);
    EXPECT_EQ (inkIn ({ 0, 0, 400, 300 }), 0);
}
