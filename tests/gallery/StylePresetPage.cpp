// Gallery page of the preset styles: the preset bar, its menu and the dialogs.
#include "Gallery.h"

#include "ui/controls/PresetButtonLookAndFeel.h"
#include "ui/controls/PresetDialogLookAndFeel.h"
#include "ui/controls/PresetLookAndFeel.h"

namespace
{
// Sets no colours on the button, so its look comes from the style and the pose alone. The style is
// kept by pointer and has to outlive the button, which holds for styles made by the same sheet.
template <typename Style>
void posed (gallery::Sheet& s, Style& style, const juce::String& text, int w, int h, bool over, bool down,
            const juce::String& caption)
{
    s.add (std::make_unique<gallery::PosedButton> (text, over, down), w, h, caption).setLookAndFeel (&style);
}

void buildPresetBar (gallery::Sheet& s)
{
    auto& bar = s.style<PresetLookAndFeel>();

    s.newRow ("Preset name and arrows");
    posed (s, bar, "Slow Tape Wash", 200, 28, false, false, "name");
    posed (s, bar, "Slow Tape Wash", 200, 28, true, false, "name, over");
    posed (s, bar, "Slow Tape Wash", 200, 28, false, true, "name, down");
    posed (s, bar, "A very long preset name that cannot fit", 160, 28, false, false, "long name");
    posed (s, bar, "<", 24, 28, false, false, "<");
    posed (s, bar, ">", 24, 28, false, false, ">");
    posed (s, bar, "<<", 80, 28, false, false, "<< (text)");

    s.newRow ("Preset action buttons");
    // Three objects of one class, because the accent is a member of the style: save keeps the
    // default, while remove and folder each get their own.
    auto& save = s.style<PresetButtonLookAndFeel>();
    auto& remove = s.style<PresetButtonLookAndFeel>();
    remove.accent = juce::Colour (0xffe04020u);
    auto& folder = s.style<PresetButtonLookAndFeel>();
    folder.accent = juce::Colour (0xff907040u);
    posed (s, save, "SAVE", 50, 20, false, false, "save");
    posed (s, save, "SAVE", 50, 20, true, false, "save, over");
    posed (s, remove, "DEL", 50, 20, false, false, "delete");
    posed (s, remove, "DEL", 50, 20, false, true, "delete, down");
    posed (s, folder, "FOLDER", 60, 20, false, false, "folder");
    posed (s, folder, "<", 20, 20, false, false, "<");
    posed (s, folder, ">", 20, 20, false, false, ">");

    s.newRow ("Preset menu");
    juce::PopupMenu menu;
    menu.addSectionHeader ("FACTORY");
    menu.addItem (1, "Slow Tape Wash", true, true);
    menu.addItem (2, "Shimmer Heads");
    menu.addItem (3, "Unavailable", false);
    menu.addSeparator();
    juce::PopupMenu sub;
    sub.addItem (10, "Inside");
    // The last argument ticks the folder, and the null pointer before it means no icon. The
    // submenu needs its one item, since JUCE disables an entry whose submenu is empty.
    menu.addSubMenu ("Ticked folder", sub, true, nullptr, true);
    menu.addSubMenu ("Folder", sub);

    // The header and the separator count as rows: "FACTORY" is 0, "Shimmer Heads" 2, the separator
    // 4 and "Ticked folder" 5. The two cells therefore highlight a plain item and a ticked
    // submenu.
    for (int highlighted : { 2, 5 })
        s.draw (200, 170, "highlighted " + juce::String (highlighted), [&bar, menu, highlighted] (juce::Graphics& g,
                                                                                                  juce::Rectangle<int> r) {
            gallery::paintMenu (g, r, bar, menu, highlighted, juce::PopupMenu::Options());
        });

    s.draw (60, 40, "scroll arrows", [&bar] (juce::Graphics& g, juce::Rectangle<int> r) {
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (r.getPosition());
        bar.drawPopupMenuBackground (g, r.getWidth(), r.getHeight());
        bar.drawPopupMenuUpDownArrow (g, r.getWidth(), r.getHeight() / 2, true);
        // Origins add up, so this moves down from the cell's corner: in the 40 pixel cell the up
        // arrow fills rows 0 to 19 and the down arrow starts at 20.
        g.setOrigin ({ 0, r.getHeight() / 2 });
        bar.drawPopupMenuUpDownArrow (g, r.getWidth(), r.getHeight() / 2, false);
    });
}

// Shows a dialog inside a sheet cell: the style paints the box, title and message, and real child
// controls lie on top. The constructor prepares the message layout and resized the text area, and
// paint needs both. The style is only referenced and must outlive the component.
class DialogStandIn : public juce::Component
{
public:
    DialogStandIn (PresetDialogLookAndFeel& styleToUse, const juce::String& titleText, const juce::String& message,
                   const juce::String& confirm, bool withEditor)
        : style (styleToUse), title (titleText), confirmButton (confirm), cancelButton ("Cancel")
    {
        // The children get no style of their own and inherit this one from their parent.
        setLookAndFeel (&style);
        juce::AttributedString text;
        text.append (message, juce::Font (14.0f), juce::Colours::white);
        text.setJustification (juce::Justification::centredTop);
        // The width of 280 matches the text area of a 320 wide dialog, 320 - 2 * 20; change the
        // two together.
        layout.createLayout (text, 280.0f);

        // Without this the editor still exists and gets bounds in resized, but as it is no child
        // it is never drawn.
        if (withEditor)
        {
            editor.setText ("Slow Tape Wash", false);
            addAndMakeVisible (editor);
        }
        addAndMakeVisible (confirmButton);
        addAndMakeVisible (cancelButton);
    }

    // Lets go of the style before the component's base class is torn down.
    ~DialogStandIn() override { setLookAndFeel (nullptr); }

    void resized() override
    {
        // At 320 x 160 the text area is 280 x 60 at (20, 12) and the editor follows at y = 72. The
        // button row is 200 x 26 at (60, 125), which puts the confirm button at x = 60 and the
        // cancel button at x = 170, each 90 wide with 20 between them.
        textArea = getLocalBounds().reduced (20, 12).withHeight (60);
        editor.setBounds (textArea.getX(), textArea.getBottom(), textArea.getWidth(), 24);
        const auto row = getLocalBounds().removeFromBottom (44).withSizeKeepingCentre (200, 26);
        confirmButton.setBounds (row.withWidth (90));
        cancelButton.setBounds (row.withTrimmedLeft (110));
    }

    void paint (juce::Graphics& g) override { style.drawDialogBox (g, getLocalBounds(), title, textArea, layout); }

private:
    PresetDialogLookAndFeel& style;
    juce::String title;
    juce::TextLayout layout;
    juce::Rectangle<int> textArea;
    juce::TextEditor editor;
    juce::TextButton confirmButton, cancelButton;
};

void buildDialogs (gallery::Sheet& s)
{
    auto& save = s.style<PresetDialogLookAndFeel>();
    auto& remove = s.style<PresetDialogLookAndFeel>();
    remove.accent = juce::Colour (0xffe04020u);

    s.newRow ("Dialog buttons");
    posed (s, save, "Save", 80, 26, false, false, "save");
    posed (s, save, "Save", 80, 26, true, false, "save, over");
    posed (s, save, "Cancel", 80, 26, false, false, "cancel");
    posed (s, remove, "Delete", 80, 26, false, false, "delete");
    posed (s, remove, "Delete", 80, 26, false, true, "delete, down");
    posed (s, remove, "CANCEL", 80, 26, false, false, "CANCEL");

    s.newRow ("Dialogs");
    // Alert windows put themselves on the desktop, which needs a display; this
    // stand-in has the same pieces and is drawn by the same alert-box function.
    s.make<DialogStandIn> (320, 160, "save dialog", save, "Save Preset", "Name of the new preset:", "Save", true);
    // A shorter dialog is enough here, because there is no editor between message and buttons.
    s.make<DialogStandIn> (320, 130, "delete dialog", remove, "Delete Preset", "Delete \"Slow Tape Wash\"?",
                           "Delete", false);

    auto& editor = s.make<juce::TextEditor> (160, 24, "text editor");
    editor.setText ("Slow Tape Wash", false);
    // This editor sits directly on the sheet, with no dialog to inherit from, so it is given the
    // style itself.
    editor.setLookAndFeel (&save);
}
} // namespace

static gallery::Registrar presetBar ("styles-preset-bar", buildPresetBar);
static gallery::Registrar dialogs ("styles-preset-dialogs", buildDialogs);
