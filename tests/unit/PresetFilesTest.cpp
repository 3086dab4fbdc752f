// Preset files: what a save writes and where, what a load does with odd files,
// what delete may remove, and the remembered preset folder.
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "support/Watchdog.h"
#include "support/RawNames.h"
#include "support/TempHome.h"
#include "support/UiTestHelpers.h"
#include "ui/editor/PresetFiles.h"
#include "ui/editor/PresetSettings.h"

#include <csignal>
#include <sys/resource.h>

namespace
{
using uitest::paramValue;
using uitest::setParam;

// Writes, loads and deletes real preset files below a temporary home folder and checks both the
// results and what is on disk afterwards. Typed names go through saveTarget() to write(), and
// loads come back through the parameter tree, where values are compared. The preset folder lies a
// few levels down, so a path that climbs out lands where listing() can see it, and listing() works
// from raw names so that odd ones are not lost. The settings tests follow the remembered folder by
// opening the settings file again and again, so a value has to survive on disk.
juce::StringArray listing (const juce::File& folder)
{
    juce::StringArray s;
    for (const auto& name : rawnames::list (folder))
        s.add (juce::String (juce::CharPointer_UTF8 (name.c_str())));
    s.sort (false);
    return s;
}

struct PresetFixture : ::testing::Test
{
    // First member, so the temporary home is in place before the folder and the processor are
    // made, and goes away after them.
    uitest::TempHome home;
    juce::File root = home.dir ("a/b/presets");
    WendrelixAudioProcessor processor;
    juce::AudioProcessorValueTreeState& tree = processor.apvts;
};
} // namespace

using PresetSave = PresetFixture;
using PresetLoad = PresetFixture;
using PresetDelete = PresetFixture;

TEST_F (PresetSave, TypedNamesAndFoldersStayInsideThePresetFolder)
{
    // The expected place is relative to the preset folder. In a name, separators and reserved
    // characters become "_"; in a category both kinds of slash split folders, and ".." steps are
    // dropped: "Pads/../../x" leaves Pads/x. A leading "~" becomes "_" so that it can't mean a
    // home folder, and a name with nothing left becomes "Preset".
    struct Case { const char* name; const char* category; const char* lands; };
    const Case cases[] = {
        { "a/b:c", " Pads\\Dark/ ", "Pads/Dark/a_b_c.xml" },
        { "   ", "", "Preset.xml" },
        { "x", "..", "x.xml" },
        { "x", "../..", "x.xml" },
        { "x", "~", "_/x.xml" },
        { "x", "~root/.ssh", "_root/.ssh/x.xml" },
        { "x", "/etc", "etc/x.xml" },
        { "x", "Pads/../../x", "Pads/x/x.xml" },
        { "x", "C:\\Windows", "C_/Windows/x.xml" },
        { "~", "", "_.xml" },
        { "~root", "", "_root.xml" },
        { "..", "", "Preset.xml" },
        { "../../evil", "", ".._.._evil.xml" },
        { "a\\b*?\"<>|", "  //  ", "a_b______.xml" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " in " + c.category);
        const auto target = PresetFiles::saveTarget (root, c.name, c.category);
        EXPECT_EQ (target, root.getChildFile (c.lands));
        // Category folders do not exist yet and are made by the write. Two of the cases land on
        // x.xml, so writing over an existing preset has to work as well.
        EXPECT_TRUE (PresetFiles::write (tree, target, root));
        EXPECT_TRUE (root.getChildFile (c.lands).existsAsFile());
    }

    // The preset folder sits two levels below the (temporary) home folder, so
    // any climb out of it, or into "~", would show up beside it.
    for (const auto& entry : listing (home.folder()))
        EXPECT_TRUE (entry == "a" || entry == "a/b" || entry.startsWith ("a/b/presets")) << entry;
    EXPECT_FALSE (juce::File ("/etc/x.xml").exists());

    // The next save dialog offers the category of the current preset.
    EXPECT_EQ (PresetFiles::categoryOf (root.getChildFile ("Pads/Dark/a_b_c.xml"), root), "Pads/Dark");
    // A preset at the top level and one outside the folder both have no category, so the dialog
    // starts with an empty field in either case.
    EXPECT_EQ (PresetFiles::categoryOf (root.getChildFile ("Preset.xml"), root), "");
    EXPECT_EQ (PresetFiles::categoryOf (home.file ("other/x.xml"), root), "");
}

TEST_F (PresetSave, WritesOnlyTheParametersAndReadsBack)
{
    // A tree restored from a host state carries view state and the user's paths
    // as root attributes; none of that belongs in a preset.
    juce::MemoryBlock chunk;
    processor.lastPresetPath = "/home/someone/Secret Project/x.xml";
    processor.headTab[2] = 4;
    processor.getStateInformation (chunk);
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    // Makes sure the round trip really put the property on the tree; without it the check for zero
    // attributes below would pass for nothing.
    ASSERT_TRUE (tree.state.hasProperty ("lastPresetPath"));

    setParam (tree, "mix", 0.25f);
    setParam (tree, "headGain_3", -12.0f);
    const auto file = root.getChildFile ("Keys/Soft.xml");
    ASSERT_TRUE (PresetFiles::write (tree, file, root));

    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Parameters");
    EXPECT_EQ (xml->getNumAttributes(), 0);
    // One child per parameter. The number has to change along with the parameter list, here and in
    // the load tests.
    EXPECT_EQ (xml->getNumChildElements(), 329);
    for (auto* child : xml->getChildIterator())
        EXPECT_TRUE (child->hasTagName ("PARAM") && child->hasAttribute ("id") && child->hasAttribute ("value"));
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    // Moves both values away from the saved ones, so that finding them again proves that the load
    // brought them back.
    setParam (tree, "mix", 0.9f);
    setParam (tree, "headGain_3", 0.0f);
    ASSERT_TRUE (PresetFiles::load (tree, file));
    EXPECT_FLOAT_EQ (paramValue (tree, "mix"), 0.25f);
    EXPECT_FLOAT_EQ (paramValue (tree, "headGain_3"), -12.0f);
}

TEST_F (PresetSave, RefusesTargetsItMustNotWrite)
{
    const auto outside = home.folder().getChildFile ("a/x.xml");
    const auto blockedFolder = home.file ("a/b/presets/Pads"); // a file where a category would go
    // A real folder whose name ends in .xml: the extension alone must not make it a valid target.
    const auto aFolder = home.dir ("a/b/presets/Taken.xml");

    struct Case { const char* what; juce::File target; };
    const Case cases[] = {
        { "outside the preset folder", outside },
        { "not an .xml", root.getChildFile ("notes.txt") },
        { "the preset folder itself", root },
        { "a category blocked by a file", blockedFolder.getChildFile ("x.xml") },
        { "a folder named like a preset", aFolder },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_FALSE (PresetFiles::write (tree, c.target, root));
        // existsAsFile() is false for a folder too, so this also holds for the two targets that
        // are folders.
        EXPECT_FALSE (c.target.existsAsFile());
    }
    // The target itself would be fine. An empty preset folder contains nothing, so the write is
    // refused.
    EXPECT_FALSE (PresetFiles::write (tree, root.getChildFile ("x.xml"), {}));
}

TEST_F (PresetSave, AFailedWriteLeavesTheOldFileWhole)
{
    const auto file = home.file ("a/b/presets/Old.xml", "<Parameters><PARAM id=\"mix\" value=\"0.1\"/></Parameters>");
    const auto before = file.loadFileAsString();

    // A full disk, for everyone including the superuser: writes past 4 kB fail.
    rlimit saved {};
    ASSERT_EQ (::getrlimit (RLIMIT_FSIZE, &saved), 0);
    // Going past the limit raises SIGXFSZ, which by default ends the process. Ignored, it leaves
    // the write to fail with an error that the code under test can handle.
    const auto oldHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowers just the soft limit. The hard limit stays as it was, so the process may raise the
    // soft one again without special rights.
    small.rlim_cur = 4096;
    ASSERT_EQ (::setrlimit (RLIMIT_FSIZE, &small), 0);

    // Kept in a variable and checked later: an ASSERT here would leave the test with the limit
    // still in force, and the limit would also apply to a log file that the test output goes to.
    const bool written = PresetFiles::write (tree, file, root);

    ::setrlimit (RLIMIT_FSIZE, &saved);
    std::signal (SIGXFSZ, oldHandler);

    EXPECT_FALSE (written);
    EXPECT_EQ (file.loadFileAsString(), before);
    // The one file left is Old.xml itself.
    EXPECT_EQ (root.findChildFiles (juce::File::findFiles, false).size(), 1) << "no temporary file left behind";
}

TEST_F (PresetLoad, OddFilesLoadWhatTheyCanAndReSaveAsTheySound)
{
    // A preset of 25 KB padded with unknown children past 1 MB.
    std::string padded ("<Parameters><PARAM id=\"mix\" value=\"0.9\"/>");
    // About 36 bytes per child, so 70000 of them make roughly 2.5 MB, well past the limit. The mix
    // of 0.9 at the start must not get through either.
    for (int i = 0; i < 70000; ++i)
        padded += "<PARAM id=\"unknown" + std::to_string (i) + "\" value=\"1\"/>";
    const juce::String huge (padded + "</Parameters>");

    // Defaults: mix 0.7, feedback 0.3, head gains 0 dB.
    struct Case { const char* what; juce::String content; bool loads; float mix, feedback, gain3; };
    // A file that loads sets the parameters it doesn't name to their defaults; a refused one
    // leaves the 0.2, 0.5 and -20 set before the load. The root tag may be in any case but the
    // child tag may not: <param> with mix 0.9 is passed over, and mix ends at its default of 0.7.
    // Values with blanks around them are still read.
    const Case cases[] = {
        { "upper-case root", "<PARAMETERS><PARAM id=\"mix\" value=\"0.3\"/></PARAMETERS>", true, 0.3f, 0.3f, 0.0f },
        { "missing PARAMs take defaults", "<Parameters><PARAM id=\"feedback\" value=\"0.4\"/></Parameters>", true, 0.7f, 0.4f, 0.0f },
        { "non-finite and non-numeric values", "<Parameters><PARAM id=\"mix\" value=\"nan\"/><PARAM id=\"feedback\" value=\"inf\"/>"
                                               "<PARAM id=\"headGain_3\" value=\"abc\"/></Parameters>", true, 0.7f, 0.3f, 0.0f },
        { "unknown ids are not kept", "<Parameters><PARAM id=\"nope\" value=\"1\"/><PARAM id=\"mix\" value=\" 0.6 \"/></Parameters>", true, 0.6f, 0.3f, 0.0f },
        { "other tags naming parameters", "<Parameters><FOO id=\"headGain_3\" value=\"-20\"/><param id=\"mix\" value=\"0.9\"/>"
                                          "<PARAM id=\"feedback\" value=\"0.4\"/></Parameters>", true, 0.7f, 0.4f, 0.0f },
        { "duplicate ids: the later one counts", "<Parameters><PARAM id=\"headGain_3\" value=\"-6\"/><PARAM id=\"mix\" value=\"0.2\"/>"
                                                 "<PARAM id=\"headGain_3\" value=\"-12\"/></Parameters>", true, 0.2f, 0.3f, -12.0f },
        { "over 1 MB", huge, false, 0.2f, 0.5f, -20.0f },
        { "another root", "<Preset><PARAM id=\"mix\" value=\"0.9\"/></Preset>", false, 0.2f, 0.5f, -20.0f },
        { "not XML", "mix = 0.9", false, 0.2f, 0.5f, -20.0f },
        { "empty", "", false, 0.2f, 0.5f, -20.0f },
    };

    const auto everyValue = [this] {
        // The normalised values of all parameters as one string, so a single comparison covers the
        // whole sound and not just the three values in the table.
        juce::String s;
        for (auto* p : processor.getParameters())
            s << p->getValue() << ",";
        return s;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // None of the three is at its default, so "reset to default" and "left alone" can be told
        // apart.
        setParam (tree, "mix", 0.2f);
        setParam (tree, "feedback", 0.5f);
        setParam (tree, "headGain_3", -20.0f);
        const auto file = home.file ("a/b/presets/odd.xml", c.content);
        EXPECT_EQ (PresetFiles::load (tree, file), c.loads);
        EXPECT_FLOAT_EQ (paramValue (tree, "mix"), c.mix);
        EXPECT_FLOAT_EQ (paramValue (tree, "feedback"), c.feedback);
        EXPECT_FLOAT_EQ (paramValue (tree, "headGain_3"), c.gain3);
        EXPECT_EQ (tree.state.getType().toString(), "Parameters");

        // One child per parameter, so a re-save is the sound that was loaded.
        EXPECT_EQ (tree.state.getNumChildren(), 329);
        // Taken after a refused load as well; the sound is then the one set above, and it has to
        // survive the save in the same way.
        const auto sound = everyValue();
        const auto again = root.getChildFile ("again.xml");
        ASSERT_TRUE (PresetFiles::write (tree, again, root));
        EXPECT_EQ (juce::parseXML (again)->getNumChildElements(), 329);
        // Changes the sound in between, so the load of the second file has something to restore.
        setParam (tree, "mix", 0.5f);
        ASSERT_TRUE (PresetFiles::load (tree, again));
        EXPECT_EQ (everyValue(), sound);
    }
    EXPECT_FALSE (PresetFiles::load (tree, root.getChildFile ("missing.xml")));
}

TEST_F (PresetLoad, BuildingThePresetIsLinearInItsChildren)
{
    // A host state with many unknown children reaches the preset writer only
    // through the tree; a tree that holds them anyway must not cost a walk
    // per child.
    juce::ValueTree bloated (tree.state.getType());
    for (int i = 0; i < 200000; ++i)
        bloated.appendChild (juce::ValueTree ("PARAM").setProperty ("id", "x" + juce::String (i), nullptr)
                                                     .setProperty ("value", 1.0, nullptr), nullptr);
    // Puts the children into the tree directly, without the clean-up that a preset load does.
    tree.replaceState (bloated);

    // Started after the big tree is built, so just the making of the XML is timed. The bound of 20
    // seconds leaves a slow machine plenty of room and still fails a walk per child.
    const auto started = juce::Time::getMillisecondCounterHiRes();
    const auto xml = PresetFiles::createPresetXml (tree);
    // None of the unknown IDs belongs to a parameter, so the 329 real ones come on top of the
    // 200000.
    EXPECT_EQ (xml->getNumChildElements(), 200000 + 329);
    // About a second here; a walk per child took two minutes.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 20000.0);
}

TEST_F (PresetLoad, RootAttributesStayOutOfTheHostState)
{
    // The attributes use the names under which the host state keeps the last preset and the tab of
    // head 0, so any that stayed on the tree would be taken for view state.
    const auto file = home.file ("a/b/presets/p.xml", "<Parameters lastPresetPath=\"/etc/passwd\" headTab0=\"3\">"
                                                      "<PARAM id=\"mix\" value=\"0.4\"/></Parameters>");
    ASSERT_TRUE (PresetFiles::load (tree, file));
    EXPECT_EQ (tree.state.getNumProperties(), 0);

    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    // A fresh processor, with an empty path and tab 0. Had the attributes passed through the saved
    // state, it would show the path and tab 3, while the mix must still arrive.
    WendrelixAudioProcessor restored;
    restored.setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_TRUE (restored.lastPresetPath.isEmpty());
    EXPECT_EQ (restored.headTab[0].load(), 0);
    EXPECT_FLOAT_EQ (paramValue (restored.apvts, "mix"), 0.4f);
}

TEST_F (PresetDelete, RemovesOnlyPresetsInsideTheFolder)
{
    const auto preset = home.file ("a/b/presets/Pads/c.xml");
    const auto outsideXml = home.file ("a/x.xml");
    const auto insideText = home.file ("a/b/presets/notes.txt");
    const auto folderXml = home.dir ("a/b/presets/Folder.xml");

    // The three refusals are for different reasons: outside the folder, not an .xml, and a folder
    // that looks like a preset. The check below makes sure that they all still exist.
    EXPECT_FALSE (PresetFiles::remove (outsideXml, root));
    EXPECT_FALSE (PresetFiles::remove (insideText, root));
    EXPECT_FALSE (PresetFiles::remove (folderXml, root));
    // Without a preset folder nothing counts as inside it, not even a real preset.
    EXPECT_FALSE (PresetFiles::remove (preset, {}));
    EXPECT_TRUE (outsideXml.existsAsFile() && insideText.existsAsFile() && folderXml.isDirectory());

    EXPECT_TRUE (PresetFiles::remove (preset, root));
    EXPECT_FALSE (preset.exists());
    EXPECT_FALSE (PresetFiles::remove (preset, root)) << "already gone";
}

TEST_F (PresetDelete, AStoredPathCountsOnlyForAPresetInsideTheFolder)
{
    const auto preset = home.file ("a/b/presets/Pads/c.xml");
    home.file ("a/b/presets/notes.txt");
    // This file exists, so the paths that lead to it are refused for where it lies and not because
    // it is missing.
    home.file ("a/x.xml");

    struct Case { juce::String path; bool accepted; };
    const Case cases[] = {
        { preset.getFullPathName(), true },
        { home.folder().getChildFile ("a/x.xml").getFullPathName(), false },
        { root.getChildFile ("notes.txt").getFullPathName(), false },
        { root.getChildFile ("gone.xml").getFullPathName(), false },
        { root.getFullPathName() + "/../../x.xml", false },
        { "Pads/c.xml", false },
        { "~/a/b/presets/Pads/c.xml", false },
        { "", false },
    };
    // A stored path must be absolute and name an existing .xml below the folder. The one with
    // "/../../" climbs from a/b/presets to a/x.xml, so a plain comparison of the beginning would
    // let it in. The one with "~" names the right preset but is not absolute.
    for (const auto& c : cases)
        EXPECT_EQ (PresetFiles::presetFromStoredPath (c.path, root) == preset, c.accepted) << c.path;
}

TEST_F (PresetDelete, PathsTheFrameworkCanNotHoldAreNeverInside)
{
    // As the framework's folder reading hands them over: the raw bytes.
    rawnames::make (root, "Kl\xe4nge/pad.xml", "<Parameters/>");
    rawnames::make (root, "Pr\xe4set.xml", "<Parameters/>");
    rawnames::make (home.folder(), "Fold\xe9r/p.xml", "<Parameters/>");
    // The file object is made the way a folder listing would give it, since a path typed as text
    // would not match the entry on disk.
    const auto inCategory = rawnames::asListed (root, "Kl\xe4nge").getChildFile ("pad.xml");
    const auto named = rawnames::asListed (root, "Pr\xe4set.xml");
    const auto folder = rawnames::asListed (home.folder(), "Fold\xe9r");

    uitest::Watchdog guard ("preset file checks on names that are not UTF-8", 10);
    struct Case { const char* what; juce::File file, folder; };
    const Case cases[] = {
        { "a preset in such a category", inCategory, root },
        { "a preset so named", named, root },
        { "a preset in such a preset folder", folder.getChildFile ("p.xml"), folder },
    };
    // All five calls have to agree that the file is not a preset, each with its own empty answer:
    // false, an empty File or an empty String.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_FALSE (PresetFiles::isPresetInFolder (c.file, c.folder));
        EXPECT_EQ (PresetFiles::presetFromStoredPath (c.file.getFullPathName(), c.folder), juce::File());
        EXPECT_EQ (PresetFiles::categoryOf (c.file, c.folder), juce::String());
        EXPECT_FALSE (PresetFiles::write (tree, c.file, c.folder));
        EXPECT_FALSE (PresetFiles::remove (c.file, c.folder));
    }
    // An empty File instead of a path that might point somewhere else once the name is converted.
    EXPECT_EQ (PresetFiles::saveTarget (folder, "x", "Pads"), juce::File());
    // Checked by raw name, because these files can't be looked up reliably through juce::File. The
    // complete listing that follows also shows that no lookalike with a converted name was made.
    EXPECT_TRUE (rawnames::exists (root, "Kl\xe4nge/pad.xml") && rawnames::exists (root, "Pr\xe4set.xml"));
    EXPECT_EQ (listing (root).joinIntoString (","), juce::String (juce::CharPointer_UTF8 ("Kl\xe4nge,Kl\xe4nge/pad.xml,Pr\xe4set.xml")))
        << "nothing was written";

    // Stored as the preset folder, such a path counts as none.
    SettingsFile settings;
    // folderToUse() has to check the stored text again each time, because a folder that was once
    // stored may not be usable.
    settings.setValue (PresetSettings::kFolderKey, folder.getFullPathName());
    EXPECT_EQ (PresetSettings::folderToUse (settings), PresetSettings::defaultFolder());
}

TEST (PresetSettings, TheChosenFolderIsRememberedPerUser)
{
    uitest::TempHome home;
    const auto makeSettings = []
    {
        // Each call opens the file anew, so a value seen by a later call has gone through the disk
        // and not just through memory.
        return std::make_unique<SettingsFile> (PresetSettings::settingsFile());
    };

    const auto fallback = home.folder().getChildFile (".config/Ovrel/Carrovane");
    EXPECT_EQ (PresetSettings::defaultFolder(), fallback);
    EXPECT_EQ (PresetSettings::folderToUse (*makeSettings()), fallback);

    const auto chosen = home.dir ("Music/My Presets");
    PresetSettings::rememberFolder (*makeSettings(), chosen);
    EXPECT_TRUE (home.folder().getChildFile (".config/Ovrel/Carrovane/Carrovane.settings").existsAsFile());
    EXPECT_EQ (PresetSettings::folderToUse (*makeSettings()), chosen);

    // The path stays in the settings while its folder is gone, and the default must take over
    // without an error.
    chosen.deleteRecursively();
    EXPECT_EQ (PresetSettings::folderToUse (*makeSettings()), fallback) << "a folder that is gone";

    // None of these is an absolute path. Taken literally, a relative one would depend on the
    // working directory and "~" would make the whole home folder the preset folder.
    for (const char* stored : { "relative/folder", "~", "" })
    {
        auto s = makeSettings();
        s->setValue (PresetSettings::kFolderKey, juce::String (stored));
        EXPECT_EQ (PresetSettings::folderToUse (*s), fallback) << stored;
    }

    PresetSettings::rememberFolder (*makeSettings(), home.dir ("Other"));
    PresetSettings::forgetFolder (*makeSettings());
    // Forgetting removes the key instead of storing an empty value, which leaves no trace of the
    // earlier choice.
    EXPECT_FALSE (makeSettings()->containsKey (PresetSettings::kFolderKey));
    EXPECT_EQ (PresetSettings::folderToUse (*makeSettings()), fallback);
}

TEST (PresetSettings, OnLinuxTheFileLivesInTheConfigurationFolderBesideTheDefaultPresets)
{
    uitest::TempHome home;

    // With asGiven false, "cfg" stands for a folder in the temporary home; with it true, the text
    // is handed over unchanged and is not an absolute path. Such a value must fall back to .config
    // and not create a folder relative to the working directory.
    struct Case { juce::String configHome; bool asGiven; juce::String expected; };
    const Case cases[] = {
        { {}, false, ".config/Ovrel/Carrovane/Carrovane.settings" },
        { "cfg", false, "cfg/Ovrel/Carrovane/Carrovane.settings" },
        { "cfg", true, ".config/Ovrel/Carrovane/Carrovane.settings" },  // not an absolute path: ignored
        { "~/cfg", true, ".config/Ovrel/Carrovane/Carrovane.settings" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.configHome);
        home.setConfigHome (c.configHome, c.asGiven);
        const auto expected = home.folder().getChildFile (c.expected);
        // Asked again in each round after the environment has changed, so the location must not be
        // remembered from the first call.
        EXPECT_EQ (PresetSettings::settingsFile(), expected);

        {
            // The settings object ends with this block, before the file is looked for, so anything
            // it still has to write is on disk by then.
            SettingsFile settings;
            PresetSettings::open (settings);
            PresetSettings::rememberFolder (settings, home.dir ("Music"));
        }
        EXPECT_TRUE (expected.existsAsFile());
        EXPECT_FALSE (home.folder().getChildFile ("Ovrel").exists()) << "nothing in the home folder itself";
        // Two levels up from the file, so its whole folder tree goes. Three of the cases expect
        // the same file, and one left over would make the later ones pass for nothing.
        expected.getParentDirectory().getParentDirectory().deleteRecursively();
    }

    home.setConfigHome ({});
    // With the configuration folder back at its default, the settings file and the default presets
    // share one directory.
    EXPECT_EQ (PresetSettings::settingsFile().getParentDirectory(), PresetSettings::defaultFolder());
}

TEST (PresetSettings, AFolderChosenBeforeTheMoveIsKeptAndTheOldFileStays)
{
    uitest::TempHome home;
    const auto chosen = home.dir ("Music/Mine");
    const auto previous = home.folder().getChildFile ("Ovrel/Carrovane/Carrovane.settings");
    ASSERT_EQ (PresetSettings::previousSettingsFile(), previous);

    previous.getParentDirectory().createDirectory();
    {
        // Written with the same storage options the editor uses, so the old file has the format
        // that open() expects.
        juce::PropertiesFile old (previous, PresetSettings::storageOptions());
        old.setValue (PresetSettings::kFolderKey, chosen.getFullPathName());
        ASSERT_TRUE (old.save());
    }
    // Kept as text, so the comparison below notices a rewrite of the old file even if the values
    // in it stayed the same.
    const auto oldText = previous.loadFileAsString();

    // The first editor after the update finds the folder of the old file...
    {
        SettingsFile settings;
        // open() finds no file in the new place and takes the values from the old one, so the
        // chosen folder is known at once.
        PresetSettings::open (settings);
        EXPECT_EQ (PresetSettings::folderToUse (settings), chosen);
    }
    // ...and from then on it is in the new file; the old one is as it was.
    EXPECT_TRUE (PresetSettings::settingsFile().existsAsFile());
    EXPECT_EQ (previous.loadFileAsString(), oldText);

    // Once the new file exists the old one is not read again: RESET sticks.
    {
        SettingsFile settings;
        PresetSettings::open (settings);
        // Leaves a new file without the folder key. What counts must be that the file exists and
        // not that the key is missing, or the next open() would fetch the old folder again.
        PresetSettings::forgetFolder (settings);
    }
    SettingsFile settings;
    // Opened once more from disk, with the old file still holding the earlier choice, and the
    // default folder must win.
    PresetSettings::open (settings);
    EXPECT_EQ (PresetSettings::folderToUse (settings), PresetSettings::defaultFolder());
    EXPECT_TRUE (previous.existsAsFile());
}
