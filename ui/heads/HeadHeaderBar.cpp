// Header bar: construction of the eight columns, the destructor's release order,
// layout and the hover report. Message thread.
#include "ui/heads/HeadHeaderBar.h"

#include "ui/controls/ComponentColours.h"

namespace
{
// Builds eight identical columns of buttons and knobs, ties them to the processor's parameters and
// places them on a fixed grid. The constructor makes each control, then its attachment, and only
// then sets the size, since layout needs every knob to exist. Clicks and knob gestures go through
// callbacks that carry the head, and for knobs the row, to the bar's own handlers. Mouse movement
// is turned into a column number and reported when it changes.
constexpr juce::uint32 kBlack = 0xff000000;
constexpr juce::uint32 kEnableOn = 0xff20c060;
constexpr juce::uint32 kMidiOn = 0xff00ff44;
constexpr juce::uint32 kMidiOff = 0xffd4a800;
constexpr juce::uint32 kSoloOn = 0xffff8000;
const juce::Colour kKnobAccent = juce::Colour (0xffa08030).brighter (0.6f);

void setButtonColours (juce::TextButton& b, juce::uint32 button, juce::uint32 on, juce::uint32 textOff, juce::uint32 textOn)
{
    ComponentColours::set (b, { { juce::TextButton::buttonColourId, juce::Colour (button) },
                                { juce::TextButton::buttonOnColourId, juce::Colour (on) },
                                { juce::TextButton::textColourOffId, juce::Colour (textOff) },
                                { juce::TextButton::textColourOnId, juce::Colour (textOn) } });
}
} // namespace

void HeadHeaderBar::GestureButton::mouseUp (const juce::MouseEvent& e)
{
    // The base class sends the click inside this call, so onClick sees isUserClick() as true, and
    // the old value returns on exit. The flag belongs to one button: another button that changes
    // as a result of this click still reads false.
    const juce::ScopedValueSetter<bool> user (userClick, true);
    juce::TextButton::mouseUp (e);
}

void HeadHeaderBar::GestureButton::handleCommandMessage (int commandId)
{
    // A Return key or an accessibility press arrives here as a posted click.
    const juce::ScopedValueSetter<bool> user (userClick, true);
    juce::TextButton::handleCommandMessage (commandId);
}

const HeadHeaderBar::RowDef& HeadHeaderBar::rowDef (int row)
{
    // The entries must stay in KnobRow order, as row is used as the index unchecked. Each holds a
    // pointer to its per-head identifiers, not copies of them.
    static const RowDef rows[numKnobRows] = {
        { "GAIN", "headGain_", headGainIDStr, false },
        { "PAN", "headPan_", headPanIDStr, true },
        { "OFFSET", "headOffset_", headOffsetIDStr, true },
    };
    return rows[row];
}

std::array<std::unique_ptr<LabelledKnob>, kNumHeads>& HeadHeaderBar::knobsOf (int row)
{
    // Every value other than gainRow and panRow yields the offset knobs, so a wrong row isn't
    // noticed here.
    return row == gainRow ? gainKnobs : row == panRow ? panKnobs : offsetKnobs;
}

juce::RangedAudioParameter* HeadHeaderBar::param (const juce::String& id) const
{
    return processor.apvts.getParameter (id);
}

int HeadHeaderBar::columnAt (int x) noexcept
{
    // Positions off either end count as the nearest column: 113 gives 0, 114 gives 1, and 950 /
    // 114 = 8 is limited to 7.
    return juce::jlimit (0, kNumHeads - 1, x / kColumnPitch);
}

HeadHeaderBar::HeadHeaderBar (WendrelixAudioProcessor& p) : processor (p)
{
    // Has to run before the build calls, which pass the identifier strings to the attachments.
    initializeParameterIDStrings();
    std::fill (std::begin (midiNote), std::end (midiNote), -1);

    for (int h = 0; h < kNumHeads; ++h)
    {
        buildEnableButton (h);
        buildMidiButton (h);
        buildSoloButton (h);
        for (int row = 0; row < numKnobRows; ++row)
            buildKnob (row, h);
    }

    syncSoloFromProcessor();
    setOpaque (true);   // paint covers every pixel: a repaint stops here, not at the editor
    // Calls resized, which dereferences every knob, so it can't move above the loop.
    setSize (kWidth, kHeight);
}

HeadHeaderBar::~HeadHeaderBar()
{
    for (int h = 0; h < kNumHeads; ++h)
    {
        enableButtons[h].setLookAndFeel (nullptr);
        midiButtons[h].setLookAndFeel (nullptr);
        soloButtons[h].setLookAndFeel (nullptr);
    }

    // An attachment removes itself from its button or slider when destroyed, so it has to go while
    // that control still exists. Declaring the attachments after the controls in the class keeps
    // the same order.
    for (auto& a : enableAttachments) a.reset();
    for (auto& a : midiAttachments) a.reset();
    for (auto& row : knobAttachments)
        for (auto& a : row) a.reset();
}

void HeadHeaderBar::buildEnableButton (int h)
{
    auto& b = enableButtons[h];
    b.setLookAndFeel (&pillLnf.get());
    b.setButtonText ("ON");
    b.setClickingTogglesState (true);
    setButtonColours (b, kBlack, kEnableOn, kBlack, kEnableOn);
    b.onClick = [this, h] {
        auto& button = enableButtons[h];
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (button.getToggleState() ? kEnableOn : kBlack));
    };
    addAndMakeVisible (b);
    // The attachment brings the button to the parameter's value at once, and that runs onClick
    // only if the toggle state changes. A parameter that is off causes no click, so the colour is
    // also set directly below.
    enableAttachments[h] = std::make_unique<ButtonAttachment> (processor.apvts, headEnabledIDStr[h], b);
    const bool on = processor.apvts.getRawParameterValue (headEnabledIDStr[h])->load() > 0.5f;
    b.setColour (juce::TextButton::buttonColourId, juce::Colour (on ? kEnableOn : kBlack));
}

void HeadHeaderBar::buildMidiButton (int h)
{
    auto& b = midiButtons[h];
    b.setLookAndFeel (&squareLedLnf.get());
    b.setButtonText ("M");
    b.setClickingTogglesState (true);
    setButtonColours (b, kMidiOff, kMidiOn, kBlack, kBlack);
    b.onClick = [this, h] { midiClicked (h); };
    addAndMakeVisible (b);
    // If the parameter is already on, this calls midiClicked during construction, before an owner
    // has been able to set onMidiToggled.
    midiAttachments[h] = std::make_unique<ButtonAttachment> (processor.apvts, headMidiEnIDStr[h], b);
    const bool on = processor.apvts.getRawParameterValue (headMidiEnIDStr[h])->load() > 0.5f;
    b.setColour (juce::TextButton::buttonColourId, juce::Colour (on ? kMidiOn : kMidiOff));
}

void HeadHeaderBar::buildSoloButton (int h)
{
    auto& b = soloButtons[h];
    b.setLookAndFeel (&pillLnf.get());
    b.setButtonText ("S");
    b.setClickingTogglesState (true);
    setButtonColours (b, kBlack, kSoloOn, kBlack, kSoloOn);
    // Solo has no attachment, as it isn't a parameter; syncSoloFromProcessor brings in its state.
    // The button has already toggled itself when soloClicked runs.
    b.onClick = [this, h] { soloClicked (h); };
    addAndMakeVisible (b);
}

void HeadHeaderBar::buildKnob (int row, int h)
{
    const auto& def = rowDef (row);
    auto& knob = knobsOf (row)[(size_t) h];
    knob = std::make_unique<LabelledKnob> (def.caption);

    knob->label.setText (def.caption, juce::dontSendNotification);
    knob->setAccent (kKnobAccent);
    if (def.centreFill)
        knob->slider.getProperties().set ("centerFill", true);
    addAndMakeVisible (*knob);

    // Gives the slider the parameter's range and current value, so the gestures below work in the
    // parameter's units.
    knobAttachments[(size_t) row][(size_t) h] = std::make_unique<SliderAttachment> (processor.apvts, def.ids[h], knob->slider);

    // Runs at the start of a drag whether or not Shift is down, so the offsets between heads are
    // recorded before the knob moves.
    knob->slider.onDragStart = [this, row, h] { snapshotOffsets (row, h); };
    knob->onShiftDrag = [this, row, h] (double v) { shiftDragBroadcast (row, h, v); };
    knob->onShiftRightClick = [this, row, h] (double v) { copyExactToOthers (row, h, v); };
    knob->onRandomise = [this, row, h] { randomiseOthers (row, h); };
    knob->apvts = &processor.apvts;
    knob->paramPrefix = def.prefix;
    knob->headIndex = h;
}

void HeadHeaderBar::wireOverlayToAllKnobs (std::function<void (juce::Component*, const juce::String&, juce::Colour)> callback)
{
    for (int row = 0; row < numKnobRows; ++row)
        for (auto& knob : knobsOf (row))
            knob->onValueBubble = callback;
}

void HeadHeaderBar::resized()
{
    // Positions within a column, relative to its left edge (pitch + 2).
    constexpr int kMidiY = 19, kMidiSize = 13;
    constexpr int kButtonsY = 36, kEnableW = 88, kSoloX = 90, kButtonH = 20;
    constexpr int kKnobsY = 58, kKnobW = 36, kKnobH = 52, kKnobPitch = 37;

    for (int h = 0; h < kNumHeads; ++h)
    {
        // Column 1 starts at 114 + 2 = 116. Its buttons span 88 + 2 + 20 = 110 pixels and its
        // knobs 2 * 37 + 36 = 110, so both rows end at 226, two short of the next column at 228.
        const int x = kColumnPitch * h + 2;
        midiButtons[h].setBounds (x, kMidiY, kMidiSize, kMidiSize);
        enableButtons[h].setBounds (x, kButtonsY, kEnableW, kButtonH);
        soloButtons[h].setBounds (x + kSoloX, kButtonsY, kButtonH, kButtonH);
        for (int row = 0; row < numKnobRows; ++row)
            knobsOf (row)[(size_t) h]->setBounds (x + kKnobPitch * row, kKnobsY, kKnobW, kKnobH);
    }
}

void HeadHeaderBar::mouseMove (const juce::MouseEvent& e)
{
    const int column = columnAt (e.x);
    if (column == hoverHead)
        return;

    hoverHead = column;
    if (onHoverHead != nullptr)
        onHoverHead (column);
}

void HeadHeaderBar::mouseExit (const juce::MouseEvent&)
{
    // With -1 stored, the next mouseMove reports its column even if it is the one just left.
    hoverHead = -1;
    if (onHoverHead != nullptr)
        onHoverHead (-1);
}
