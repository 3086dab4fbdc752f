// Head strip: where each column's controls sit, which of them a column shows,
// enables and colours for its tab and state, the tab changes, the strip's own
// painting (column cards, the global-modulation veil) and the hover report.
// Message thread only; pixels, parameter values read from the tree's atomics.
#include "ui/heads/HeadStripInner.h"

#include "processor/PluginProcessor.h"
#include "ui/controls/ComponentColours.h"

namespace
{
// kBlack and kLinkOffColour are defined a second time in HeadStripInnerGestures.cpp. Change both
// copies together, or a switch takes one shade when clicked and another when updateTabVisibility
// next colours it.
constexpr juce::uint32 kBlack = 0xff000000u;
constexpr juce::uint32 kLinkOffColour = 0xff202020u;
// Used twice: opaque for the column cards, and at 0.72 alpha for the veil over MOD columns, which
// therefore fades the controls towards the card behind them.
constexpr juce::uint32 kCardFill = 0xff0a0c1au;
constexpr juce::uint32 kCardOutline = 0xff1a2040u;

// Rows of the PHASE, FILTER and FX tabs start under the selector; MOD, RES
// and EQ leave a little more room.
constexpr int kSelectorHeight = 20;
constexpr int kEqCurveTop = 27;
constexpr int kEqMinCurveHeight = 40;
// All the EQ column's height except the curve, including the space above it: 27 top + 4 gap + 18
// switch + 4 gap + 54 knobs + 4 margin = 111. It has to change with the offsets in the EQ case of
// placeColumn.
constexpr int kEqRowsBelowCurve = 111;

// A knob's arc and caption both take the colour; either may differ from it
// (a knob built with the default arc colour still has its pale caption).
void setAccentIfChanged (LabelledKnob& knob, juce::Colour c)
{
    if (knob.getAccent() != c || knob.getCaptionColour() != c)
        knob.setAccent (c);
}

// Outline, arrow and text of a combo box in the tab's colour.
void colourBox (juce::ComboBox& box, juce::Colour c)
{
    ComponentColours::set (box, { { juce::ComboBox::outlineColourId, c },
                                  { juce::ComboBox::arrowColourId, c },
                                  { juce::ComboBox::textColourId, c.brighter (0.5f) } });
}

// A switch lit in the tab's colour while `on`.
void colourSwitch (juce::TextButton& b, juce::Colour c, bool on)
{
    ComponentColours::set (b, { { juce::TextButton::buttonColourId, on ? c : juce::Colour (kBlack) },
                                { juce::TextButton::buttonOnColourId, c },
                                { juce::TextButton::textColourOffId, juce::Colour (kBlack) },
                                { juce::TextButton::textColourOnId, c } });
}

// The accent is a plain field, so a new value shows only after a repaint. The comparison keeps the
// frequent calls from updateTabVisibility from repainting a spinner that already has the colour.
void setSpinnerAccent (TransposeSpinner& spinner, juce::Colour c)
{
    if (spinner.accent != c)
    {
        spinner.accent = c;
        spinner.repaint();
    }
}

// The controls that a tab shows or hides together.
void setAllVisible (std::initializer_list<juce::Component*> controls, bool visible)
{
    for (auto* c : controls)
        c->setVisible (visible);
}
} // namespace

// The escapes are UTF-8 bytes, so the text has to be turned into a string with
// juce::String::fromUTF8. The space after the last escape also matters: a hex digit placed there
// would be read as part of the escape.
const char* const HeadStripInner::kGlobalModTooltip =
    "Global Modulation is active \xe2\x80\x94 click the MODE button to switch to Individual";

// Turns the parameter's normalised 0 to 1 value into its own units. An ID that the tree doesn't
// know gives 0, which isOn then reports as off.
float HeadStripInner::rawValue (const char* prefix, int head) const
{
    // The parameter's own value, not the tree's copy of it: handlers run inside
    // a parameter's change notification, where the tree's copy may still hold
    // the value from before the change.
    if (auto* p = processor.apvts.getParameter (juce::String (prefix) + juce::String (head)))
        return p->convertFrom0to1 (p->getValue());

    return 0.0f;
}

bool HeadStripInner::isOn (const char* prefix, int head) const
{
    return rawValue (prefix, head) > 0.5f;
}

// Clamps at both ends: positions left of the strip count as column 0 and those past the end as the
// last column. The result is therefore a usable head index and never -1, the value that hoverHead
// keeps for "no column".
int HeadStripInner::columnAt (int x) noexcept
{
    return x < 0 ? 0 : juce::jmin (x / kColumnPitch, kNumHeads - 1);
}

int HeadStripInner::eqCurveHeight (int stripHeight) noexcept
{
    // A strip 200 pixels high gives a curve of 200 - 111 = 89. At 100 pixels the sum would be -11,
    // so the minimum of 40 applies and the rows below run past the strip's bottom edge instead of
    // the curve vanishing.
    return juce::jmax (stripHeight - kEqRowsBelowCurve, kEqMinCurveHeight);
}

VarlinLookAndFeel& HeadStripInner::getSharedLnF()
{
    // Shared by every strip's combo boxes and tab menus; lives to process exit.
    static VarlinLookAndFeel lnf;
    return lnf;
}

void HeadStripInner::styleCombo (juce::ComboBox& box)
{
    // A component doesn't own its look and feel, so the object has to outlive the box; the shared
    // static one does.
    box.setLookAndFeel (&getSharedLnF());
    // Starting colours. Where colourBox is applied later it replaces the text, outline and arrow,
    // but leaves the background set here.
    ComponentColours::set (box, { { juce::ComboBox::backgroundColourId, juce::Colour (0xff04050cu) },
                                  { juce::ComboBox::textColourId, juce::Colour (0xffb0d8f0u) },
                                  { juce::ComboBox::outlineColourId, juce::Colour (0xff00c8e0u) },
                                  { juce::ComboBox::arrowColourId, juce::Colour (0xff00c8e0u) } });
    // Turning the wheel over a box steps its selection and fires onChange just as a pick from the
    // list does, so a handler can run without the list ever being opened.
    box.setScrollWheelEnabled (true);
}

//==============================================================================
void HeadStripInner::setAllTabs (int tab)
{
    // An index outside the tab table is dropped before anything is stored, so neither the strip
    // nor the processor ever receives it from here.
    if (tab < 0 || tab >= kNumTabs)
        return;

    for (int head = 0; head < kNumHeads; ++head)
    {
        // Has to be set before updateTabVisibility, which reads the tab from this array. The
        // processor gets its own atomic copy; the relaxed store carries only the number and gives
        // no ordering with other data.
        tabForHead[head] = tab;
        processor.headTab[head].store (tab, std::memory_order_relaxed);
        updateTabVisibility (head);
    }

    // Needed as well as the visibility update: placeColumn positions only the current tab's
    // controls, so those of the new tab would otherwise appear at old or empty bounds.
    resized();
    repaint();
}

void HeadStripInner::setIndividualModMode (bool on)
{
    // Set first, because both updateTabVisibility and the veil in paintOverChildren read it.
    // Positions don't depend on the mode, so no new layout is needed.
    individualModMode = on;

    for (int head = 0; head < kNumHeads; ++head)
        updateTabVisibility (head);

    // The veil over MOD columns comes and goes with the mode.
    repaint();
}

//==============================================================================
void HeadStripInner::resized()
{
    for (int head = 0; head < kNumHeads; ++head)
    {
        tabSelectors[(size_t) head].setBounds (kColumnPitch * head + 2, 0, kColumnPitch - 4, kSelectorHeight);
        placeColumn (head);
    }

    // Runs after the placing so that each column ends up showing the controls that placeColumn has
    // just positioned. This also makes resized() the call that refreshes a column completely,
    // which is how syncClicked uses it.
    for (int head = 0; head < kNumHeads; ++head)
        updateTabVisibility (head);
}

// Positions one column for its current tab only. Controls of the other tabs keep their former
// bounds, which does no harm while updateTabVisibility hides them, but means that a tab change
// must be followed by a new placement.
void HeadStripInner::placeColumn (int head)
{
    const auto k = (size_t) head;
    const int a = kColumnPitch * head;
    // The x values below are relative to the column's left edge, so the same numbers serve every
    // head; y is relative to the strip's top.
    const auto place = [a] (juce::Component& c, int x, int y, int w, int h) { c.setBounds (a + x, y, w, h); };

    switch (tabForHead[head])
    {
        case phaseTab:
            place (offsetLKnobs[k], 2, 23, 46, 54);
            // Sits between the two knobs, which end at x 48 and start at 66, and is centred on
            // them: 41 + 9 and 23 + 27 both give y 50.
            place (offsetLinkButtons[k], 49, 41, 16, 18);
            place (offsetRKnobs[k], 66, 23, 46, 54);
            place (phaseLButtons[k], 2, 80, 54, 18);
            place (phaseRButtons[k], 58, 80, 54, 18);
            place (swapButtons[k], 2, 101, 110, 18);
            break;

        case filterTab:
            place (bpfFreqKnobs[k], 2, 23, 36, 54);
            place (bpfQKnobs[k], 38, 23, 36, 54);
            place (driveKnobs[k], 74, 23, 36, 54);
            place (lfoDepthKnobs[k], 2, 77, 54, 54);
            place (lfoSyncButtons[k], 58, 77, 51, 16);

            // Reads the same button state as updateTabVisibility, so the rate control placed is
            // the one shown. A change of SYNC therefore needs a new layout, which syncClicked asks
            // for.
            if (lfoSyncButtons[k].getToggleState())
            {
                place (lfoRateLabels[k], 58, 95, 51, 11);
                place (lfoRateCombos[k], 58, 106, 51, 22);
            }
            else
            {
                place (lfoRateKnobs[k], 58, 93, 54, 38);
            }

            place (lfoWaveLabels[k], 12, 134, 90, 11);
            place (lfoWaveCombos[k], 12, 145, 90, 22);
            break;

        case modTab:
            // Four rows that meet without covering each other's edges.
            place (modRateLabels[k], 2, 35, 54, 11);
            place (modRateCombos[k], 2, 48, 54, 22);
            // Shares its cell with the label and note box above. All three are placed whatever
            // SYNC says, unlike on the FILTER tab, and updateTabVisibility picks which of them
            // appear.
            place (modRateKnobs[k], 2, 27, 54, 54);
            place (modDepthKnobs[k], 58, 27, 54, 54);
            place (modSyncButtons[k], 2, 81, 51, 18);
            place (fineDepthButtons[k], 61, 81, 51, 18);
            place (modDurationKnobs[k], 2, 99, 54, 54);
            place (modPhaseKnobs[k], 58, 99, 54, 54);
            place (modWaveCombos[k], 10, 153, 94, 22);
            break;

        case fxTab:
            place (tremoRateKnobs[k], 2, 23, 54, 54);
            place (tremoDepthKnobs[k], 58, 23, 54, 54);
            place (ringFreqKnobs[k], 2, 81, 54, 54);
            // Takes the place of the frequency knob when the head plays notes, centred on it: 94 +
            // 14 and 81 + 27 both give y 108. The RES spinner is set over its pitch knob in the
            // same way, at y 80.
            place (ringTransposeSpinners[k], 2, 94, 54, 28);
            place (ringMixKnobs[k], 58, 81, 54, 54);
            break;

        case resTab:
            place (resModeCombos[k], 9, 27, 96, 22);
            place (resPitchKnobs[k], 2, 53, 54, 54);
            place (resTransposeSpinners[k], 2, 66, 54, 28);
            place (resDecayKnobs[k], 58, 53, 54, 54);
            place (resMixKnobs[k], 30, 111, 54, 54);
            break;

        case eqTab:
        {
            // With a strip 200 high, m is 89: the curve spans 27 to 116, the switch 120 to 138 and
            // the knobs 142 to 196, leaving 4 pixels at the bottom.
            const int m = eqCurveHeight (getHeight());
            place (eqDisplays[k], 2, kEqCurveTop, 110, m);
            place (eqOnButtons[k], 2, m + 31, 110, 18);
            place (eqLowCutKnobs[k], 2, m + 53, 54, 54);
            place (eqHighCutKnobs[k], 58, m + 53, 54, 54);
            break;
        }

        default:
            break;
    }
}

//==============================================================================
void HeadStripInner::updateTabVisibility (int head)
{
    // The head indexes every control array below, so an index out of range has to stop here.
    if (head < 0 || head >= kNumHeads)
        return;

    const auto k = (size_t) head;
    // The clamp keeps the lookup in kTabDefs inside the table whatever the stored tab is.
    const int t = juce::jlimit (0, kNumTabs - 1, tabForHead[head]);
    const auto c = kTabDefs[t].colour;

    // 1. The selector shows the tab.
    auto& selector = tabSelectors[k];

    // This method runs for all heads on every resize and mode change, so the selector is repainted
    // only when something it draws differs.
    if (selector.currentTab != t || selector.tabColour != c || selector.tabName != kTabDefs[t].name)
    {
        selector.currentTab = t;
        selector.tabName = kTabDefs[t].name;
        selector.tabColour = c;
        selector.repaint();
    }

    // 2. FILTER: the rate shows as a note value while the column's own SYNC is on.
    const bool onFilter = t == filterTab;
    const bool lfoSync = lfoSyncButtons[k].getToggleState();

    setAllVisible ({ &bpfFreqKnobs[k], &bpfQKnobs[k], &driveKnobs[k], &lfoDepthKnobs[k], &lfoSyncButtons[k],
                     &lfoWaveCombos[k], &lfoWaveLabels[k] }, onFilter);

    // The note box with its label and the rate knob exclude each other, and off the FILTER tab
    // none of them shows. That is why they are left out of the group above.
    lfoRateCombos[k].setVisible (onFilter && lfoSync);
    lfoRateLabels[k].setVisible (onFilter && lfoSync);
    lfoRateKnobs[k].setVisible (onFilter && ! lfoSync);

    // Hidden controls keep their old colours. That is enough, because showing a tab always passes
    // through here.
    if (onFilter)
    {
        for (auto* knob : { &bpfFreqKnobs[k], &bpfQKnobs[k], &driveKnobs[k], &lfoDepthKnobs[k], &lfoRateKnobs[k] })
            setAccentIfChanged (*knob, c);

        colourSwitch (lfoSyncButtons[k], c, lfoSync);
        ComponentColours::set (lfoRateLabels[k], juce::Label::textColourId, c);
        ComponentColours::set (lfoWaveLabels[k], juce::Label::textColourId, c);
        colourBox (lfoRateCombos[k], c);
        colourBox (lfoWaveCombos[k], c);
    }

    // 3. MOD: the rate follows the parameter; the controls work only per head.
    const bool onMod = t == modTab;
    // syncClicked writes the parameter before it calls this method, so the rate control chosen
    // here already matches the click.
    const bool modSync = isOn ("headModRateSync_", head);

    setAllVisible ({ &modWaveCombos[k], &modSyncButtons[k], &modDepthKnobs[k], &fineDepthButtons[k],
                     &modDurationKnobs[k], &modPhaseKnobs[k] }, onMod);

    modRateLabels[k].setVisible (onMod && modSync);
    modRateCombos[k].setVisible (onMod && modSync);
    modRateKnobs[k].setVisible (onMod && ! modSync);

    const juce::String tooltip = individualModMode ? juce::String() : juce::String::fromUTF8 (kGlobalModTooltip);

    // Done whichever tab is showing, because the enabled state is more than looks:
    // fineDepthClicked skips disabled switches when Shift spreads a click to the other heads. The
    // list type is spelled out because the controls are of different classes.
    for (auto* comp : std::initializer_list<juce::Component*> { &modWaveCombos[k], &modSyncButtons[k], &modRateCombos[k],
                                                                &modRateKnobs[k], &modDepthKnobs[k], &fineDepthButtons[k],
                                                                &modDurationKnobs[k], &modPhaseKnobs[k] })
        comp->setEnabled (individualModMode);

    // For knobs the tooltip goes on the inner slider, the part that the mouse is over. In
    // individual mode the text is empty, which removes the earlier hint.
    for (auto* client : std::initializer_list<juce::SettableTooltipClient*> {
             &modWaveCombos[k], &modSyncButtons[k], &modRateCombos[k], &modRateKnobs[k].slider,
             &modDepthKnobs[k].slider, &fineDepthButtons[k], &modDurationKnobs[k].slider, &modPhaseKnobs[k].slider })
        if (client->getTooltip() != tooltip)
            client->setTooltip (tooltip);

    if (onMod)
    {
        // In global mode the knobs and the rate label drop to a quarter of the colour's strength;
        // boxes and switches keep it in full and are dimmed only by the veil.
        const auto a = individualModMode ? c : c.withAlpha (0.25f);

        for (auto* knob : { &modRateKnobs[k], &modDepthKnobs[k], &modDurationKnobs[k], &modPhaseKnobs[k] })
            setAccentIfChanged (*knob, a);

        colourBox (modWaveCombos[k], c);
        colourBox (modRateCombos[k], c);
        ComponentColours::set (modRateLabels[k], juce::Label::textColourId, a);
        colourSwitch (modSyncButtons[k], c, modSync);
        colourSwitch (fineDepthButtons[k], c, fineDepthButtons[k].getToggleState());
    }

    // 4. MIDI: a head that plays notes shows transposes in place of pitches.
    auto* midiEnabled = processor.apvts.getParameter (PARAM_MIDI_ENABLED);
    // Both the global MIDI switch and the head's own must be on. With the global one on and the
    // head's off, the column still shows pitches; a missing parameter counts as off.
    const bool midiHead = midiEnabled != nullptr && midiEnabled->convertFrom0to1 (midiEnabled->getValue()) > 0.5f
                          && isOn ("headMidiEn_", head);

    // 5. FX
    const bool onFx = t == fxTab;

    setAllVisible ({ &tremoRateKnobs[k], &tremoDepthKnobs[k], &ringMixKnobs[k] }, onFx);

    // Knob and spinner occupy the same cell, so exactly one of them may show while the FX tab is
    // open.
    ringFreqKnobs[k].setVisible (onFx && ! midiHead);
    ringTransposeSpinners[k].setVisible (onFx && midiHead);
    setSpinnerAccent (ringTransposeSpinners[k], c);

    if (onFx)
        for (auto* knob : { &tremoRateKnobs[k], &tremoDepthKnobs[k], &ringFreqKnobs[k], &ringMixKnobs[k] })
            setAccentIfChanged (*knob, c);

    // 6. RES
    const bool onRes = t == resTab;

    setAllVisible ({ &resModeCombos[k], &resDecayKnobs[k], &resMixKnobs[k] }, onRes);

    resPitchKnobs[k].setVisible (onRes && ! midiHead);
    resTransposeSpinners[k].setVisible (onRes && midiHead);
    setSpinnerAccent (resTransposeSpinners[k], c);

    if (onRes)
    {
        for (auto* knob : { &resPitchKnobs[k], &resDecayKnobs[k], &resMixKnobs[k] })
            setAccentIfChanged (*knob, c);

        colourBox (resModeCombos[k], c);
    }

    // 7. PHASE: GAIN and PAN live in the header bar; here they stay hidden.
    gainKnobs[k].setVisible (false);
    panKnobs[k].setVisible (false);

    const bool onPhase = t == phaseTab;

    setAllVisible ({ &offsetLKnobs[k], &offsetRKnobs[k], &offsetLinkButtons[k], &phaseLButtons[k], &phaseRButtons[k],
                     &swapButtons[k] }, onPhase);

    if (onPhase)
    {
        setAccentIfChanged (offsetLKnobs[k], c);
        setAccentIfChanged (offsetRKnobs[k], c);

        for (auto* b : { &phaseLButtons[k], &phaseRButtons[k], &swapButtons[k] })
            ComponentColours::set (*b, juce::TextButton::buttonColourId, b->getToggleState() ? c : juce::Colour (kBlack));

        // Coloured from offsetLinked, the flag that followOffsetLink obeys, so the button shows
        // whether the link is really in force.
        ComponentColours::set (offsetLinkButtons[k], juce::TextButton::buttonColourId,
                                        offsetLinked[head] ? c : juce::Colour (kLinkOffColour));

        for (auto* b : { &phaseLButtons[k], &phaseRButtons[k], &swapButtons[k], &offsetLinkButtons[k] })
            ComponentColours::set (*b, juce::TextButton::textColourOnId, c);
    }

    // 8. EQ
    const bool onEq = t == eqTab;

    setAllVisible ({ &eqLowCutKnobs[k], &eqHighCutKnobs[k], &eqOnButtons[k], &eqDisplays[k] }, onEq);

    if (onEq)
    {
        setAccentIfChanged (eqLowCutKnobs[k], c);
        setAccentIfChanged (eqHighCutKnobs[k], c);
        ComponentColours::set (eqOnButtons[k], juce::TextButton::buttonColourId,
                                  eqOnButtons[k].getToggleState() ? c : juce::Colour (kBlack));
        ComponentColours::set (eqOnButtons[k], juce::TextButton::textColourOnId, juce::Colour (kBlack));
        // Handlers may have skipped this curve while it was hidden, so it is read again from the
        // parameters whenever the column shows EQ; it repaints only if a value differs.
        syncEqDisplay (head);
    }
}

//==============================================================================
void HeadStripInner::paint (juce::Graphics& g)
{
    const float h = (float) getHeight();
    juce::Path cards;

    // All cards go into one path, so a single fill and a single stroke draw them. Each spans x 1
    // to 113 of its column, just enclosing controls placed from 2 to 112.
    for (int i = 0; i < kNumHeads; ++i)
        cards.addRoundedRectangle (1.0f + (float) (kColumnPitch * i), 0.0f, 112.0f, h, 4.0f);

    g.setColour (juce::Colour (kCardFill));
    g.fillPath (cards);
    g.setColour (juce::Colour (kCardOutline));
    g.strokePath (cards, juce::PathStrokeType (1.0f));
}

// Drawn after the child components, since anything from paint() would lie beneath the controls.
// The veil is only a picture; what stops the controls from working is the setEnabled call in
// updateTabVisibility.
void HeadStripInner::paintOverChildren (juce::Graphics& g)
{
    // The veil starts at y 23, below the 20-pixel tab selector, and ends 2 pixels above the
    // bottom: a height of 200 gives 175, covering 23 to 198. The selector stays clear, so the tab
    // can still be changed.
    const int v = getHeight() - 25;

    // A strip too short for its rows has nothing to veil.
    if (individualModMode || v <= 0)
        return;

    const auto text = kModColour.withAlpha (0.55f);

    for (int i = 0; i < kNumHeads; ++i)
    {
        if (tabForHead[i] != modTab)
            continue;

        const int x = 1 + kColumnPitch * i;
        g.setColour (juce::Colour (kCardFill).withAlpha (0.72f));
        g.fillRoundedRectangle ((float) x, 23.0f, 112.0f, (float) v, 3.0f);

        g.setColour (text);
        g.setFont (juce::Font (14.0f));
        // With v at 175 this line covers y 90 to 106 and the smaller one follows directly, from
        // 106 to 118.
        g.drawText ("Global", x, v / 2 + 3, 112, 16, juce::Justification::centred, true);
        g.setFont (juce::Font (9.0f));
        g.drawText ("MODE to enable", x, v / 2 + 19, 112, 12, juce::Justification::centred, true);
    }
}

//==============================================================================
void HeadStripInner::mouseMove (const juce::MouseEvent& e)
{
    const int column = columnAt (e.x);

    // Reports a column once on entering it, not on every movement inside it. After mouseExit has
    // stored -1 the next move always differs, so coming back to the same column is reported again.
    if (column != hoverHead)
    {
        hoverHead = column;

        if (onHoverHead != nullptr)
            onHoverHead (column);
    }
}

void HeadStripInner::mouseExit (const juce::MouseEvent&)
{
    // Without this reset, returning to the column last left would look like no change, and the
    // listener would stay at "no head".
    hoverHead = -1;

    if (onHoverHead != nullptr)
        onHoverHead (-1);
}
