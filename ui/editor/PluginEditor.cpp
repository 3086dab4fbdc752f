// The editor's construction and destruction, its static tables and the
// identifier arrays of the refresh. Message thread.
#include "ui/editor/PluginEditor.h"

#include "ui/editor/EditorParamIDs.h"
#include "ui/editor/PresetSettings.h"

const WendrelixAudioProcessorEditor::TabRowEntry (&WendrelixAudioProcessorEditor::tabRow())[kNumTabRow]
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid. The position is the tab number that headTab stores, and it has to match the
    // order of PatchRandomiser::kTabPerHead.
    static const TabRowEntry kTabRow[kNumTabRow] = {
        { "PHASE", juce::Colour (0xffd9ccacu) }, { "FILTER", juce::Colour (0xff00c8e0u) },
        { "MOD", kModColour },                  { "FX", juce::Colour (0xff6090f0u) },
        { "RES", juce::Colour (0xff00e080u) },   { "EQ", juce::Colour (0xffff8040u) },
    };
    return kTabRow;
}

const juce::StringArray& WendrelixAudioProcessorEditor::stopModeNames()
{
    static const juce::StringArray kStopNames { "Stop No", "Stop Res Ring", "Stop All" };
    return kStopNames;
}

WendrelixAudioProcessorEditor::WendrelixAudioProcessorEditor (WendrelixAudioProcessor& p)
    : juce::AudioProcessorEditor (p), processorRef (p)
{
    // The result is ignored; the call is made so that the strings are built here and not during
    // the first refresh.
    EditorParamIDs::get();

    // The set-up steps add their controls to the editor itself; moveChildrenIntoPane later hands
    // them all to the pane in one go. A control added after that call stays outside the scrolled
    // content.
    setUpGlobalControls();
    addGlobalControls();
    setUpPresetBar();
    wireRandomisers();
    wireInfoButton();
    addViews();
    wireHeadColumns();

    addAndMakeVisible (headerHolder);
    headerHolder.addAndMakeVisible (headerBar);
    // The holder itself lets clicks through to what lies beneath it, while its children still
    // receive theirs.
    headerHolder.setInterceptsMouseClicks (false, true);

    // False means the viewport does not own the strip, which is a member of the editor and must
    // not be deleted twice.
    stripViewport.setViewedComponent (&headStrip, false);
    stripViewport.setScrollBarsShown (false, true);
    stripViewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);
    stripViewport.getHorizontalScrollBar().addListener (this);
    stripViewport.getHorizontalScrollBar().setLookAndFeel (&baseLnf.get());
    addAndMakeVisible (stripViewport);

    // Has to run after the last control is added and before mainViewport is, or the viewport would
    // be moved into the very pane it shows.
    moveChildrenIntoPane();
    tooltipWindow.emplace (&contentPane, 400);
    // Captures the editor, which owns the pane, so the callback cannot be used after the editor is
    // gone.
    contentPane.onPaint = [this] (juce::Graphics& g) { paintContent (g); };

    mainViewport.setViewedComponent (&contentPane, false);
    mainViewport.setScrollBarsShown (false, false);
    mainViewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);
    mainViewport.getVerticalScrollBar().setLookAndFeel (&baseLnf.get());
    mainViewport.getHorizontalScrollBar().setLookAndFeel (&baseLnf.get());
    addAndMakeVisible (mainViewport);

    setSize (kPaneWidth, kPaneHeight);
    setResizable (true, false);
    // The upper limit equals the pane size, so the window can shrink to 300 x 200 but never grow
    // past its starting size.
    setResizeLimits (300, 200, kPaneWidth, kPaneHeight);

    restoreHeadTabs();

    // The views refresh on the editor's tick, so their own timers never start.
    scope.processor = &processorRef;
    spectrum.processor = &processorRef;

    syncControlsFromParameters();
    // setSize may already have laid the editor out, but that was before the tabs were restored and
    // the controls synced; this pass uses their final state.
    resized();

    // Added after the move so that it remains a direct child of the editor, above mainViewport,
    // and is not scrolled or clipped with the pane.
    addAndMakeVisible (valueOverlay);
    valueOverlay.setAlwaysOnTop (true);
    wireValueBubbles();

    // Started last, so that the first tick finds every control, view and callback in place.
    startTimerHz (60);
}

WendrelixAudioProcessorEditor::~WendrelixAudioProcessorEditor()
{
    // A warning still open when the host closes the window goes with it; its
    // callback finds the editor gone and does nothing.
    if (auto* warning = boostWarning.getComponent())
        warning->exitModalState (0);
    closePresetWindows();

    // The listener and the styles set on the scroll bars in the constructor are undone here, while
    // the editor, the bars and the style objects all still exist.
    stripViewport.getHorizontalScrollBar().removeListener (this);
    stripViewport.getHorizontalScrollBar().setLookAndFeel (nullptr);
    mainViewport.getVerticalScrollBar().setLookAndFeel (nullptr);
    mainViewport.getHorizontalScrollBar().setLookAndFeel (nullptr);

    stopTimer();
    // Attachments refer to their controls and unregister from them when destroyed, so they are
    // released while the controls are alive, whatever the order of the members. The timer is
    // stopped first, so no tick sees them half released.
    releaseAttachments();
    clearControlStyles();
}

void WendrelixAudioProcessorEditor::releaseAttachments()
{
    // There are three loops because a braced list must hold pointers of a single type, and knobs,
    // switches and combo boxes each have their own attachment type.
    for (auto* a : { &loopKnobAttachment, &spreadAttachment, &pivotAttachment, &skewAttachment, &feedbackAttachment,
                     &mixAttachment, &wetGainAttachment, &modRateKnobAttachment, &modDepthAttachment,
                     &modDurationAttachment, &pitchAttachment })
        a->reset();
    for (auto* a : { &loopSyncAttachment, &loopFbAttachment, &limiterAttachment, &modModeAttachment,
                     &modSyncAttachment, &musicalAttachment })
        a->reset();
    for (auto* a : { &loopRateAttachment, &modWaveAttachment, &modRateAttachment })
        a->reset();
}

void WendrelixAudioProcessorEditor::clearControlStyles()
{
    // A component keeps only a plain pointer to its style, so each one is cleared before the style
    // objects go. A control that is given its own style elsewhere belongs in this list too.
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &modModeButton, &loopSyncButton, &loopFbButton, &limiterButton, &panicButton, &fbBoostButton,
             &modSyncButton, &fineDepthButton, &musicalButton, &midiEnableButton, &stopPrevButton, &stopNextButton,
             &stopModeLabel, &midiModeBox, &modRateBox, &modWaveBox, &loopRateBox, &resetButton, &randomButton,
             &tabsLinkButton, &vuWaveButton, &freezeButton, &presetNameButton, &presetPrevButton,
             &presetNextButton, &saveButton, &deleteButton, &folderButton, &folderResetButton, &infoButton })
        c->setLookAndFeel (nullptr);

    for (int k = 0; k < kNumTabRow; ++k)
    {
        tabRowButtons[k].setLookAndFeel (nullptr);
        tabRandomButtons[k].setLookAndFeel (nullptr);
    }
}

void WendrelixAudioProcessorEditor::addGlobalControls()
{
    // The order matters: moveChildrenIntoPane reverses the stacking, so a control listed earlier
    // ends up above a later one. That is why fbBoostButton and feedbackLed stand before
    // feedbackKnob.
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &loopKnob, &loopSyncButton, &loopFbButton, &limiterButton, &panicButton, &fbBoostButton, &feedbackLed,
             &loopRateBox, &loopRateLabel, &spreadKnob, &pivotKnob, &skewKnob, &feedbackKnob, &mixKnob,
             &wetGainKnob, &resetButton, &randomButton, &tabsLinkButton })
        addAndMakeVisible (c);

    for (int k = 0; k < kNumTabRow; ++k)
    {
        addAndMakeVisible (tabRowButtons[k]);
        addAndMakeVisible (tabRandomButtons[k]);
    }

    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &vuWaveButton, &freezeButton, &modModeButton, &modWaveBox, &modRateBox, &modRateLabel, &modRateKnob,
             &modSyncButton, &modDepthKnob, &fineDepthButton, &musicalButton, &pitchKnob, &midiEnableButton,
             &midiModeBox, &stopModeLabel, &stopPrevButton, &stopNextButton, &mtsLabel, &modDurationKnob })
        addAndMakeVisible (c);

    // Which of the synced or free controls show depends on the parameters;
    // the MUSICAL pair is bound but never shown.
    showLoopSync (switchOn (PARAM_LOOP_SYNC));
    showModSync (switchOn (PARAM_MOD_RATE_SYNC));
    // The hiding has to follow the loops above, because addAndMakeVisible turns every listed
    // control visible.
    musicalButton.setVisible (false);
    pitchKnob.setVisible (false);
}

void WendrelixAudioProcessorEditor::addViews()
{
    addAndMakeVisible (diskView);
    // The disk is repainted on every tick and the scopes at 30 and 20 Hz; each
    // keeps the pane's still decorations under it in its own cached still parts,
    // so the pane needn't be painted beneath them.
    const auto backdropOf = [this] (juce::Component& view)
    {
        // The view is held by reference and its position is read on each paint, so the backdrop
        // follows a later change of layout.
        return [this, &view] (juce::Graphics& g)
        {
            // paintContent draws in pane coordinates. For a view at (100, 40) the origin moves by
            // (-100, -40), so the part of the decorations that lies under the view lands at its
            // own top left corner.
            g.addTransform (juce::AffineTransform::translation (view.getPosition().toFloat()).inverted());
            paintContent (g);
        };
    };
    diskView.paintBackdrop = backdropOf (diskView);
    scope.frameCache.paintBackdrop = backdropOf (scope);
    spectrum.frameCache.paintBackdrop = backdropOf (spectrum);
    for (juce::Component* view : { static_cast<juce::Component*> (&diskView), static_cast<juce::Component*> (&scope),
                                   static_cast<juce::Component*> (&spectrum) })
        view->setOpaque (true);
    // An opaque component promises to fill its whole bounds, and JUCE then skips the parent
    // beneath it. This relies on the backdrops set above; without them stale pixels could show.
    addAndMakeVisible (scope);
    addAndMakeVisible (spectrum);
    // Sending the scopes to the back here brings them to the front of the pane, since the move
    // reverses the order: spectrum ends up topmost, with scope just below it.
    scope.toBack();
    spectrum.toBack();
}

void WendrelixAudioProcessorEditor::moveChildrenIntoPane()
{
    // Highest index first, so the pane stacks them in reverse: the views added
    // last in the editor's order end up on top, "B" and the LED above FEEDBACK.
    for (int i = getNumChildComponents() - 1; i >= 0; --i)
    {
        // Adding a child to the pane removes it from the editor. Counting down keeps the lower
        // indices valid: children A, B, C are moved as C, B, A, which leaves A on top.
        auto* child = getChildComponent (i);
        // The visibility is carried over as it was, so controls hidden earlier, such as pitchKnob
        // and the unused half of a synced or free pair, stay hidden.
        const bool visible = child->isVisible();
        contentPane.addChildComponent (child);
        child->setVisible (visible);
    }
}

void WendrelixAudioProcessorEditor::restoreHeadTabs()
{
    for (int head = 0; head < kNumHeads; ++head)
    {
        // The tab is kept in the processor, which outlives the editor, so a reopened window shows
        // the same tabs. The value is limited before use as an index: 9 becomes 5 and -1 becomes
        // 0. Relaxed order is enough, as no other data depends on it.
        const int tab = juce::jlimit (0, kNumTabRow - 1, processorRef.headTab[head].load (std::memory_order_relaxed));
        headStrip.tabForHead[head] = tab;
        // The limited value is written back so that the strip and the processor agree.
        processorRef.headTab[head].store (tab, std::memory_order_relaxed);
        headStrip.updateTabVisibility (head);
    }
    headStrip.resized();
    headStrip.repaint();
}

void WendrelixAudioProcessorEditor::wireHeadColumns()
{
    // Hovering a head marks it on the disk; leaving keeps the last one marked.
    auto selectHead = [this] (int head) {
        // A negative number means that no head is under the mouse.
        if (head < 0)
            return;
        diskView.selectedHead = head;
        diskView.repaint();
    };
    headerBar.onHoverHead = selectHead;
    headStrip.onHoverHead = selectHead;
    // The new state is not needed, as the whole column of that head is refreshed.
    headerBar.onMidiToggled = [this] (int head, bool) { refreshColumn (head); };
    // Asked for at the moment of use, so the strip needs no copy of the link state that could go
    // stale.
    headStrip.isTabLinked = [this] { return tabsLinkButton.getToggleState(); };
}

void WendrelixAudioProcessorEditor::wireValueBubbles()
{
    // The callback is handed to many knobs, some of which may be destroyed after the overlay. The
    // safe pointer turns null once the overlay is gone, and the call then does nothing.
    auto bubble = [safe = juce::Component::SafePointer<KnobValueOverlay> (&valueOverlay)] (
                      juce::Component* source, const juce::String& text, juce::Colour colour) {
        if (auto* overlay = safe.getComponent())
            overlay->showValue (source, text, colour);
    };

    for (auto* knob : { &loopKnob, &spreadKnob, &pivotKnob, &skewKnob, &feedbackKnob, &mixKnob, &wetGainKnob,
                        &modRateKnob, &modDepthKnob, &modDurationKnob, &pitchKnob })
        knob->onValueBubble = bubble;
    headStrip.wireOverlayToAllKnobs (bubble);
    headerBar.wireOverlayToAllKnobs (bubble);
}

void WendrelixAudioProcessorEditor::setUpPresetBar()
{
    const juce::Colour nameFill { 0xff0a0c1au }, nameText { 0xffe8c878u };
    presetNameButton.setButtonText ("-- Presets --");
    for (auto* b : { &presetNameButton, &presetPrevButton, &presetNextButton })
    {
        b->setLookAndFeel (&presetLnf);
        b->setColour (juce::TextButton::buttonColourId, nameFill);
        b->setColour (juce::TextButton::textColourOffId, nameText);
        b->setColour (juce::TextButton::textColourOnId, nameText);
    }
    presetPrevButton.setButtonText ("<");
    presetNextButton.setButtonText (">");
    presetNameButton.addKeyListener (this);

    // The dialogs have separate style objects, so the delete dialog can have its own accent
    // without recolouring the others.
    presetDialogLnf.accent = juce::Colour (0xff00c8e0u);
    deleteDialogLnf.accent = juce::Colour (0xffe04020u);

    saveButton.setButtonText ("SAVE");
    saveButton.setLookAndFeel (&saveButtonLnf.get());
    deleteButton.setButtonText ("DEL");
    deleteButton.setLookAndFeel (&deleteButtonLnf.get());
    folderButton.setButtonText ("FOLDER");
    folderButton.setTooltip ("Choose preset folder");
    folderButton.setLookAndFeel (&folderButtonLnf.get());
    folderResetButton.setButtonText ("RESET");
    folderResetButton.setTooltip ("Reset to default preset folder");
    folderResetButton.setLookAndFeel (&folderButtonLnf.get());

    infoButton.setButtonText ("i");
    infoButton.setTooltip ("News & About");
    infoButton.setLookAndFeel (&infoButtonLnf.get());
    // The on and off colours are the same, so the button looks alike in either toggle state.
    infoButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff04050cu));
    infoButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff04050cu));
    infoButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff00c8e0u));
    infoButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff00c8e0u));

    setUpPresetBrowser();

    for (auto* b : { &presetNameButton, &presetPrevButton, &presetNextButton, &saveButton, &deleteButton,
                     &folderButton, &folderResetButton, &infoButton })
        addAndMakeVisible (b);
}
