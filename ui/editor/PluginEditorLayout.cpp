// The editor's layout (scroll-bar policy and the fixed places of every control
// in the pane), its painting, the header bar's scrolling with the strip, the
// preset-name arrow keys and the tab-row style. Message thread; pixels.
#include "ui/editor/PluginEditor.h"

namespace
{
constexpr int W = WendrelixAudioProcessorEditor::kPaneWidth;
constexpr int l = (W - 354) / 2;            // left edge of the preset bar
constexpr int kFullHeight = 673;            // below this the pane needs vertical scrolling
constexpr int kFullWidth = 920;             // below this it needs horizontal scrolling
constexpr int kTabPitch = 76;

const juce::Colour kBackground { 0xff070810u };
const juce::Colour kCyan { 0xff00c8e0u };
const juce::Colour kCaption { 0xff5878a0u };
const juce::Colour kMidiGreen { 0xff00ff80u };
} // namespace

std::vector<WendrelixAudioProcessorEditor::PaneSlot> WendrelixAudioProcessorEditor::paneLayout()
{
    std::vector<PaneSlot> slots {
        { &saveButton, { l, 46, 52, 26 } },
        { &presetNameButton, { l + 56, 46, 200, 26 } },
        { &presetPrevButton, { l + 260, 46, 18, 26 } },
        { &presetNextButton, { l + 280, 46, 18, 26 } },
        { &deleteButton, { l + 302, 46, 52, 26 } },
        { &folderButton, { l - 56, 35, 52, 24 } },
        { &folderResetButton, { l - 56, 61, 52, 24 } },
        { &infoButton, { l + 358, 46, 48, 26 } },
        { &diskView, { (W - 256) / 2, 72, 256, 256 } },
        { &scope, { 2, 2, l - 60, 90 } },
        { &spectrum, { W - l + 58, 2, l - 60, 90 } },

        { &loopKnob, { 16, 92, 78, 58 } },
        { &loopRateLabel, { 16, 102, 78, 11 } },
        { &loopRateBox, { 16, 121, 78, 20 } },
        { &loopSyncButton, { 16, 154, 78, 16 } },
        { &spreadKnob, { 100, 92, 78, 78 } },
        { &pivotKnob, { 184, 92, 78, 60 } },
        { &skewKnob, { 184, 182, 78, 78 } },
        { &feedbackKnob, { 16, 182, 78, 78 } },
        { &fbBoostButton, { 80, 182, 14, 14 } },
        { &feedbackLed, { 86, 198, 8, 60 } },
        { &mixKnob, { 100, 182, 78, 78 } },
        { &loopFbButton, { 16, 262, 78, 15 } },
        { &panicButton, { 16, 287, 78, 15 } },
        { &wetGainKnob, { 100, 262, 78, 55 } },
        { &resetButton, { 16, 318, 38, 18 } },
        { &randomButton, { 57, 318, 38, 18 } },
        { &tabsLinkButton, { 98, 318, 38, 18 } },
        { &vuWaveButton, { 139, 318, 38, 18 } },
        { &limiterButton, { 16, 342, 121, 18 } },
        { &freezeButton, { 140, 342, 38, 18 } },

        { &modModeButton, { W - 178, 92, 162, 18 } },
        { &modWaveBox, { W - 178, 114, 76, 20 } },
        { &modSyncButton, { W - 94, 116, 78, 16 } },
        { &musicalButton, { W - 262, 155, 78, 28 } },
        { &modDepthKnob, { W - 178, 140, 78, 58 } },
        { &modRateKnob, { W - 94, 140, 78, 58 } },
        { &modRateLabel, { W - 94, 146, 78, 11 } },
        { &modRateBox, { W - 94, 159, 78, 20 } },
        { &pitchKnob, { W - 262, 202, 78, 58 } },
        { &fineDepthButton, { W - 178, 217, 78, 28 } },
        { &modDurationKnob, { W - 94, 202, 78, 58 } },
        { &midiEnableButton, { W - 262, 268, 78, 18 } },
        { &midiModeBox, { W - 180, 268, 164, 18 } },
        { &mtsLabel, { W - 262, 288, 132, 38 } },
        { &stopPrevButton, { W - 126, 288, 18, 18 } },
        { &stopModeLabel, { W - 108, 288, 74, 18 } },
        { &stopNextButton, { W - 34, 288, 18, 18 } },

        { &headerHolder, { 6, 372, W - 12, 112 } },
        // The strip's bottom edge lies 5 px below the pane's.
        { &stripViewport, { 6, 484, W - 12, 198 } },
    };

    for (int k = 0; k < kNumTabRow; ++k)
    {
        slots.push_back ({ &tabRowButtons[k], { 234 + kTabPitch * k, 346, 54, 18 } });
        slots.push_back ({ &tabRandomButtons[k], { 291 + kTabPitch * k, 346, 16, 18 } });
    }
    return slots;
}

void WendrelixAudioProcessorEditor::resized()
{
    const int t = mainViewport.getScrollBarThickness();
    const int w = getWidth(), h = getHeight();
    const bool horizontal = w < kFullWidth;
    const bool vertical = h < kFullHeight + (horizontal ? t : 0);

    mainViewport.setBounds (getLocalBounds());
    mainViewport.setScrollBarsShown (vertical, horizontal);
    contentPane.setSize (kPaneWidth, kPaneHeight);
    valueOverlay.setBounds (getLocalBounds());

    for (const auto& slot : paneLayout())
        slot.component->setBounds (slot.bounds);

    scrollBarMoved (nullptr, 0.0);
}

void WendrelixAudioProcessorEditor::scrollBarMoved (juce::ScrollBar*, double)
{
    // The header bar scrolls with the strip, wherever the move came from.
    headerBar.setTopLeftPosition (-stripViewport.getViewPositionX(), 0);
}

void WendrelixAudioProcessorEditor::paint (juce::Graphics& g)
{
    // The pane fills every pixel it shows with the same colour, and the viewport
    // that holds it is not opaque, so without this every repaint inside the pane
    // would be filled twice.
    const juce::Graphics::ScopedSaveState state (g);
    if (auto* holder = contentPane.getParentComponent())
        g.excludeClipRegion (getLocalArea (holder, holder->getLocalBounds())
                                 .getIntersection (getLocalArea (&contentPane, contentPane.getLocalBounds())));
    g.fillAll (kBackground);
}

void WendrelixAudioProcessorEditor::paintContent (juce::Graphics& g)
{
    const int paneW = contentPane.getWidth();
    const int left = (paneW - 354) / 2;

    g.fillAll (kBackground);

    // The pane is repainted under every view that moves, 60 times a second; text,
    // gradients and shapes are only laid out where the repainted region itself
    // reaches them. (Its bounding box would do little: it spans the disk, the
    // scope and the header bar at once.)
    if (g.clipRegionIntersects (juce::Rectangle<int> (left - 20, 0, 394, 84)))
        paintTitleAndGlow (g, paneW, left);

    if (g.clipRegionIntersects (juce::Rectangle<int> (paneW - 178, 80, 162, 12)))
    {
        g.setColour (kCaption);
        g.setFont (juce::Font (9.5f));
        g.drawText ("MOD", paneW - 178, 80, 162, 12, juce::Justification::centred, false);
    }

    if (g.clipRegionIntersects (midiLedArea()))
        paintMidiLed (g);

    g.setColour (juce::Colour (0xff1a2040u));
    g.drawHorizontalLine (358, 6.0f, (float) (paneW - 6));

    // The frame as four whole-pixel rectangles: drawRect fills them as one list,
    // which the renderer turns into a shape as large as the pane on every frame.
    const auto frame = contentPane.getLocalBounds().reduced (4);
    g.setColour (juce::Colour (0xff202850u));
    g.fillRect (frame.withHeight (1));
    g.fillRect (frame.withTop (frame.getBottom() - 1));
    g.fillRect (frame.withTrimmedTop (1).withTrimmedBottom (1).withWidth (1));
    g.fillRect (frame.withTrimmedTop (1).withTrimmedBottom (1).withLeft (frame.getRight() - 1));
}

void WendrelixAudioProcessorEditor::paintTitleAndGlow (juce::Graphics& g, int paneW, int left) const
{
    // The three lines of text end at y = 46; the glow runs from 38 to 84, into the
    // disk view's top rows, which are repainted on every frame.
    if (g.clipRegionIntersects ({ 0, 0, paneW, 48 }))
    {
        g.setColour (kCyan);
        g.setFont (juce::Font (20.0f, juce::Font::bold));
        g.drawText ("Carrovane", 0, 8, paneW, 26, juce::Justification::centred, true);

        g.setFont (juce::Font (10.0f));
        g.drawText ("v" JucePlugin_VersionString, paneW / 2 + 60, 18, 70, 12, juce::Justification::centredLeft, false);

        g.setColour (kCaption);
        g.setFont (juce::Font (9.5f));
        g.drawText ("an eight-head tape loop by Ovrel", 0, 32, paneW, 14, juce::Justification::centred, true);
    }

    const juce::Point<float> glowCentre ((float) left + 177.0f, 59.0f);
    g.setGradientFill (juce::ColourGradient (kCyan.withAlpha (0.12f), glowCentre, juce::Colours::transparentBlack,
                                             { glowCentre.x, 137.0f }, true));
    g.fillRoundedRectangle ((float) left - 20.0f, 38.0f, 394.0f, 46.0f, 10.0f);
    g.setGradientFill (juce::ColourGradient (kCyan.withAlpha (0.08f), glowCentre, juce::Colours::transparentBlack,
                                             { glowCentre.x, 85.0f }, true));
    g.fillRoundedRectangle ((float) left - 4.0f, 42.0f, 362.0f, 34.0f, 8.0f);
}

void WendrelixAudioProcessorEditor::paintMidiLed (juce::Graphics& g) const
{
    const auto b = midiEnableButton.getBounds();
    const float cx = (float) (b.getX() - 6);
    const float cy = (float) (b.getY() + b.getHeight() / 2 - 4);
    const bool lit = midiLedTicks >= 1;
    if (lit)
    {
        g.setColour (kMidiGreen.withAlpha (0.35f));
        g.fillEllipse (cx - 8.0f, cy - 8.0f, 16.0f, 16.0f);
    }
    g.setColour (lit ? kMidiGreen : juce::Colour (0xff203030u));
    g.fillEllipse (cx - 4.0f, cy - 4.0f, 8.0f, 8.0f);
    g.setColour (juce::Colours::white.withAlpha (lit ? 0.55f : 0.12f));
    g.fillEllipse (cx - 1.8f, cy - 2.88f, 2.8f, 2.4f);
    g.setColour (kMidiGreen.withAlpha (lit ? 0.85f : 0.3f));
    g.setFont (juce::Font (7.5f, juce::Font::bold));
    g.drawText ("MIDI", (int) (cx - 10.0f), (int) (cy + 5.0f), 20, 9, juce::Justification::centred, false);
}

bool WendrelixAudioProcessorEditor::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // The editor listens to the preset name button only.
    const int step = presetStepForKey (key);
    if (step == 0)
        return false;
    stepPreset (step);
    return true;
}

bool WendrelixAudioProcessorEditor::keyStateChanged (bool, juce::Component*)
{
    return false;
}

int WendrelixAudioProcessorEditor::presetStepForKey (const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::downKey)
        return -1;
    if (code == juce::KeyPress::rightKey || code == juce::KeyPress::upKey)
        return +1;
    return 0;
}

void WendrelixAudioProcessorEditor::TabRowLnF::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                                     const juce::Colour&, bool highlighted, bool down)
{
    auto c = button.findColour (juce::TextButton::buttonColourId);
    if (down)
        c = c.darker (0.2f);
    else if (highlighted)
        c = c.brighter (0.1f);
    g.setColour (c);
    g.fillRoundedRectangle (button.getLocalBounds().toFloat(), 3.0f);
}

void WendrelixAudioProcessorEditor::TabRowLnF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (button.findColour (juce::TextButton::textColourOffId));
    g.setFont (juce::Font (11.0f, juce::Font::bold));
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, true);
}
