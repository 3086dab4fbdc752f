#pragma once
// The plug-in's editor window: global controls, head columns, disk, scope and
// spectrum laid out at fixed positions in a 924 x 677 pane that a viewport
// scrolls when the window is smaller, refreshed from the processor by a 60 Hz
// tick that the display's refresh drives. Message thread only. Its implementation is split by concern into the
// PluginEditor*.cpp files of this folder.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

#include "processor/GuardedXml.h"
#include "processor/PluginProcessor.h"
#include "processor/SettingsFile.h"
#include "ui/controls/DiskVisualizer.h"
#include "ui/controls/FeedbackLedComponent.h"
#include "ui/controls/FreezeLookAndFeel.h"
#include "ui/controls/InfoButtonLookAndFeel.h"
#include "ui/controls/KnobValueOverlay.h"
#include "ui/controls/LabelledKnob.h"
#include "ui/controls/OscilloscopeView.h"
#include "ui/controls/PanicLookAndFeel.h"
#include "ui/controls/PresetButtonLookAndFeel.h"
#include "ui/controls/PresetDialogLookAndFeel.h"
#include "ui/controls/PresetLookAndFeel.h"
#include "ui/controls/ProcessStyle.h"
#include "ui/controls/SpectrumView.h"
#include "ui/controls/StopArrowLookAndFeel.h"
#include "ui/controls/StyledComboBox.h"
#include "ui/controls/TabLookAndFeel.h"
#include "ui/controls/VarlinLookAndFeel.h"
#include "ui/editor/ContentPane.h"
#include "ui/editor/PresetDialog.h"
#include "ui/editor/PresetTree.h"
#include "ui/editor/TickParameters.h"
#include "ui/heads/HeadHeaderBar.h"
#include "ui/heads/HeadStripInner.h"

class WendrelixAudioProcessorEditor : public juce::AudioProcessorEditor,
                                      private juce::Timer,
                                      private juce::ScrollBar::Listener,
                                      public juce::KeyListener
{
public:
    static constexpr int kPaneWidth = 924;
    static constexpr int kPaneHeight = 677;
    static constexpr int kNumTabRow = 6;

    // Style of the global tab row, its "R" buttons and the "B" boost button:
    // a flat rounded fill in the button colour, bold text in the text-off colour.
    class TabRowLnF : public juce::LookAndFeel_V4
    {
    public:
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                                   bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&,
                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    struct TabRowEntry
    {
        const char* name;
        juce::Colour colour;
    };

    // The global tab row: the head tabs' names and colours, without glyphs.
    static const TabRowEntry (&tabRow())[kNumTabRow];

    // The MIDI stop modes in the order of the "midiStopMode" choices.
    static const juce::StringArray& stopModeNames();

    explicit WendrelixAudioProcessorEditor (WendrelixAudioProcessor& p);
    ~WendrelixAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void paintContent (juce::Graphics&);
    void paintTitleAndGlow (juce::Graphics&, int paneWidth, int presetBarLeft) const;
    void paintMidiLed (juce::Graphics&) const;
    void resized() override;

    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    bool keyStateChanged (bool isKeyDown, juce::Component* originatingComponent) override;

    // Arrow keys on the focused preset name: -1 for Left/Down, +1 for Right/Up, 0 otherwise.
    static int presetStepForKey (const juce::KeyPress& key);

    // Brings toggle colours, synced/free visibility, the modulation mode, the
    // fine-depth buttons and the MIDI mode box in line with the parameter tree
    // after a bulk change (preset load, randomiser, RESET), and clears the solo.
    void resyncUIFromAPVTS();

    // ---- Global actions (also run by parameter attachments) ----
    void loopSyncClicked();
    void panicClicked();
    void boostClicked();
    void boostWarningDismissed (int result);
    void resetClicked();
    void modModeClicked();
    void modSyncClicked();
    void musicalClicked();
    void midiEnableClicked();
    void midiModeChosen();
    void stepStopMode (int direction);

    // One refresh tick. The display's refresh calls it sixty times a second;
    // the timer stands in until a window's refresh arrives, and on a display
    // that refreshes slower than kSlowestRefreshMs.
    void timerCallback() override;

    // "RND" and the "R" of tab 0..5 (PHASE .. EQ): new random values, then a resync.
    void randomiseAll();
    void randomiseTab (int tab);

    // The "i" button: opens the About / News / Shortcuts dialog (needs a display).
    void showInfoDialog();

    // ---- Preset bar (PluginEditorPresets.cpp) ----
    void showPresetMenu();
    void onPresetMenuResult (int itemId, const juce::Array<juce::File>& list);
    void collectPresetFiles (juce::Array<juce::File>& list, const juce::File& folder) const;
    void stepPreset (int delta);
    // False, changing nothing, for a file that is gone or refused as no
    // preset could be (not a regular file, too large, a declaration, too
    // deep); `why` then says which.
    bool loadPreset (const juce::File& file, XmlRefusal* why = nullptr);
    void savePresetAs();
    void onSaveDialogResult (int result, const juce::String& typedName, const juce::String& typedCategory);
    void deleteCurrentPreset();
    void onDeleteDialogResult (int result, const juce::File& preset);
    void choosePresetFolder();
    void onPresetFolderChosen (const juce::File& chosen);
    void resetPresetFolder();

protected:
    // Seam: every repaint the refresh tick decides on goes through here, so
    // tests can count what a tick touched.
    virtual void repaintFromTick (juce::Component& c) { c.repaint(); }
    virtual void repaintFromTick (juce::Component& c, juce::Rectangle<int> area) { c.repaint (area); }

    // Seam: the boost warning is a modal window that can't be shown without a
    // display; tests record the request and answer it themselves.
    virtual void showBoostWarning (std::function<void (int result)> onResult);

    // Seams of the preset bar: the menu, the dialogs (with the texts typed into
    // their fields) and the folder chooser answer through these callbacks.
    virtual void showPresetMenuPopup (juce::PopupMenu menu, std::function<void (int itemId)> onResult);
    virtual void showPresetDialog (const PresetDialog& dialog,
                                   std::function<void (int result, const juce::StringArray& texts)> onResult);
    virtual void launchPresetFolderChooser (std::function<void (const juce::File& chosen)> onChosen);

    // Seam: how much of the preset folder one scan may read; tests make a
    // folder "too large" without making a huge one.
    virtual PresetTree::Budget presetScanBudget() const { return {}; }

private:
    void scrollBarMoved (juce::ScrollBar*, double newRangeStart) override;

    // Construction steps.
    void setUpGlobalControls();
    void setUpLoopSection();
    void setUpOutputSection();
    void setUpTabRow();
    void setUpModulationSection();
    void setUpMidiSection();
    void addGlobalControls();
    void setUpPresetBar();
    void wireRandomisers();
    void wireInfoButton();
    void setUpPresetBrowser();
    void closePresetWindows();
    void showCurrentPreset (const juce::File& file);
    void writePreset (const juce::File& target);
    void addViews();
    void moveChildrenIntoPane();
    void restoreHeadTabs();
    void wireHeadColumns();
    void wireValueBubbles();
    void releaseAttachments();
    void clearControlStyles();

    // Shared by actions, the refresh timer and the resync.
    void setParam (const juce::String& id, float value);
    float rawParam (const juce::String& id) const;
    bool switchOn (const juce::String& id) const { return rawParam (id) > 0.5f; }
    void showBoostState (bool on);
    void setMidiControlsEnabled (bool on);
    void refreshColumn (int head);
    void refreshAllColumns();
    void applyModulationMode (bool individual);
    void showLoopSync (bool on);
    void showModSync (bool on);
    void selectTabForAllHeads (int tab);
    void clearSolo();
    void showMidiMode (int index);
    void showStopMode (int index);
    void showMtsStatus();
    void showMts (const juce::String& text, juce::Colour colour, const juce::String& tooltip);
    void pushDiskModel();
    void updateHeaderBar();
    void updateTransposeSpinners();
    void updateMidiActivity();
    juce::Rectangle<int> midiLedArea() const;
    void updateFeedbackLed();
    void syncControlsFromParameters();

    struct PaneSlot
    {
        juce::Component* component;
        juce::Rectangle<int> bounds;
    };
    // Every control's place in the pane, in pane coordinates.
    std::vector<PaneSlot> paneLayout();

public:
    WendrelixAudioProcessor& processorRef;

    // Styles that hold nothing of one window are built once per process and
    // shared by every editor (each costs tens of thousands of instructions to
    // build). The preset menu's and dialogs' styles stay the editor's own,
    // declared before the controls that use them: a closing editor finds its
    // menus by their style.
    template <typename Style>
    using Shared = ProcessStyle<Style>;
    template <juce::uint32 argb>
    struct AccentedPresetButtonStyle : PresetButtonLookAndFeel
    {
        AccentedPresetButtonStyle() { accent = juce::Colour (argb); }
    };
    struct StopArrowStyle : StopArrowLookAndFeel
    {
        StopArrowStyle() { accent = juce::Colours::turquoise; }
    };

    Shared<VarlinLookAndFeel> baseLnf;
    Shared<InfoButtonLookAndFeel> infoButtonLnf;
    PresetLookAndFeel presetLnf;
    Shared<TabLookAndFeel> tabLnf;
    Shared<PanicLookAndFeel> panicLnf;

    DiskVisualizer diskView;
    OscilloscopeView scope;
    SpectrumView spectrum;

    LabelledKnob loopKnob { "LOOP" };
    StyledComboBox loopRateBox;
    juce::Label loopRateLabel;
    juce::TextButton loopSyncButton;
    LabelledKnob spreadKnob { "SPREAD" }, pivotKnob { "PIVOT" }, skewKnob { "SKEW" },
        feedbackKnob { "FEEDBACK" }, mixKnob { "MIX" }, wetGainKnob { "WET GAIN" };
    juce::TextButton loopFbButton, panicButton, fbBoostButton, limiterButton;
    FeedbackLedComponent feedbackLed;
    juce::TextButton tabRowButtons[kNumTabRow];
    juce::TextButton tabRandomButtons[kNumTabRow];
    Shared<TabRowLnF> tabRowLnf;
    juce::TextButton resetButton, randomButton, vuWaveButton, freezeButton, modModeButton;
    StyledComboBox modWaveBox, modRateBox;
    juce::Label modRateLabel;
    LabelledKnob modRateKnob { "MOD RATE" }, modDepthKnob { "MOD DEPTH" }, modDurationKnob { "DURATION" };
    juce::TextButton modSyncButton, fineDepthButton, musicalButton;
    LabelledKnob pitchKnob { "PITCH" };
    juce::TextButton midiEnableButton, stopPrevButton, stopNextButton;
    juce::Label stopModeLabel;
    Shared<StopArrowStyle> stopArrowLnf;
    Shared<FreezeLookAndFeel> freezeLnf;
    StyledComboBox midiModeBox;
    juce::Label mtsLabel;
    int lastNoteOnCount = 0;
    int midiLedTicks = 0;
    juce::TextButton tabsLinkButton;

    juce::Viewport mainViewport;
    ContentPane contentPane;
    juce::Component headerHolder;
    HeadHeaderBar headerBar { processorRef };
    HeadStripInner headStrip { processorRef };
    juce::Viewport stripViewport;

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
    std::unique_ptr<SliderAttachment> loopKnobAttachment, spreadAttachment, pivotAttachment, skewAttachment,
        feedbackAttachment, mixAttachment, wetGainAttachment, modRateKnobAttachment, modDepthAttachment,
        modDurationAttachment, pitchAttachment;
    std::unique_ptr<ButtonAttachment> loopSyncAttachment, loopFbAttachment, limiterAttachment, modModeAttachment,
        modSyncAttachment, musicalAttachment;
    std::unique_ptr<ComboBoxAttachment> loopRateAttachment, modWaveAttachment, modRateAttachment;

    TickParameters tickParams { processorRef.apvts };

    // ---- The tick's clock (PluginEditorRefresh.cpp) ----
    // The framework repaints a window on the display's refresh whatever the
    // plug-in does; ticking on that same wake-up, instead of on timers of our
    // own (the editor's, the scope's and the spectrum's), wakes the process
    // once per refresh and draws what the tick marked in the same pass.
    static constexpr double kTickMs = 1000.0 / 60.0;
    static constexpr double kTickSlackMs = 2.0;          // a refresh this early still ticks
    static constexpr double kSlowestRefreshMs = 25.0;    // slower than this, the timer ticks
    void displayRefreshed();
    // Seam: one refresh at `now` (milliseconds, the high-resolution counter's).
    void displayRefreshed (double now);
    void parentHierarchyChanged() override;
    double lastRefreshAt = -1.0e9, nextTickAt = 0.0;
    unsigned tickCount = 0;
    juce::Colour mtsShownColour;            // the MTS label's text colour as last set by the tick
    float diskAngle = 0.0f;
    float headLevelSnapL[kNumHeads] {};
    float headLevelSnapR[kNumHeads] {};
    // Whether the MIDI LED was lit when last drawn; one per window, so two open
    // instances don't share an LED.
    bool midiLedShownLit = false;

    Shared<AccentedPresetButtonStyle<0xff00c8e0u>> saveButtonLnf;
    Shared<AccentedPresetButtonStyle<0xffe04020u>> deleteButtonLnf;
    Shared<AccentedPresetButtonStyle<0xff907040u>> folderButtonLnf;
    PresetDialogLookAndFeel presetDialogLnf, deleteDialogLnf;
    juce::TextButton presetNameButton, presetPrevButton, presetNextButton, saveButton, deleteButton, folderButton,
        folderResetButton, infoButton;
    juce::File presetFolder, currentPresetFile;
    // The per-user settings file (the preset folder), opened with the preset bar.
    SettingsFile settings;

    // Asks the display server where the mouse is about eighteen times a second
    // (its own timer and the desktop's, which it starts): built while the
    // editor is seen, gone while nobody sees it. On top of everything in the pane.
    std::optional<juce::TooltipWindow> tooltipWindow;
    KnobValueOverlay valueOverlay;

private:
    // The boost warning while it is open, so a closing editor can dismiss it.
    juce::Component::SafePointer<juce::Component> boostWarning;
    // The preset dialog and folder chooser while open; they close with the editor.
    juce::Component::SafePointer<juce::Component> presetDialogWindow;
    std::unique_ptr<juce::FileChooser> presetFolderChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WendrelixAudioProcessorEditor)

    // Last, so that it goes first: no refresh reaches a half-destroyed editor.
    juce::VBlankAttachment displayRefresh { this, [this] { displayRefreshed(); } };
};
