// Gallery pages of the reusable controls: labelled knobs with their menus,
// transpose spinners, value bubbles, the feedback LED and the EQ curve.
#include "Gallery.h"

#include "processor/PluginProcessor.h"
#include "ui/controls/EQCurveDisplay.h"
#include "ui/controls/FeedbackLedComponent.h"
#include "ui/controls/KnobValueOverlay.h"
#include "ui/controls/LabelledKnob.h"
#include "ui/controls/TransposeSpinner.h"
#include "ui/heads/HeadStripInner.h"
#include "ui/heads/PluginClipboard.h"

namespace
{
// The caption serves both as the text under the cell and as the knob's own label; only the cell
// text gains ", disabled". With centreFill the range is -1 to 1, otherwise 0 to 1, so a negative
// value needs centreFill.
LabelledKnob& labelledKnob (gallery::Sheet& s, const juce::String& caption, double value, juce::Colour accent,
                            bool centreFill = false, bool enabled = true, int w = 48, int h = 60)
{
    auto& k = s.make<LabelledKnob> (w, h, caption + (enabled ? "" : ", disabled"), caption);
    // The range goes first because a juce::Slider clamps a new value to its current range: PAN at
    // -0.4 would land on 0 in a 0 to 1 range.
    k.slider.setRange (centreFill ? -1.0 : 0.0, 1.0);
    k.slider.setValue (value, juce::dontSendNotification);
    k.slider.getProperties().set ("centerFill", centreFill);
    k.setAccent (accent);
    k.setEnabled (enabled);
    return k;
}

// The painter runs when the sheet is painted, after the page builder has returned, so it holds its
// own copy of the menu. The height is three rows of paintMenu's default 24 pixels plus 4, 76 in
// all; a longer menu needs a taller cell.
void menuCell (gallery::Sheet& s, const juce::String& caption, const juce::PopupMenu& menu, int highlighted)
{
    s.draw (230, 3 * 24 + 4, caption, [menu, highlighted] (juce::Graphics& g, juce::Rectangle<int> r) {
        gallery::paintMenu (g, r, *PluginClipboard::getMenuLnF(), menu, highlighted, juce::PopupMenu::Options());
    });
}

void buildKnobsAndSpinners (gallery::Sheet& s)
{
    s.newRow ("Labelled knobs in the tab colours");
    for (const auto& tab : HeadStripInner::kTabDefs)
        labelledKnob (s, tab.name, 0.65, tab.colour);
    labelledKnob (s, "GLOBAL", 0.3, kGlobalColour);

    s.newRow ("Labelled knobs: values, centre fill, disabled, short");
    for (auto v : { 0.0, 0.5, 1.0 })
        labelledKnob (s, "VAL " + juce::String (v), v, kTabColour);
    labelledKnob (s, "PAN", -0.4, kTabColour, true);
    labelledKnob (s, "PAN", 0.0, kTabColour, true);
    labelledKnob (s, "GAIN", 0.6, kTabColour, false, false);
    labelledKnob (s, "SHORT", 0.6, kTabColour, false, true, 48, 10);
    labelledKnob (s, "WIDE", 0.6, kTabColour, false, true, 110, 110);

    s.newRow ("Copy/paste menus of a knob");
    // The clipboard is static and shared by all pages of the program. make_tuple copies the values
    // here; the std::tie at the end assigns them back through references.
    const auto clipboardBefore = std::make_tuple (PluginClipboard::sHasParam, PluginClipboard::sParamValue,
                                                  PluginClipboard::sParamName, PluginClipboard::sParamBase);
    // Local to this function, while the knobs live on in the sheet until it has been painted.
    // Whatever is pointed at this processor must be detached or destroyed before the function
    // returns.
    WendrelixAudioProcessor proc;
    auto& q = labelledKnob (s, "BPF Q", 0.4, kTabColour);
    q.apvts = &proc.apvts;
    q.paramPrefix = "bpfQ_";
    q.headIndex = 2;
    menuCell (s, "empty clipboard", q.buildMenu(), 0);
    // Each menu is built straight after its copy, because it shows the clipboard as it was at that
    // moment. The base "bpfQ_" equals the knob's prefix here; "bpfFreq_" below does not.
    PluginClipboard::copyParam (2.25, "BPF Q", "bpfQ_", 4);
    menuCell (s, "same parameter: paste enabled", q.buildMenu(), 1);
    PluginClipboard::copyParam (1200.0, "BPF FREQ", "bpfFreq_", 4);
    menuCell (s, "other parameter: paste disabled", q.buildMenu(), 0);

    s.newRow ("Transpose spinners");
    // Even values are labelled RES T and odd ones RING T. Testing for 0 also sorts negatives
    // rightly: -3 % 2 is -1, so -3 becomes RING T, while -96 stays RES T.
    for (int v : { 0, 5, -3, 96, -96 })
        s.make<TransposeSpinner> (40, 30, "value " + juce::String (v), v % 2 == 0 ? "RES T" : "RING T").value = v;
    s.make<TransposeSpinner> (80, 50, "large", "RES T").value = 12;
    s.make<TransposeSpinner> (24, 16, "small", "RING T").value = -7;

    // Only its menu is shown, so it never joins the sheet. Being declared after proc, it is
    // destroyed first, and its pointer needs no reset.
    TransposeSpinner spinner ("RES T");
    spinner.apvts = &proc.apvts;
    spinner.paramPrefix = "resMidiTranspose_";
    spinner.value = 4;
    PluginClipboard::copyParam (-12.7, "RES T", "resMidiTranspose_", 1);
    menuCell (s, "spinner menu, RES T copied", spinner.buildMenu(), 2);

    q.apvts = nullptr; // the processor ends with this function
    std::tie (PluginClipboard::sHasParam, PluginClipboard::sParamValue, PluginClipboard::sParamName,
              PluginClipboard::sParamBase) = clipboardBefore;
}

// Two knobs under an overlay: one bubble fading, one fresh.
class BubbleDemo : public juce::Component
{
public:
    // The order of steps makes the two looks. The overlay is added last so that it lies above the
    // knobs, and setSize runs resized(), which gives the knobs their places before any bubble is
    // shown.
    BubbleDemo()
    {
        for (auto* k : { &left, &right })
        {
            k->slider.setRange (0.0, 1.0);
            addAndMakeVisible (*k);
        }
        left.setAccent (HeadStripInner::kTabDefs[5].colour);
        right.setAccent (kTabColour);
        left.slider.setValue (0.25, juce::dontSendNotification);
        right.slider.setValue (0.5, juce::dontSendNotification);

        addAndMakeVisible (overlay);
        setSize (200, 110);

        left.onValueBubble = right.onValueBubble = [this] (juce::Component* c, const juce::String& t, juce::Colour a) {
            overlay.showValue (c, t, a);
        };
        // Ticks called by hand age the left bubble by 48 steps without waiting for a real timer.
        // The right one is triggered after them and gets none, so it stays fresh.
        left.triggerOverlay();
        for (int i = 0; i < 48; ++i)
            overlay.timerCallback();
        right.triggerOverlay();
    }

    void resized() override
    {
        // The knobs end at y = 80 of 110, and the overlay covers the whole component, so a bubble
        // can be drawn beyond its knob's own bounds.
        left.setBounds (20, 10, 60, 70);
        right.setBounds (120, 10, 60, 70);
        overlay.setBounds (getLocalBounds());
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff101218)); }

private:
    LabelledKnob left { "EQ LOW" }, right { "FREQ" };
    KnobValueOverlay overlay;
};

void buildBubblesAndLed (gallery::Sheet& s)
{
    s.newRow ("Value bubbles (left fading, right fresh)");
    // The same size as in the constructor, so the knobs keep the places they had when the bubbles
    // were triggered.
    s.add (std::make_unique<BubbleDemo>(), 200, 110, "bubbles");

    s.newRow ("Feedback LED");
    for (float level : { 0.0f, 0.001f, 0.01f, 0.1f, 0.5f, 1.0f })
        s.make<FeedbackLedComponent> (8, 80, "level " + juce::String (level)).level = level;
    s.make<FeedbackLedComponent> (20, 200, "tall, full").level = 1.0f;
}

void buildEqCurves (gallery::Sheet& s)
{
    // Corners and switch are written straight into the display's fields, so these curves need no
    // processor.
    const auto eq = [&s] (float low, float high, bool on, int w, int h, const juce::String& caption) {
        auto& d = s.make<EQCurveDisplay> (w, h, caption);
        d.lowCut = low;
        d.highCut = high;
        d.enabled = on;
    };

    s.newRow ("EQ curve");
    eq (20.0f, 20000.0f, true, 100, 60, "defaults, on");
    eq (20.0f, 20000.0f, false, 100, 60, "defaults, off");
    eq (200.0f, 5000.0f, true, 100, 60, "200 Hz .. 5 kHz, on");
    eq (200.0f, 5000.0f, false, 100, 60, "200 Hz .. 5 kHz, off");
    // From here on come the edge cases: both corners on one frequency, then the low cut above the
    // high cut, then a very large and a very small area.
    eq (1000.0f, 1000.0f, true, 100, 60, "1 kHz both");
    eq (5000.0f, 300.0f, true, 100, 60, "crossed corners");
    eq (80.0f, 12000.0f, true, 220, 120, "large");
    eq (80.0f, 12000.0f, true, 30, 16, "tiny");
}
} // namespace

// Registration happens during static initialisation, before main walks the pages. The name becomes
// the PNG's file name, so it must be unique among all pages.
static gallery::Registrar knobsAndSpinners ("controls-knobs-spinners", buildKnobsAndSpinners);
static gallery::Registrar bubblesAndLed ("controls-bubbles-led", buildBubblesAndLed);
static gallery::Registrar eqCurves ("controls-eq", buildEqCurves);
