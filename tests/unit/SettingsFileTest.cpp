// The editor's settings file as a musician meets it: read while the editor is
// built, from where it lives (the default preset folder, where packs are
// unpacked) or, once, from where earlier versions kept it. A hostile file
// counts as none: the editor opens in time at the default folder, and the
// next save (choosing a folder) puts a good file in its place, one that an
// earlier version reads too. Yet a hostile file at the new place is still a
// file there: the old one is not read again. A file an earlier version wrote
// keeps its folder.
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "processor/SettingsFile.h"
#include "support/EditorTestHelpers.h"
#include "support/TempHome.h"
#include "support/Watchdog.h"
#include "ui/editor/PluginEditor.h"
#include "ui/editor/PresetSettings.h"

#include <sys/stat.h>

namespace
{
struct ChooserProbe : editortest::ProbeEditor
{
    using editortest::ProbeEditor::ProbeEditor;

    std::function<void (const juce::File&)> chooserAnswer;

    void launchPresetFolderChooser (std::function<void (const juce::File&)> onChosen) override
    {
        chooserAnswer = std::move (onChosen);
    }
};

bool isRegularFile (const juce::File& f)
{
    struct stat info {};
    return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

juce::String settingsDocument (const juce::String& values, const juce::String& prologue = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + prologue + "<PROPERTIES>" + values + "</PROPERTIES>\n";
}

juce::String folderValue (const juce::File& folder)
{
    return "<VALUE name=\"presetFolder\" val=\"" + folder.getFullPathName() + "\"/>";
}

// The framework's compressed form, as its properties file writes it: a mark,
// then the values deflated; the second one `hugeBytes` long.
bool writeCompressed (const juce::File& at, const juce::File& folder, size_t hugeBytes)
{
    juce::FileOutputStream out (at);
    if (! out.openedOk())
        return false;
    out.writeInt ((int) juce::ByteOrder::makeInt ('C', 'P', 'R', 'P'));
    out.flush();
    juce::GZIPCompressorOutputStream zipped (out, 9);
    zipped.writeInt (2);
    zipped.writeString ("presetFolder");
    zipped.writeString (folder.getFullPathName());
    zipped.writeString ("huge");
    juce::MemoryBlock letters (1 << 20);
    letters.fillWith ('a');
    for (size_t written = 0; written < hugeBytes; written += letters.getSize())
        zipped.write (letters.getData(), letters.getSize());
    return zipped.writeByte (0);
}
} // namespace

TEST (EditorSettingsFile, HostileFilesCountAsNoneAndTheNextSaveWritesAGoodOne)
{
    uitest::TempHome home;
    const auto root = PresetSettings::defaultFolder();
    const auto mine = home.dir ("Music/Mine");
    const auto outside = home.dir ("Outside");
    const auto chosen = home.dir ("Music/Chosen");
    const auto older = home.dir ("Music/Older");
    const auto dtd = home.file ("Outside/folder.dtd", "<!ENTITY f \"" + outside.getFullPathName() + "\">");
    WendrelixAudioProcessor processor;

    const auto text = [] (juce::String document)
    { return [document] (const juce::File& f) { return f.replaceWithText (document, false, false, nullptr); }; };

    struct Case
    {
        const char* what;
        std::function<bool (const juce::File&)> make;
        juce::File expectedFolder;
        juce::String expectedAudioSetup; // what the next save keeps of it
    };
    const Case cases[] = {
        { "a pipe", [] (const juce::File& f) { return ::mkfifo (f.getFullPathName().toRawUTF8(), 0600) == 0; }, root, {} },
        { "200,000 nested elements",
          text (settingsDocument (folderValue (mine) + "<VALUE name=\"x\">" + juce::String::repeatedString ("<a>", 200000)
                                  + juce::String::repeatedString ("</a>", 200000) + "</VALUE>")), root, {} },
        { "80,000 elements opened inside each other, within the size limit",
          text (settingsDocument (folderValue (mine) + "<VALUE name=\"x\">" + juce::String::repeatedString ("<a>", 80000)
                                  + "</VALUE>")), root, {} },
        { "a document type on /dev/zero",
          text (settingsDocument (folderValue (mine) + "<VALUE name=\"x\" val=\"&f;\"/>",
                                  "<!DOCTYPE PROPERTIES SYSTEM \"/dev/zero\">")), root, {} },
        { "a document type naming a file outside",
          text (settingsDocument ("<VALUE name=\"presetFolder\" val=\"&f;\"/>",
                                  "<!DOCTYPE PROPERTIES SYSTEM \"" + dtd.getFullPathName() + "\">")), root, {} },
        { "the framework's compressed form with a 100 MB value",
          [&] (const juce::File& f) { return writeCompressed (f, mine, (size_t) 100 << 20); }, root, {} },
        { "our form padded past the size limit",
          text (settingsDocument (folderValue (mine) + "<!--" + juce::String::repeatedString (" ", (int) SettingsFile::kMaxBytes)
                                  + "-->")), root, {} },
        // Kept: a value that would be parsed as XML is left out, the rest stays.
        { "a value holding XML nested 30,000 deep beside the folder",
          text (settingsDocument (folderValue (mine) + "<VALUE name=\"audioSetup\" val=\""
                                  + juce::String::repeatedString ("&lt;a>", 30000) + "\"/>")), mine, {} },
        { "a file an earlier version wrote",
          [&] (const juce::File& f)
          {
              juce::PropertiesFile old (f, PresetSettings::storageOptions());
              old.setValue (PresetSettings::kFolderKey, mine.getFullPathName());
              old.setValue ("audioSetup", juce::parseXML ("<DEVICESETUP deviceType=\"ALSA\"/>").get());
              return old.save();
          },
          mine, "<DEVICESETUP deviceType=\"ALSA\"/>" },
    };

    struct Placement
    {
        const char* what;
        bool atThePreviousPlace;
        bool earlierFileBeside;
    };
    const Placement placements[] = {
        { "", false, false },
        { ", where earlier versions kept it", true, false },
        // Refused or not, a file at the new place means the upgrade is done:
        // the old file must not bring back the folder chosen long ago.
        { ", with an earlier version's file naming a folder that exists still at the old place", false, true },
    };

    const auto current = PresetSettings::settingsFile();
    const auto previous = PresetSettings::previousSettingsFile();
    for (const auto& c : cases)
    {
        for (const auto& placement : placements)
        {
            const auto atThePreviousPlace = placement.atThePreviousPlace;
            SCOPED_TRACE (juce::String (c.what) + placement.what);
            current.deleteFile();
            previous.deleteFile();
            previous.getParentDirectory().createDirectory();
            current.getParentDirectory().createDirectory();
            if (placement.earlierFileBeside)
            {
                juce::PropertiesFile old (previous, PresetSettings::storageOptions());
                old.setValue (PresetSettings::kFolderKey, older.getFullPathName());
                old.setValue ("audioSetup", juce::parseXML ("<DEVICESETUP deviceType=\"JACK\"/>").get());
                ASSERT_TRUE (old.save());
            }
            ASSERT_TRUE (c.make (atThePreviousPlace ? previous : current));

            std::unique_ptr<ChooserProbe> editor;
            {
                uitest::Watchdog watchdog (juce::String ("opening the editor on a settings file with ") + c.what, 20);
                uitest::AddressSpaceCap cap ((size_t) 2 << 30);
                editor = std::make_unique<ChooserProbe> (processor);
            }
            EXPECT_EQ (editor->presetFolder.getFullPathName(), c.expectedFolder.getFullPathName());
            if (atThePreviousPlace)
            {
                EXPECT_EQ (current.exists(), c.expectedFolder == mine) << "what the previous place gave is written at once";
            }

            editortest::click (editor->folderButton);
            ASSERT_TRUE (editor->chooserAnswer != nullptr);
            editor->chooserAnswer (chosen);
            editor.reset();

            ASSERT_TRUE (isRegularFile (current));
            juce::PropertySet read;
            EXPECT_EQ (SettingsFile::read (current, read), XmlRefusal::none);
            EXPECT_EQ (read.getValue (PresetSettings::kFolderKey), chosen.getFullPathName());
            EXPECT_EQ (read.getValue ("audioSetup"), c.expectedAudioSetup);
            EXPECT_EQ (juce::PropertiesFile (current, PresetSettings::storageOptions()).getValue (PresetSettings::kFolderKey),
                       chosen.getFullPathName())
                << "an earlier version reads it too";
            EXPECT_EQ (ChooserProbe (processor).presetFolder, chosen);
        }
    }
}
