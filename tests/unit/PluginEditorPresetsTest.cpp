// The editor's preset bar: start-up from the settings and the stored preset
// path, the menu, stepping by buttons and arrow keys, the save, replace and
// delete dialogs with their answers, the folder chooser and RESET. Dialogs,
// the menu and the chooser are recorded through the editor's seams and
// answered by the test; every test runs in a temporary home folder.
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "support/EditorTestHelpers.h"
#include "support/RawNames.h"
#include "support/HostileXml.h"
#include "support/TempHome.h"
#include "support/Watchdog.h"
#include "ui/editor/PluginEditor.h"
#include "ui/editor/PresetSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace
{
struct PresetProbe : WendrelixAudioProcessorEditor
{
    using WendrelixAudioProcessorEditor::WendrelixAudioProcessorEditor;

    int menusShown = 0;
    juce::PopupMenu lastMenu;
    std::function<void (int)> menuAnswer;
    std::vector<PresetDialog> dialogs;
    std::function<void (int, const juce::StringArray&)> dialogAnswer;
    int choosersShown = 0;
    std::function<void (const juce::File&)> chooserAnswer;
    PresetTree::Budget scanBudget;

    PresetTree::Budget presetScanBudget() const override { return scanBudget; }

    void showPresetMenuPopup (juce::PopupMenu menu, std::function<void (int)> onResult) override
    {
        ++menusShown;
        lastMenu = std::move (menu);
        menuAnswer = std::move (onResult);
    }

    void showPresetDialog (const PresetDialog& dialog, std::function<void (int, const juce::StringArray&)> onResult) override
    {
        dialogs.push_back (dialog);
        dialogAnswer = std::move (onResult);
    }

    void launchPresetFolderChooser (std::function<void (const juce::File&)> onChosen) override
    {
        ++choosersShown;
        chooserAnswer = std::move (onChosen);
    }

    // Answers the last dialog as the user would.
    void answer (int result, const juce::String& name = {}, const juce::String& category = {})
    {
        auto reply = std::exchange (dialogAnswer, nullptr);
        ASSERT_TRUE (reply != nullptr);
        reply (result, juce::StringArray { name, category });
    }

    const PresetDialog& lastDialog() const { return dialogs.back(); }

    // Answers the save dialog with the texts it offered.
    void saveAsOffered()
    {
        const auto offered = dialogs.back().fields;
        answer (1, offered[0].initialText, offered[1].initialText);
    }
};

// Every item of a menu, sub-menus flattened in order: "text=id", with "!"
// for a disabled one.
juce::StringArray itemsOf (const juce::PopupMenu& menu)
{
    juce::StringArray items;
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        const auto& item = it.getItem();
        if (item.subMenu == nullptr && ! item.isSeparator && ! item.isSectionHeader)
            items.add (item.text + "=" + juce::String (item.itemID) + (item.isEnabled ? "" : "!"));
    }
    return items;
}

// The scans' clock and file system: every request a scan makes of the file
// system takes `delay` milliseconds of the clock (a network share, a cold
// disk, a busy machine); nothing else moves it.
struct SlowShare
{
    static inline double now = 0.0;
    static inline double delay = 0.0;
    static double read() { return now; }
    static void request() { now += delay; }

    static PresetTree::Budget budget()
    {
        PresetTree::Budget b;
        b.clock = &read;
        b.onRequest = &request;
        return b;
    }
};
// At 100 ms a scan runs out of its 1.5 s after about seven folders, or
// within a folder of 2,000 entries.
constexpr double kSlowDelay = 100.0;
constexpr double kBudget = 1500.0;

juce::String replacementCharacters (int n)
{
    return juce::String::repeatedString (juce::String::charToString ((juce::juce_wchar) 0xfffd), n);
}

juce::String presetWithMix (float mix)
{
    return "<Parameters><PARAM id=\"mix\" value=\"" + juce::String (mix) + "\"/></Parameters>";
}

double mixIn (const juce::File& preset)
{
    if (auto xml = juce::parseXML (preset))
        for (auto* p : xml->getChildIterator())
            if (p->getStringAttribute ("id") == "mix")
                return p->getDoubleAttribute ("value");
    return -1.0;
}

juce::StringArray buttonTexts (const PresetDialog& d)
{
    juce::StringArray s;
    for (const auto& b : d.buttons)
        s.add (b.text);
    return s;
}

struct PresetEditor : ::testing::Test
{
    uitest::TempHome home;
    juce::File root = PresetSettings::defaultFolder();
    WendrelixAudioProcessor processor;
    std::unique_ptr<PresetProbe> editor;

    // The folder example: Bass/Deep/a, Bass/b, Pads/c, d, e, each with its own mix.
    void makeExampleFolder()
    {
        const char* files[] = { "Bass/Deep/a.xml", "Bass/b.xml", "Pads/c.xml", "d.xml", "e.xml" };
        for (int k = 0; k < 5; ++k)
        {
            root.getChildFile (files[k]).getParentDirectory().createDirectory();
            root.getChildFile (files[k]).replaceWithText (presetWithMix (0.1f * (float) (k + 1)));
        }
    }

    // A library: `categories` folders of `each` presets, then `own` presets
    // of the folder's own, in list order "C000/p000000.xml"..., "p000000.xml"...,
    // with a file that is no preset in every folder. The presets are empty,
    // so none loads until given a content with presetAt.
    static void makeLibrary (const juce::File& folder, int categories, int each, int own)
    {
        const auto touch = [] (const std::string& path) { ::close (::open (path.c_str(), O_CREAT | O_WRONLY, 0644)); };
        const auto base = folder.getFullPathName().toStdString() + "/";
        folder.createDirectory();
        for (int c = 0; c < categories; ++c)
        {
            ::mkdir ((base + categoryName (c)).c_str(), 0755);
            for (int p = 0; p < each; ++p)
                touch (base + categoryName (c) + "/" + presetName (p));
            touch (base + categoryName (c) + "/readme.txt");
        }
        for (int p = 0; p < own; ++p)
            touch (base + presetName (p));
        touch (base + "readme.txt");
    }

    static juce::File presetAt (const juce::File& folder, int categories, int each, int index)
    {
        if (index < categories * each)
            return folder.getChildFile (categoryName (index / each) + "/" + presetName (index % each));
        return folder.getChildFile (presetName (index - categories * each));
    }

    static std::string categoryName (int c) { return juce::String::formatted ("C%03d", c).toStdString(); }
    static std::string presetName (int p) { return juce::String::formatted ("p%06d.xml", p).toStdString(); }

    PresetProbe& open()
    {
        editor = std::make_unique<PresetProbe> (processor);
        return *editor;
    }

    juce::String shownName() const { return editor->presetNameButton.getButtonText(); }
    float mix() { return editortest::raw (processor, "mix"); }
};
} // namespace

TEST_F (PresetEditor, StartsFromTheRememberedFolderAndOnlyATrustedStoredPreset)
{
    // Nothing remembered: the default folder, created, and no current preset.
    ASSERT_FALSE (root.exists());
    open();
    EXPECT_EQ (editor->presetFolder, root);
    EXPECT_TRUE (root.isDirectory());
    EXPECT_EQ (shownName(), "-- Presets --");

    // A remembered folder that exists, and a stored preset inside it.
    const auto mine = home.dir ("Music/Mine");
    const auto pad = home.file ("Music/Mine/Pads/Glass.xml");
    PresetSettings::rememberFolder (editor->settings, mine);
    processor.lastPresetPath = pad.getFullPathName();
    open();
    EXPECT_EQ (editor->presetFolder, mine);
    EXPECT_EQ (editor->currentPresetFile, pad);
    EXPECT_EQ (shownName(), "Glass");

    // A project that names a file outside the folder: not current, and DEL
    // never reaches it. A sibling folder whose name starts with the folder's
    // own is outside too: paths are compared a whole name at a time.
    const auto precious = home.file ("Documents/thesis.xml", "<Parameters/>");
    const auto beside = home.file ("Music/Mine old/Pads/Glass.xml", "<Parameters/>");
    for (const auto& stored : { precious.getFullPathName(), mine.getChildFile ("../../Documents/thesis.xml").getFullPathName(),
                                home.file ("Music/Mine/readme.txt").getFullPathName(), beside.getFullPathName(),
                                home.file ("Music/Mine2.xml", "<Parameters/>").getFullPathName() })
    {
        SCOPED_TRACE (stored);
        processor.lastPresetPath = stored;
        open();
        EXPECT_EQ (editor->currentPresetFile, juce::File());
        EXPECT_EQ (shownName(), "-- Presets --");
        editortest::click (editor->deleteButton);
        EXPECT_EQ (editor->lastDialog().message, "Please load a preset first, then press Delete.");
        EXPECT_TRUE (precious.existsAsFile() && beside.existsAsFile());
    }

    // A remembered folder that is gone falls back to the default.
    mine.deleteRecursively();
    open();
    EXPECT_EQ (editor->presetFolder, root);
}

TEST_F (PresetEditor, TheMenuLoadsItsEntryAndEvenAnUnreadableFileBecomesCurrent)
{
    makeExampleFolder();
    root.getChildFile ("zz.xml").replaceWithText ("<Preset><PARAM id=\"mix\" value=\"0.9\"/></Preset>");
    open();

    editortest::click (editor->presetNameButton);
    ASSERT_EQ (editor->menusShown, 1);
    editor->menuAnswer (1002);
    EXPECT_EQ (shownName(), "c");
    EXPECT_FLOAT_EQ (mix(), 0.3f);
    EXPECT_EQ (processor.lastPresetPath, root.getChildFile ("Pads/c.xml").getFullPathName());

    editortest::click (editor->presetNameButton);
    editor->menuAnswer (0); // dismissed
    EXPECT_EQ (shownName(), "c");

    editortest::click (editor->presetNameButton);
    editor->menuAnswer (1005); // zz: another root tag
    EXPECT_EQ (shownName(), "zz");
    EXPECT_FLOAT_EQ (mix(), 0.3f);
    EXPECT_EQ (processor.lastPresetPath, root.getChildFile ("zz.xml").getFullPathName());
}

TEST_F (PresetEditor, ButtonsAndArrowKeysStepThroughTheList)
{
    makeExampleFolder();
    processor.lastPresetPath = root.getChildFile ("Pads/c.xml").getFullPathName();
    open();
    ASSERT_EQ (shownName(), "c");

    auto& name = editor->presetNameButton;
    const auto key = [&] (int code) { return editor->keyPressed (juce::KeyPress (code), &name); };

    editortest::click (editor->presetNextButton);
    EXPECT_EQ (shownName(), "d");
    EXPECT_FLOAT_EQ (mix(), 0.4f);
    EXPECT_TRUE (key (juce::KeyPress::upKey));
    EXPECT_EQ (shownName(), "e");
    EXPECT_TRUE (key (juce::KeyPress::rightKey));
    EXPECT_EQ (shownName(), "a");
    EXPECT_TRUE (key (juce::KeyPress::leftKey));
    EXPECT_EQ (shownName(), "e");
    EXPECT_TRUE (key (juce::KeyPress::downKey));
    EXPECT_EQ (shownName(), "d");
    editortest::click (editor->presetPrevButton);
    EXPECT_EQ (shownName(), "c");
    EXPECT_FALSE (key ('a'));
    EXPECT_FALSE (key (juce::KeyPress::returnKey));
    EXPECT_EQ (shownName(), "c");
}

TEST_F (PresetEditor, StepsPassEntriesThatCanNotBeLoaded)
{
    // a, b (2 MB), c, y (a link that leads nowhere), z.
    root.createDirectory();
    for (const auto* name : { "a", "c", "z" })
        root.getChildFile (juce::String (name) + ".xml").replaceWithText (presetWithMix (name[0] == 'c' ? 0.3f : 0.1f));
    juce::String huge ("<Parameters><PARAM id=\"mix\" value=\"0.9\"/>");
    huge << juce::String::repeatedString ("<!-- padding -->", 2 * 1024 * 1024 / 16) << "</Parameters>";
    root.getChildFile ("b.xml").replaceWithText (huge);
    ASSERT_TRUE (root.getChildFile ("gone.xml").createSymbolicLink (root.getChildFile ("y.xml"), true));
    processor.lastPresetPath = root.getChildFile ("a.xml").getFullPathName();
    open();

    const char* forward[] = { "c", "z", "a", "c" };
    for (const auto* expected : forward)
    {
        editortest::click (editor->presetNextButton);
        EXPECT_EQ (shownName(), expected);
    }
    const char* back[] = { "a", "z", "c" };
    for (const auto* expected : back)
    {
        editortest::click (editor->presetPrevButton);
        EXPECT_EQ (shownName(), expected);
    }
    EXPECT_FLOAT_EQ (mix(), 0.3f);
    EXPECT_TRUE (editor->dialogs.empty()) << "stepping passes quietly";

    // Chosen from the menu, the large file is refused with a notice.
    editortest::click (editor->presetNameButton);
    editor->menuAnswer (1001);
    EXPECT_EQ (shownName(), "c");
    EXPECT_FLOAT_EQ (mix(), 0.3f);
    ASSERT_EQ (editor->dialogs.size(), 1u);
    EXPECT_TRUE (editor->lastDialog().message.contains ("too large")) << editor->lastDialog().message;
}

TEST_F (PresetEditor, HostileFilesAreRefusedWithTheirReasonAndNeverHang)
{
    // A preset pack unpacked from someone else's archive. Chosen in the menu,
    // a refused file says why and stays out; the ">" arrow passes it by
    // quietly. Neither ever hangs, and nothing outside the folder is read.
    root.createDirectory();
    const auto a = root.getChildFile ("a.xml");
    a.replaceWithText (presetWithMix (0.5f));
    const auto p = root.getChildFile ("p.xml");
    processor.lastPresetPath = a.getFullPathName();
    open();

    for (const auto& c : hostile::cases (home.dir ("elsewhere")))
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (hostile::make (c, p, false));
        for (const bool byArrow : { false, true })
        {
            SCOPED_TRACE (byArrow ? "the > arrow" : "the menu");
            editortest::click (editor->presetNameButton);
            editor->menuAnswer (1000);
            ASSERT_EQ (shownName(), "a");
            ASSERT_FLOAT_EQ (mix(), 0.5f);
            const auto dialogsBefore = editor->dialogs.size();
            {
                uitest::Watchdog watchdog ("loading " + c.what, 20);
                uitest::AddressSpaceCap cap ((size_t) 2 << 30);
                if (byArrow)
                {
                    editortest::click (editor->presetNextButton);
                }
                else
                {
                    editortest::click (editor->presetNameButton);
                    editor->menuAnswer (1001);
                }
            }

            if (c.notice == nullptr)
            {
                EXPECT_EQ (shownName(), "p");
                EXPECT_FLOAT_EQ (mix(), hostile::kLoadedMix);
                EXPECT_EQ (editor->dialogs.size(), dialogsBefore);
                continue;
            }
            if (*c.notice == 0)
            {
                // Read, but no preset: the file becomes current and nothing changes.
                EXPECT_EQ (shownName(), "p");
                EXPECT_FLOAT_EQ (mix(), 0.5f);
                EXPECT_EQ (editor->dialogs.size(), dialogsBefore);
                continue;
            }
            // Refused: not current, nothing changed (the arrow went on to a).
            EXPECT_EQ (shownName(), "a");
            EXPECT_FLOAT_EQ (mix(), 0.5f);
            EXPECT_EQ (processor.lastPresetPath, a.getFullPathName());
            if (byArrow)
            {
                EXPECT_EQ (editor->dialogs.size(), dialogsBefore);
            }
            else
            {
                ASSERT_EQ (editor->dialogs.size(), dialogsBefore + 1);
                EXPECT_EQ (editor->lastDialog().title, "Load Preset");
                EXPECT_TRUE (editor->lastDialog().message.startsWith ("\"p\" ")) << editor->lastDialog().message;
                EXPECT_TRUE (editor->lastDialog().message.contains (c.notice)) << editor->lastDialog().message;
            }
        }
    }
}

TEST_F (PresetEditor, AFolderTooLargeToListOpensItsMenuWithinTheBudget)
{
    makeExampleFolder();
    const auto clutter = root.getChildFile ("Clutter");
    clutter.createDirectory();
    for (int i = 0; i < 10050; ++i)
        clutter.getChildFile ("f" + juce::String (i) + ".txt").create();
    open();
    editor->scanBudget.maxEntries = 5000; // a library of 10,000 lists in full

    const auto started = juce::Time::getMillisecondCounterHiRes();
    editortest::click (editor->presetNameButton);
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - started;
    ASSERT_EQ (editor->menusShown, 1);
    EXPECT_LT (elapsed, 200.0 + 1800.0) << "the budget, with room for a busy two-core machine";

    juce::PopupMenu::Item last;
    for (juce::PopupMenu::MenuItemIterator it (editor->lastMenu); it.next();)
        last = it.getItem();
    EXPECT_EQ (last.text, "Folder too large to list in full");
    EXPECT_FALSE (last.isEnabled);

    // What was found still loads, and stepping stays within the budget too.
    editor->menuAnswer (1000);
    EXPECT_EQ (shownName(), "a");
    editortest::click (editor->presetNextButton);
    EXPECT_EQ (shownName(), "b");
}

TEST_F (PresetEditor, SavingAsksForANameAndReplacesOnlyWhenTold)
{
    open();
    editortest::setParam (processor, "mix", 0.25f);

    editortest::click (editor->saveButton);
    {
        const auto& d = editor->lastDialog();
        EXPECT_EQ (d.title, "Save Preset");
        EXPECT_EQ (d.message, "Enter preset name and (optional) folder path:");
        EXPECT_EQ (buttonTexts (d).joinIntoString ("|"), "Save|Cancel");
        ASSERT_EQ (d.fields.size(), 2u);
        EXPECT_EQ (d.fields[0].initialText, "My Preset");
        EXPECT_EQ (d.fields[0].label, "Preset name:");
        EXPECT_EQ (d.fields[1].initialText, "");
        EXPECT_EQ (d.fields[1].label, "Folder (e.g. Pads/Dark -- leave blank for root):");
        EXPECT_EQ (d.style, &editor->presetDialogLnf);
        EXPECT_EQ (editor->presetDialogLnf.accent, juce::Colour (0xff00c8e0u));
    }
    editor->answer (0, "Ignored", "");
    EXPECT_EQ (root.findChildFiles (juce::File::findFilesAndDirectories, true).size(), 0);

    editortest::click (editor->saveButton);
    editor->answer (1, "a/b:c", " Pads\\Dark/ ");
    const auto saved = root.getChildFile ("Pads/Dark/a_b_c.xml");
    EXPECT_TRUE (saved.existsAsFile());
    EXPECT_EQ (shownName(), "a_b_c");
    EXPECT_EQ (processor.lastPresetPath, saved.getFullPathName());

    // The next dialog starts from the current preset; saving over it asks nothing.
    editortest::click (editor->saveButton);
    EXPECT_EQ (editor->lastDialog().fields[0].initialText, "a_b_c");
    EXPECT_EQ (editor->lastDialog().fields[1].initialText, "Pads/Dark");
    editortest::setParam (processor, "mix", 0.5f);
    const auto dialogsBefore = editor->dialogs.size();
    editor->answer (1, "a_b_c", "Pads/Dark");
    EXPECT_EQ (editor->dialogs.size(), dialogsBefore);
    EXPECT_NEAR (mixIn (saved), 0.5, 1e-6);

    // The current preset's name in another category is a new preset there:
    // nothing to ask, and the current one stays as it was.
    editortest::click (editor->saveButton);
    editortest::setParam (processor, "mix", 0.6f);
    editor->answer (1, "a_b_c", "Keys");
    const auto copy = root.getChildFile ("Keys/a_b_c.xml");
    EXPECT_EQ (editor->dialogs.size(), dialogsBefore + 1) << "only the save dialog itself";
    EXPECT_NEAR (mixIn (copy), 0.6, 1e-6);
    EXPECT_NEAR (mixIn (saved), 0.5, 1e-6);
    EXPECT_EQ (editor->currentPresetFile, copy);
    EXPECT_EQ (processor.lastPresetPath, copy.getFullPathName());

    // Another preset typed into the same file name: asked, and kept on Cancel.
    editortest::click (editor->saveButton);
    editor->answer (1, "other", "");
    editortest::setParam (processor, "mix", 0.75f);
    editortest::click (editor->saveButton);
    editor->answer (1, "a:b/c", "Pads/Dark");
    EXPECT_EQ (editor->lastDialog().title, "Save Preset");
    EXPECT_EQ (editor->lastDialog().message, "A preset named \"a_b_c\" already exists in \"Pads/Dark\".\nReplace it?");
    EXPECT_EQ (buttonTexts (editor->lastDialog()).joinIntoString ("|"), "Replace|Cancel");
    editor->answer (0);
    EXPECT_NEAR (mixIn (saved), 0.5, 1e-6);
    EXPECT_EQ (shownName(), "other");

    editortest::click (editor->saveButton);
    editor->answer (1, "a:b/c", "Pads/Dark");
    editor->answer (1);
    EXPECT_NEAR (mixIn (saved), 0.75, 1e-6);
    EXPECT_EQ (shownName(), "a_b_c");
}

TEST_F (PresetEditor, AFailedSaveIsReportedAndChangesNothing)
{
    open();
    root.getChildFile ("Pads").replaceWithText ("not a folder"); // where a category would go
    const auto locked = root.getChildFile ("Locked");
    locked.createDirectory();
    locked.setReadOnly (true, false);
    const bool permissionsHold = ! locked.getChildFile ("probe").create().wasOk(); // not for the superuser

    struct Case { const char* what; const char* category; bool applies; };
    const Case cases[] = { { "a category blocked by a file", "Pads", true },
                           { "a read-only folder", "Locked", permissionsHold } };
    for (const auto& c : cases)
    {
        if (! c.applies)
            continue;
        SCOPED_TRACE (c.what);
        processor.lastPresetPath = "kept";
        editortest::click (editor->saveButton);
        editor->answer (1, "x", c.category);
        EXPECT_EQ (editor->lastDialog().title, "Save Preset");
        EXPECT_TRUE (editor->lastDialog().message.startsWith ("The preset could not be saved:"));
        EXPECT_EQ (buttonTexts (editor->lastDialog()).joinIntoString ("|"), "OK");
        EXPECT_EQ (shownName(), "-- Presets --");
        EXPECT_EQ (processor.lastPresetPath, "kept");
    }
    locked.setReadOnly (false, false);
}

TEST_F (PresetEditor, DeleteAsksFirstAndRemovesOnlyThatPreset)
{
    makeExampleFolder();
    open();

    editortest::click (editor->deleteButton);
    EXPECT_EQ (editor->lastDialog().title, "Delete Preset");
    EXPECT_EQ (editor->lastDialog().message, "Please load a preset first, then press Delete.");
    EXPECT_EQ (buttonTexts (editor->lastDialog()).joinIntoString ("|"), "OK");
    EXPECT_EQ (editor->lastDialog().style, &editor->deleteDialogLnf);
    EXPECT_EQ (editor->deleteDialogLnf.accent, juce::Colour (0xffe04020u));

    const auto c = root.getChildFile ("Pads/c.xml");
    editor->loadPreset (c);
    editortest::click (editor->deleteButton);
    EXPECT_EQ (editor->lastDialog().message, "Are you sure you want to delete \"c\"?\nThis cannot be undone.");
    EXPECT_EQ (buttonTexts (editor->lastDialog()).joinIntoString ("|"), "Delete|Cancel");
    editor->answer (0);
    EXPECT_TRUE (c.existsAsFile());

    editortest::click (editor->deleteButton);
    editor->answer (1);
    EXPECT_FALSE (c.exists());
    EXPECT_EQ (shownName(), "-- Presets --");
    EXPECT_EQ (processor.lastPresetPath, c.getFullPathName());
    EXPECT_EQ (root.findChildFiles (juce::File::findFiles, true).size(), 4);

    editortest::click (editor->deleteButton);
    EXPECT_EQ (editor->lastDialog().message, "Please load a preset first, then press Delete.");

    // A preset that vanished while the question was open is reported, not claimed.
    const auto d = root.getChildFile ("d.xml");
    editor->loadPreset (d);
    editortest::click (editor->deleteButton);
    d.deleteFile();
    editor->answer (1);
    EXPECT_TRUE (editor->lastDialog().message.startsWith ("The preset could not be deleted:"));
}

TEST_F (PresetEditor, DeleteAnsweredAfterSteppingRemovesThePresetAskedAbout)
{
    makeExampleFolder();
    const auto c = root.getChildFile ("Pads/c.xml"), d = root.getChildFile ("d.xml");
    processor.lastPresetPath = c.getFullPathName();
    open();

    // Asked about c; while the question is open the bar steps on to d.
    for (const int answer : { 0, 1 })
    {
        SCOPED_TRACE (answer == 1 ? "Delete" : "Cancel");
        editor->loadPreset (c);
        editortest::click (editor->deleteButton);
        ASSERT_EQ (editor->lastDialog().message, "Are you sure you want to delete \"c\"?\nThis cannot be undone.");
        editortest::click (editor->presetNextButton);
        ASSERT_EQ (shownName(), "d");

        editor->answer (answer);
        EXPECT_EQ (c.existsAsFile(), answer == 0);
        EXPECT_TRUE (d.existsAsFile());
        EXPECT_EQ (shownName(), "d") << "the preset now current stays current";
        EXPECT_EQ (processor.lastPresetPath, d.getFullPathName());
        EXPECT_FLOAT_EQ (mix(), 0.4f);
    }
    EXPECT_EQ (root.findChildFiles (juce::File::findFiles, true).size(), 4);
}

TEST_F (PresetEditor, ChoosingAndResettingTheFolder)
{
    makeExampleFolder();
    const auto pack = home.file ("Downloads/Pack/x.xml");
    processor.lastPresetPath = root.getChildFile ("d.xml").getFullPathName();
    open();
    ASSERT_EQ (shownName(), "d");

    editortest::click (editor->folderButton);
    ASSERT_EQ (editor->choosersShown, 1);
    editor->chooserAnswer ({}); // cancelled
    EXPECT_EQ (editor->presetFolder, root);
    EXPECT_EQ (shownName(), "d");

    editortest::click (editor->folderButton);
    editor->chooserAnswer (pack); // a preset inside the wanted folder
    EXPECT_EQ (editor->presetFolder, pack.getParentDirectory());
    EXPECT_EQ (shownName(), "-- Presets --");
    EXPECT_EQ (editor->currentPresetFile, juce::File());

    open(); // a new window remembers it
    EXPECT_EQ (editor->presetFolder, pack.getParentDirectory());

    editortest::click (editor->folderResetButton);
    EXPECT_EQ (editor->presetFolder, root);
    EXPECT_FALSE (editor->settings.containsKey (PresetSettings::kFolderKey));
    open();
    EXPECT_EQ (editor->presetFolder, root);
}

TEST_F (PresetEditor, AnswersArrivingAfterTheWindowClosedDoNothing)
{
    makeExampleFolder();
    open();
    editortest::click (editor->presetNameButton);
    auto menu = editor->menuAnswer;
    editortest::click (editor->saveButton);
    auto save = editor->dialogAnswer;
    editortest::click (editor->folderButton);
    auto chooser = editor->chooserAnswer;

    editor.reset();
    const float before = mix();
    menu (1000);
    save (1, juce::StringArray { "late", "" });
    chooser (home.dir ("Elsewhere"));
    EXPECT_FLOAT_EQ (mix(), before);
    EXPECT_FALSE (root.getChildFile ("late.xml").exists());
    EXPECT_TRUE (processor.lastPresetPath.isEmpty());
    SettingsFile settings (PresetSettings::settingsFile());
    EXPECT_EQ (PresetSettings::folderToUse (settings), root);
}

TEST_F (PresetEditor, NamesThatAreNotUtf8AreLeftOutAndTheRestWorkInFull)
{
    const auto content = presetWithMix (0.2f).toStdString();
    for (const std::string name : { "Bass/b.xml", "Kl\xe4nge/pad.xml", "Pr\xe4set.xml", "\xed\xa0\x80pad.xml", "d.xml" })
        rawnames::make (root, name, content);
    const auto held = replacementCharacters (3) + "pad"; // the name with a surrogate, drawn

    uitest::Watchdog guard ("the preset bar on names that are not UTF-8", 20);
    open();

    // Listed: what the framework holds, and a line for the two it can't.
    editortest::click (editor->presetNameButton);
    EXPECT_EQ (itemsOf (editor->lastMenu).joinIntoString ("|"),
               "b=1000|d=1001|" + held + "=1002|2 presets with unreadable names not listed=3!");

    // The arrows go round the same three.
    for (const auto* expected : { "b", "d", "*", "b" })
    {
        editortest::click (editor->presetNextButton);
        EXPECT_EQ (shownName(), juce::String (expected) == "*" ? held : juce::String (expected));
    }
    editortest::click (editor->presetPrevButton);
    EXPECT_EQ (shownName(), held);
    EXPECT_EQ (editor->currentPresetFile.getFileName().toStdString(), "\xed\xa0\x80pad.xml");

    // Saved as offered, it is that very file that changes.
    editortest::setParam (processor, "mix", 0.75f);
    editortest::click (editor->saveButton);
    EXPECT_EQ (editor->lastDialog().fields[0].initialText, held);
    const auto dialogsBefore = editor->dialogs.size();
    editor->saveAsOffered();
    EXPECT_EQ (editor->dialogs.size(), dialogsBefore) << editor->lastDialog().message;
    EXPECT_NEAR (mixIn (editor->currentPresetFile), 0.75, 1e-6);
    EXPECT_EQ (rawnames::list (root), (std::vector<std::string> { "Bass", "Bass/b.xml", "Kl\xe4nge", "Kl\xe4nge/pad.xml",
                                                                 "Pr\xe4set.xml", "d.xml", "\xed\xa0\x80pad.xml" }))
        << "no file was added";

    // DEL asks about it by the name shown and deletes just that file.
    editortest::click (editor->deleteButton);
    EXPECT_EQ (editor->lastDialog().message, "Are you sure you want to delete \"" + held + "\"?\nThis cannot be undone.");
    editor->answer (1);
    EXPECT_FALSE (rawnames::exists (root, "\xed\xa0\x80pad.xml"));
    EXPECT_TRUE (rawnames::exists (root, "Pr\xe4set.xml"));
    EXPECT_TRUE (rawnames::exists (root, "Kl\xe4nge/pad.xml"));

    // Stepped through in full, then saved in the category stepped into.
    for (int press = 0; press < 3; ++press)
        editortest::click (editor->presetNextButton);
    ASSERT_EQ (shownName(), "b");
    editortest::setParam (processor, "mix", 0.5f);
    editortest::click (editor->saveButton);
    EXPECT_EQ (editor->lastDialog().fields[1].initialText, "Bass");
    editor->saveAsOffered();
    EXPECT_NEAR (mixIn (root.getChildFile ("Bass/b.xml")), 0.5, 1e-6);
}

TEST_F (PresetEditor, AFolderOrStoredPresetTheFrameworkCanNotHoldIsNotTaken)
{
    rawnames::make (home.folder(), "Kl\xe4nge/p.xml", presetWithMix (0.2f).toStdString());
    rawnames::make (root, "Pr\xe4set.xml", presetWithMix (0.2f).toStdString());
    uitest::Watchdog guard ("choosing a folder that is not UTF-8", 20);

    // A project naming such a preset: no current preset, and DEL says so.
    processor.lastPresetPath = rawnames::asListed (root, "Pr\xe4set.xml").getFullPathName();
    open();
    EXPECT_EQ (editor->currentPresetFile, juce::File());
    EXPECT_EQ (shownName(), "-- Presets --");

    // Chosen with FOLDER (as the chooser hands it over): refused with a
    // notice, and the folder stays.
    editortest::click (editor->folderButton);
    editor->chooserAnswer (rawnames::asListed (home.folder(), "Kl\xe4nge"));
    EXPECT_EQ (editor->presetFolder, root);
    EXPECT_EQ (editor->dialogs.size(), 1u);
    if (! editor->dialogs.empty())
    {
        EXPECT_EQ (editor->lastDialog().title, "Preset Folder");
        EXPECT_TRUE (editor->lastDialog().message.contains ("can't be the preset folder")) << editor->lastDialog().message;
    }
    EXPECT_FALSE (editor->settings.containsKey (PresetSettings::kFolderKey));

    // SAVE still writes where it should.
    editortest::click (editor->saveButton);
    editor->answer (1, "Kept", "");
    EXPECT_TRUE (root.getChildFile ("Kept.xml").existsAsFile());
    EXPECT_EQ (shownName(), "Kept");
}

TEST_F (PresetEditor, ALibraryOfTenThousandPresetsListsTheSameInFullAndTheArrowsAgree)
{
    const auto content = presetWithMix (0.2f).toStdString();
    for (int c = 0; c < 100; ++c)
        for (int p = 0; p < 100; ++p)
            rawnames::make (root, (juce::String ("Category ") + juce::String (c).paddedLeft ('0', 3) + "/Preset "
                                   + juce::String (p).paddedLeft ('0', 3) + ".xml").toStdString(), content);
    open();

    juce::StringArray first;
    for (int time = 0; time < 3; ++time)
    {
        editortest::click (editor->presetNameButton);
        const auto items = itemsOf (editor->lastMenu);
        if (time == 0)
            first = items;
        EXPECT_EQ (items.size(), 10000);
        EXPECT_EQ (items, first);
    }
    ASSERT_EQ (first[9999], "Preset 099=10999");

    // Loaded from the menu, ">" and "<" step to the menu's neighbours,
    // also in the last category.
    for (const int k : { 0, 4321, 9950, 9998 })
    {
        SCOPED_TRACE (k);
        editortest::click (editor->presetNameButton);
        editor->menuAnswer (1000 + k);
        EXPECT_EQ (shownName() + "=" + juce::String (1000 + k), first[k]);
        editortest::click (editor->presetNextButton);
        EXPECT_EQ (shownName() + "=" + juce::String (1000 + k + 1), first[k + 1]);
        editortest::click (editor->presetPrevButton);
        editortest::click (editor->presetPrevButton);
        EXPECT_EQ (shownName() + "=" + juce::String (999 + k + (k == 0 ? 10000 : 0)), first[(k + 9999) % 10000]);
    }
}

TEST_F (PresetEditor, ASlowScanNeverShrinksLaterMenusAndTheArrowsAgreeWithThem)
{
    // The first menu opens at a slow moment and lists only part of the
    // folder; every later scan runs on a quiet machine.
    open();
    editor->scanBudget = SlowShare::budget();

    struct Case { const char* what; int categories, each, own; };
    const Case cases[] = {
        { "20 categories of 5, and 5 presets of its own", 20, 5, 5 },
        { "100,000 presets in one folder, the most a scan lists", 0, 0, 100000 },
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto folder = home.dir ("Library " + juce::String (n++));
        makeLibrary (folder, c.categories, c.each, c.own);
        const int total = c.categories * c.each + c.own;
        editortest::click (editor->folderButton);
        editor->chooserAnswer (folder);

        SlowShare::delay = kSlowDelay;
        editortest::click (editor->presetNameButton);
        const auto cut = itemsOf (editor->lastMenu);
        ASSERT_EQ (cut[cut.size() - 1], juce::String ("Folder too large to list in full=2!"));
        const int listed = cut.size() - 1;
        ASSERT_LT (listed, total);

        SlowShare::delay = 0.0;
        editortest::click (editor->presetNameButton);
        const auto items = itemsOf (editor->lastMenu);
        ASSERT_EQ (items.size(), total) << items[items.size() - 1];
        for (int k = 0; k < listed; ++k)
            ASSERT_EQ (items[k], cut[k]) << "the shorter list is the start of the longer";

        // Loaded from this menu, ">" goes to the menu's next entry, also
        // from the last entry the slow menu listed, and round from the end.
        const auto answer = editor->menuAnswer;
        for (const int k : { listed - 1, listed, total - 1 })
        {
            if (k < 0)
                continue;
            SCOPED_TRACE (k);
            const int next = (k + 1) % total;
            presetAt (folder, c.categories, c.each, k).replaceWithText (presetWithMix (0.25f));
            presetAt (folder, c.categories, c.each, next).replaceWithText (presetWithMix (0.75f));
            answer (1000 + k);
            ASSERT_EQ (shownName() + "=" + juce::String (1000 + k), items[k]);
            editortest::click (editor->presetNextButton);
            EXPECT_EQ (shownName() + "=" + juce::String (1000 + next), items[next]);
            EXPECT_FLOAT_EQ (mix(), 0.75f);
        }
        std::error_code quietly;
        std::filesystem::remove_all (folder.getFullPathName().toStdString(), quietly); // sooner than the framework would
    }
}

TEST_F (PresetEditor, ALibraryOnASlowShareListsInFullByTheSecondMenuAndNoPressBlocksPastTwiceTheBudget)
{
    // Every request to the file system takes `delay` (a NAS, a VPN share, a
    // cloud folder). Each row's menus must list the whole library by menu
    // `completeBy`, and no menu or arrow may take longer than twice the
    // budget and the one request the last clock reading let through.
    open();
    editor->scanBudget = SlowShare::budget();

    // 2,000 links to presets elsewhere: every entry needs a lookup (as on a
    // file system whose listings name no kinds), ten seconds of them.
    const auto pack = home.dir ("Pack");
    makeLibrary (pack, 0, 0, 2000);
    const auto links = home.dir ("Linked");
    for (int p = 0; p < 2000; ++p)
        ASSERT_TRUE (presetAt (pack, 0, 0, p).createSymbolicLink (presetAt (links, 0, 0, p), false));

    struct Shape { const char* what; juce::File folder; int categories, each, own; };
    const Shape shapes[] = {
        { "2,000 in one folder", home.dir ("Flat"), 0, 0, 2000 },
        { "20 categories of 100", home.dir ("Twenty"), 20, 100, 0 },
        { "40 categories of 50", home.dir ("Forty"), 40, 50, 0 }, // more than a budget's reading at 30 ms
        { "2,000 links", links, 0, 0, 2000 },
    };
    for (const auto& shape : shapes)
        if (shape.folder != links)
            makeLibrary (shape.folder, shape.categories, shape.each, shape.own);

    struct Case { const Shape& shape; double delay; int completeBy; };
    const Case cases[] = {
        { shapes[0], 1.0, 2 },  { shapes[0], 5.0, 2 },  { shapes[0], 30.0, 2 },
        { shapes[1], 1.0, 2 },  { shapes[1], 5.0, 2 },  { shapes[1], 30.0, 2 },
        { shapes[2], 30.0, 2 }, { shapes[3], 1.0, 2 },  { shapes[3], 5.0, 5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.shape.what) + " at " + juce::String (c.delay) + " ms a request");
        const int total = c.shape.categories * c.shape.each + c.shape.own;
        const double bound = 2.0 * kBudget + c.delay;
        SlowShare::delay = c.delay;
        editortest::click (editor->folderButton);
        editor->chooserAnswer (c.shape.folder);

        juce::StringArray items;
        for (int menu = 1; menu <= c.completeBy + 1; ++menu)
        {
            SCOPED_TRACE ("menu " + juce::String (menu));
            const auto started = SlowShare::now;
            editortest::click (editor->presetNameButton);
            EXPECT_LE (SlowShare::now - started, bound);
            const auto all = itemsOf (editor->lastMenu);
            juce::StringArray presets; // without the disabled lines
            for (const auto& item : all)
                if (! item.endsWith ("!"))
                    presets.add (item);
            ASSERT_GE (presets.size(), items.size()) << "a later menu never lists less";
            for (int k = 0; k < items.size(); ++k)
                ASSERT_EQ (presets[k], items[k]);
            items = presets;
            if (menu >= c.completeBy)
            {
                ASSERT_EQ (all.size(), total) << all[all.size() - 1];
            }
        }

        // Loaded from the menu, ">" goes to the menu's next entry within the bound.
        const auto answer = editor->menuAnswer;
        for (const int k : { total / 2, total - 1 })
        {
            SCOPED_TRACE (k);
            const int next = (k + 1) % total;
            const auto target = [&] (int i) { return presetAt (c.shape.folder == links ? pack : c.shape.folder,
                                                               c.shape.categories, c.shape.each, i); };
            target (k).replaceWithText (presetWithMix (0.25f));
            target (next).replaceWithText (presetWithMix (0.75f));
            answer (1000 + k);
            ASSERT_EQ (shownName() + "=" + juce::String (1000 + k), items[k]);
            const auto started = SlowShare::now;
            editortest::click (editor->presetNextButton);
            EXPECT_LE (SlowShare::now - started, bound);
            EXPECT_EQ (shownName() + "=" + juce::String (1000 + next), items[next]);
            EXPECT_FLOAT_EQ (mix(), 0.75f);
        }
    }
    SlowShare::delay = 0.0;
}

TEST_F (PresetEditor, AQuickScanIsAFloorForLaterBusyOnesUntilTheFolderIsChosenAgain)
{
    // Twenty categories: at a busy moment more than a scan reads in its
    // budget, but within what it may take to reach where an earlier scan got.
    makeLibrary (root, 20, 5, 0);
    open();
    editor->scanBudget = SlowShare::budget();
    constexpr double kBusyDelay = 50.0; // about 2.2 s a scan

    struct Case { const char* what; std::function<void()> choose; };
    const Case cases[] = {
        { "FOLDER", [&] { editortest::click (editor->folderButton); editor->chooserAnswer (root); } },
        { "RESET", [&] { editortest::click (editor->folderResetButton); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SlowShare::delay = 0.0;
        editortest::click (editor->presetNameButton);
        const auto all = itemsOf (editor->lastMenu);
        ASSERT_EQ (all.size(), 100);

        // Busy: the menu and ">" still walk the whole list, also past where
        // a scan within its budget alone would stop.
        SlowShare::delay = kBusyDelay;
        editortest::click (editor->presetNameButton);
        EXPECT_EQ (itemsOf (editor->lastMenu), all);
        for (const int k : { 80, 99 })
        {
            SCOPED_TRACE (k);
            const int next = (k + 1) % 100;
            presetAt (root, 20, 5, next).replaceWithText (presetWithMix (0.75f));
            editor->menuAnswer (1000 + k);
            editortest::click (editor->presetNextButton);
            EXPECT_EQ (shownName() + "=" + juce::String (1000 + next), all[next]);
            editortest::click (editor->presetNameButton);
            EXPECT_EQ (itemsOf (editor->lastMenu), all);
        }

        // Chosen again, the folder is scanned within its budget alone.
        c.choose();
        ASSERT_EQ (editor->presetFolder, root);
        editortest::click (editor->presetNameButton);
        const auto items = itemsOf (editor->lastMenu);
        EXPECT_LT (items.size(), 100);
        EXPECT_EQ (items[items.size() - 1], juce::String ("Folder too large to list in full=2!"));
    }
    SlowShare::delay = 0.0;
}

TEST_F (PresetEditor, NamesAndFoldersTooLongOrTooDeepAreRefusedBeforeSaving)
{
    open();
    const auto n = [] (int count, const char* s = "n")
    { return juce::String::repeatedString (juce::String (juce::CharPointer_UTF8 (s)), count); };
    juce::StringArray deep, tooDeep;
    for (int level = 1; level <= 17; ++level)
    {
        tooDeep.add ("L" + juce::String (level));
        if (level <= 16)
            deep.add ("L" + juce::String (level));
    }

    struct Case { juce::String what, name, category, savedAs, notice; };
    const Case cases[] = {
        { "245 bytes", n (245), "", n (245) + ".xml", {} },
        { "251 bytes, the most", n (251), "", n (251) + ".xml", {} },
        { "252 bytes", n (252), "", {}, "The longest that fits is \"" + n (251) + "\"." },
        { "126 two-byte letters", n (126, "\xc3\xa4"), "", {}, "The longest that fits is \"" + n (125, "\xc3\xa4") + "\"." },
        { "16 folders deep", "x", deep.joinIntoString ("/"), deep.joinIntoString ("/") + "/x.xml", {} },
        { "17 folders deep", "y", tooDeep.joinIntoString ("/"), {}, "nested at most 16 deep" },
        { "a folder name of 256 bytes", "z", n (256, "f"), {}, "The longest that fits is \"" + n (255, "f") + "\"." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto shownBefore = shownName();
        const auto dialogsBefore = editor->dialogs.size();
        editortest::click (editor->saveButton);
        editor->answer (1, c.name, c.category);
        if (c.notice.isEmpty())
        {
            EXPECT_EQ (editor->dialogs.size(), dialogsBefore + 1) << editor->lastDialog().message;
            EXPECT_TRUE (root.getChildFile (c.savedAs).existsAsFile());
            EXPECT_EQ (shownName(), c.name);
        }
        else
        {
            ASSERT_EQ (editor->dialogs.size(), dialogsBefore + 2);
            EXPECT_EQ (editor->lastDialog().title, "Save Preset");
            EXPECT_TRUE (editor->lastDialog().message.contains (c.notice)) << editor->lastDialog().message;
            EXPECT_EQ (shownName(), shownBefore);
        }
    }
    EXPECT_EQ (root.findChildFiles (juce::File::findFiles, true, "*.xml").size(), 3);

    // The deepest category saving allows is listed.
    editortest::click (editor->presetNameButton);
    EXPECT_TRUE (itemsOf (editor->lastMenu).contains ("x=1000")) << itemsOf (editor->lastMenu).joinIntoString ("|");
}

TEST_F (PresetEditor, ArrowsFromACurrentPresetNoLongerListedGoToItsNeighbours)
{
    makeExampleFolder();
    open();
    const auto c = root.getChildFile ("Pads/c.xml");

    for (const int delta : { +1, -1 })
    {
        SCOPED_TRACE (delta);
        c.replaceWithText (presetWithMix (0.3f));
        ASSERT_TRUE (editor->loadPreset (c));
        c.deleteFile(); // gone since, or unreadable: no longer in the list
        editortest::click (delta > 0 ? editor->presetNextButton : editor->presetPrevButton);
        EXPECT_EQ (shownName(), delta > 0 ? "d" : "b");
    }
}
