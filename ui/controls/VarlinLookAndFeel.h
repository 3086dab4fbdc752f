// Base style of the editor: rotary knobs, combo boxes, popup menus, scroll bars
// and toggle buttons, plus the note-unit display form ("8nd" -> "1/8."). Message thread; pixels.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/Palette.h"

// A slider that carries its own accent, so that one style object can draw
// knobs of many colours while each colour stays with its knob.
class AccentedSlider : public juce::Slider
{
public:
    using juce::Slider::Slider;

    juce::Colour accent { kAccentColour };
};

class VarlinLookAndFeel : public juce::LookAndFeel_V4
{
public:
    VarlinLookAndFeel();

    // Knob arcs and pointer (of a slider that carries no accent of its own),
    // menu outline and item colour. Drawing a combo box or a menu opened from
    // one replaces it with that box's outline colour.
    juce::Colour accent { kAccentColour };
    // Item and outline colour of popup menus while useMenuAccent is set.
    juce::Colour menuAccent { kAccentColour };
    bool useMenuAccent = false;

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int width, int height,
                                             const juce::PopupMenu::Options&) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                            bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    void drawPopupMenuItemWithOptions (juce::Graphics&, const juce::Rectangle<int>& area, bool isHighlighted,
                                       const juce::PopupMenu::Item&, const juce::PopupMenu::Options&) override;
    int getPopupMenuBorderSize() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // The colour a knob is drawn in: its own accent when it carries one, else this style's.
    juce::Colour accentOf (const juce::Slider&) const;

    // "16n" -> "1/16", "8nd" -> "1/8.", "4nt" -> "1/4t"; any other text comes back unchanged.
    static juce::String noteUnitToFraction (const juce::String& text);

    // Draws the note glyph and fraction of a note-unit menu item; returns false,
    // drawing nothing, when the text is no note unit.
    static bool drawNoteUnitItem (juce::Graphics&, const juce::Rectangle<int>& area, const juce::String& text,
                                  const juce::Colour& colour, bool isHighlighted, bool isActive, bool isTicked);

    // True when a combo box's text is shown as a fraction: it ends with "nd",
    // "nt" or "n" and holds a digit.
    static bool isNoteUnitText (const juce::String& text);

    // Width of the combo box's arrow zone for a box w pixels wide showing text.
    static int comboArrowZoneWidth (int w, const juce::String& text);

private:
    void drawMenuItemHighlight (juce::Graphics&, juce::Rectangle<int> area, juce::Colour c) const;
    void drawMenuItemTick (juce::Graphics&, juce::Rectangle<int> area, juce::Colour c) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VarlinLookAndFeel)
};
