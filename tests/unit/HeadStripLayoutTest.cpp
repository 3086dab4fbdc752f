// What a head column shows, enables and where it places it for its tab, MIDI
// state, sync switches and modulation mode; tab changes; the veil; hover.
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "support/HeadStripFixture.h"
#include "support/PaintProbe.h"
#include "support/UiTestHelpers.h"
#include "ui/heads/HeadStripInner.h"

#include <set>

using uitest::setParam;
using H = HeadStripInner;

namespace
{
// Every control of column k by a short name.
std::map<juce::String, juce::Component*> columnControls (H& s, int head)
{
    // The array members are indexed with size_t while callers pass an int head, so the cast is
    // made once here.
    const auto k = (size_t) head;
    // The pointers lead into the strip's own arrays, so the map must not outlive the strip. Its
    // keys are the names used in the expected sets below. A name that stands in such a set but has
    // no entry here would never be compared, so a new control needs its entry in both places.
    return {
        { "BPF FREQ", &s.bpfFreqKnobs[k] }, { "BPF Q", &s.bpfQKnobs[k] }, { "DRIVE", &s.driveKnobs[k] },
        { "LFO DEPTH", &s.lfoDepthKnobs[k] }, { "LFO SYNC", &s.lfoSyncButtons[k] },
        { "LFO RATE label", &s.lfoRateLabels[k] }, { "LFO RATE box", &s.lfoRateCombos[k] },
        { "LFO RATE knob", &s.lfoRateKnobs[k] }, { "LFO WAVE label", &s.lfoWaveLabels[k] },
        { "LFO WAVE box", &s.lfoWaveCombos[k] },
        { "MOD WAVE box", &s.modWaveCombos[k] }, { "MOD SYNC", &s.modSyncButtons[k] },
        { "MOD RATE label", &s.modRateLabels[k] }, { "MOD RATE box", &s.modRateCombos[k] },
        { "MOD RATE knob", &s.modRateKnobs[k] }, { "MOD DEPTH", &s.modDepthKnobs[k] },
        { "FINE DEPTH", &s.fineDepthButtons[k] }, { "DURATION", &s.modDurationKnobs[k] },
        { "PHASE", &s.modPhaseKnobs[k] },
        { "TREMO RATE", &s.tremoRateKnobs[k] }, { "TREMO DEPTH", &s.tremoDepthKnobs[k] },
        { "RING FREQ", &s.ringFreqKnobs[k] }, { "RING T", &s.ringTransposeSpinners[k] },
        { "RING MIX", &s.ringMixKnobs[k] },
        { "RES MODE box", &s.resModeCombos[k] }, { "RES PITCH", &s.resPitchKnobs[k] },
        { "RES T", &s.resTransposeSpinners[k] }, { "RES DECAY", &s.resDecayKnobs[k] }, { "RES MIX", &s.resMixKnobs[k] },
        { "L OFS", &s.offsetLKnobs[k] }, { "R OFS", &s.offsetRKnobs[k] }, { "LINK", &s.offsetLinkButtons[k] },
        { "L Phase", &s.phaseLButtons[k] }, { "R Phase", &s.phaseRButtons[k] }, { "SWAP", &s.swapButtons[k] },
        { "GAIN", &s.gainKnobs[k] }, { "PAN", &s.panKnobs[k] },
        { "EQ curve", &s.eqDisplays[k] }, { "EQ ON", &s.eqOnButtons[k] }, { "LOW CUT", &s.eqLowCutKnobs[k] },
        { "HIGH CUT", &s.eqHighCutKnobs[k] },
    };
}

// The controls whose enabled state follows Individual modulation. The rate label is in the column
// map but not here, so it is checked for visibility only.
const std::vector<juce::String> kModControls { "MOD WAVE box", "MOD SYNC", "MOD RATE box", "MOD RATE knob",
                                               "MOD DEPTH", "FINE DEPTH", "DURATION", "PHASE" };
} // namespace

// The literal coordinates in these tests count on the size set here: 912 pixels is eight columns
// of 114, and a height of 184 gives the EQ curve its 73 pixels.
class HeadStripLayout : public HeadStripFixture<HeadStripLayout>
{
protected:
    void SetUp() override
    {
        // Tests change parameters, height, mode and tabs, so the start state is set out in full:
        // Global modulation, with FILTER on every head.
        resetAll();
        strip->setIndividualModMode (false);
        strip->setSize (912, 184);
        strip->setAllTabs (H::filterTab);
    }
};

TEST_F (HeadStripLayout, VisibleAndEnabledSetsFollowTabMidiSyncAndModulationMode)
{
    // One row holds the inputs and the complete set of visible controls. Whatever is not named in
    // the set must be hidden.
    struct Case
    {
        int tab;
        bool midiGlobal, midiHead, lfoSync, modSync, individual;
        std::set<juce::String> visible;
    };

    // The LFO rate control is left out on purpose, because sync decides its form: a label with a
    // box when synced, a knob when free.
    const std::set<juce::String> filterCommon { "BPF FREQ", "BPF Q", "DRIVE", "LFO DEPTH", "LFO SYNC",
                                                "LFO WAVE label", "LFO WAVE box" };
    // The set comes in by value, so adding the controls of one row leaves the common set unchanged
    // for the next.
    const auto with = [] (std::set<juce::String> s, std::initializer_list<const char*> more)
    {
        for (auto* m : more)
            s.insert (m);
        return s;
    };
    // The MOD rate is split by its own sync switch in the same way, so each MOD row adds either
    // the label and box or the knob.
    const std::set<juce::String> modCommon { "MOD WAVE box", "MOD SYNC", "MOD DEPTH", "FINE DEPTH", "DURATION", "PHASE" };
    const std::set<juce::String> phase { "L OFS", "R OFS", "LINK", "L Phase", "R Phase", "SWAP" };
    const std::set<juce::String> eq { "EQ curve", "EQ ON", "LOW CUT", "HIGH CUT" };

    // The two sync switches are given different values in some rows, so a column that read the
    // wrong one would fail. The transpose spinners RING T and RES T replace the frequency and
    // pitch knobs only when global and head MIDI are both on: with global on and head off, the FX
    // row still expects RING FREQ. The modulation mode changes no visible set.
    const std::vector<Case> cases {
        { H::filterTab, false, true, true, true, false, with (filterCommon, { "LFO RATE label", "LFO RATE box" }) },
        { H::filterTab, false, true, false, true, false, with (filterCommon, { "LFO RATE knob" }) },
        { H::modTab, false, true, true, true, true, with (modCommon, { "MOD RATE label", "MOD RATE box" }) },
        { H::modTab, false, true, true, false, false, with (modCommon, { "MOD RATE knob" }) },
        { H::fxTab, false, true, true, true, false, { "TREMO RATE", "TREMO DEPTH", "RING FREQ", "RING MIX" } },
        { H::fxTab, true, true, true, true, true, { "TREMO RATE", "TREMO DEPTH", "RING T", "RING MIX" } },
        { H::fxTab, true, false, true, true, false, { "TREMO RATE", "TREMO DEPTH", "RING FREQ", "RING MIX" } },
        { H::resTab, false, true, true, true, false, { "RES MODE box", "RES PITCH", "RES DECAY", "RES MIX" } },
        { H::resTab, true, true, true, true, false, { "RES MODE box", "RES T", "RES DECAY", "RES MIX" } },
        { H::resTab, false, true, true, true, true, { "RES MODE box", "RES PITCH", "RES DECAY", "RES MIX" } },
        { H::phaseTab, true, true, false, false, false, phase },
        { H::eqTab, true, true, true, true, true, eq },
    };

    // The parameter ids below end in _3 and have to change together with this number.
    const int head = 3;
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("tab " + juce::String (c.tab) + " midi " + juce::String ((int) c.midiGlobal) + juce::String ((int) c.midiHead)
                      + " sync " + juce::String ((int) c.lfoSync) + juce::String ((int) c.modSync)
                      + " individual " + juce::String ((int) c.individual));
        // The parameters and the mode go in before the tab is selected, so that the selection,
        // coming last, meets the complete state of the row.
        setParam (proc->apvts, "midiEnabled", c.midiGlobal ? 1.0f : 0.0f);
        setParam (proc->apvts, "headMidiEn_3", c.midiHead ? 1.0f : 0.0f);
        setParam (proc->apvts, "lfoRateSync_3", c.lfoSync ? 1.0f : 0.0f);
        setParam (proc->apvts, "headModRateSync_3", c.modSync ? 1.0f : 0.0f);
        strip->setIndividualModMode (c.individual);
        strip->tabSelectors[head].onSelect (c.tab);

        // The rows reuse one column, so walking through all its controls also catches one left
        // visible by the row before.
        for (const auto& [name, comp] : columnControls (*strip, head))
        {
            EXPECT_EQ (comp->isVisible(), c.visible.count (name) == 1) << name;

            // This check runs on every row, whichever tab is open, so the MOD controls must be
            // enabled or disabled correctly even while they are hidden.
            if (std::find (kModControls.begin(), kModControls.end(), name) != kModControls.end())
            {
                EXPECT_EQ (comp->isEnabled(), c.individual) << name << " on every tab";
            }
        }

        // The tooltip explains why the knob is disabled, so it has to vanish once Individual mode
        // makes the knob usable.
        const auto tooltip = strip->modDepthKnobs[head].slider.getTooltip();
        EXPECT_EQ (tooltip.isEmpty(), c.individual);
        if (! c.individual)
        {
            // The escaped bytes are the UTF-8 form of a long dash. They need fromUTF8, because a
            // plain juce::String built from char data expects ASCII.
            EXPECT_EQ (tooltip, juce::String::fromUTF8 ("Global Modulation is active \xe2\x80\x94 click the MODE button to switch to Individual"));
        }
    }
}

TEST_F (HeadStripLayout, ControlsSitAtTheirPlacesInTheirColumn)
{
    struct Case { int tab; juce::Component* comp; juce::Rectangle<int> local; };
    // The left edge of the column is a = 114 * 5 = 570. The rectangles below are relative to it,
    // so LINK at local x 49 is expected at strip x 619.
    const int head = 5, a = 114 * head;
    auto& s = *strip;

    // With sync off the LFO rate is a knob, the form whose place is listed below.
    setParam (proc->apvts, "lfoRateSync_5", 0.0f);
    // Controls at local x 58 with width 54 end at 112, the same right edge as the full-width ones
    // at x 2 with width 110. That leaves a margin of 2 pixels on both sides of the column.
    const std::vector<Case> cases {
        { H::phaseTab, &s.offsetLinkButtons[head], { 49, 41, 16, 18 } },
        { H::phaseTab, &s.swapButtons[head], { 2, 101, 110, 18 } },
        { H::filterTab, &s.lfoRateKnobs[head], { 58, 93, 54, 38 } },
        { H::filterTab, &s.lfoWaveCombos[head], { 12, 145, 90, 22 } },
        { H::modTab, &s.modWaveCombos[head], { 10, 153, 94, 22 } },
        { H::modTab, &s.fineDepthButtons[head], { 61, 81, 51, 18 } },
        { H::fxTab, &s.ringTransposeSpinners[head], { 2, 94, 54, 28 } },
        { H::resTab, &s.resMixKnobs[head], { 30, 111, 54, 54 } },
        { H::eqTab, &s.eqDisplays[head], { 2, 27, 110, 73 } },
        { H::eqTab, &s.eqHighCutKnobs[head], { 58, 126, 54, 54 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tab);
        s.tabSelectors[head].onSelect (c.tab);
        // Only bounds are compared, not visibility. Columns differ in x alone, hence the shift by
        // zero in y.
        EXPECT_EQ (c.comp->getBounds(), c.local.translated (a, 0));
    }

    // The selector takes the top 20 pixels of the column whatever the tab, here from x 572 to 682.
    EXPECT_EQ (s.tabSelectors[head].getBounds(), juce::Rectangle<int> (a + 2, 0, 110, 20));
}

TEST_F (HeadStripLayout, EqCurveGrowsWithTheStripButNotBelowFortyPixels)
{
    // The curve gets the strip height less 111 pixels, with a floor of 40: 184 gives 73, 300 gives
    // 189, and 151 gives exactly 40. A height of 140 would give 29 and is raised to 40.
    for (auto [height, curve] : { std::pair { 184, 73 }, std::pair { 151, 40 }, std::pair { 140, 40 }, std::pair { 300, 189 } })
    {
        SCOPED_TRACE (height);
        strip->setSize (912, height);
        strip->setAllTabs (H::eqTab);
        EXPECT_EQ (strip->eqDisplays[0].getHeight(), curve);
        // The controls under the curve move with it. The curve starts at y 27, so 31 leaves a gap
        // of 4 pixels below it. At the usual height the button sits at 104 and the cut knobs at
        // 126.
        EXPECT_EQ (strip->eqOnButtons[0].getY(), curve + 31);
        EXPECT_EQ (strip->eqLowCutKnobs[0].getY(), curve + 53);
    }
}

TEST_F (HeadStripLayout, TabChangesGoThroughTheProcessorsHeadTab)
{
    strip->setAllTabs (H::eqTab);
    // The tab is held by the strip and by the processor and is also shown by the selector and the
    // controls. The loop checks that all of these agree for every head.
    for (int i = 0; i < kNumHeads; ++i)
    {
        EXPECT_EQ (strip->tabForHead[i], H::eqTab);
        EXPECT_EQ (proc->headTab[i].load(), H::eqTab);
        EXPECT_EQ (strip->tabSelectors[(size_t) i].tabName, "EQ");
        EXPECT_TRUE (strip->eqDisplays[(size_t) i].isVisible());
    }

    // Stepping wraps both ways; one head only.
    strip->tabSelectors[2].onStep (1);
    // EQ is the last of the six tabs and PHASE the first, so one step forward wraps round, and the
    // step back further down wraps the other way.
    EXPECT_EQ (strip->tabForHead[2], H::phaseTab);
    EXPECT_EQ (proc->headTab[2].load(), H::phaseTab);
    EXPECT_TRUE (strip->offsetLKnobs[2].isVisible());
    strip->tabSelectors[2].onStep (-1);
    EXPECT_EQ (strip->tabForHead[2], H::eqTab);
    // The neighbouring head still shows the tab it got from setAllTabs, which proves that stepping
    // stayed within head 2.
    EXPECT_EQ (strip->tabForHead[1], H::eqTab);

    // Out-of-range tabs change nothing.
    strip->setAllTabs (6);
    // Tab indices run from 0 to 5, so 6 and -1 are the nearest values outside, tried once through
    // the call for all heads and once through a single selector.
    strip->tabSelectors[2].onSelect (-1);
    EXPECT_EQ (strip->tabForHead[2], H::eqTab);
}

TEST_F (HeadStripLayout, ColumnColoursFollowTheTab)
{
    const auto mod = H::kTabDefs[H::modTab].colour;
    // Individual mode comes first because Global mode dims the knob accents, and the full colour
    // is to be seen before the dimmed one.
    strip->setIndividualModMode (true);
    strip->tabSelectors[1].onSelect (H::modTab);
    EXPECT_EQ (strip->modDepthKnobs[1].getAccent(), mod);
    EXPECT_EQ (strip->modWaveCombos[1].findColour (juce::ComboBox::outlineColourId), mod);

    strip->setIndividualModMode (false);
    // The mode change alone must recolour the column, since no tab is selected again between the
    // two checks.
    EXPECT_EQ (strip->modDepthKnobs[1].getAccent(), mod.withAlpha (0.25f));
    EXPECT_EQ (strip->modWaveCombos[1].findColour (juce::ComboBox::outlineColourId), mod) << "boxes keep the full colour";

    strip->tabSelectors[1].onSelect (H::fxTab);
    EXPECT_EQ (strip->tremoRateKnobs[1].getAccent(), H::kTabDefs[H::fxTab].colour);
    EXPECT_EQ (strip->ringTransposeSpinners[1].accent, H::kTabDefs[H::fxTab].colour);

    // The link flag is set before the tab is selected, so the button colour is worked out with the
    // link on.
    strip->offsetLinked[1] = true;
    strip->tabSelectors[1].onSelect (H::phaseTab);
    EXPECT_EQ (strip->offsetLinkButtons[1].findColour (juce::TextButton::buttonColourId), H::kTabDefs[H::phaseTab].colour);
    strip->offsetLinked[1] = false;
    // The flag was written directly and the tab stays the same, so the column is refreshed by hand
    // before the unlinked grey is expected.
    strip->updateTabVisibility (1);
    EXPECT_EQ (strip->offsetLinkButtons[1].findColour (juce::TextButton::buttonColourId), juce::Colour (0xff202020));

    setParam (proc->apvts, "eqEnable_1", 1.0f);
    setParam (proc->apvts, "eqLowCut_1", 300.0f);
    strip->tabSelectors[1].onSelect (H::eqTab);
    EXPECT_EQ (strip->eqOnButtons[1].findColour (juce::TextButton::buttonColourId), H::kTabDefs[H::eqTab].colour);
    // The curve display has its own enabled flag and cut value, and they must match the parameters
    // by the time the EQ tab is shown.
    EXPECT_TRUE (strip->eqDisplays[1].enabled);
    EXPECT_FLOAT_EQ (strip->eqDisplays[1].lowCut, 300.0f);
}

TEST_F (HeadStripLayout, FreeLfoRateCaptionTakesTheFilterColourLikeItsNeighbours)
{
    // The knob's default arc colour is the FILTER colour; its caption is not.
    const auto filter = H::kTabDefs[H::filterTab].colour;
    // The caption is a label inside the knob with a text colour of its own, apart from the accent
    // of the arc.
    const auto caption = [] (LabelledKnob& k) { return k.label.findColour (juce::Label::textColourId); };

    setParam (proc->apvts, "lfoRateSync_3", 0.0f);
    strip->tabSelectors[3].onSelect (H::filterTab);
    // The test stops here if the knob is hidden, since the colours of a control that is not in use
    // would prove nothing.
    ASSERT_TRUE (strip->lfoRateKnobs[3].isVisible());
    EXPECT_EQ (caption (strip->lfoRateKnobs[3]), filter);
    EXPECT_EQ (caption (strip->lfoDepthKnobs[3]), filter);
    // This check alone would pass even if the tab colour had never been applied, so the caption
    // checks above carry the test.
    EXPECT_EQ (strip->lfoRateKnobs[3].getAccent(), filter);
}

TEST_F (HeadStripLayout, VeilCoversOnlyMODColumnsUnderGlobalModulation)
{
    // The fixture left the strip in Global mode with FILTER everywhere, so head 4 is now the one
    // column that qualifies for a veil.
    strip->tabSelectors[4].onSelect (H::modTab);

    const auto overlay = [&]
    {
        // Only the layer above the children is drawn, so a pixel with any alpha in the image comes
        // from the veil and not from a control.
        return paintprobe::render (912, 184, [&] (juce::Graphics& g) { strip->paintOverChildren (g); });
    };
    const auto anyInColumn = [] (const juce::Image& image, int column)
    {
        return paintprobe::anyPixel (image, { 114 * column, 0, 114, 184 }, [] (juce::Colour c) { return c.getAlpha() > 0; });
    };

    auto veiled = overlay();
    EXPECT_TRUE (anyInColumn (veiled, 4));
    EXPECT_TRUE (paintprobe::anyPixel (veiled, { 114 * 4, 80, 114, 20 }, paintprobe::near (kModColour, 60)))
        << "the \"Global\" text";
    // Columns 3 and 5 touch the veiled one and would show an overlap at its edges, while 0 and 7
    // are the ends of the strip.
    for (int column : { 0, 3, 5, 7 })
        EXPECT_FALSE (anyInColumn (veiled, column)) << column;

    // Head 4 still shows MOD, so the change of mode alone has to remove the veil.
    strip->setIndividualModMode (true);
    EXPECT_FALSE (anyInColumn (overlay(), 4));
}

TEST_F (HeadStripLayout, HoverReportsEachNewColumnAndEveryExit)
{
    std::vector<int> reports;
    strip->onHoverHead = [&] (int head) { reports.push_back (head); };
    const auto move = [&] (float x) { strip->mouseMove (uitest::mouseEvent (*strip, { x, 100.0f }, {})); };

    // With columns of 114 pixels, 250 falls in column 2 and 260 stays there without a second
    // report. 342 is the first pixel of column 3. Positions beyond the strip are held to the end
    // columns, so -5 reports 0 and 5000 reports 7.
    move (250.0f);
    move (260.0f);
    move (342.0f);
    move (-5.0f);
    move (5000.0f);
    // Moves are reported only when the column changes, but exits are not filtered: the second one
    // reports -1 again although nothing was hovered.
    strip->mouseExit (uitest::mouseEvent (*strip, { 0.0f, 0.0f }, {}));
    strip->mouseExit (uitest::mouseEvent (*strip, { 0.0f, 0.0f }, {}));

    EXPECT_EQ (reports, (std::vector<int> { 2, 3, 0, 7, -1, -1 }));
    EXPECT_EQ (strip->hoverHead, -1);
    // The callback refers to the local vector, so it is removed before that vector goes out of
    // scope.
    strip->onHoverHead = nullptr;
}

TEST (HeadStripColumns, ColumnOfAnXPosition)
{
    // 113 and 114 lie on either side of the first column border. Division alone would give 17 for
    // 2000 and -4 for -500, so these two show the limits at 7 and 0.
    for (auto [x, column] : { std::pair { -500, 0 }, std::pair { -113, 0 }, std::pair { 0, 0 }, std::pair { 113, 0 },
                              std::pair { 114, 1 }, std::pair { 911, 7 }, std::pair { 2000, 7 } })
        EXPECT_EQ (H::columnAt (x), column) << x;
}

TEST_F (HeadStripLayout, ControlsKeptInImagesRedrawWhenTheyChange)
{
    // Copies the pixels of a rectangle into an array, so that two renders can be compared in that
    // area alone.
    const auto region = [] (const juce::Image& image, juce::Rectangle<int> r)
    {
        juce::Array<juce::uint32> pixels;
        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x)
                pixels.add (image.getPixelAt (x, y).getARGB());
        return pixels;
    };
    // The wave box belongs to column 0 and the selector to column 1, hence the 114 in its x. Two
    // heads are used so that the two changes do not disturb each other.
    const juce::Rectangle<int> waveBox { 12, 145, 90, 22 }, selector { 114 + 2, 0, 110, 20 };

    // The first render lets the controls fill their images. A control that did not discard its
    // image on a change would then look the same in the second one.
    const auto before = paintprobe::render (*strip);
    // The comparison needs a wave that differs from the one after the reset, or the box would
    // rightly look the same.
    setParam (proc->apvts, "lfoWave_0", 0.0f);
    strip->tabSelectors[1].onSelect (H::eqTab);
    const auto after = paintprobe::render (*strip);

    EXPECT_NE (region (before, waveBox), region (after, waveBox)) << "the box shows its new wave";
    EXPECT_NE (region (before, selector), region (after, selector)) << "the selector shows its new tab";
    // Being different is not enough: the selector must now carry the EQ colour, which rules out a
    // change in the text alone.
    EXPECT_TRUE (paintprobe::anyPixel (after, selector, paintprobe::near (H::kTabDefs[H::eqTab].colour, 40)));
}
