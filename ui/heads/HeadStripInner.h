#pragma once
// The strip of eight tabbed head columns under the header bar: one tab
// selector and the controls of six tabs per head, bound to that head's
// parameters. The class is split by concern: the tab table and parameter maps
// (HeadStripInner.cpp), construction and bindings, layout and visibility, the
// right-click menu, the gestures, and the tab selector each in a file of their
// own. Message thread only; parameter values in their own units.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "processor/ParameterIDs.h"
#include "ui/controls/EQCurveDisplay.h"
#include "ui/controls/LabelledKnob.h"
#include "ui/controls/StyledComboBox.h"
#include "ui/controls/ProcessStyle.h"
#include "ui/controls/TabLookAndFeel.h"
#include "ui/controls/TransposeSpinner.h"
#include "ui/controls/VarlinLookAndFeel.h"
#include "ui/heads/HeadColumns.h"
#include "ui/heads/UserEditWatch.h"

class WendrelixAudioProcessor;

class HeadStripInner : public juce::Component
{
public:
    static constexpr int kNumTabs = 6;
    static constexpr int kStripWidth = kNumHeads * kColumnPitch; // 912
    static constexpr int kStripHeight = 184;

    struct TabDef
    {
        const char* icon;   // one UTF-8 symbol; stored, drawn by no view
        const char* name;   // caption, such as "FILTER"
        juce::Colour colour;
    };

    // Indexed by tab number: 0 PHASE, 1 FILTER, 2 MOD, 3 FX, 4 RES, 5 EQ.
    static const TabDef kTabDefs[kNumTabs];
    enum Tab { phaseTab = 0, filterTab, modTab, fxTab, resTab, eqTab };

    // A fixed list of per-head parameter prefixes (identifier = prefix + head).
    struct PrefixList
    {
        const char* const* prefixes;
        int count;

        const char* const* begin() const noexcept { return prefixes; }
        const char* const* end() const noexcept { return prefixes + count; }
    };

    // The prefixes owned by each tab, in list order.
    static const PrefixList kTabParamPrefixes[kNumTabs];

    // What a head copy holds besides the six tabs' prefixes.
    static const PrefixList kHeadOnlyPrefixes;

    // The 34 prefixes of a head copy: every tab's list, then kHeadOnlyPrefixes.
    static juce::StringArray headParamPrefixes();

    using ParamMap = std::map<juce::String, float>;

    // Replaces `out` with the current values of tab `tab` of head `head`; a tab
    // outside 0..5 leaves it empty. Unknown identifiers and values that are not
    // finite are left out.
    static void collectTabParams (const juce::AudioProcessorValueTreeState& apvts, int head, int tab, ParamMap& out);

    // The same for the whole head parameter set.
    static void collectHeadParams (const juce::AudioProcessorValueTreeState& apvts, int head, ParamMap& out);

    // Writes every entry to head `head` (the key's suffix after its last '_' is
    // replaced by the head), through the target parameter's range, notifying the
    // host. Unknown identifiers and non-finite values are skipped.
    static void applyParamMap (juce::AudioProcessorValueTreeState& apvts, const ParamMap& values, int head);

    //==========================================================================
    // The bar at the top of a column: the tab's name between two arrows. An
    // arrow steps the tab, the middle opens a menu of the six tabs; with Shift
    // or the editor's tab link every choice goes to all heads. It only reports
    // through its hooks; the strip owns the tab state. Message thread; pixels.
    class TabSelector : public juce::Component
    {
    public:
        static constexpr int kArrowWidth = 18;
        static constexpr int kOutside = 99;

        TabSelector() = default;

        std::function<void (int tab)> onSelect;
        std::function<void (int delta)> onStep;
        std::function<bool()> isLinked;
        std::function<void (int tab)> onSelectAll;
        juce::LookAndFeel* menuLnf = nullptr;
        int currentTab = 0;
        juce::Colour tabColour { 0xff00c8e0u };
        juce::String tabName;
        int hoverZone = kOutside;   // -1 left arrow, 0 middle, 1 right arrow
        bool isPressed = false;     // a button is down on it, or its menu is open

        // -1, 0 or 1 for an x in the selector's own coordinates.
        int zoneOf (float x) const noexcept;

        // The menu of the six tabs as it opens now.
        juce::PopupMenu buildMenu() const;

        // What a menu result does; `all` and `style` as captured when it opened.
        void handleMenuResult (int result, bool all, juce::LookAndFeel* style);

        void mouseMove (const juce::MouseEvent&) override;
        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

    protected:
        // Seam for tests: a popup menu can't be shown without a display.
        virtual void showMenu (juce::PopupMenu menu, std::function<void (int)> onResult);

    private:
        bool choicesGoToAllHeads() const;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabSelector)
    };

    //==========================================================================
    using KnobColumn = std::array<LabelledKnob, kNumHeads>;
    using ComboColumn = std::array<StyledComboBox, kNumHeads>;
    using LabelColumn = std::array<juce::Label, kNumHeads>;
    using ButtonColumn = std::array<juce::TextButton, kNumHeads>;
    using SpinnerColumn = std::array<TransposeSpinner, kNumHeads>;

    explicit HeadStripInner (WendrelixAudioProcessor& processor);
    ~HeadStripInner() override;

    // Set by the editor.
    std::function<void (int head)> onHoverHead;
    std::function<bool()> isTabLinked;

    WendrelixAudioProcessor& processor;
    int tabForHead[kNumHeads] {};     // 0..5, mirrored into the processor's headTab
    bool individualModMode = false;   // false: global modulation, MOD controls greyed and veiled
    int hoverHead = -1;

    ProcessStyle<TabLookAndFeel> tabLnf;   // one for every strip
    std::array<TabSelector, kNumHeads> tabSelectors;

    KnobColumn bpfFreqKnobs = column<LabelledKnob> ("BPF FREQ");
    KnobColumn bpfQKnobs = column<LabelledKnob> ("BPF Q");
    KnobColumn driveKnobs = column<LabelledKnob> ("DRIVE");
    KnobColumn lfoDepthKnobs = column<LabelledKnob> ("LFO DEPTH");
    ComboColumn modRateCombos;
    LabelColumn modRateLabels;
    ButtonColumn modSyncButtons;
    KnobColumn modRateKnobs = column<LabelledKnob> ("MOD RATE");
    KnobColumn modDepthKnobs = column<LabelledKnob> ("MOD DEPTH");
    KnobColumn modDurationKnobs = column<LabelledKnob> ("DURATION");
    ButtonColumn fineDepthButtons;
    KnobColumn modPhaseKnobs = column<LabelledKnob> ("PHASE");
    KnobColumn tremoRateKnobs = column<LabelledKnob> ("TREMO RATE");
    KnobColumn tremoDepthKnobs = column<LabelledKnob> ("TREMO DEPTH");
    KnobColumn ringFreqKnobs = column<LabelledKnob> ("RING FREQ");
    KnobColumn ringMixKnobs = column<LabelledKnob> ("RING MIX");
    KnobColumn resPitchKnobs = column<LabelledKnob> ("RES PITCH");
    KnobColumn resDecayKnobs = column<LabelledKnob> ("RES DECAY");
    KnobColumn resMixKnobs = column<LabelledKnob> ("RES MIX");
    ComboColumn lfoRateCombos;
    LabelColumn lfoRateLabels;
    ButtonColumn lfoSyncButtons;
    KnobColumn lfoRateKnobs = column<LabelledKnob> ("LFO RATE");
    ComboColumn lfoWaveCombos;
    LabelColumn lfoWaveLabels;
    ComboColumn resModeCombos;
    ComboColumn modWaveCombos;
    KnobColumn gainKnobs = column<LabelledKnob> ("GAIN");   // bound, never shown
    KnobColumn panKnobs = column<LabelledKnob> ("PAN");     // bound, never shown
    KnobColumn offsetLKnobs = column<LabelledKnob> ("L OFS");
    KnobColumn offsetRKnobs = column<LabelledKnob> ("R OFS");
    ButtonColumn offsetLinkButtons;
    ButtonColumn phaseLButtons;
    ButtonColumn phaseRButtons;
    ButtonColumn swapButtons;
    KnobColumn eqLowCutKnobs = column<LabelledKnob> ("LOW CUT");
    KnobColumn eqHighCutKnobs = column<LabelledKnob> ("HIGH CUT");
    ButtonColumn eqOnButtons;
    std::array<EQCurveDisplay, kNumHeads> eqDisplays;
    SpinnerColumn resTransposeSpinners = column<TransposeSpinner> ("RES T");
    SpinnerColumn ringTransposeSpinners = column<TransposeSpinner> ("RING T");

private:
    using APVTS = juce::AudioProcessorValueTreeState;
    template <typename A>
    using AttachmentColumn = std::array<std::unique_ptr<A>, kNumHeads>;
    using SliderAttachments = AttachmentColumn<APVTS::SliderAttachment>;
    using ComboAttachments = AttachmentColumn<APVTS::ComboBoxAttachment>;
    using ButtonAttachments = AttachmentColumn<APVTS::ButtonAttachment>;

    // Declared after every control they bind, so they are destroyed first.
    SliderAttachments bpfFreqAttachments;
    SliderAttachments bpfQAttachments;
    SliderAttachments driveAttachments;
    SliderAttachments lfoDepthAttachments;
    ComboAttachments lfoRateAttachments;
    SliderAttachments lfoRateFreeAttachments;
    ButtonAttachments lfoSyncAttachments;
    ComboAttachments lfoWaveAttachments;
    ComboAttachments modWaveAttachments;
    ComboAttachments modRateAttachments;
    SliderAttachments modRateFreeAttachments;
    SliderAttachments modDepthAttachments;
    SliderAttachments modDurationAttachments;
    SliderAttachments modPhaseAttachments;
    ButtonAttachments modSyncAttachments;
    SliderAttachments tremoRateAttachments;
    SliderAttachments tremoDepthAttachments;
    SliderAttachments ringFreqAttachments;
    SliderAttachments ringMixAttachments;
    ComboAttachments resModeAttachments;
    SliderAttachments resPitchAttachments;
    SliderAttachments resDecayAttachments;
    SliderAttachments resMixAttachments;
    SliderAttachments eqLowCutAttachments;
    SliderAttachments eqHighCutAttachments;
    ButtonAttachments phaseLAttachments;
    ButtonAttachments phaseRAttachments;
    ButtonAttachments swapAttachments;
    ButtonAttachments eqOnAttachments;
    SliderAttachments gainAttachments;
    SliderAttachments panAttachments;
    SliderAttachments offsetLAttachments;
    SliderAttachments offsetRAttachments;

    // Listens after the attachments, so it is destroyed before them and the controls.
    UserEditWatch userEdits;

public:
    bool offsetLinked[kNumHeads] {};      // the head's L/R offset link is on
    float offsetLinkDelta[kNumHeads] {};  // R OFS minus L OFS when the link was switched on
    bool offsetSyncing[kNumHeads] {};     // re-entry guard of the link
    bool broadcasting = false;            // inside a Shift-drag broadcast

    //==========================================================================
    // The binding tables. Tests walk the same tables the constructor builds from.

    // One knob family: its caption, its parameter prefix, the member holding
    // its eight knobs, and whether a Shift-drag moves the other heads keeping
    // their distances (the EQ knobs have their own variant, GAIN and PAN none).
    struct KnobFamily
    {
        const char* caption;
        const char* prefix;
        KnobColumn HeadStripInner::* knobs;
        bool keepOffsetsDrag;
    };
    static const KnobFamily kKnobFamilies[22];

    // One row of attachments: the prefix and the member of exactly one kind of control.
    struct AttachmentRow
    {
        const char* prefix;
        KnobColumn HeadStripInner::* knobs;
        SliderAttachments HeadStripInner::* sliderAttachments;
        ComboColumn HeadStripInner::* combos;
        ComboAttachments HeadStripInner::* comboAttachments;
        ButtonColumn HeadStripInner::* buttons;
        ButtonAttachments HeadStripInner::* buttonAttachments;
    };
    static const AttachmentRow kAttachmentRows[33];

    // The combo boxes whose Shift + choose gives every head the same item.
    struct ComboFamily
    {
        const char* prefix;
        ComboColumn HeadStripInner::* combos;
    };
    static const ComboFamily kComboFamilies[5];

    static const char* const kGlobalModTooltip;

    //==========================================================================
    // Layout and visibility

    // Brings column `head` in line with its tab, the parameters and individualModMode.
    void updateTabVisibility (int head);
    void setAllTabs (int tab);
    void setIndividualModMode (bool on);

    // Column of an x position in the strip's coordinates, 0..7.
    static int columnAt (int x) noexcept;

    static void styleCombo (juce::ComboBox& box);
    static VarlinLookAndFeel& getSharedLnF();

    // Height of the EQ curve for a strip of height h.
    static int eqCurveHeight (int stripHeight) noexcept;

    // Routes the value bubbles of all 176 knobs to `callback`.
    void wireOverlayToAllKnobs (std::function<void (juce::Component*, const juce::String&, juce::Colour)> callback);

    //==========================================================================
    // The strip's right-click menu of column `column`, as it opens now, and what
    // each result does (`tab` as captured when it opened).
    enum MenuItem { copyTabItem = 1, pasteTabItem = 2, copyHeadItem = 3, pasteHeadItem = 4,
                    pasteTabToAllItem = 5, pasteHeadToAllItem = 6 };
    juce::PopupMenu buildMenu (int column) const;
    void handleMenuResult (int result, int column, int tab);

    //==========================================================================
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

protected:
    // Seam for tests: a popup menu can't be shown without a display.
    virtual void showMenu (juce::PopupMenu menu, std::function<void (int)> onResult);

private:
    // Eight controls, each made with the same caption.
    template <typename T, std::size_t... I>
    static std::array<T, sizeof...(I)> captioned (const char* caption, std::index_sequence<I...>)
    {
        return { { ((void) I, T (caption))... } };
    }
    template <typename T>
    static std::array<T, kNumHeads> column (const char* caption)
    {
        return captioned<T> (caption, std::make_index_sequence<kNumHeads> {});
    }

    // Construction, one head at a time (HeadStripInnerConstruction.cpp; the
    // tables, attachments and value texts in HeadStripInnerBindings.cpp, the
    // hooks in HeadStripInnerHooks.cpp).
    void buildTabSelector (int head);
    void buildFilterControls (int head);
    void buildModControls (int head);
    void buildFxAndResControls (int head);
    void buildEqControls (int head);
    void buildPhaseControls (int head);
    void readButtonStatesFromParameters (int head);
    void attachHead (int head);
    void installValueTexts (int head);
    void keepStillControlsInImages();
    void setUpSpinner (TransposeSpinner&, const juce::String& prefix, int head);
    void setupPhaseToggle (juce::TextButton&, const juce::String& text, int head);
    void wireHeadKnob (LabelledKnob&, const juce::String& prefix, int head);
    void wireBroadcastDrag (LabelledKnob&, const juce::String& prefix, int head,
                            std::function<LabelledKnob* (int)> getter);
    void installHandlers (int head);
    void wireButtonHandlers (int head);
    void wireSpinner (SpinnerColumn&, const juce::String& prefix, int head);
    void syncEqDisplay (int head);
    void selectTab (int head, int tab);

    // Gestures across heads (HeadStripInnerGestures.cpp). A snapshot holds,
    // per head, the dragged head's value at the drag start minus that head's.
    using Snapshot = std::array<float, kNumHeads>;
    void snapshotOffsets (const juce::String& prefix, int head, Snapshot&) const;
    void broadcastKeepOffsets (double value, const juce::String& prefix, int head, const Snapshot&,
                               const std::function<LabelledKnob* (int)>& getter);
    void broadcastEqKeepOffsets (double value, bool lowCut, int head, const Snapshot&);
    void broadcastExactValue (double value, const juce::String& prefix, int head);
    void broadcastEqExactValue (double value, bool lowCut, int head);
    void refreshEqCurves (int head, bool lowCut, float value);
    void randomiseOtherHeads (const juce::String& prefix, int head);
    void broadcastChoice (juce::ComboBox&, const juce::String& prefix, int head);
    void broadcastToggle (juce::TextButton&, const juce::String& prefix, int head);
    void eqOnClicked (int head);
    void fineDepthClicked (int head);
    void syncClicked (int head, bool lfo);
    void linkClicked (int head);
    void followOffsetLink (int head, bool fromLeft);
    void writeParam (const juce::String& prefix, int head, float value);
    static void showOnSpinner (TransposeSpinner&, int value);

    // Layout (HeadStripInnerLayout.cpp).
    void placeColumn (int head);
    float rawValue (const char* prefix, int head) const;
    bool isOn (const char* prefix, int head) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeadStripInner)
};
