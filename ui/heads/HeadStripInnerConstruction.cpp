// Head strip: the binding tables, the constructor that builds the eight columns
// from them, the destructor, and the routing of the knobs' value bubbles.
// Message thread only.
#include "ui/heads/HeadStripInner.h"

#include "processor/PluginProcessor.h"

#include <cmath>

namespace
{
using H = HeadStripInner;

constexpr juce::uint32 kBlack = 0xff000000u;
constexpr juce::uint32 kLinkOffColour = 0xff202020u;
constexpr juce::uint32 kLinkTextOffColour = 0xff808080u;

juce::Colour tabColour (int tab) { return H::kTabDefs[tab].colour; }

H::AttachmentRow sliderRow (const char* prefix, H::KnobColumn H::* knobs,
                            decltype (H::AttachmentRow::sliderAttachments) attachments)
{
    return { prefix, knobs, attachments, nullptr, nullptr, nullptr, nullptr };
}

H::AttachmentRow comboRow (const char* prefix, H::ComboColumn H::* combos,
                           decltype (H::AttachmentRow::comboAttachments) attachments)
{
    return { prefix, nullptr, nullptr, combos, attachments, nullptr, nullptr };
}

H::AttachmentRow buttonRow (const char* prefix, H::ButtonColumn H::* buttons,
                            decltype (H::AttachmentRow::buttonAttachments) attachments)
{
    return { prefix, nullptr, nullptr, nullptr, nullptr, buttons, attachments };
}

// A toggle text button with its four colours.
void setUpToggle (juce::TextButton& b, const juce::String& text, juce::LookAndFeel* style,
                  juce::Colour button, juce::Colour on, juce::Colour textOff, juce::Colour textOn)
{
    b.setButtonText (text);
    b.setLookAndFeel (style);
    b.setClickingTogglesState (true);
    b.setColour (juce::TextButton::buttonColourId, button);
    b.setColour (juce::TextButton::buttonOnColourId, on);
    b.setColour (juce::TextButton::textColourOffId, textOff);
    b.setColour (juce::TextButton::textColourOnId, textOn);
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
    label.setColour (juce::Label::textColourId, c);
}

void fillCombo (juce::ComboBox& box, const juce::StringArray& items)
{
    for (const auto& item : items)
        box.addItem (item, box.getNumItems() + 1);

    H::styleCombo (box);
}

// The resonator box lists its own texts; the attachment maps id - 1 to the choice.
const juce::StringArray kResonatorBoxItems { "Off", "K-S", "Comb", "Bell", "Pipe", "Tube", "Beam", "Membr" };

// Value texts of DURATION (a fraction shown in percent) and PHASE (degrees).
// Halves round to even; a value no integer can hold prints as it is.
juce::String wholeNumber (double v)
{
    const double r = std::nearbyint (v);
    return std::abs (r) < 1.0e15 ? juce::String ((juce::int64) r) : juce::String (v);
}

juce::String percentText (double v) { return wholeNumber (v * 100.0) + "%"; }
double percentValue (const juce::String& t) { return t.trimCharactersAtEnd ("%").getDoubleValue() / 100.0; }
juce::String degreeText (double v) { return wholeNumber (v) + juce::String::fromUTF8 ("\xc2\xb0"); }
double degreeValue (const juce::String& t) { return t.trimCharactersAtEnd (juce::String::fromUTF8 ("\xc2\xb0 ")).getDoubleValue(); }
} // namespace

//==============================================================================
const HeadStripInner::KnobFamily HeadStripInner::kKnobFamilies[22] = {
    { "BPF FREQ", "bpfFreq_", &H::bpfFreqKnobs, true },
    { "BPF Q", "bpfQ_", &H::bpfQKnobs, true },
    { "DRIVE", "headDrive_", &H::driveKnobs, true },
    { "LFO DEPTH", "lfoDepth_", &H::lfoDepthKnobs, true },
    { "LFO RATE", "lfoRateFree_", &H::lfoRateKnobs, true },
    { "MOD RATE", "headModRateFree_", &H::modRateKnobs, true },
    { "MOD DEPTH", "headModDepth_", &H::modDepthKnobs, true },
    { "DURATION", "headModDuration_", &H::modDurationKnobs, true },
    { "PHASE", "headModPhaseOff_", &H::modPhaseKnobs, true },
    { "TREMO RATE", "tremoRate_", &H::tremoRateKnobs, true },
    { "TREMO DEPTH", "tremoDep_", &H::tremoDepthKnobs, true },
    { "RING FREQ", "ringFreq_", &H::ringFreqKnobs, true },
    { "RING MIX", "ringMix_", &H::ringMixKnobs, true },
    { "RES PITCH", "resPitch_", &H::resPitchKnobs, true },
    { "RES DECAY", "resDecay_", &H::resDecayKnobs, true },
    { "RES MIX", "resMix_", &H::resMixKnobs, true },
    { "GAIN", "headGain_", &H::gainKnobs, false },
    { "PAN", "headPan_", &H::panKnobs, false },
    { "L OFS", "headOffsetL_", &H::offsetLKnobs, true },
    { "R OFS", "headOffsetR_", &H::offsetRKnobs, true },
    { "LOW CUT", "eqLowCut_", &H::eqLowCutKnobs, false },
    { "HIGH CUT", "eqHighCut_", &H::eqHighCutKnobs, false },
};

const HeadStripInner::AttachmentRow HeadStripInner::kAttachmentRows[33] = {
    sliderRow ("bpfFreq_", &H::bpfFreqKnobs, &H::bpfFreqAttachments),
    sliderRow ("bpfQ_", &H::bpfQKnobs, &H::bpfQAttachments),
    sliderRow ("headDrive_", &H::driveKnobs, &H::driveAttachments),
    sliderRow ("lfoDepth_", &H::lfoDepthKnobs, &H::lfoDepthAttachments),
    comboRow ("lfoRate_", &H::lfoRateCombos, &H::lfoRateAttachments),
    sliderRow ("lfoRateFree_", &H::lfoRateKnobs, &H::lfoRateFreeAttachments),
    buttonRow ("lfoRateSync_", &H::lfoSyncButtons, &H::lfoSyncAttachments),
    comboRow ("lfoWave_", &H::lfoWaveCombos, &H::lfoWaveAttachments),
    comboRow ("headModWave_", &H::modWaveCombos, &H::modWaveAttachments),
    comboRow ("headModRate_", &H::modRateCombos, &H::modRateAttachments),
    sliderRow ("headModRateFree_", &H::modRateKnobs, &H::modRateFreeAttachments),
    sliderRow ("headModDepth_", &H::modDepthKnobs, &H::modDepthAttachments),
    sliderRow ("headModDuration_", &H::modDurationKnobs, &H::modDurationAttachments),
    sliderRow ("headModPhaseOff_", &H::modPhaseKnobs, &H::modPhaseAttachments),
    buttonRow ("headModRateSync_", &H::modSyncButtons, &H::modSyncAttachments),
    sliderRow ("tremoRate_", &H::tremoRateKnobs, &H::tremoRateAttachments),
    sliderRow ("tremoDep_", &H::tremoDepthKnobs, &H::tremoDepthAttachments),
    sliderRow ("ringFreq_", &H::ringFreqKnobs, &H::ringFreqAttachments),
    sliderRow ("ringMix_", &H::ringMixKnobs, &H::ringMixAttachments),
    comboRow ("resMode_", &H::resModeCombos, &H::resModeAttachments),
    sliderRow ("resPitch_", &H::resPitchKnobs, &H::resPitchAttachments),
    sliderRow ("resDecay_", &H::resDecayKnobs, &H::resDecayAttachments),
    sliderRow ("resMix_", &H::resMixKnobs, &H::resMixAttachments),
    sliderRow ("eqLowCut_", &H::eqLowCutKnobs, &H::eqLowCutAttachments),
    sliderRow ("eqHighCut_", &H::eqHighCutKnobs, &H::eqHighCutAttachments),
    buttonRow ("headPhaseL_", &H::phaseLButtons, &H::phaseLAttachments),
    buttonRow ("headPhaseR_", &H::phaseRButtons, &H::phaseRAttachments),
    buttonRow ("headSwap_", &H::swapButtons, &H::swapAttachments),
    buttonRow ("eqEnable_", &H::eqOnButtons, &H::eqOnAttachments),
    sliderRow ("headGain_", &H::gainKnobs, &H::gainAttachments),
    sliderRow ("headPan_", &H::panKnobs, &H::panAttachments),
    sliderRow ("headOffsetL_", &H::offsetLKnobs, &H::offsetLAttachments),
    sliderRow ("headOffsetR_", &H::offsetRKnobs, &H::offsetRAttachments),
};

const HeadStripInner::ComboFamily HeadStripInner::kComboFamilies[5] = {
    { "lfoRate_", &H::lfoRateCombos },
    { "lfoWave_", &H::lfoWaveCombos },
    { "headModWave_", &H::modWaveCombos },
    { "headModRate_", &H::modRateCombos },
    { "resMode_", &H::resModeCombos },
};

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

    setUpTabSwitch (lfoSyncButtons[k], "SYNC", tabLnf, c);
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

    setUpTabSwitch (modSyncButtons[k], "SYNC", tabLnf, c);
    setUpTabSwitch (fineDepthButtons[k], "FINE DEPTH", tabLnf, c);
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
    setUpToggle (offsetLinkButtons[k], juce::String::fromUTF8 ("\xe2\x80\x93"), &tabLnf,
                 juce::Colour (kLinkOffColour), c, juce::Colour (kLinkTextOffColour), c);
    addAndMakeVisible (offsetLinkButtons[k]);

    setupPhaseToggle (phaseLButtons[k], "L Phase", i);
    setupPhaseToggle (phaseRButtons[k], "R Phase", i);
    setupPhaseToggle (swapButtons[k], "SWAP", i);
}

void HeadStripInner::setupPhaseToggle (juce::TextButton& button, const juce::String& text, int)
{
    const auto c = tabColour (phaseTab);
    setUpTabSwitch (button, text, tabLnf, c);
    button.onClick = [&button, c]
    {
        button.setColour (juce::TextButton::buttonColourId, button.getToggleState() ? c : juce::Colour (kBlack));
    };
    addAndMakeVisible (button);
}

void HeadStripInner::readButtonStatesFromParameters (int i)
{
    for (const auto& row : kAttachmentRows)
        if (row.buttons != nullptr)
            (this->*row.buttons)[(size_t) i].setToggleState (isOn (row.prefix, i), juce::dontSendNotification);

    // The switches light in their tab's colour when on; EQ ON is lit by
    // updateTabVisibility once its column shows EQ.
    const auto light = [] (juce::TextButton& b, juce::Colour c)
    {
        b.setColour (juce::TextButton::buttonColourId, b.getToggleState() ? c : juce::Colour (kBlack));
    };
    const auto k = (size_t) i;
    light (lfoSyncButtons[k], tabColour (filterTab));
    light (modSyncButtons[k], tabColour (modTab));
    for (auto* b : { &phaseLButtons[k], &phaseRButtons[k], &swapButtons[k] })
        light (*b, tabColour (phaseTab));
}

void HeadStripInner::attachHead (int i)
{
    auto& tree = processor.apvts;
    const auto k = (size_t) i;

    for (const auto& row : kAttachmentRows)
    {
        const auto id = juce::String (row.prefix) + juce::String (i);

        if (row.knobs != nullptr)
            (this->*row.sliderAttachments)[k] = std::make_unique<APVTS::SliderAttachment> (tree, id, (this->*row.knobs)[k].slider);
        else if (row.combos != nullptr)
            (this->*row.comboAttachments)[k] = std::make_unique<APVTS::ComboBoxAttachment> (tree, id, (this->*row.combos)[k]);
        else
            (this->*row.buttonAttachments)[k] = std::make_unique<APVTS::ButtonAttachment> (tree, id, (this->*row.buttons)[k]);
    }
}

void HeadStripInner::installValueTexts (int i)
{
    auto& duration = modDurationKnobs[(size_t) i].slider;
    duration.textFromValueFunction = percentText;
    duration.valueFromTextFunction = percentValue;

    auto& phase = modPhaseKnobs[(size_t) i].slider;
    phase.textFromValueFunction = degreeText;
    phase.valueFromTextFunction = degreeValue;
}

void HeadStripInner::wireHeadKnob (LabelledKnob& knob, const juce::String& prefix, int head)
{
    knob.apvts = &processor.apvts;
    knob.paramPrefix = prefix;
    knob.headIndex = head;
    knob.onShiftRightClick = [this, prefix, head] (double v) { broadcastExactValue (v, prefix, head); };
    knob.onRandomise = [this, prefix, head] { randomiseOtherHeads (prefix, head); };
}

void HeadStripInner::wireBroadcastDrag (LabelledKnob& knob, const juce::String& prefix, int head,
                                        std::function<LabelledKnob* (int)> getter)
{
    // Taken at every drag start, read by the Shift-drag of the same knob.
    auto snapshot = std::make_shared<Snapshot>();
    knob.slider.onDragStart = [this, prefix, head, snapshot] { snapshotOffsets (prefix, head, *snapshot); };
    knob.onShiftDrag = [this, prefix, head, snapshot, getter] (double v)
    {
        broadcastKeepOffsets (v, prefix, head, *snapshot, getter);
    };
}

void HeadStripInner::installHandlers (int i)
{
    const auto k = (size_t) i;

    // Made after the attachments, so it hears of each change before them.
    for (const auto& row : kAttachmentRows)
    {
        if (row.buttons != nullptr)
            userEdits.watch ((this->*row.buttons)[k], juce::String (row.prefix) + juce::String (i));
        else if (row.combos != nullptr)
            userEdits.watch ((this->*row.combos)[k], juce::String (row.prefix) + juce::String (i));
    }

    userEdits.watch (offsetLKnobs[k].slider, "headOffsetL_" + juce::String (i));
    userEdits.watch (offsetRKnobs[k].slider, "headOffsetR_" + juce::String (i));

    for (const auto& family : kKnobFamilies)
    {
        auto& knob = (this->*family.knobs)[k];
        wireHeadKnob (knob, family.prefix, i);

        if (family.keepOffsetsDrag)
        {
            const auto knobs = family.knobs;
            wireBroadcastDrag (knob, family.prefix, i, [this, knobs] (int j) { return &(this->*knobs)[(size_t) j]; });
        }
    }

    // The EQ knobs move the curves with their values, whoever moves them.
    for (const bool lowCut : { true, false })
    {
        auto& knob = lowCut ? eqLowCutKnobs[k] : eqHighCutKnobs[k];
        const juce::String prefix (lowCut ? "eqLowCut_" : "eqHighCut_");
        auto snapshot = std::make_shared<Snapshot>();

        knob.slider.onDragStart = [this, prefix, i, snapshot] { snapshotOffsets (prefix, i, *snapshot); };
        knob.onShiftDrag = [this, lowCut, i, snapshot] (double v) { broadcastEqKeepOffsets (v, lowCut, i, *snapshot); };
        knob.onShiftRightClick = [this, lowCut, i] (double v) { broadcastEqExactValue (v, lowCut, i); };
        knob.slider.onValueChange = [this, i] { syncEqDisplay (i); };
    }

    for (const auto& family : kComboFamilies)
    {
        auto& box = (this->*family.combos)[k];
        box.onChange = [this, &box, prefix = juce::String (family.prefix), i] { broadcastChoice (box, prefix, i); };
    }

    wireButtonHandlers (i);
    wireSpinner (ringTransposeSpinners, "ringMidiTranspose_", i);
    wireSpinner (resTransposeSpinners, "resMidiTranspose_", i);
    syncEqDisplay (i);
}

void HeadStripInner::wireButtonHandlers (int i)
{
    const auto k = (size_t) i;

    lfoSyncButtons[k].onClick = [this, i] { syncClicked (i, true); };
    modSyncButtons[k].onClick = [this, i] { syncClicked (i, false); };
    fineDepthButtons[k].onClick = [this, i] { fineDepthClicked (i); };
    eqOnButtons[k].onClick = [this, i] { eqOnClicked (i); };
    offsetLinkButtons[k].onClick = [this, i] { linkClicked (i); };

    // In place of the plain recolouring that the phase switches had while their
    // attachments were made.
    phaseLButtons[k].onClick = [this, i] { broadcastToggle (phaseLButtons[(size_t) i], "headPhaseL_", i); };
    phaseRButtons[k].onClick = [this, i] { broadcastToggle (phaseRButtons[(size_t) i], "headPhaseR_", i); };
    swapButtons[k].onClick = [this, i] { broadcastToggle (swapButtons[(size_t) i], "headSwap_", i); };

    offsetLKnobs[k].slider.onValueChange = [this, i] { followOffsetLink (i, true); };
    offsetRKnobs[k].slider.onValueChange = [this, i] { followOffsetLink (i, false); };
}

void HeadStripInner::syncEqDisplay (int i)
{
    auto& d = eqDisplays[(size_t) i];
    const float lowCut = rawValue ("eqLowCut_", i), highCut = rawValue ("eqHighCut_", i);
    const bool enabled = isOn ("eqEnable_", i);

    if (d.lowCut != lowCut || d.highCut != highCut || d.enabled != enabled)
    {
        d.lowCut = lowCut;
        d.highCut = highCut;
        d.enabled = enabled;
        d.repaint();
    }
}

//==============================================================================
void HeadStripInner::wireOverlayToAllKnobs (std::function<void (juce::Component*, const juce::String&, juce::Colour)> callback)
{
    for (int i = 0; i < kNumHeads; ++i)
    {
        for (const auto& family : kKnobFamilies)
        {
            auto& knob = (this->*family.knobs)[(size_t) i];

            // Without a callback the knobs raise no bubble rather than call nothing.
            if (callback == nullptr)
                knob.onValueBubble = nullptr;
            else
                knob.onValueBubble = [callback] (juce::Component* source, const juce::String& text, juce::Colour accent)
                {
                    callback (source, text, accent);
                };
        }
    }
}
