// The preset folder scan: list order, the menu and its item numbers, stepping,
// and a scan that stays bounded with links pointing back up the tree.
#include <gtest/gtest.h>

#include "support/Watchdog.h"
#include "support/RawNames.h"
#include "support/TempHome.h"
#include "ui/editor/PresetTree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace
{
// The menu as one line: [H:x] header, [-] separator, {name*:...} sub-menu
// (* when ticked), name=id item (* ticked, ! disabled).
juce::String describe (const juce::PopupMenu& menu)
{
    // Sub-menus are rendered by recursion, so one string covers the whole tree. A plain item
    // leaves a space behind it, which is why the expected strings below end in a space or are
    // trimmed. A "#" would show up if a sub-menu carried an item number of its own.
    juce::String s;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSectionHeader)
            s << "[H:" << item.text << "]";
        else if (item.isSeparator)
            s << "[-]";
        else if (item.subMenu != nullptr)
            s << "{" << item.text << (item.isTicked ? "*" : "") << (item.itemID != 0 ? "#" : "") << ":" << describe (*item.subMenu) << "}";
        else
            s << item.text << "=" << item.itemID << (item.isTicked ? "*" : "") << (item.isEnabled ? "" : "!") << " ";
    }
    return s;
}

// Folder and extension are dropped, so the result shows order but not place. The tests that use it
// give their presets distinct names.
juce::StringArray names (const juce::Array<juce::File>& list)
{
    juce::StringArray s;
    for (const auto& f : list)
        s.add (f.getFileNameWithoutExtension());
    return s;
}

// ASSERT_EQ needs a function returning void, and its failure ends this helper while the calling
// test runs on. The folder that is to hold the link must exist already, and nothing may yet have
// the link's name.
void link (const juce::File& target, const juce::File& linkFile)
{
    ASSERT_EQ (::symlink (target.getFullPathName().toRawUTF8(), linkFile.getFullPathName().toRawUTF8()), 0);
}

// Bass/Deep/a, Bass/b, Pads/c, d, e, plus files that aren't presets.
struct PresetFolder
{
    // Must stay above root: members are initialised in the order they are declared, and root's
    // initialiser calls home.
    uitest::TempHome home;
    juce::File root = home.dir ("presets");

    PresetFolder()
    {
        for (auto* f : { "presets/Bass/Deep/a.xml", "presets/Bass/b.xml", "presets/Pads/c.xml", "presets/d.xml",
                         "presets/e.xml", "presets/notes.txt", "presets/Pads/c.xml.bak" })
            home.file (f);
    }

    // Builds a path without looking at the disk, so tests can also name presets that were deleted
    // or never made.
    juce::File preset (const char* relative) const { return root.getChildFile (relative); }
};
} // namespace

// The list runs depth first, with a folder's categories ahead of its own presets: Deep's a, then
// Bass's b, then Pads's c, then the root's d and e. The menu numbers its items in that same order.
TEST (PresetTree, ListMenuAndItemNumbersFollowOneOrder)
{
    PresetFolder f;
    const auto tree = PresetTree::scan (f.root);
    const auto list = tree.presetList();
    EXPECT_EQ (names (list).joinIntoString (","), "a,b,c,d,e");

    // The category holding the current preset is ticked as well as the item. With a current, the
    // ticks run down through Bass and Deep.
    EXPECT_EQ (describe (tree.buildMenu (f.preset ("Pads/c.xml"))),
               "[H:CATEGORIES][-]{Bass:{Deep:a=1000 }b=1001 }{Pads*:c=1002* }[-][H:PRESETS][-]d=1003 e=1004 ");
    EXPECT_EQ (describe (tree.buildMenu (f.preset ("Bass/Deep/a.xml"))),
               "[H:CATEGORIES][-]{Bass*:{Deep*:a=1000* }b=1001 }{Pads:c=1002 }[-][H:PRESETS][-]d=1003 e=1004 ");

    // Item number 1000 + k stands for list index k, so the list passed here has to come from the
    // same scan as the menu.
    for (int k = 0; k < list.size(); ++k)
        EXPECT_EQ (PresetTree::presetForMenuResult (list, 1000 + k), list[k]);
    // 0 is what a popup menu returns when dismissed, 1 is the number on the "No presets found"
    // line, and 999 and 1005 lie just outside the five presets' 1000 to 1004.
    for (int id : { 0, 1, 999, 1005 })
        EXPECT_EQ (PresetTree::presetForMenuResult (list, id), juce::File()) << id;
}

TEST (PresetTree, MenusOfSparseFolders)
{
    uitest::TempHome home;
    const auto root = home.dir ("presets");

    // A case with neither files nor dirs creates nothing, which is how the missing folder stays
    // missing. In the dotted names just the last extension goes, so v1.2.xml shows as v1.2, while
    // a file called .xml keeps its whole name.
    struct Case { const char* name; std::vector<const char*> files; std::vector<const char*> dirs; const char* menu; };
    const Case cases[] = {
        { "missing folder", {}, {}, "No presets found=1!" },
        { "empty folder", {}, { "" }, "No presets found=1!" },
        { "only empty categories", { "Empty/readme.txt" }, { "Empty/Deeper" }, "No presets found=1!" },
        { "empty category beside presets", { "x.xml", "Full/y.xml" }, { "Empty" },
          "[H:CATEGORIES][-]{Full:y=1000 }[-][H:PRESETS][-]x=1001 " },
        { "only empty categories beside presets", { "x.xml" }, { "Empty/Deeper" }, "[H:PRESETS][-]x=1000 " },
        { "root presets only", { "x.xml", "B.xml" }, {}, "[H:PRESETS][-]B=1000 x=1001 " },
        { "names with dots", { "v1.2.xml", ".xml", "Dots.in/a.b.xml" }, {},
          "[H:CATEGORIES][-]{Dots.in:a.b=1000 }[-][H:PRESETS][-].xml=1001 v1.2=1002 " },
    };

    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A numbered folder per case keeps one case's files out of the next one's scan.
        const auto folder = root.getChildFile (juce::String (n++));
        for (auto* d : c.dirs)
            folder.getChildFile (d).createDirectory();
        for (auto* file : c.files)
        {
            folder.getChildFile (file).getParentDirectory().createDirectory();
            folder.getChildFile (file).replaceWithText ("<Parameters/>");
        }
        // Both sides are trimmed because some expected menus end in an item, with its trailing
        // space, and others end in the "!" of a disabled line.
        EXPECT_EQ (describe (PresetTree::scan (folder).buildMenu ({})).trimEnd(), juce::String (c.menu).trimEnd());
    }
}

TEST (PresetTree, StepsWrapAndStartFromOutside)
{
    PresetFolder f;
    const auto list = PresetTree::scan (f.root).presetList();
    const auto outside = f.home.file ("elsewhere/z.xml");

    // Without a root, a preset that isn't in the list counts as index -1. One step forward gives
    // 0, which is a; one step back gives -2, and -2 + 5 = 3, which is d. Stepping on from e, 4 + 1
    // = 5 wraps to 0.
    struct Case { juce::File current; int delta; const char* expected; };
    const Case cases[] = {
        { f.preset ("Pads/c.xml"), +1, "d" },
        { f.preset ("Pads/c.xml"), -1, "b" },
        { f.preset ("e.xml"), +1, "a" },
        { f.preset ("Bass/Deep/a.xml"), -1, "e" },
        { {}, +1, "a" },
        { {}, -1, "d" }, // index -1 counts back to the second-to-last
        { outside, +1, "a" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.current.getFullPathName() + " " + juce::String (c.delta));
        EXPECT_EQ (PresetTree::step (list, c.current, c.delta).getFileNameWithoutExtension(), c.expected);
    }

    // With a single preset, -2 and 0 both wrap to index 0. An empty list has nothing to wrap to
    // and gives an empty File.
    const juce::Array<juce::File> one { f.preset ("d.xml") };
    EXPECT_EQ (PresetTree::step (one, {}, -1), f.preset ("d.xml"));
    EXPECT_EQ (PresetTree::step (one, {}, +1), f.preset ("d.xml"));
    EXPECT_EQ (PresetTree::step ({}, {}, +1), juce::File());
}

TEST (PresetTree, LinksAreFollowedButEachRealFolderIsReadOnce)
{
    PresetFolder f;
    const auto pack = f.home.dir ("downloads/Pack");
    f.home.file ("downloads/Pack/p.xml");

    link (pack, f.root.getChildFile ("Linked"));                    // a preset pack linked in
    link (f.root, f.root.getChildFile ("Bass/Loop"));               // back to the preset folder
    link (f.root.getChildFile ("Bass"), f.root.getChildFile ("Bass/Deep/Again")); // a cycle inside
    link (f.root.getChildFile ("Pads"), f.root.getChildFile ("Zzz")); // a second way into Pads
    link (juce::File ("/"), f.root.getChildFile ("Pads/System"));   // the whole file system
    // Pack can be reached through Home too, and Home sorts before Linked, yet p is expected under
    // Linked. A link to a folder above the preset folder is therefore left out whole, not just the
    // part that leads back.
    link (f.home.folder(), f.root.getChildFile ("Home"));           // a folder holding the preset folder

    const auto start = juce::Time::getMillisecondCounterHiRes();
    const auto tree = PresetTree::scan (f.root);
    // A generous limit: following the link to "/" would take the scan through the whole disk.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 2000.0);

    // p falls between b and c because Linked sorts between Bass and Pads. Zzz sorts after Pads,
    // whose folder has been read by then, so it comes out empty and gets no sub-menu.
    EXPECT_EQ (names (tree.presetList()).joinIntoString (","), "a,b,p,c,d,e");
    EXPECT_EQ (describe (tree.buildMenu ({})),
               "[H:CATEGORIES][-]{Bass:{Deep:a=1000 }b=1001 }{Linked:p=1002 }{Pads:c=1003 }[-][H:PRESETS][-]d=1004 e=1005 ");
}

TEST (PresetTree, CategoriesStopSixteenLevelsDown)
{
    uitest::TempHome home;
    const auto root = home.dir ("presets");
    juce::String path = "presets";
    for (int level = 1; level <= 18; ++level)
    {
        path << "/L" << level;
        home.file (path + "/p" + juce::String (level) + ".xml");
    }

    const auto tree = PresetTree::scan (root);
    const auto list = names (tree.presetList());
    EXPECT_EQ (list.size(), PresetTree::kMaxDepth);
    // Deeper categories come first, so the deepest level still read leads the list. p17 and p18
    // are the two the menu counts as not listed.
    EXPECT_EQ (list[0], "p16");
    EXPECT_FALSE (list.contains ("p17"));
    EXPECT_TRUE (describe (tree.buildMenu ({})).endsWith ("[-]2 presets in folders over 16 deep not listed=4! "))
        << describe (tree.buildMenu ({}));
}

TEST (PresetTree, NamesTheFrameworkCanNotHoldAreLeftOutAndCounted)
{
    uitest::TempHome home;
    const auto root = home.dir ("presets");
    for (const std::string name : { "Bass/b.xml",
                                    "Kl\xe4nge/pad.xml", "Kl\xe4nge/Deep/x.xml", // a Latin-1 category
                                    "Kl\xc3\xa4nge/k.xml",                       // the same name in UTF-8
                                    "Pr\xe4set.xml", "Pad\xe2\x82.xml",          // Latin-1, a cut sequence
                                    "\xed\xa0\x80pad.xml",                       // held, drawn with U+FFFD
                                    "d.xml", "notes\xe4.txt" })
        rawnames::make (root, name);

    PresetTree tree;
    {
        // The inner block ends the guard's life right after the scan, while tree is declared
        // outside it for the checks below.
        uitest::Watchdog guard ("scanning names that are not UTF-8", 10);
        tree = PresetTree::scan (root);
    }

    const auto list = tree.presetList();
    // Shows that the path still leads to the file on disk, so its bytes came through the
    // framework's string unchanged.
    for (const auto& f : list)
        EXPECT_TRUE (f.existsAsFile()) << f.getFullPathName();
    // The file name keeps its original bytes; U+FFFD appears in the menu text alone.
    EXPECT_EQ (list[3].getFileName().toStdString(), "\xed\xa0\x80pad.xml");

    // Each of the surrogate's three bytes is drawn as its own U+FFFD.
    const juce::String replacement = juce::String::repeatedString (juce::String::charToString ((juce::juce_wchar) 0xfffd), 3);
    // The four left out are the two presets under the Latin-1 category, one of them a level
    // further down, plus the two badly named ones in the root. The text file is no preset and
    // isn't counted.
    EXPECT_EQ (describe (tree.buildMenu (list[3])),
               juce::String (juce::CharPointer_UTF8 ("[H:CATEGORIES][-]{Bass:b=1000 }{Kl\xc3\xa4nge:k=1001 }[-][H:PRESETS][-]d=1002 "))
                   + replacement + "pad=1003* [-]4 presets with unreadable names not listed=3! ");
}

TEST (PresetTree, ABudgetCutListsTheSamePrefixOfTheListEveryTime)
{
    uitest::TempHome home;
    const auto root = home.dir ("presets");
    // Thirty categories of three and some presets of its own: enough for the
    // file system to hand out entries in an order of its own.
    for (int c = 0; c < 30; ++c)
        for (int p = 0; p < 3; ++p)
            rawnames::make (root, "C" + std::to_string (c * 7 % 30) + "/p" + std::to_string (p) + ".xml");
    for (int p = 0; p < 5; ++p)
        rawnames::make (root, "r" + std::to_string (p) + ".xml");

    const auto full = PresetTree::scan (root).presetList();
    // 30 * 3 + 5 = 95. Since 7 and 30 share no factor, c * 7 % 30 gives every number from 0 to 29
    // once, but out of order: 0, 7, 14, 21, 28, 5.
    ASSERT_EQ (full.size(), 95);

    // Time passes only as the scan asks the file system for something, a
    // millisecond a request. The first scan also asks about every folder
    // above the preset folder: forty leave room for a deep temporary folder.
    static double fakeNow = 0.0;
    // fakeNow is static, so both lambdas can use it without a capture.
    const auto clock = [] { return fakeNow; };
    const auto request = [] { fakeNow += 1.0; };
    struct Case { const char* what; PresetTree::Budget budget; };
    // The 95 presets and 30 categories make 125 entries, so 124 is one short and cuts among the
    // root's own presets, which come last. The million entries or milliseconds keep the other
    // limit from cutting first.
    const Case cases[] = {
        { "entries, in the categories", { 40, 1.0e6 } },
        { "entries, in the own presets", { 124, 1.0e6 } },
        { "time", { 1000000, 40.0, clock, request } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Cuts are remembered from one scan to the next. Without this, a case would begin from
        // where the previous case was cut.
        PresetTree::forgetCuts();
        fakeNow = 0.0;
        const auto first = PresetTree::scan (root, c.budget);
        ASSERT_TRUE (first.incomplete);
        const auto list = first.presetList();
        ASSERT_LT (list.size(), full.size());
        EXPECT_GT (list.size(), 0);
        for (int k = 0; k < list.size(); ++k)
            EXPECT_EQ (list[k], full[k]) << "entry " << k << " of the prefix";

        // A cut by entries is where every later scan stops; one by time is
        // where later scans start from, and they may take longer.
        const bool byTime = c.budget.clock != nullptr;
        auto before = list;
        for (int again = 0; again < 2; ++again)
        {
            fakeNow = 0.0;
            const auto tree = PresetTree::scan (root, c.budget);
            const auto later = tree.presetList();
            ASSERT_GE (later.size(), before.size());
            for (int k = 0; k < before.size(); ++k)
                EXPECT_EQ (later[k], before[k]) << "entry " << k << " of the earlier list";
            // A later scan by time may reach the end, so the flag has to agree with the list's
            // length rather than stay set.
            EXPECT_EQ (tree.incomplete, later.size() < full.size());
            if (! byTime)
            {
                EXPECT_EQ (later, list);
                EXPECT_TRUE (describe (tree.buildMenu ({})).endsWith ("[-]Folder too large to list in full=2! "));
            }
            // Comparing with the scan just before, not the first one, shows that no rescan loses
            // what an earlier one had listed.
            before = later;
        }
        if (byTime)
        {
            // The size check in the loop also accepts a list that stands still; this one asks for
            // real growth over the two rescans.
            EXPECT_GT (before.size(), list.size());
        }
    }

    // With time to spare, a scan lists everything.
    EXPECT_EQ (PresetTree::scan (root).presetList(), full);
}

TEST (PresetTree, ALibraryOfAHundredThousandPresetsInCategoriesListsInFull)
{
    // The scan counts its categories and a file that is no preset in each
    // among its entries, and has room for them. The clock stands still: time
    // is not what this is about.
    uitest::TempHome home;
    const auto root = home.dir ("presets");
    // Leaves an empty file behind, so the scan has to go by names and not by contents. A failed
    // open goes unnoticed here but shows up in the count of 100000.
    const auto touch = [] (const std::string& path) { ::close (::open (path.c_str(), O_CREAT | O_WRONLY, 0644)); };
    for (int c = 0; c < 100; ++c)
    {
        // Starting at 100 and 1000 gives names of equal length, so sorting them as text or as
        // numbers gives the same order and the last entry is C199/1999.xml.
        const auto category = root.getFullPathName().toStdString() + "/C" + std::to_string (100 + c);
        ::mkdir (category.c_str(), 0755);
        for (int p = 0; p < 1000; ++p)
            touch (category + "/" + std::to_string (1000 + p) + ".xml");
        touch (category + "/readme.txt");
    }

    // Just the clock is replaced; the default entry limit stays and must cover 100000 presets, 100
    // categories and 100 readme files.
    PresetTree::Budget quiet;
    quiet.clock = [] { return 0.0; };
    const auto tree = PresetTree::scan (root, quiet);
    EXPECT_FALSE (tree.incomplete);
    const auto list = tree.presetList();
    ASSERT_EQ (list.size(), 100000);
    EXPECT_EQ (list[99999].getRelativePathFrom (root), "C199/1999.xml");

    std::error_code quietly;
    std::filesystem::remove_all (root.getFullPathName().toStdString(), quietly); // sooner than the framework would
}

TEST (PresetTree, ACurrentPresetMissingFromTheListStepsToItsNeighbours)
{
    PresetFolder f;
    f.preset ("Pads/c.xml").deleteFile();
    const auto list = PresetTree::scan (f.root).presetList(); // a, b, d, e
    ASSERT_EQ (names (list).joinIntoString (","), "a,b,d,e");

    // A missing preset is placed where it would sort. Bass/Deep/z.xml falls after a and before
    // Bass's own b, so it steps to those two; z.xml falls after e, so going forward wraps to a.
    struct Case { const char* current; int delta; const char* expected; };
    const Case cases[] = {
        { "Pads/c.xml", +1, "d" },      { "Pads/c.xml", -1, "b" },
        { "Bass/Deep/0.xml", +1, "a" }, { "Bass/Deep/0.xml", -1, "e" },
        { "Bass/Deep/z.xml", +1, "b" }, { "Bass/Deep/z.xml", -1, "a" },
        { "Bass/c.xml", +1, "d" },      { "Bass/Zed/q.xml", -1, "a" }, // a category comes before its folder's own presets
        { "z.xml", +1, "a" },           { "z.xml", -1, "e" },
        { "d.xml", +1, "e" },           { "d.xml", -1, "b" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.current) + " " + juce::String (c.delta));
        // The root passed as fourth argument lets a missing preset be placed by its path; without
        // it, stepping starts from index -1.
        EXPECT_EQ (PresetTree::step (list, f.preset (c.current), c.delta, f.root).getFileNameWithoutExtension(), c.expected);
    }
}

TEST (PresetTree, OnlyPresetsThatAreThereAreListed)
{
    PresetFolder f;
    link (f.root.getChildFile ("gone.xml"), f.root.getChildFile ("Pads/y.xml"));   // leads nowhere
    link (f.root.getChildFile ("d.xml"), f.root.getChildFile ("Pads/linked.xml"));  // leads to a preset
    f.home.dir ("presets/folder.xml");                                             // a folder, named like a preset

    // Links to files are not merged as links to folders are: linked and d are both listed although
    // they lead to the same preset.
    EXPECT_EQ (names (PresetTree::scan (f.root).presetList()).joinIntoString (","), "a,b,c,linked,d,e");
}

TEST (PresetTree, AScanStopsAtItsBudgetAndTheMenuSaysSo)
{
    PresetFolder f;
    const auto complete = PresetTree::scan (f.root, { 100, 10000.0 });
    EXPECT_FALSE (complete.incomplete);

    struct Case { const char* what; PresetTree::Budget budget; };
    const Case cases[] = {
        { "entries", { 4, 10000.0 } },
        { "time", { 10000, 0.0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto tree = PresetTree::scan (f.root, c.budget);
        EXPECT_TRUE (tree.incomplete);
        const auto list = tree.presetList();
        // The fixture has five presets, so a cut scan must list fewer, possibly none.
        EXPECT_LT (list.size(), 5);
        for (const auto& p : list)
            EXPECT_TRUE (complete.presetList().contains (p));
        // Matched without the separator before it, so the check doesn't depend on any preset being
        // listed above.
        EXPECT_TRUE (describe (tree.buildMenu ({})).endsWith ("Folder too large to list in full=2! ")) << describe (tree.buildMenu ({}));
    }
}
