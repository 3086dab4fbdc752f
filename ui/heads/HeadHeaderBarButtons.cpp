// Header bar: the "M" action with its all-heads Shift gesture, and exclusive
// solo over the heads' enable parameters with its state kept in the processor.
// Message thread.
#include "ui/heads/HeadHeaderBar.h"

namespace
{
const juce::Colour kBlack { 0xff000000 };
const juce::Colour kMidiOn { 0xff00ff44 };
const juce::Colour kMidiOff { 0xffd4a800 };
const juce::Colour kSoloOn { 0xffff8000 };

bool isHead (int h) noexcept { return h >= 0 && h < kNumHeads; }
} // namespace

void HeadHeaderBar::midiClicked (int h)
{
    auto& button = midiButtons[h];
    const bool on = button.getToggleState();
    button.setColour (juce::TextButton::buttonColourId, on ? kMidiOn : kMidiOff);

    // The attachment also clicks this button when the host, a preset or another
    // head's broadcast changes the parameter; only the user's own click may
    // switch every head, whatever keys happen to be held.
    if (button.isUserClick() && juce::ModifierKeys::currentModifiers.isShiftDown())
        for (int j = 0; j < kNumHeads; ++j)
            if (auto* p = param (headMidiEnIDStr[j]))
                p->setValueNotifyingHost (on ? 1.0f : 0.0f);

    if (onMidiToggled != nullptr)
        onMidiToggled (h, on);
}

void HeadHeaderBar::setEnabledParam (int head, bool on)
{
    if (auto* p = param (headEnabledIDStr[head]))
        p->setValueNotifyingHost (on ? 1.0f : 0.0f);
}

void HeadHeaderBar::restoreEnablesFromProcessor()
{
    // The processor's copy, not one taken by this bar: a host may have restored
    // another project with the same soloed head since.
    for (int j = 0; j < kNumHeads; ++j)
        setEnabledParam (j, processor.savedEnabled[j].load (std::memory_order_relaxed));
}

void HeadHeaderBar::showSolo (int head, bool on)
{
    auto& button = soloButtons[head];
    button.setToggleState (on, juce::dontSendNotification);
    button.setColour (juce::TextButton::buttonColourId, on ? kSoloOn : kBlack);
    button.repaint();
}

void HeadHeaderBar::soloClicked (int h)
{
    const bool on = soloButtons[h].getToggleState();

    if (! on)
    {
        soloButtons[h].setColour (juce::TextButton::buttonColourId, kBlack);
        const bool wasSoloed = isHead (soloedHead);
        soloedHead = -1;
        if (wasSoloed)
            restoreEnablesFromProcessor();
        processor.soloedHead.store (-1, std::memory_order_relaxed);
        return;
    }

    soloButtons[h].setColour (juce::TextButton::buttonColourId, kSoloOn);

    if (isHead (soloedHead) && soloedHead != h)
    {
        showSolo (soloedHead, false);
        restoreEnablesFromProcessor();
    }

    // What the heads were before this solo (after the restore: a moved solo keeps
    // the states from before the first one).
    soloedHead = h;
    bool saved[kNumHeads];
    for (int j = 0; j < kNumHeads; ++j)
    {
        auto* raw = processor.apvts.getRawParameterValue (headEnabledIDStr[j]);
        saved[j] = raw != nullptr && raw->load() > 0.5f;
    }

    for (int j = 0; j < kNumHeads; ++j)
        setEnabledParam (j, j == h);

    for (int j = 0; j < kNumHeads; ++j)
        processor.savedEnabled[j].store (saved[j], std::memory_order_relaxed);
    processor.soloedHead.store (h, std::memory_order_relaxed);
}

void HeadHeaderBar::syncSoloFromProcessor()
{
    int p = processor.soloedHead.load (std::memory_order_relaxed);
    if (! isHead (p))
        p = -1;   // a stored head outside 0..7 is no solo

    if (p == soloedHead)
        return;

    if (isHead (soloedHead))
        showSolo (soloedHead, false);

    soloedHead = p;

    if (isHead (p))
        showSolo (p, true);
}

void HeadHeaderBar::resetSolo()
{
    if (isHead (soloedHead))
        showSolo (soloedHead, false);

    soloedHead = -1;
    processor.soloedHead.store (-1, std::memory_order_relaxed);
}
