// The editor's 60 Hz refresh from the processor (display values written by
// the audio thread, parameters changed by the host or MIDI), the clock that
// drives it, and the resync of parameter-driven controls after a bulk change. Message thread; the values
// read here are the processor's atomics, loaded whole with relaxed ordering.
#include "ui/editor/PluginEditor.h"

#include "ui/controls/QueuedDisplayEvents.h"
#include "ui/controls/ScreenPresence.h"
#include "ui/editor/EditorParamIDs.h"

#include <cmath>

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;
const juce::Colour kBlack { 0xff000000u };
const juce::Colour kMtsColour { 0xff00c8e0u };

// A raw value as a whole number, with anything that is not finite as 0.
int truncated (float v) noexcept
{
    return std::isfinite (v) ? (int) juce::jlimit (-1.0e6f, 1.0e6f, v) : 0;
}

float finiteOrZero (float v) noexcept
{
    return std::isfinite (v) ? v : 0.0f;
}

juce::AudioParameterChoice* choiceParam (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    return dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (id));
}
} // namespace

void WendrelixAudioProcessorEditor::displayRefreshed()
{
    // The framework's own questions to the display server (where the mouse is,
    // for the tooltips) leave events in Xlib's queue too; looking once per
    // refresh hands them on within a frame, with no wake-up of its own.
    QueuedDisplayEvents::dispatchSoon();
    displayRefreshed (juce::Time::getMillisecondCounterHiRes());
}

void WendrelixAudioProcessorEditor::displayRefreshed (double now)
{
    const double sincePrevious = now - lastRefreshAt;
    lastRefreshAt = now;
    if (isTimerRunning())
    {
        // Two refreshes in a row close enough together take over from the timer.
        if (sincePrevious > kSlowestRefreshMs)
            return;
        stopTimer();
        nextTickAt = now;
    }
    // Sixty ticks a second on average at any refresh rate from 40 Hz up; after
    // a stall the rhythm starts again instead of catching up in a burst.
    if (now < nextTickAt - kTickSlackMs)
        return;
    nextTickAt = now - nextTickAt > kTickMs ? now + kTickMs : nextTickAt + kTickMs;
    timerCallback();
}

void WendrelixAudioProcessorEditor::parentHierarchyChanged()
{
    // Another window (or none): the timer ticks until its refresh arrives.
    if (! isTimerRunning())
        startTimerHz (60);
}

void WendrelixAudioProcessorEditor::timerCallback()
{
    // Nobody sees a minimised or hidden window: nothing is read or drawn (a
    // running timer slows down) until it is seen again, and that first tick
    // catches up.
    if (! ScreenPresence::paceTimer (*this, *this, 60))
    {
        tooltipWindow.reset();
        return;
    }
    if (! tooltipWindow.has_value())
        tooltipWindow.emplace (&contentPane, 400);

    // The scope and the spectrum follow on every second and every third tick
    // (30 and 20 Hz) rather than on timers of their own.
    ++tickCount;
    if (tickCount % 2 == 0)
        scope.refresh();
    if (tickCount % 3 == 1)
        spectrum.refresh();

    diskAngle = finiteOrZero (processorRef.loopPhase.load (relaxed)) * 6.2831855f;

    const auto& params = tickParams;
    const bool midiOn = TickParameters::read (params.midiEnabled) > 0.5f;
    if (midiOn != midiEnableButton.getToggleState())
    {
        midiEnableButton.setToggleState (midiOn, juce::dontSendNotification);
        midiEnableButton.setColour (juce::TextButton::buttonColourId, midiOn ? juce::Colours::turquoise : kBlack);
        setMidiControlsEnabled (midiOn);
        refreshAllColumns();
    }

    showStopMode (params.stopMode != nullptr ? params.stopMode->getIndex() : 0);

    // A host or stand-alone state load changes the mode behind the box's back.
    showMidiMode (params.midiMode != nullptr ? params.midiMode->getIndex() : 0);

    const bool boost = TickParameters::read (params.fbBoost) > 0.5f;
    if (boost != fbBoostButton.getToggleState())
        showBoostState (boost);

    showMtsStatus();

    for (int h = 0; h < kNumHeads; ++h)
    {
        headLevelSnapL[h] = finiteOrZero (processorRef.headLevelL[h].load (relaxed));
        headLevelSnapR[h] = finiteOrZero (processorRef.headLevelR[h].load (relaxed));
    }

    updateHeaderBar();
    pushDiskModel();
    updateTransposeSpinners();
    updateMidiActivity();
    updateFeedbackLed();

    // The LED is painted by the pane; only its corner needs drawing again, and
    // only when it goes on or off: a note while it is lit changes nothing shown.
    if (const bool lit = midiLedTicks > 0; lit != midiLedShownLit)
    {
        midiLedShownLit = lit;
        repaintFromTick (contentPane, midiLedArea());
    }
}

juce::Rectangle<int> WendrelixAudioProcessorEditor::midiLedArea() const
{
    // Glow, dot and the "MIDI" caption below it, as paintContent places them.
    const auto b = midiEnableButton.getBounds();
    const int cx = b.getX() - 6, cy = b.getY() + b.getHeight() / 2 - 4;
    return { cx - 10, cy - 9, 21, 24 };
}

void WendrelixAudioProcessorEditor::showMtsStatus()
{
    const bool connected = processorRef.mtsConnected.load (relaxed);
    auto* client = processorRef.mtsClient;

    if (connected && client != nullptr)
    {
        // The master's scale name comes from outside: UTF-8, possibly empty.
        const char* rawName = MTS_GetScaleName (client);
        auto name = rawName != nullptr ? juce::String::fromUTF8 (rawName) : juce::String();
        if (name.isEmpty())
            name = "Unknown";
        const auto a4 = juce::String (MTS_NoteToFrequency (client, 69, -1), 2);
        const auto period = juce::String (MTS_GetPeriodSemitones (client), 4);

        showMts ("MTS  " + name + "\nA4:" + a4 + "Hz", kMtsColour,
                 "MTS-ESP: connected\nScale: " + name + "\nA4: " + a4 + " Hz\nPeriod: " + period + " semitones");
        return;
    }

    static const juce::String text ("MTS"), tooltip ("MTS-ESP: no master connected");
    showMts (text, connected ? kMtsColour : kMtsColour.withAlpha (0.3f), tooltip);
}

void WendrelixAudioProcessorEditor::showMts (const juce::String& text, juce::Colour colour, const juce::String& tooltip)
{
    // Each of these is compared first: a colour is stored under a name built
    // from its identifier, too dear to spell out on every tick.
    if (mtsLabel.getText() != text)
        mtsLabel.setText (text, juce::dontSendNotification);
    if (colour != mtsShownColour)
    {
        mtsShownColour = colour;
        mtsLabel.setColour (juce::Label::textColourId, colour);
    }
    if (mtsLabel.getTooltip() != tooltip)
        mtsLabel.setTooltip (tooltip);
}

void WendrelixAudioProcessorEditor::updateHeaderBar()
{
    // The bar repaints its own meters and title rows where they changed.
    headerBar.updateLevels (headLevelSnapL, headLevelSnapR);
    headerBar.syncSoloFromProcessor();
    for (int h = 0; h < kNumHeads; ++h)
        headerBar.setMidiNote (h, processorRef.headLastNote[h].load (relaxed));
}

void WendrelixAudioProcessorEditor::pushDiskModel()
{
    const auto& params = tickParams;
    const auto raw = [] (TickParameters::Value v) { return TickParameters::read (v); };
    auto& p = processorRef;

    DiskVisualizer::ModelInput in;
    in.rotation = diskAngle;
    in.spread = finiteOrZero (raw (params.spread));
    in.pivot = finiteOrZero (raw (params.pivot));
    in.skew = finiteOrZero (raw (params.skew));
    in.perHeadMode = raw (params.modMode) > 0.5f;
    in.globalPhase = finiteOrZero (p.globalModPhase.load (relaxed));
    in.globalDepth = finiteOrZero (raw (params.modDepth)) * (p.modFineGlobal.load (relaxed) ? 0.05f : 1.0f);
    in.globalWave = truncated (raw (params.modWave));

    for (int h = 0; h < kNumHeads; ++h)
    {
        const float dB = raw (params.headGain[h]);
        in.gain[h] = (dB <= -89.5f || ! (dB > -100.0f)) ? 0.0f : juce::jmin (1.0f, std::pow (10.0f, 0.05f * dB));
        in.enabled[h] = raw (params.headEnabled[h]) > 0.5f;
        in.modPhase[h] = finiteOrZero (p.headModPhase[h].load (relaxed));
        in.modDepth[h] = finiteOrZero (raw (params.headModDepth[h])) * (p.modFineHead[h].load (relaxed) ? 0.05f : 1.0f);
        in.modWave[h] = truncated (raw (params.headModWave[h]));
        in.offset[h] = finiteOrZero (raw (params.headOffset[h]));
        in.offsetL[h] = finiteOrZero (raw (params.headOffsetL[h]));
        in.offsetR[h] = finiteOrZero (raw (params.headOffsetR[h]));
        in.levelL[h] = headLevelSnapL[h];
        in.levelR[h] = headLevelSnapR[h];
    }

    in.inputLevel = finiteOrZero (p.inputLevel.load (relaxed));
    for (int j = 0; j < DiskVisualizer::kDiskRingSize; ++j)
        in.ring[j] = finiteOrZero (p.diskRing[j].load (relaxed));
    in.ringWriteIndex = juce::jlimit (0, DiskVisualizer::kDiskRingSize - 1, p.diskDegree.load (relaxed));

    diskView.updateModel (in);
    // A still disk (stopped transport, settled glow) is not drawn again.
    if (diskView.changedSincePaint())
        repaintFromTick (diskView);
}

void WendrelixAudioProcessorEditor::updateTransposeSpinners()
{
    const auto follow = [this] (TransposeSpinner& spinner, TickParameters::Value param) {
        const int v = juce::jlimit (TransposeSpinner::kMinValue, TransposeSpinner::kMaxValue,
                                    truncated (TickParameters::read (param)));
        if (v != spinner.value)
        {
            spinner.value = v;
            repaintFromTick (spinner);
        }
    };
    for (int h = 0; h < kNumHeads; ++h)
    {
        follow (headStrip.ringTransposeSpinners[(size_t) h], tickParams.ringTranspose[h]);
        follow (headStrip.resTransposeSpinners[(size_t) h], tickParams.resTranspose[h]);
    }
}

void WendrelixAudioProcessorEditor::updateMidiActivity()
{
    const int count = processorRef.noteOnCounter.load (relaxed);
    if (count != lastNoteOnCount)
    {
        lastNoteOnCount = count;
        midiLedTicks = 4;
    }
    else if (midiLedTicks > 0)
    {
        --midiLedTicks;
    }
}

void WendrelixAudioProcessorEditor::updateFeedbackLed()
{
    // Only a change of the lit rows shows, and only those rows need drawing again.
    const float level = juce::jlimit (0.0f, 1.0f, finiteOrZero (processorRef.feedbackLevel.load (relaxed)));
    const int rows = feedbackLed.rowsAvailable();
    const int before = FeedbackLedComponent::litRows (feedbackLed.level, rows);
    const int after = FeedbackLedComponent::litRows (level, rows);
    feedbackLed.level = level;
    if (after != before)
        repaintFromTick (feedbackLed, feedbackLed.rowsBetween (before, after));
}

// ---- Resync ----

void WendrelixAudioProcessorEditor::syncControlsFromParameters()
{
    showBoostState (switchOn (PARAM_FB_BOOST));
    showLoopSync (switchOn (PARAM_LOOP_SYNC));
    showModSync (switchOn (PARAM_MOD_RATE_SYNC));
    applyModulationMode (switchOn (PARAM_MOD_MODE));

    const bool fine = processorRef.modFineGlobal.load (relaxed);
    fineDepthButton.setToggleState (fine, juce::dontSendNotification);
    fineDepthButton.setColour (juce::TextButton::buttonColourId, fine ? kModColour : kBlack);

    const auto modColour = HeadStripInner::kTabDefs[2].colour;
    const auto filterColour = HeadStripInner::kTabDefs[1].colour;
    const auto showSwitch = [] (juce::TextButton& b, bool on, juce::Colour lit) {
        b.setToggleState (on, juce::dontSendNotification);
        b.setColour (juce::TextButton::buttonColourId, on ? lit : kBlack);
    };
    for (int h = 0; h < kNumHeads; ++h)
    {
        const auto i = (size_t) h;
        showSwitch (headStrip.fineDepthButtons[i], processorRef.modFineHead[h].load (relaxed), modColour);
        showSwitch (headStrip.modSyncButtons[i], switchOn (headModRateSyncIDStr[h]), modColour);
        showSwitch (headStrip.lfoSyncButtons[i], switchOn (headLfoRateSyncIDStr[h]), filterColour);
    }

    if (const auto* mode = choiceParam (processorRef.apvts, PARAM_MIDI_MODE))
        showMidiMode (mode->getIndex());

    refreshAllColumns();
}

void WendrelixAudioProcessorEditor::resyncUIFromAPVTS()
{
    syncControlsFromParameters();
    clearSolo();
    resized();
}
