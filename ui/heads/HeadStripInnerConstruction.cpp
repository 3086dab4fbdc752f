// Head strip: the constructor that builds the eight columns as a few named
// steps per head, the controls of each tab with their captions, styles and
// colours, and the destructor. Message thread only.
#include "ui/heads/HeadStripInner.h"

#include "processor/PluginProcessor.h"
#include "ui/controls/ComponentColours.h"

#include <cmath>

namespace
{
using H = HeadStripInner;

constexpr juce::uint32 kBlack = 0xff000000u;
constexpr juce::uint32 kLinkOffColour = 0xff202020u;
constexpr juce::uint32 kLinkTextOffColour = 0xff808080u;

juce::Colour tabColour (int tab) { return H::kTabDefs[tab].colour; }

// A toggle text button with its four colours.
void setUpToggle (juce::TextButton& b, const juce::String& text, juce::LookAndFeel* style,
                  juce::Colour button, juce::Colour on, juce::Colour textOff, juce::Colour textOn)
{
    b.setButtonText (text);
    b.setLookAndFeel (style);
    b.setClickingTogglesState (true);
    ComponentColours::set (b, { { juce::TextButton::buttonColourId, button },
                                { juce::TextButton::buttonOnColourId, on },
                                { juce::TextButton::textColourOffId, textOff },
                                { juce::TextButton::textColourOnId, textOn } });
}

// A tab switch: dark when off, lit in the tab's colour when on.
void setUpTabSwitch (juce::TextButton& b, const juce::String& text, juce::LookAndFeel& style, juce::Colour c)
{
    setUpToggle (b, text, &style, juce::Colour (kBlack), c, juce::Colour (kBlack), c);
}

void setUpCaption (juce::Label& label, const juce::String& text, juce::Colour c)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (juce::Font (10.0f, juce::Font::bold));
    label.setJustificationType (juce::Justification::centred);
    ComponentColours::set (label, juce::Label::textColourId, c);
}

void fillCombo (juce::ComboBox& box, const juce::StringArray& items)
{
    // Ids count from 1 in list order (asking the box for its item count walks the list).
    for (int i = 0; i < items.size(); ++i)
        box.addItem (items[i], i + 1);

    H::styleCombo (box);
}

// The resonator box lists its own texts; the attachment maps id - 1 to the choice.
const juce::StringArray kResonatorBoxItems { "Off", "K-S", "Comb", "Bell", "Pipe", "Tube", "Beam", "Membr" };

} // namespace

//==============================================================================
HeadStripInner::HeadStripInner (WendrelixAudioProcessor& p)
    : processor (p), userEdits (p.apvts)
{
    for (int i = 0; i < kNumHeads; ++i)
    {
        buildTabSelector (i);
        buildFilterControls (i);
        buildModControls (i);
        buildFxAndResControls (i);
        buildEqControls (i);
        buildPhaseControls (i);

        // Toggle states first: a button attachment whose first update finds its
        // state unchanged raises no click.
        readButtonStatesFromParameters (i);
        attachHead (i);

        // After the attachments: attaching a slider replaces its text functions,
        // and attaching a combo box calls its onChange.
        installValueTexts (i);
        installHandlers (i);

        tabForHead[i] = filterTab;
        updateTabVisibility (i);
    }

    keepStillControlsInImages();
    setSize (kStripWidth, kStripHeight);
}

void HeadStripInner::keepStillControlsInImages()
{
    // Everything but the knobs changes only on a click, a choice, a hover or a
    // tab change; drawn once into an image, a full repaint of the strip (tab
    // switch, scrolling, a window uncovered) then redraws only the knobs.
    for (auto* child : getChildren())
        if (dynamic_cast<LabelledKnob*> (child) == nullptr)
            child->setBufferedToImage (true);
}

HeadStripInner::~HeadStripInner()
{
    // The shared combo style outlives every strip; the toggle style is ours. No
    // control may point at either once it is gone.
    for (int i = 0; i < kNumHeads; ++i)
    {
        for (auto* b : { &modSyncButtons[i], &fineDepthButtons[i], &lfoSyncButtons[i], &offsetLinkButtons[i],
                         &phaseLButtons[i], &phaseRButtons[i], &swapButtons[i] })
            b->setLookAndFeel (nullptr);

        for (const auto& family : kComboFamilies)
            (this->*family.combos)[i].setLookAndFeel (nullptr);
    }
}

//==============================================================================
void HeadStripInner::buildTabSelector (int i)
{
    auto& s = tabSelectors[(size_t) i];
    s.tabName = kTabDefs[filterTab].name;
    s.currentTab = filterTab;
    s.tabColour = tabColour (filterTab);
    s.menuLnf = &getSharedLnF();
    s.onSelect = [this, i] (int tab) { selectTab (i, tab); };
    s.onStep = [this, i] (int delta) { selectTab (i, (tabForHead[i] + delta % kNumTabs + kNumTabs) % kNumTabs); };
    s.isLinked = [this] { return isTabLinked != nullptr && isTabLinked(); };
    s.onSelectAll = [this] (int tab) { setAllTabs (tab); };
    addAndMakeVisible (s);
}

void HeadStripInner::selectTab (int head, int tab)
{
    if (head < 0 || head >= kNumHeads || tab < 0 || tab >= kNumTabs)
        return;

    tabForHead[head] = tab;
    processor.headTab[head].store (tab, std::memory_order_relaxed);
    updateTabVisibility (head);
    resized();
    repaint();
}

void HeadStripInner::buildFilterControls (int i)
{
    const auto c = tabColour (filterTab);
    const auto k = (size_t) i;

    for (auto* knob : { &bpfFreqKnobs[k], &bpfQKnobs[k], &driveKnobs[k], &lfoDepthKnobs[k] })
        knob->setAccent (kTabColour);

    for (auto* knob : { &bpfFreqKnobs[k], &bpfQKnobs[k], &driveKnobs[k], &lfoDepthKnobs[k], &lfoRateKnobs[k] })
        addChildComponent (*knob);

    setUpTabSwitch (lfoSyncButtons[k], "SYNC", tabLnf.get(), c);
    setUpCaption (lfoRateLabels[k], "LFO RATE", c);
    setUpCaption (lfoWaveLabels[k], "LFO WAVE", c);
    fillCombo (lfoRateCombos[k], kNoteUnits);
    fillCombo (lfoWaveCombos[k], kWaveShapeNames);

    addChildComponent (lfoSyncButtons[k]);
    addChildComponent (lfoRateLabels[k]);
    addChildComponent (lfoRateCombos[k]);
    addChildComponent (lfoWaveLabels[k]);
    addChildComponent (lfoWaveCombos[k]);
}

void HeadStripInner::buildModControls (int i)
{
    const auto c = tabColour (modTab);
    const auto k = (size_t) i;

    for (auto* knob : { &modRateKnobs[k], &modDepthKnobs[k], &modDurationKnobs[k], &modPhaseKnobs[k] })
    {
        knob->setAccent (kTabColour);
        addChildComponent (*knob);
    }

    modPhaseKnobs[k].slider.getProperties().set ("centerFill", true);

    setUpTabSwitch (modSyncButtons[k], "SYNC", tabLnf.get(), c);
    setUpTabSwitch (fineDepthButtons[k], "FINE DEPTH", tabLnf.get(), c);
    setUpCaption (modRateLabels[k], "MOD RATE", c);
    fillCombo (modRateCombos[k], kNoteUnits);
    fillCombo (modWaveCombos[k], kWaveShapeNames);

    addChildComponent (modSyncButtons[k]);
    addChildComponent (fineDepthButtons[k]);
    addChildComponent (modRateLabels[k]);
    addChildComponent (modRateCombos[k]);
    addChildComponent (modWaveCombos[k]);
}

void HeadStripInner::buildFxAndResControls (int i)
{
    const auto k = (size_t) i;

    for (auto* knob : { &tremoRateKnobs[k], &tremoDepthKnobs[k], &ringFreqKnobs[k], &ringMixKnobs[k] })
    {
        knob->setAccent (kTabColour.brighter (0.6f));
        addChildComponent (*knob);
    }

    setUpSpinner (ringTransposeSpinners[k], "ringMidiTranspose_", i);
    addChildComponent (ringTransposeSpinners[k]);

    fillCombo (resModeCombos[k], kResonatorBoxItems);
    addChildComponent (resModeCombos[k]);

    for (auto* knob : { &resPitchKnobs[k], &resDecayKnobs[k], &resMixKnobs[k] })
    {
        knob->setAccent (kTabColour);
        addChildComponent (*knob);
    }

    setUpSpinner (resTransposeSpinners[k], "resMidiTranspose_", i);
    addChildComponent (resTransposeSpinners[k]);
}

void HeadStripInner::setUpSpinner (TransposeSpinner& spinner, const juce::String& prefix, int head)
{
    // A restored NaN or an out-of-range value must not reach the int conversion.
    const float raw = rawValue (prefix.toRawUTF8(), head);
    const int v = std::isfinite (raw)
                      ? (int) std::trunc (juce::jlimit ((float) TransposeSpinner::kMinValue,
                                                        (float) TransposeSpinner::kMaxValue, raw))
                      : 0;

    if (v != spinner.value)
    {
        spinner.value = v;
        spinner.repaint();
    }

    spinner.apvts = &processor.apvts;
    spinner.paramPrefix = prefix;
    spinner.headIndex = head;
}

void HeadStripInner::buildEqControls (int i)
{
    const auto c = tabColour (eqTab);
    const auto k = (size_t) i;

    for (auto* knob : { &eqLowCutKnobs[k], &eqHighCutKnobs[k] })
    {
        knob->setAccent (c);
        addChildComponent (*knob);
    }

    // Inherits the editor's style, not the tab switches' one.
    setUpToggle (eqOnButtons[k], "EQ ON", nullptr, juce::Colour (kBlack), c, c.withAlpha (0.5f), juce::Colour (kBlack));
    addChildComponent (eqOnButtons[k]);
    addChildComponent (eqDisplays[k]);
}

void HeadStripInner::buildPhaseControls (int i)
{
    const auto c = tabColour (phaseTab);
    const auto k = (size_t) i;

    gainKnobs[k].setVisible (false);
    panKnobs[k].setVisible (false);

    for (auto* knob : { &offsetLKnobs[k], &offsetRKnobs[k] })
    {
        knob->setAccent (c);
        addAndMakeVisible (*knob);
    }

    offsetLinked[i] = false;
    offsetLinkDelta[i] = 0.0f;
    setUpToggle (offsetLinkButtons[k], juce::String::fromUTF8 ("\xe2\x80\x93"), &tabLnf.get(),
                 juce::Colour (kLinkOffColour), c, juce::Colour (kLinkTextOffColour), c);
    addAndMakeVisible (offsetLinkButtons[k]);

    setupPhaseToggle (phaseLButtons[k], "L Phase", i);
    setupPhaseToggle (phaseRButtons[k], "R Phase", i);
    setupPhaseToggle (swapButtons[k], "SWAP", i);
}

void HeadStripInner::setupPhaseToggle (juce::TextButton& button, const juce::String& text, int)
{
    const auto c = tabColour (phaseTab);
    setUpTabSwitch (button, text, tabLnf.get(), c);
    button.onClick = [&button, c]
    {
        button.setColour (juce::TextButton::buttonColourId, button.getToggleState() ? c : juce::Colour (kBlack));
    };
    addAndMakeVisible (button);
}
