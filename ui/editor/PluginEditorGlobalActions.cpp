// The editor's global controls: their styles, parameter bindings and what
// each one does when clicked or changed (also when a parameter attachment
// clicks a button for a host, preset or randomiser change). Message thread.
#include "ui/editor/PluginEditor.h"

#include "ui/controls/ComponentColours.h"

namespace
{
const juce::Colour kBlack { 0xff000000u };
const juce::Colour kDarkBox { 0xff04050cu };
const juce::Colour kTurquoise = juce::Colours::turquoise;
// The boost button's off and on colours are named here because setUpOutputSection() and
// showBoostState() both set them and have to agree.
const juce::Colour kBoostOffFill { 0xff006000u }, kBoostOffText { 0xff00ff00u }, kBoostOnFill { 0xffcc0000u };

// `fill` and `textOff` are the colours for toggle state off, `on` and `textOn` for toggle state
// on. A handler that later rewrites buttonColourId replaces only the first of the four.
void colourButton (juce::TextButton& b, juce::Colour fill, juce::Colour on, juce::Colour textOff, juce::Colour textOn)
{
    ComponentColours::set (b, { { juce::TextButton::buttonColourId, fill },
                                { juce::TextButton::buttonOnColourId, on },
                                { juce::TextButton::textColourOffId, textOff },
                                { juce::TextButton::textColourOnId, textOn } });
}

// A toggle in the tab style: dark when off, lit in its accent when on.
void makeAccentToggle (juce::TextButton& b, juce::LookAndFeel& style, const juce::String& text, juce::Colour accent)
{
    b.setButtonText (text);
    b.setLookAndFeel (&style);
    // The button flips its own state before its click handler runs, so every handler that calls
    // getToggleState() on such a button reads the new state, not the one before the click.
    b.setClickingTogglesState (true);
    // The fill starts as the off colour. The click handlers, or the show functions they call,
    // rewrite buttonColourId from the toggle state, so a toggle whose state is set without its
    // handler running needs its fill set by hand.
    colourButton (b, kBlack, accent, kBlack, accent);
}

void styleBox (juce::ComboBox& box, juce::LookAndFeel& style, juce::Colour accent, juce::Colour text)
{
    box.setLookAndFeel (&style);
    // The wheel changes the selection without opening the list and counts as a choice: in the MIDI
    // mode box each wheel step runs midiModeChosen().
    box.setScrollWheelEnabled (true);
    ComponentColours::set (box, { { juce::ComboBox::backgroundColourId, kDarkBox },
                                  { juce::ComboBox::textColourId, text },
                                  { juce::ComboBox::outlineColourId, accent },
                                  { juce::ComboBox::arrowColourId, accent } });
}

void fillBox (juce::ComboBox& box, const juce::StringArray& items)
{
    // Item ids start at 1 because a juce::ComboBox uses id 0 for "nothing selected". The item at
    // index 0 gets id 1, so code going from id to choice index subtracts 1.
    for (int i = 0; i < items.size(); ++i)
        box.addItem (items[i], i + 1);
}

void styleCaption (juce::Label& label, const juce::String& text, juce::Colour colour)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (juce::Font (10.0f, juce::Font::bold));
    label.setJustificationType (juce::Justification::centred);
    ComponentColours::set (label, juce::Label::textColourId, colour);
}

// Null when the id is unknown or the parameter is not a choice, so callers test the result before
// using it. The tree keeps ownership.
juce::AudioParameterChoice* choiceParam (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    return dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (id));
}
} // namespace

// Takes the value in the parameter's own units and converts it to the 0..1 range that
// setValueNotifyingHost() expects. An unknown id is ignored.
void WendrelixAudioProcessorEditor::setParam (const juce::String& id, float value)
{
    if (auto* p = processorRef.apvts.getParameter (id))
        p->setValueNotifyingHost (p->convertTo0to1 (value));
}

// The value is in the parameter's own units, not 0..1, which is why switchOn() can compare it with
// 0.5. An unknown id reads as 0, so a missing switch counts as off.
float WendrelixAudioProcessorEditor::rawParam (const juce::String& id) const
{
    auto* v = processorRef.apvts.getRawParameterValue (id);
    return v != nullptr ? v->load (std::memory_order_relaxed) : 0.0f;
}

// Within the sections, a control's attachment is made before anything is derived from its state,
// because the attachment is what copies the parameter's current value into the control.
void WendrelixAudioProcessorEditor::setUpGlobalControls()
{
    setUpLoopSection();
    setUpOutputSection();
    setUpTabRow();
    setUpModulationSection();
    setUpMidiSection();
}

void WendrelixAudioProcessorEditor::setUpLoopSection()
{
    auto& tree = processorRef.apvts;

    for (auto* knob : { &loopKnob, &spreadKnob, &pivotKnob, &skewKnob, &feedbackKnob, &mixKnob, &wetGainKnob })
        knob->setAccent (kGlobalColour);
    skewKnob.slider.getProperties().set ("centerFill", true);

    // While the loop is synced the knob is hidden; the SYNC action moves it to
    // the free speed whenever the switch changes.
    loopKnobAttachment = std::make_unique<SliderAttachment> (
        tree, switchOn (PARAM_LOOP_SYNC) ? PARAM_LOOP_RATE : PARAM_LOOP_SPEED, loopKnob.slider);
    spreadAttachment = std::make_unique<SliderAttachment> (tree, PARAM_HEAD_SPREAD, spreadKnob.slider);
    pivotAttachment = std::make_unique<SliderAttachment> (tree, "spreadPivot", pivotKnob.slider);
    skewAttachment = std::make_unique<SliderAttachment> (tree, "spreadSkew", skewKnob.slider);
    feedbackAttachment = std::make_unique<SliderAttachment> (tree, PARAM_FEEDBACK, feedbackKnob.slider);
    mixAttachment = std::make_unique<SliderAttachment> (tree, PARAM_MIX, mixKnob.slider);
    wetGainAttachment = std::make_unique<SliderAttachment> (tree, PARAM_WET_GAIN, wetGainKnob.slider);

    // The items go in before the attachment is made: a ComboBoxAttachment selects by position in
    // the list, so with an empty box it would have nothing to select for the parameter's current
    // value.
    fillBox (loopRateBox, kNoteUnits);
    styleBox (loopRateBox, baseLnf.get(), kGlobalColour, kGlobalColour.brighter (0.5f));
    loopRateAttachment = std::make_unique<ComboBoxAttachment> (tree, PARAM_LOOP_RATE, loopRateBox);
    styleCaption (loopRateLabel, "LOOP", kGlobalColour);

    makeAccentToggle (loopSyncButton, tabLnf.get(), "SYNC", kGlobalColour);
    // Making the attachment sets the toggle from the parameter and clicks the button if that
    // changes it. The handler is installed afterwards, so this first click doesn't run
    // loopSyncClicked(), which would replace the knob's attachment and lay out the editor during
    // construction.
    loopSyncAttachment = std::make_unique<ButtonAttachment> (tree, PARAM_LOOP_SYNC, loopSyncButton);
    // Set by hand because no handler was installed when the attachment set the toggle.
    loopSyncButton.setColour (juce::TextButton::buttonColourId, loopSyncButton.getToggleState() ? kGlobalColour : kBlack);
    loopSyncButton.onClick = [this] { loopSyncClicked(); };

    makeAccentToggle (loopFbButton, tabLnf.get(), "LOOP FB", kGlobalColour);
    loopFbAttachment = std::make_unique<ButtonAttachment> (tree, PARAM_LOOP_FB, loopFbButton);
    loopFbButton.onClick = [this] {
        loopFbButton.setColour (juce::TextButton::buttonColourId, loopFbButton.getToggleState() ? kGlobalColour : kBlack);
    };
    // Runs the handler once to give the button the fill for the state its attachment has just set.
    // Unlike the SYNC action this one only colours the button, so it can be run during setup.
    loopFbButton.onClick();
}

void WendrelixAudioProcessorEditor::setUpOutputSection()
{
    auto& tree = processorRef.apvts;

    limiterButton.setLookAndFeel (&baseLnf.get());
    limiterButton.setClickingTogglesState (true);
    colourButton (limiterButton, kDarkBox, juce::Colour (0xff003040u), juce::Colour (0xff20d4c0u),
                  juce::Colour (0xff20d4c0u));
    limiterAttachment = std::make_unique<ButtonAttachment> (tree, PARAM_LIMITER, limiterButton);
    // A state change is reported for hovering and pressing as well as for toggling. Setting the
    // same text again changes nothing, so the extra calls do no harm, and the caption follows the
    // toggle whether a click or the attachment changed it.
    limiterButton.onStateChange = [this] {
        limiterButton.setButtonText (limiterButton.getToggleState() ? "LIMITER ON" : "LIMITER OFF");
    };
    limiterButton.onStateChange();

    panicButton.setButtonText ("PANIC");
    panicButton.setLookAndFeel (&panicLnf.get());
    colourButton (panicButton, juce::Colour (0xff8b0000u), juce::Colour (0xffff2020u), juce::Colour (0xffffff00u),
                  juce::Colour (0xffffff00u));
    panicButton.onClick = [this] { panicClicked(); };
    // The button doesn't toggle, so its "on" colours can't show a press. The pressed look is made
    // by swapping the off colours while the mouse button is down and putting them back on the next
    // state change.
    panicButton.onStateChange = [this] {
        const bool down = panicButton.getState() == juce::Button::buttonDown;
        panicButton.setColour (juce::TextButton::buttonColourId, down ? juce::Colour (0xffff2020u) : juce::Colour (0xff8b0000u));
        panicButton.setColour (juce::TextButton::textColourOffId, down ? juce::Colours::white : juce::Colour (0xffffff00u));
    };

    fbBoostButton.setButtonText ("B");
    fbBoostButton.setLookAndFeel (&tabRowLnf.get());
    colourButton (fbBoostButton, kBoostOffFill, kBoostOnFill, kBoostOffText, juce::Colours::white);
    // The boost switch has no attachment, so its first state is read from the parameter here.
    showBoostState (switchOn (PARAM_FB_BOOST));
    // The button isn't set to toggle on a click: its state changes only in showBoostState() and
    // boostWarningDismissed(), so it stays off while the warning is waiting for an answer.
    fbBoostButton.onClick = [this] { boostClicked(); };

    resetButton.setButtonText ("RESET");
    resetButton.setLookAndFeel (&baseLnf.get());
    resetButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff2a0808u));
    resetButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffff6060u));
    resetButton.onClick = [this] { resetClicked(); };

    // Its action is installed by wireRandomisers().
    randomButton.setButtonText ("RND");
    randomButton.setLookAndFeel (&baseLnf.get());
    randomButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff0a1a10u));
    randomButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff40e080u));

    tabsLinkButton.setButtonText ("TABS");
    tabsLinkButton.setLookAndFeel (&baseLnf.get());
    tabsLinkButton.setClickingTogglesState (true);
    colourButton (tabsLinkButton, kDarkBox, juce::Colour (0xff102808u), juce::Colour (0xff60e040u),
                  juce::Colour (0xff60e040u));
    tabsLinkButton.setTooltip ("ON: clicking any tab changes all heads  |  OFF: per-head tabs");

    vuWaveButton.setButtonText ("VU");
    vuWaveButton.setLookAndFeel (&baseLnf.get());
    vuWaveButton.setClickingTogglesState (true);
    colourButton (vuWaveButton, kDarkBox, juce::Colour (0xff003040u), juce::Colour (0xff20d4c0u),
                  juce::Colour (0xff20d4c0u));
    // Switches only what the disk view draws. The state lives in the button and the view, and no
    // parameter is written. The caption names the view being shown, not the one a click would
    // bring.
    vuWaveButton.onClick = [this] {
        const bool on = vuWaveButton.getToggleState();
        vuWaveButton.setButtonText (on ? "WAVE" : "VU");
        diskView.showWaveform = on;
        diskView.repaint();
    };

    freezeButton.setButtonText ("BFR");
    freezeButton.setLookAndFeel (&freezeLnf.get());
    // Momentary: the flag is true only while the button is held, and the state change on release
    // stores false. Relaxed order is enough because no other data is handed over with the flag.
    freezeButton.onStateChange = [this] {
        processorRef.freezeLoop.store (freezeButton.getState() == juce::Button::buttonDown, std::memory_order_relaxed);
    };
}

void WendrelixAudioProcessorEditor::setUpTabRow()
{
    for (int k = 0; k < kNumTabRow; ++k)
    {
        auto& tab = tabRowButtons[k];
        tab.setButtonText (tabRow()[k].name);
        tab.setLookAndFeel (&tabRowLnf.get());
        tab.setColour (juce::TextButton::buttonColourId, tabRow()[k].colour);
        tab.setColour (juce::TextButton::textColourOffId, kBlack);
        // `k` is captured by value, since the handler runs long after the loop variable is gone.
        // The row's index is passed on as the tab index, so the order of tabRow() has to match the
        // order of the heads' tabs.
        tab.onClick = [this, k] { selectTabForAllHeads (k); };

        // Its action is installed by wireRandomisers().
        auto& r = tabRandomButtons[k];
        r.setButtonText ("R");
        r.setLookAndFeel (&tabRowLnf.get());
        r.setColour (juce::TextButton::buttonColourId, tabRow()[k].colour);
        r.setColour (juce::TextButton::textColourOffId, kBlack);
    }
}

void WendrelixAudioProcessorEditor::setUpModulationSection()
{
    auto& tree = processorRef.apvts;

    makeAccentToggle (modModeButton, tabLnf.get(), "Global Modulation", kModColour);
    // Made before the handler is installed, so the first update only sets the toggle. The mode is
    // applied at the end of this function, once MUSICAL has its state as well.
    modModeAttachment = std::make_unique<ButtonAttachment> (tree, PARAM_MOD_MODE, modModeButton);
    modModeButton.onClick = [this] { modModeClicked(); };

    // The attachment pairs items with the parameter's choices by position, so this list has to
    // keep the order and number of those choices.
    fillBox (modWaveBox, { "Sine", "Sawtooth", "Triangle", "Square", "Rev. Saw", "S&H", "Smooth Rnd" });
    styleBox (modWaveBox, baseLnf.get(), kModColour, kModColour.brighter (0.5f));
    modWaveAttachment = std::make_unique<ComboBoxAttachment> (tree, PARAM_MOD_WAVE, modWaveBox);

    fillBox (modRateBox, kNoteUnits);
    styleBox (modRateBox, baseLnf.get(), kModColour, kModColour.brighter (0.5f));
    modRateAttachment = std::make_unique<ComboBoxAttachment> (tree, PARAM_MOD_RATE, modRateBox);
    styleCaption (modRateLabel, "MOD RATE", kModColour);

    for (auto* knob : { &modRateKnob, &modDepthKnob, &modDurationKnob, &pitchKnob })
        knob->setAccent (kModColour);
    // The free rate and the synced rate are separate parameters with a control each, so switching
    // SYNC only swaps which control is visible and the knob keeps this attachment.
    modRateKnobAttachment = std::make_unique<SliderAttachment> (tree, PARAM_MOD_RATE_FREE, modRateKnob.slider);
    modDepthAttachment = std::make_unique<SliderAttachment> (tree, PARAM_MOD_DEPTH, modDepthKnob.slider);

    makeAccentToggle (modSyncButton, tabLnf.get(), "SYNC", kModColour);
    modSyncAttachment = std::make_unique<ButtonAttachment> (tree, PARAM_MOD_RATE_SYNC, modSyncButton);
    modSyncButton.setColour (juce::TextButton::buttonColourId, modSyncButton.getToggleState() ? kModColour : kBlack);
    modSyncButton.onClick = [this] { modSyncClicked(); };

    makeAccentToggle (fineDepthButton, tabLnf.get(), "FINE DEPTH", kModColour);
    // Fine depth has no parameter attachment: the handler passes the state straight to the
    // processor's flag. Setting the toggle without a notification would leave both the flag and
    // the fill as they were.
    fineDepthButton.onClick = [this] {
        const bool on = fineDepthButton.getToggleState();
        fineDepthButton.setColour (juce::TextButton::buttonColourId, on ? kModColour : kBlack);
        processorRef.modFineGlobal.store (on, std::memory_order_relaxed);
    };

    makeAccentToggle (musicalButton, tabLnf.get(), "MUSICAL", kModColour);
    musicalAttachment = std::make_unique<ButtonAttachment> (tree, PARAM_MUSICAL_MODE, musicalButton);
    musicalButton.onClick = [this] { musicalClicked(); };

    // The attachments install their parameters' texts; these replace them.
    modDurationAttachment = std::make_unique<SliderAttachment> (tree, PARAM_MOD_DURATION, modDurationKnob.slider);
    // The parameter runs in fractions and the text in whole percent: 0.25 is shown as "25%".
    modDurationKnob.slider.textFromValueFunction = [] (double v) { return juce::String (juce::roundToInt (100.0 * v)) + "%"; };
    // The percent sign is optional when typing: "25%" and "25" both give 0.25.
    modDurationKnob.slider.valueFromTextFunction = [] (const juce::String& t) {
        return t.trimCharactersAtEnd ("%").getDoubleValue() / 100.0;
    };

    pitchAttachment = std::make_unique<SliderAttachment> (tree, PARAM_MUSICAL_PITCH, pitchKnob.slider);
    // Only the plus has to be added, as a negative number brings its own sign: 7 is shown as "+7
    // st", -3 as "-3 st" and 0 as "+0 st".
    pitchKnob.slider.textFromValueFunction = [] (double v) {
        return (v >= 0.0 ? "+" : "") + juce::String (juce::roundToInt (v)) + " st";
    };
    // trimCharactersAtEnd() strips any run of the given characters, not the exact suffix, so "+7
    // st", "7st" and "7" all read as 7.
    pitchKnob.slider.valueFromTextFunction = [] (const juce::String& t) {
        return t.trimCharactersAtEnd (" st").getDoubleValue();
    };
    pitchKnob.setEnabled (false);

    // Has to come after the MUSICAL attachment, because applyModulationMode() reads that button's
    // toggle to decide between the rate controls and the pitch knob.
    applyModulationMode (switchOn (PARAM_MOD_MODE));
    // The same tab that modModeClicked() opens when individual modulation is switched on, so an
    // editor opened in that mode starts with the same view.
    if (switchOn (PARAM_MOD_MODE))
        selectTabForAllHeads (2);
}

void WendrelixAudioProcessorEditor::setUpMidiSection()
{
    auto& tree = processorRef.apvts;

    makeAccentToggle (midiEnableButton, tabLnf.get(), "MIDI Enable", kTurquoise);
    // Replaces all four colours just set, so that the caption is grey when off and turquoise when
    // on.
    colourButton (midiEnableButton, kBlack, kBlack, juce::Colours::grey, kTurquoise);
    const bool midiOn = switchOn (PARAM_MIDI_ENABLED);
    // MIDI Enable has no attachment: the state is read from the parameter here, and
    // midiEnableClicked() writes it back. Without a notification, opening the editor writes
    // nothing to the parameter.
    midiEnableButton.setToggleState (midiOn, juce::dontSendNotification);
    midiEnableButton.setColour (juce::TextButton::buttonColourId, midiOn ? kTurquoise : kBlack);
    midiEnableButton.onClick = [this] { midiEnableClicked(); };

    fillBox (midiModeBox, { "Round Robin", "Pitch-Sorted Poly", "Polyphonic RR", "Poly-Alloc" });
    styleBox (midiModeBox, baseLnf.get(), kTurquoise, kTurquoise.darker (0.1f));
    const auto* mode = choiceParam (tree, PARAM_MIDI_MODE);
    // Shown before onChange is installed and without a notification, so opening an editor doesn't
    // clear the held notes. Index 0 stands in if there is no such choice parameter.
    showMidiMode (mode != nullptr ? mode->getIndex() : 0);
    midiModeBox.onChange = [this] { midiModeChosen(); };

    stopModeLabel.setLookAndFeel (&stopArrowLnf.get());
    stopModeLabel.setFont (juce::Font (11.0f));
    stopModeLabel.setJustificationType (juce::Justification::centred);
    const auto* stop = choiceParam (tree, PARAM_MIDI_STOP_MODE);
    showStopMode (stop != nullptr ? stop->getIndex() : 0);

    stopPrevButton.setButtonText ("<");
    stopNextButton.setButtonText (">");
    for (auto* arrow : { &stopPrevButton, &stopNextButton })
        arrow->setLookAndFeel (&stopArrowLnf.get());
    stopPrevButton.onClick = [this] { stepStopMode (-1); };
    stopNextButton.onClick = [this] { stepStopMode (+1); };

    mtsLabel.setText ("MTS", juce::dontSendNotification);
    mtsLabel.setFont (juce::Font (10.0f, juce::Font::bold));
    mtsLabel.setJustificationType (juce::Justification::centred);
    mtsLabel.setColour (juce::Label::textColourId, kAccentColour.withAlpha (0.3f));
    mtsLabel.setTooltip ("MTS-ESP: no master connected");

    // Comes after both the mode box and the arrows are set up, and also covers the header bar's
    // MIDI buttons, so everything that depends on the switch starts in the right state.
    setMidiControlsEnabled (midiOn);
    refreshAllColumns();
}

// ---- Actions ----

void WendrelixAudioProcessorEditor::showLoopSync (bool on)
{
    // The note-value box with its caption and the free-speed knob are alternatives: exactly one of
    // the two is visible. Callers lay out the editor afterwards if they need to.
    loopSyncButton.setColour (juce::TextButton::buttonColourId, on ? kGlobalColour : kBlack);
    loopRateBox.setVisible (on);
    loopRateLabel.setVisible (on);
    loopKnob.setVisible (! on);
}

void WendrelixAudioProcessorEditor::loopSyncClicked()
{
    showLoopSync (loopSyncButton.getToggleState());
    // The old attachment has to go before the new one is made. Plain assignment would build the
    // new one first, and as that sets the slider's range and value, the old one would still be
    // listening and write them to its own parameter.
    loopKnobAttachment.reset();
    loopKnobAttachment = std::make_unique<SliderAttachment> (processorRef.apvts, PARAM_LOOP_SPEED, loopKnob.slider);
    resized();
}

void WendrelixAudioProcessorEditor::showBoostState (bool on)
{
    // Only shows the state: no notification is sent and no parameter is written, so callers that
    // change the boost also call setParam().
    fbBoostButton.setToggleState (on, juce::dontSendNotification);
    fbBoostButton.setColour (juce::TextButton::buttonColourId, on ? kBoostOnFill : kBoostOffFill);
    fbBoostButton.setColour (juce::TextButton::textColourOffId, on ? juce::Colours::white : kBoostOffText);
}

void WendrelixAudioProcessorEditor::panicClicked()
{
    setParam (PARAM_FEEDBACK, 0.0f);
    showBoostState (false);
    setParam (PARAM_FB_BOOST, 0.0f);
    // Requested last, after feedback and boost have been set to 0. The processor acts on the flag
    // itself; nothing is reset on this thread.
    processorRef.resetRequested.store (true);
}

void WendrelixAudioProcessorEditor::boostClicked()
{
    // Switching off takes effect at once. Switching on has to be confirmed in the warning first.
    if (fbBoostButton.getToggleState())
    {
        showBoostState (false);
        setParam (PARAM_FB_BOOST, 0.0f);
        return;
    }

    // The answer arrives after this function has returned, perhaps after the editor has closed.
    // The safe pointer turns null when the editor is deleted, and the answer is then dropped.
    showBoostWarning ([safe = juce::Component::SafePointer<WendrelixAudioProcessorEditor> (this)] (int result) {
        if (auto* editor = safe.getComponent())
            editor->boostWarningDismissed (result);
    });
}

void WendrelixAudioProcessorEditor::boostWarningDismissed (int result)
{
    // Only 1, the confirming button's value, switches the boost on. The other button and the
    // Escape key give 0, which leaves the parameter untouched.
    if (result == 1)
    {
        fbBoostButton.setToggleState (true, juce::dontSendNotification);
        setParam (PARAM_FB_BOOST, 1.0f);
    }
    // Runs for either answer and takes the colours from the toggle, which is why the toggle is set
    // first above.
    showBoostState (fbBoostButton.getToggleState());
}

void WendrelixAudioProcessorEditor::showBoostWarning (std::function<void (int)> onResult)
{
    const juce::StringArray lines {
        "Feedback Boost increases the feedback signal significantly.",
        "",
        "While the output limiter caps at +3 dBFS, sustained infinite feedback",
        "can cause loud, unexpected bursts - especially at high feedback settings.",
        "",
        "Lower your volume or monitor level before enabling this mode.",
    };

    auto* window = new juce::AlertWindow ("!  Feedback Boost Warning", lines.joinIntoString ("\n"),
                                          juce::MessageBoxIconType::NoIcon, nullptr);
    window->setColour (juce::AlertWindow::backgroundColourId, juce::Colour (0xff0d1020u));
    window->setColour (juce::AlertWindow::textColourId, juce::Colour (0xffc8d8f0u));
    window->setColour (juce::AlertWindow::outlineColourId, juce::Colour (0xff20d4c0u));
    window->addButton ("I Want the Feedback", 1);
    window->addButton ("No Need to Lose My Hearing", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // The window keeps its buttons to itself; they are found among its children.
    for (auto* child : window->getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (child))
        {
            // Compares with the caption given to addButton() above. The two texts have to stay
            // identical, or the confirming button gets the colours of the declining one.
            const bool yes = b->getButtonText() == "I Want the Feedback";
            const auto text = yes ? juce::Colours::white : juce::Colour (0xff80ff80u);
            b->setColour (juce::TextButton::buttonColourId, yes ? juce::Colour (0xffaa2200u) : juce::Colour (0xff006020u));
            b->setColour (juce::TextButton::textColourOffId, text);
            b->setColour (juce::TextButton::textColourOnId, text);
        }

    // A safe pointer, not an owner: it becomes null by itself when the window is deleted.
    boostWarning = window;
    // The last argument makes the modal manager delete the window once it is dismissed, so nothing
    // here frees it. The call returns at once, and the answer comes through the callback.
    window->enterModalState (true, juce::ModalCallbackFunction::create (std::move (onResult)), true);
}

void WendrelixAudioProcessorEditor::selectTabForAllHeads (int tab)
{
    headStrip.setAllTabs (tab);
}

void WendrelixAudioProcessorEditor::resetClicked()
{
    // getDefaultValue() is already in the 0..1 range, so it is passed on without the conversion
    // setParam() makes.
    for (auto* p : processorRef.getParameters())
        p->setValueNotifyingHost (p->getDefaultValue());

    // Like a preset load, a bulk change: the controls no attachment drives
    // (the MIDI mode box among them) follow, and the solo is cleared.
    resyncUIFromAPVTS();
}

void WendrelixAudioProcessorEditor::clearSolo()
{
    headerBar.resetSolo();
}

void WendrelixAudioProcessorEditor::applyModulationMode (bool individual)
{
    modModeButton.setButtonText (individual ? "Individual Modulation" : "Global Modulation");
    modModeButton.setColour (juce::TextButton::buttonColourId, individual ? kModColour : kBlack);

    // MUSICAL, when on, keeps the rate controls off in global mode too.
    const bool global = ! individual;
    const bool musical = musicalButton.getToggleState();
    // The list's type is spelled out because the controls are of different classes, and a plain
    // braced list of their addresses has no common type to deduce.
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &modWaveBox, &modDepthKnob, &fineDepthButton, &modDurationKnob, &musicalButton })
        c->setEnabled (global);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &modSyncButton, &modRateBox, &modRateKnob })
        c->setEnabled (global && ! musical);
    // Pitch and rate controls exclude each other. In global mode with MUSICAL on, pitch is enabled
    // and the rate controls are not; with it off, the reverse. In individual mode both are
    // disabled.
    pitchKnob.setEnabled (global && musical);
    headStrip.setIndividualModMode (individual);
}

void WendrelixAudioProcessorEditor::modModeClicked()
{
    const bool individual = modModeButton.getToggleState();
    // No parameter is written here: a user's click is passed on by the button's attachment, and a
    // parameter change arrives as a click from that same attachment.
    applyModulationMode (individual);
    // Only entering individual mode changes the heads' tabs. Going back to global leaves them as
    // they are.
    if (individual)
        selectTabForAllHeads (2);
}

void WendrelixAudioProcessorEditor::showModSync (bool on)
{
    modSyncButton.setColour (juce::TextButton::buttonColourId, on ? kModColour : kBlack);
    modRateBox.setVisible (on);
    modRateLabel.setVisible (on);
    modRateKnob.setVisible (! on);
}

void WendrelixAudioProcessorEditor::modSyncClicked()
{
    showModSync (modSyncButton.getToggleState());
    // The box and the knob have just traded visibility, so the editor is laid out again. No
    // attachment is replaced here, unlike in loopSyncClicked(), since each control has its own
    // parameter.
    resized();
}

void WendrelixAudioProcessorEditor::musicalClicked()
{
    const bool on = musicalButton.getToggleState();
    musicalButton.setColour (juce::TextButton::buttonColourId, on ? kMod : kBlack);
    pitchKnob.setEnabled (on);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &modSyncButton, &modRateBox, &modRateKnob })
        c->setEnabled (! on);
}

void WendrelixAudioProcessorEditor::setMidiControlsEnabled (bool on)
{
    // Only enables or greys the controls. Their parameters and the choices shown are kept, so
    // switching MIDI off and on again brings back the same settings.
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &midiModeBox, &stopPrevButton, &stopNextButton, &stopModeLabel })
        c->setEnabled (on);
    for (auto& m : headerBar.midiButtons)
        m.setEnabled (on);
}

void WendrelixAudioProcessorEditor::refreshColumn (int head)
{
    headStrip.updateTabVisibility (head);
}

void WendrelixAudioProcessorEditor::refreshAllColumns()
{
    for (int head = 0; head < kNumHeads; ++head)
        refreshColumn (head);
}

void WendrelixAudioProcessorEditor::midiEnableClicked()
{
    const bool on = midiEnableButton.getToggleState();
    midiEnableButton.setColour (juce::TextButton::buttonColourId, on ? kTurquoise : kBlack);
    // Written here because no attachment does it. A host or preset change therefore doesn't reach
    // this button by itself and has to be shown through another path.
    setParam (PARAM_MIDI_ENABLED, on ? 1.0f : 0.0f);
    setMidiControlsEnabled (on);
    refreshAllColumns();
}

void WendrelixAudioProcessorEditor::midiModeChosen()
{
    // Id 0 means the box has no selection, which is no choice to pass on.
    const int id = midiModeBox.getSelectedId();
    if (id <= 0)
        return;

    if (auto* mode = choiceParam (processorRef.apvts, PARAM_MIDI_MODE))
    {
        // Turns the 1-based id into an index and then into 0..1: with four choices, id 3 is index
        // 2 and gives 2 / 3. Fewer than two choices would divide by zero or less, so they give 0.
        const int n = mode->choices.size();
        mode->setValueNotifyingHost (n < 2 ? 0.0f : (float) juce::jlimit (0, n - 1, id - 1) / (float) (n - 1));
    }

    // The audio thread owns the note assignment; it forgets every held note at
    // its next block.
    processorRef.requestMidiAssignmentClear();
}

void WendrelixAudioProcessorEditor::showMidiMode (int index)
{
    // Shown without running the box's action: only a choice in the box itself
    // clears the held notes.
    const int id = juce::jlimit (1, juce::jmax (1, midiModeBox.getNumItems()), index + 1);
    // Ids are the index plus one, limited to the items present: with four items index 3 selects id
    // 4, and so does index 9. An id already selected is left alone.
    if (midiModeBox.getSelectedId() != id)
        midiModeBox.setSelectedId (id, juce::dontSendNotification);
}

void WendrelixAudioProcessorEditor::showStopMode (int index)
{
    const auto& names = stopModeNames();
    const auto text = names[juce::jlimit (0, names.size() - 1, index)];
    // Compared first, so showing the same mode repeatedly doesn't touch the label.
    if (stopModeLabel.getText() != text)
        stopModeLabel.setText (text, juce::dontSendNotification);
}

void WendrelixAudioProcessorEditor::stepStopMode (int direction)
{
    auto* stop = choiceParam (processorRef.apvts, PARAM_MIDI_STOP_MODE);
    if (stop == nullptr)
        return;

    const int i = juce::jlimit (0, 2, stop->getIndex());
    // Steps round the three modes. Going back adds 2 instead of subtracting 1, so the remainder is
    // never negative: 0 goes to (0 + 2) % 3 = 2, and forward from 2 gives 3 % 3 = 0.
    const int next = direction < 0 ? (i + 2) % 3 : (i + 1) % 3;
    const int n = stop->choices.size();
    // An index becomes 0..1 by dividing by the last index: with three choices, 1 gives 0.5 and 2
    // gives 1.
    stop->setValueNotifyingHost (n < 2 ? 0.0f : (float) next / (float) (n - 1));
    // The label has no attachment, so the new mode is shown directly.
    showStopMode (next);
}
