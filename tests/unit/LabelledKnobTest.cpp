// LabelledKnob: value texts, mouse routing to the hooks, the slider's gesture
// configuration, layout, and the copy/paste menu with its handlers.
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "support/UiTestHelpers.h"
#include "ui/controls/LabelledKnob.h"

#include <cmath>

using namespace uitest;

namespace
{
using TestKnob = Probe<LabelledKnob>;

// Records every hook call of a knob.
struct HookLog
{
    int shiftDrags = 0, shiftRightClicks = 0, randomises = 0, bubbles = 0;
    juce::String lastBubble;

    // The lambdas capture this log by pointer, so the log must not be moved or copied after
    // attaching, and must exist whenever the knob can call a hook.
    void attach (LabelledKnob& k)
    {
        k.onShiftDrag = [this] (double) { ++shiftDrags; };
        k.onShiftRightClick = [this] (double) { ++shiftRightClicks; };
        k.onRandomise = [this] { ++randomises; };
        k.onValueBubble = [this] (juce::Component*, const juce::String& t, juce::Colour) { ++bubbles; lastBubble = t; };
    }
};

// The clipboard's fields are static and outlive a knob, so they are reset before and after each
// test. Otherwise a value copied in one test could enable Paste in another.
struct KnobFixture : ::testing::Test
{
    void SetUp() override
    {
        resetClipboard();
        knob.setBounds (0, 0, 60, 60);
        knob.slider.setRange (0.0, 1.0);
        log.attach (knob);
    }
    void TearDown() override { resetClipboard(); }

    TestKnob knob { "BPF FREQ" };
    HookLog log;
};
} // namespace

TEST (LabelledKnobText, ValueTextRule)
{
    // When the slider's text is a plain number, the value is formatted afresh with at most the
    // given decimals and without trailing zeros: "0.50" becomes "0.5", and 0.12345 with four
    // decimals rounds to "0.1235". Text with a unit, a word or a fraction passes through
    // unchanged, which is why "1/16" is shown although the value is 3.
    const struct { const char* sliderText; double value; int decimals; const char* shown; } cases[] = {
        { "0.50", 0.5, 2, "0.5" },
        { "-12.00", -12.0, 2, "-12" },
        { "3", 3.0, 2, "3" },
        { " +1.25", 1.25, 2, "1.25" },
        { "0.12345", 0.12345, 4, "0.1235" },
        { "0.12345", 0.12345, 2, "0.12" },
        { "1200 Hz", 1200.0, 2, "1200 Hz" },
        { "50%", 0.5, 2, "50%" },
        { "Sine", 0.0, 2, "Sine" },
        { "1/16", 3.0, 2, "1/16" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (LabelledKnob::valueText (c.sliderText, c.value, c.decimals), c.shown) << c.sliderText;
}

TEST_F (KnobFixture, BubbleTextFollowsTheSliderTextAndCtrl)
{
    knob.slider.setValue (0.12345, juce::dontSendNotification);
    // Ctrl counts as held for the whole test, so the two-decimal overlay below is checked while
    // the finer display could apply.
    ScopedModifiers mods (ctrl);

    knob.triggerOverlay(); // always two decimals
    EXPECT_EQ (log.lastBubble, "0.12");

    // The value change must fall between mouseDown and mouseUp to count as a drag. With Ctrl held
    // the bubble then shows four decimals, so 0.56789 reads "0.5679".
    knob.slider.mouseDown (mouseEvent (knob.slider, { 30, 30 }, left | ctrl));
    knob.slider.setValue (0.56789, juce::sendNotificationSync); // as a drag does
    EXPECT_EQ (log.lastBubble, "0.5679");
    knob.slider.mouseUp (mouseEvent (knob.slider, { 30, 30 }, left));

    // The value is still 0.56789 from the drag, so this function yields 57 after rounding 56.789.
    // The unit makes the text non-numeric, and the bubble takes it over as it is.
    knob.slider.textFromValueFunction = [] (double v) { return juce::String (juce::roundToInt (v * 100.0)) + " Hz"; };
    knob.triggerOverlay();
    EXPECT_EQ (log.lastBubble, "57 Hz");

    // A value set by the host or by code raises no bubble.
    const int bubbles = log.bubbles;
    // The gesture ended with the mouseUp above, so even a synchronous notification must leave the
    // bubble count alone.
    knob.slider.setValue (0.2, juce::sendNotificationSync);
    EXPECT_EQ (log.bubbles, bubbles);
}

TEST_F (KnobFixture, MouseRouting)
{
    enum Hook { none, randomise, shiftRight };
    const struct
    {
        int button; bool shift; bool r; bool drag;
        // hookCalls is the expected count for the named hook, and the other counted hook must then
        // stay at 0. Rows with both Shift and R show the precedence: the left button randomises,
        // while the right button takes the shift-right-click hook.
        Hook hook; int hookCalls; bool overlay; bool menu;
    } cases[] = {
        { left, false, false, false, none, 0, false, false },
        { left, false, true, false, randomise, 1, false, false },
        { left, true, false, false, none, 0, false, false },
        { left, true, true, false, randomise, 1, false, false },
        { right, false, false, false, none, 0, false, true },
        { right, false, false, true, none, 0, false, false },      // dragged: no menu
        { right, false, true, false, randomise, 1, false, false }, // randomises only: no menu
        { right, true, false, false, shiftRight, 1, true, false },
        { right, true, false, true, shiftRight, 2, true, false },  // the drag keeps copying
        { right, true, true, false, shiftRight, 1, true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.button == left ? "left" : "right") + (c.shift ? "+shift" : "") + (c.r ? "+R" : "")
                      + (c.drag ? " drag" : ""));
        // A fresh knob and log per row keep counts and gesture state from leaking into the next
        // row.
        TestKnob k ("K");
        k.setBounds (0, 0, 60, 60);
        HookLog l;
        l.attach (k);
        k.rKey = c.r;

        const int mods = c.button | (c.shift ? shift : 0);
        const juce::Point<float> down { 30, 30 }, moved { 30, c.drag ? 10.0f : 30.0f };
        // The events are built on the slider but handed to the knob's own handlers. For Shift with
        // the right button, the press makes one hook call and the drag event a second, hence the 2
        // in the dragged row.
        k.mouseDown (mouseEvent (k.slider, down, juce::ModifierKeys (mods)));
        if (c.drag)
            k.mouseDrag (mouseEvent (k.slider, moved, juce::ModifierKeys (mods), down, true));
        k.mouseUp (mouseEvent (k.slider, moved, juce::ModifierKeys (mods), down, c.drag));

        EXPECT_EQ (l.randomises, c.hook == randomise ? c.hookCalls : 0);
        EXPECT_EQ (l.shiftRightClicks, c.hook == shiftRight ? c.hookCalls : 0);
        // Whether a bubble appeared is compared, not how many, because a dragged row may raise
        // more than one.
        EXPECT_EQ (l.bubbles > 0, c.overlay);
        EXPECT_EQ (k.menusShown, c.menu ? 1 : 0);
    }
}

TEST_F (KnobFixture, ShiftDragBroadcastsOnlyWhileDraggingWithShift)
{
    // The modifier state is set explicitly, so keys physically held on the test machine cannot
    // change the result.
    ScopedModifiers mods (0);
    knob.slider.setValue (0.5, juce::sendNotificationSync);

    // Shift held, but no drag: a host change is no broadcast.
    mods.set (shift);
    knob.slider.setValue (0.6, juce::sendNotificationSync);
    EXPECT_EQ (log.shiftDrags, 0);

    knob.slider.mouseDown (mouseEvent (knob.slider, { 30, 30 }, left | shift));
    // Both drag events move the pointer 10 px further and so change the value. Each change makes
    // one broadcast and one bubble, giving 2 and 2.
    knob.slider.mouseDrag (mouseEvent (knob.slider, { 30, 20 }, left | shift, { 30, 30 }, true));
    knob.slider.mouseDrag (mouseEvent (knob.slider, { 30, 10 }, left | shift, { 30, 30 }, true));
    EXPECT_EQ (log.shiftDrags, 2);
    EXPECT_EQ (log.bubbles, 2);

    mods.set (0); // Shift released mid-drag
    // The event drops Shift together with the global modifier state. The value still follows the
    // mouse, so a third bubble appears while the broadcast count stays at 2.
    knob.slider.mouseDrag (mouseEvent (knob.slider, { 30, 0 }, left, { 30, 30 }, true));
    EXPECT_EQ (log.shiftDrags, 2);
    EXPECT_EQ (log.bubbles, 3);
    knob.slider.mouseUp (mouseEvent (knob.slider, { 30, 0 }, left, { 30, 30 }, true));

    mods.set (shift);
    knob.slider.setValue (0.1, juce::sendNotificationSync);
    EXPECT_EQ (log.shiftDrags, 2);
}

TEST_F (KnobFixture, SliderIgnoresTheRightButtonAndCtrlKeepsAbsoluteDrag)
{
    knob.slider.setValue (0.5, juce::dontSendNotification);
    // A right-button drag of 30 px would move the value if the slider accepted it. The right
    // button belongs to the menu and the shift-copy hook, so the value must stay exactly 0.5.
    knob.slider.mouseDown (mouseEvent (knob.slider, { 30, 30 }, right));
    knob.slider.mouseDrag (mouseEvent (knob.slider, { 30, 0 }, right, { 30, 30 }, true));
    knob.slider.mouseUp (mouseEvent (knob.slider, { 30, 0 }, right, { 30, 30 }, true));
    EXPECT_DOUBLE_EQ (knob.slider.getValue(), 0.5);
    EXPECT_EQ (log.bubbles, 0);

    // The same 50 px drag lands on the same value with and without Ctrl.
    double reached[2] {};
    for (int withCtrl = 0; withCtrl < 2; ++withCtrl)
    {
        // Both passes start from 0.5. JUCE sliders by default let Ctrl swap between absolute and
        // velocity dragging, and in velocity mode the same 50 px would generally end elsewhere.
        knob.slider.setValue (0.5, juce::dontSendNotification);
        const int mods = left | (withCtrl ? ctrl : 0);
        knob.slider.mouseDown (mouseEvent (knob.slider, { 30, 30 }, mods));
        knob.slider.mouseDrag (mouseEvent (knob.slider, { 30, 5 }, mods, { 30, 30 }, true));
        knob.slider.mouseDrag (mouseEvent (knob.slider, { 30, -20 }, mods, { 30, 30 }, true));
        knob.slider.mouseUp (mouseEvent (knob.slider, { 30, -20 }, mods, { 30, 30 }, true));
        reached[withCtrl] = knob.slider.getValue();
    }
    // Guards the comparison below: if the drag moved nothing, both results would be 0.5 and match
    // without proving anything.
    EXPECT_GT (reached[0], 0.5);
    EXPECT_DOUBLE_EQ (reached[0], reached[1]);
}

TEST (LabelledKnobLayout, CaptionTakesUpToElevenPixels)
{
    // The caption gets min(11, height) and the slider the rest below it: height 60 gives 11 + 49,
    // and height 5 gives 5 + 0, so the slider never gets a negative height.
    const struct { int h; int label; int slider; } cases[] = { { 60, 11, 49 }, { 11, 11, 0 }, { 5, 5, 0 } };
    for (const auto& c : cases)
    {
        LabelledKnob k ("GAIN");
        k.setBounds (0, 0, 40, c.h);
        EXPECT_EQ (k.label.getBounds(), juce::Rectangle<int> (0, 0, 40, c.label)) << c.h;
        EXPECT_EQ (k.slider.getBounds(), juce::Rectangle<int> (0, c.label, 40, c.slider)) << c.h;
    }
}

TEST (LabelledKnobLayout, AccentAndEnablement)
{
    LabelledKnob k ("GAIN");
    k.setAccent (juce::Colour (0xffff8000));
    EXPECT_EQ (k.getAccent(), juce::Colour (0xffff8000));
    EXPECT_EQ (k.label.findColour (juce::Label::textColourId), juce::Colour (0xffff8000));

    k.setEnabled (false);
    EXPECT_FALSE (k.slider.isEnabled());
    // Colour stores alpha in 8 bits, so 0.25 is held as 64/255, about 0.251. The tolerance covers
    // that rounding.
    EXPECT_NEAR (k.label.findColour (juce::Label::textColourId).getFloatAlpha(), 0.25f, 0.002f);
    k.setEnabled (true);
    EXPECT_EQ (k.label.findColour (juce::Label::textColourId), juce::Colour (0xffff8000));
}

namespace
{
struct KnobMenu : ::testing::Test
{
    void SetUp() override { resetClipboard(); }
    void TearDown() override { resetClipboard(); }

    // Builds a knob for one head's parameter, whose id is the prefix plus the zero-based head,
    // such as "bpfQ_" and 2 for "bpfQ_2". The id must exist, since the parameter is used without a
    // null check. The slider reads the value once and is not attached, so parameters must be set
    // before this call.
    std::unique_ptr<TestKnob> headKnob (WendrelixAudioProcessor& p, const juce::String& caption,
                                        const juce::String& prefix, int head)
    {
        auto k = std::make_unique<TestKnob> (caption);
        // The knob holds a plain pointer into the processor, so the processor has to outlive it.
        k->apvts = &p.apvts;
        k->paramPrefix = prefix;
        k->headIndex = head;
        auto* param = p.apvts.getParameter (prefix + juce::String (head));
        k->slider.setRange (param->getNormalisableRange().start, param->getNormalisableRange().end);
        // getValue() is normalised to 0..1 and the slider works in real units, hence the
        // conversion. No notification is sent, so building a knob triggers no slider callback.
        k->slider.setValue (param->convertFrom0to1 (param->getValue()), juce::dontSendNotification);
        return k;
    }

    WendrelixAudioProcessor proc;
};
} // namespace

TEST_F (KnobMenu, ItemsAndEnabledStates)
{
    uitest::setParam (proc.apvts, "bpfQ_2", 2.25f);
    uitest::setParam (proc.apvts, "bpfQ_4", 3.0f);
    auto q3 = headKnob (proc, "BPF Q", "bpfQ_", 2);
    auto q5 = headKnob (proc, "BPF Q", "bpfQ_", 4);
    auto freq5 = headKnob (proc, "BPF FREQ", "bpfFreq_", 4);
    // Its prefix matches the value copied later, so the disabled paste items can only come from
    // the lack of a parameter tree.
    TestKnob loose ("MIX"); // no parameter tree
    loose.paramPrefix = "bpfQ_";

    struct Row { int id; const char* text; bool enabled; };
    const auto expectMenu = [] (const juce::PopupMenu& m, std::vector<Row> rows)
    {
        const auto items = menuItems (m);
        // The size check protects the indexing below. A failed ASSERT leaves just this lambda, and
        // the test goes on to the next menu.
        ASSERT_EQ (items.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
        {
            EXPECT_EQ (items[i].id, rows[i].id);
            EXPECT_EQ (items[i].text, juce::String (rows[i].text));
            EXPECT_EQ (items[i].enabled, rows[i].enabled) << rows[i].text;
        }
    };

    expectMenu (q3->buildMenu(), { { 1, "Copy BPF Q (2.25)", true }, { 2, "Paste", false }, { 3, "Paste to All Heads", false } });

    // Result 1 copies even though the paste flag is false. The clipboard then remembers the prefix
    // and head as well as the value, and the prefix decides where it may be pasted.
    q3->handleMenuResult (1, "BPF Q", false);
    EXPECT_EQ (PluginClipboard::sParamBase, "bpfQ_");
    EXPECT_EQ (PluginClipboard::sParamHeadIdx, 2);

    expectMenu (q5->buildMenu(), { { 1, "Copy BPF Q (3)", true },
                                   { 2, "Paste BPF Q (2.25)", true },
                                   { 3, "Paste BPF Q (2.25) to All Heads", true } });
    // The prefixes differ, so pasting is disabled, yet the item text still names what the
    // clipboard holds. The 318 is this parameter's untouched default.
    expectMenu (freq5->buildMenu(), { { 1, "Copy BPF FREQ (318)", true },
                                      { 2, "Paste BPF Q (2.25)", false },
                                      { 3, "Paste BPF Q (2.25) to All Heads", false } });
    // Without a parameter tree only Copy works.
    expectMenu (loose.buildMenu(), { { 1, "Copy MIX (0)", true },
                                     { 2, "Paste BPF Q (2.25)", false },
                                     { 3, "Paste BPF Q (2.25) to All Heads", false } });

    // The prefix still matches for q5, so this isolates the finiteness check in canPaste().
    PluginClipboard::sParamValue = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE (q5->canPaste());
}

TEST_F (KnobMenu, PasteClampsToTheTargetRangeAndPasteAllWritesEveryHead)
{
    auto freq = headKnob (proc, "BPF FREQ", "bpfFreq_", 4);
    // The values are in real units: 440 fits the range and passes unchanged, while 99999 and -5
    // land on its ends, 18000 and 20.
    const struct { double clip; float pasted; } cases[] = { { 440.0, 440.0f }, { 99999.0, 18000.0f }, { -5.0, 20.0f } };
    for (const auto& c : cases)
    {
        // The copy claims head 0 as its source while the knob belongs to head 4, so the write must
        // follow the target knob's own head.
        PluginClipboard::copyParam (c.clip, "BPF FREQ", "bpfFreq_", 0);
        freq->handleMenuResult (2, "BPF FREQ", freq->canPaste());
        EXPECT_FLOAT_EQ (paramValue (proc.apvts, "bpfFreq_4"), c.pasted) << c.clip;
    }

    PluginClipboard::copyParam (777.0, "BPF FREQ", "bpfFreq_", 0);
    freq->handleMenuResult (3, "BPF FREQ", true);
    for (int head = 0; head < kNumHeads; ++head)
        EXPECT_FLOAT_EQ (paramValue (proc.apvts, "bpfFreq_" + juce::String (head)), 777.0f) << head;

    // Disabled paste, a dismissed menu and a non-finite clipboard value change nothing.
    PluginClipboard::copyParam (1000.0, "BPF FREQ", "bpfFreq_", 0);
    freq->handleMenuResult (2, "BPF FREQ", false);
    freq->handleMenuResult (0, "BPF FREQ", true);
    PluginClipboard::sParamValue = std::numeric_limits<double>::infinity();
    // The flag was worked out when the menu was built and may be stale by now, so the handler has
    // to check the clipboard value again.
    freq->handleMenuResult (3, "BPF FREQ", true);
    for (int head = 0; head < kNumHeads; ++head)
        EXPECT_FLOAT_EQ (paramValue (proc.apvts, "bpfFreq_" + juce::String (head)), 777.0f) << head;
}

TEST_F (KnobMenu, ResultAfterTheKnobIsGoneDoesNothing)
{
    auto knob = headKnob (proc, "BPF FREQ", "bpfFreq_", 4);
    PluginClipboard::copyParam (500.0, "BPF FREQ", "bpfFreq_", 0);
    knob->mouseUp (mouseEvent (knob->slider, { 5, 5 }, right));
    ASSERT_EQ (knob->menusShown, 1);

    // The callback is copied out because the knob owns pendingResult, and reset() destroys both.
    auto result = knob->pendingResult;
    const float before = paramValue (proc.apvts, "bpfFreq_4");
    knob.reset(); // the editor closed while the menu was open
    // 2 is the Paste item and the clipboard holds 500, so a callback that still acted would change
    // the parameter. It must notice that its knob is gone before touching it.
    result (2);
    EXPECT_FLOAT_EQ (paramValue (proc.apvts, "bpfFreq_4"), before);
}

TEST_F (KnobMenu, CopyInOneEditorPastesInAnother)
{
    WendrelixAudioProcessor other;
    uitest::setParam (proc.apvts, "resDecay_1", 3.5f);
    auto source = headKnob (proc, "DECAY", "resDecay_", 1);
    // A different processor and head from the source show that the clipboard is shared across
    // instances, and that the target's own tree and index pick the parameter.
    auto target = headKnob (other, "DECAY", "resDecay_", 6);

    source->mouseUp (mouseEvent (source->slider, { 5, 5 }, right));
    source->pendingResult (1);
    target->mouseUp (mouseEvent (target->slider, { 5, 5 }, right));
    target->pendingResult (2);

    EXPECT_FLOAT_EQ (paramValue (other.apvts, "resDecay_6"), 3.5f);
}
