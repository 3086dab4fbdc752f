// Gallery page of the head columns' header bar: varied meters and notes, a
// soloed head, MIDI off, the "M" button's looks and the head menu before and
// after a head copy.
#include "Gallery.h"

#include "processor/PluginProcessor.h"
#include "ui/heads/HeadHeaderBar.h"
#include "ui/heads/PluginClipboard.h"

namespace
{
void setParam (WendrelixAudioProcessor& p, const juce::String& id, float value)
{
    if (auto* param = p.apvts.getParameter (id))
        param->setValueNotifyingHost (param->convertTo0to1 (value));
}

// A bar with a processor of its own, which it must not outlive.
struct HeaderCell : juce::Component
{
    HeaderCell()
    {
        addAndMakeVisible (bar);
    }
    void resized() override { bar.setBounds (getLocalBounds()); }

    WendrelixAudioProcessor processor;
    HeadHeaderBar bar { processor };
};

// Knob values, MIDI enables and a solo as a user might leave them, and meters
// and notes after a few editor ticks.
void dressUp (HeaderCell& cell, bool withSolo)
{
    auto& p = cell.processor;
    for (int h = 0; h < kNumHeads; ++h)
    {
        setParam (p, headGainIDStr[h], -3.0f * (float) h);
        setParam (p, headPanIDStr[h], -0.8f + 0.23f * (float) h);
        setParam (p, headOffsetIDStr[h], 0.1f * (float) (h - 3));
    }
    setParam (p, headMidiEnIDStr[4], 0.0f);
    setParam (p, headMidiEnIDStr[6], 0.0f);

    if (withSolo)
    {
        // The state a user's solo of head 3 leaves, read back as after a restore.
        for (int h = 0; h < kNumHeads; ++h)
        {
            p.savedEnabled[h] = true;
            setParam (p, headEnabledIDStr[h], h == 2 ? 1.0f : 0.0f);
        }
        p.soloedHead = 2;
        cell.bar.syncSoloFromProcessor();
    }

    const float left[kNumHeads] = { 1.2f, 0.7f, 0.25f, 0.0316f, 0.004f, 0.0009f, 0.5f, 0.1f };
    const float right[kNumHeads] = { 0.9f, 0.75f, 0.1f, 0.05f, 0.002f, 0.0f, 0.45f, 0.3f };
    for (int tick = 0; tick < 12; ++tick)
        cell.bar.updateLevels (left, right);

    const int notes[kNumHeads] = { 69, 60, -1, 0, 127, -1, 61, 47 };
    for (int h = 0; h < kNumHeads; ++h)
        cell.bar.setMidiNote (h, notes[h]);
}

void menuCell (gallery::Sheet& s, const juce::String& caption, const juce::PopupMenu& menu, int highlighted)
{
    s.draw (230, 3 * 24 + 4, caption, [menu, highlighted] (juce::Graphics& g, juce::Rectangle<int> r) {
        gallery::paintMenu (g, r, *PluginClipboard::getMenuLnF(), menu, highlighted, juce::PopupMenu::Options());
    });
}

void buildHeader (gallery::Sheet& s)
{
    s.newRow ("Header bar: meters from full scale to below -60 dB, notes, head 3 soloed, MIDI off on heads 5 and 7");
    auto& live = s.make<HeaderCell> (HeadHeaderBar::kWidth, HeadHeaderBar::kHeight, "912 x 112");
    dressUp (live, true);

    s.newRow ("Header bar with MIDI switched off: every \"M\" disabled");
    auto& midiOff = s.make<HeaderCell> (HeadHeaderBar::kWidth, HeadHeaderBar::kHeight, "912 x 112");
    dressUp (midiOff, false);
    for (auto& m : midiOff.bar.midiButtons)
        m.setEnabled (false);

    s.newRow ("\"M\" at three times its size: on, off, disabled on, disabled off");
    auto& led = s.style<HeadHeaderBar::SquareLedLnF>();
    for (const auto& [on, enabled] : { std::pair { true, true }, { false, true }, { true, false }, { false, false } })
    {
        auto& b = s.make<juce::TextButton> (39, 39, juce::String (on ? "on" : "off") + (enabled ? "" : ", disabled"), "M");
        b.setLookAndFeel (&led);
        b.setClickingTogglesState (true);
        b.setToggleState (on, juce::dontSendNotification);
        b.setColour (juce::TextButton::buttonColourId, juce::Colour (on ? 0xff00ff44 : 0xffd4a800));
        b.setEnabled (enabled);
    }

    s.newRow ("Head menu on the title row of head 3");
    const auto hadHead = PluginClipboard::sHasHead;
    const auto headValues = PluginClipboard::sHeadValues;
    PluginClipboard::sHasHead = false;
    menuCell (s, "before a head copy", live.bar.buildHeadMenu (2), 0);
    live.bar.handleHeadMenuResult (HeadHeaderBar::copyHeadItem, 5, false);
    menuCell (s, "after copying head 6", live.bar.buildHeadMenu (2), 2);
    PluginClipboard::sHasHead = hadHead;
    PluginClipboard::sHeadValues = headValues;
}

const gallery::Registrar header ("heads-header", buildHeader);
} // namespace
