#pragma once
// The row of eight head columns above the head strip, 912 x 112 pixels: per
// head the title with its MIDI note, two level meters, the "M" / "ON" / "S"
// buttons and the GAIN / PAN / OFFSET knobs with their cross-head gestures, and
// the head copy/paste menu on the title row. Solo is exclusive and lives on top
// of the heads' enable parameters; the processor keeps its state. Message
// thread only; levels linear 0..1, knob values in their parameters' units.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

#include "processor/PluginProcessor.h"
#include "ui/controls/LabelledKnob.h"
#include "ui/controls/PillLookAndFeel.h"
#include "ui/controls/ProcessStyle.h"
#include "ui/heads/HeadColumns.h"

class HeadHeaderBar : public juce::Component
{
public:
    // The "M" buttons' style: a square LED with a three-key keyboard symbol.
    class SquareLedLnF : public juce::LookAndFeel_V4
    {
    public:
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                                   bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&,
                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    // A text button that can tell the user's own click (mouse, Return key or
    // accessibility press) from the synchronous click its parameter attachment
    // sends when the host, a preset or another head changes the parameter.
    class GestureButton : public juce::TextButton
    {
    public:
        using juce::TextButton::TextButton;
        bool isUserClick() const noexcept { return userClick; }

        void mouseUp (const juce::MouseEvent&) override;

    protected:
        void handleCommandMessage (int commandId) override;

    private:
        bool userClick = false;
    };

    static constexpr int kWidth = kNumHeads * kColumnPitch;   // 912
    static constexpr int kHeight = 112;
    static constexpr int kMeterSegments = 106;

    explicit HeadHeaderBar (WendrelixAudioProcessor& p);
    ~HeadHeaderBar() override;

    std::function<void (int head)> onHoverHead;
    std::function<void (int head, bool on)> onMidiToggled;   // after every "M" state change

    // Solo buttons in line with the processor's solo head; a stored head outside
    // 0..7 counts as no solo. Called at construction and on every editor tick.
    void syncSoloFromProcessor();

    // Forgets the solo without touching any enable parameter.
    void resetSolo();

    // Moves the displayed levels toward the processor's per-head levels: fast
    // rise, slow fall, once per editor tick. Repaints the meters that changed.
    void updateLevels (const float* left, const float* right);

    // Stores the note head `head` plays (-1 none) and repaints its title row
    // when it changed. Writing midiNote directly works too; then repaint.
    void setMidiNote (int head, int note);

    void wireOverlayToAllKnobs (std::function<void (juce::Component*, const juce::String&, juce::Colour)> callback);

    // Meter segments lit by a linear level: -60..0 dB over 0..106.
    static int meterSegments (float level) noexcept;

    // "A4" for note 69, "C-1" for note 0.
    static juce::String noteName (int note);

    // The title row of a column: the note beside the "M" button, then the
    // head's title centred in the rest, so that neither touches the other.
    static juce::Rectangle<int> noteArea (int head);
    static juce::Rectangle<int> titleArea (int head);

    // Column under a horizontal position, 0..7.
    static int columnAt (int x) noexcept;

    // The head menu of column `column`, and what each of its results does.
    enum HeadMenuItem { copyHeadItem = 1, pasteHeadItem = 2, pasteHeadAllItem = 3 };
    juce::PopupMenu buildHeadMenu (int column) const;
    void handleHeadMenuResult (int result, int column, bool headPaste);

    int getSoloedHead() const noexcept { return soloedHead; }
    float getMeterLevelL (int head) const noexcept { return meterLevelL[head]; }
    float getMeterLevelR (int head) const noexcept { return meterLevelR[head]; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    int midiNote[kNumHeads];   // -1 none

private:
    WendrelixAudioProcessor& processor;

    // Shared by every editor's bar: they hold nothing of one bar.
    ProcessStyle<SquareLedLnF> squareLedLnf;
    ProcessStyle<PillLookAndFeel> pillLnf;

public:
    // Open to the editor (it disables every "M" while MIDI is off) and to tests.
    GestureButton enableButtons[kNumHeads];   // "ON"
    GestureButton soloButtons[kNumHeads];     // "S"
    GestureButton midiButtons[kNumHeads];     // "M"
    std::array<std::unique_ptr<LabelledKnob>, kNumHeads> gainKnobs, panKnobs, offsetKnobs;

protected:
    // Seam for tests: a popup menu can't be shown without a display.
    virtual void showMenu (juce::PopupMenu menu, std::function<void (int)> onResult);

private:
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    // One row of knobs: its caption, its parameters and what it needs for the
    // cross-head gestures.
    enum KnobRow { gainRow, panRow, offsetRow, numKnobRows };
    struct RowDef
    {
        const char* caption;
        const char* prefix;
        const juce::String* ids;   // per-head identifiers
        bool centreFill;
    };
    static const RowDef& rowDef (int row);
    std::array<std::unique_ptr<LabelledKnob>, kNumHeads>& knobsOf (int row);

    std::array<std::unique_ptr<ButtonAttachment>, kNumHeads> enableAttachments, midiAttachments;
    std::array<std::array<std::unique_ptr<SliderAttachment>, kNumHeads>, numKnobRows> knobAttachments;

    int soloedHead = -2;   // -1 none; -2 before the first sync, so that one always runs
    float meterLevelL[kNumHeads] {};
    float meterLevelR[kNumHeads] {};
    bool broadcasting = false;
    int hoverHead = -1;

    // Offsets of every head from the dragged one, taken at the drag's start,
    // in the parameter's units: per row, per dragged head, per other head.
    float dragOffsets[numKnobRows][kNumHeads][kNumHeads] {};

    // Construction, one column at a time.
    void buildEnableButton (int head);
    void buildMidiButton (int head);
    void buildSoloButton (int head);
    void buildKnob (int row, int head);

    // Button actions.
    void midiClicked (int head);
    void soloClicked (int head);
    void restoreEnablesFromProcessor();
    void setEnabledParam (int head, bool on);
    void showSolo (int head, bool on);

    // Knob gestures.
    void snapshotOffsets (int row, int head);
    void shiftDragBroadcast (int row, int head, double value);
    void copyExactToOthers (int row, int head, double value);
    void randomiseOthers (int row, int head);

    juce::RangedAudioParameter* param (const juce::String& id) const;

    const juce::Image meterRamp = makeMeterRamp();   // the 106 lit segments, left to right
    static juce::Image makeMeterRamp();

    static juce::Rectangle<int> meterArea (int head);      // both meters with their outlines
    static juce::Rectangle<int> meterInside (int head, bool left);   // one meter's 106 segments
    static juce::Rectangle<int> titleRowArea (int head);   // note and title together
    void paintColumn (juce::Graphics&, int head) const;
    // Where the clip reaches into a column: a tick's meter stretches only, the
    // meters with their outlines only, or more.
    enum class ColumnClip { none, meterInsides, meters, more };
    ColumnClip columnClip (const juce::Graphics&, int head) const;
    void paintMeter (juce::Graphics&, int head, bool left) const;
    void paintMeterInside (juce::Graphics&, juce::Rectangle<int> inside, float level) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeadHeaderBar)
};
