// The framework's own folder reading (its file browser, findChildFiles, the
// directory iterators) on names that are not UTF-8, as old archives and zips
// made on other systems leave them: such names are left out, the rest listed,
// and a string made from raw bytes holds exactly those bytes.
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "support/RawNames.h"
#include "support/TempHome.h"

#include <set>
#include <string>

namespace
{
struct Entry
{
    const char* what;
    std::string name;
    bool folder, listed;
};

const std::string longTail (200, 'a');

const Entry entries[] = {
    { "Latin-1 folder", "Sons \xe0 la carte", true, false },
    { "Latin-1 preset", "Sons \xe0 la carte.xml", false, false },
    { "long, a three-byte lead early", "x\xe0 " + longTail + ".xml", false, false },
    { "long, an overlong lead early", "x\xc0 " + longTail, true, false },
    { "long, a bare continuation byte early", "x\x80" + longTail + ".xml", false, false },
    { "ends in a lead byte", "Pad\xe2", true, false },
    { "UTF-8 folder", "Sons \xc3\xa0 la carte", true, true },
    { "UTF-8 preset", "Kl\xc3\xa4nge.xml", false, true },
    { "plain preset", "Pad.xml", false, true },
};

using Names = std::set<std::string>;

Names rawNames (const juce::Array<juce::File>& files)
{
    Names names;
    for (const auto& f : files)
        names.insert (f.getFileName().toRawUTF8());
    return names;
}

// A folder holding every entry, each folder with a preset inside.
struct FolderOfNames : ::testing::Test
{
    uitest::TempHome home;
    juce::File folder = home.dir ("names");
    Names expected;

    void SetUp() override
    {
        for (const auto& e : entries)
        {
            rawnames::make (folder, e.folder ? e.name + "/p.xml" : e.name, "<Parameters/>");
            if (e.listed)
                expected.insert (e.name);
        }
    }
};
} // namespace

TEST_F (FolderOfNames, TheFrameworksListingsLeaveOutNamesItsStringsMisread)
{
    EXPECT_EQ (rawNames (folder.findChildFiles (juce::File::findFilesAndDirectories, false)), expected);

    Names deep;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
        deep.insert (entry.getFile().getRelativePathFrom (folder).toRawUTF8());
    EXPECT_EQ (deep, (Names { "Sons \xc3\xa0 la carte/p.xml", "Kl\xc3\xa4nge.xml", "Pad.xml" }));

    // As the file browser lists a folder: on its own thread, through a filter.
    juce::TimeSliceThread thread ("listing");
    thread.startThread();
    juce::WildcardFileFilter filter ("*.xml", "*", "presets");
    juce::DirectoryContentsList list (&filter, thread);
    list.setDirectory (folder, true, true);
    const auto end = juce::Time::getMillisecondCounter() + 10000u;
    while (list.isStillLoading() && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (5);
    ASSERT_FALSE (list.isStillLoading());
    juce::Array<juce::File> shown;
    for (int i = 0; i < list.getNumFiles(); ++i)
        shown.add (list.getFile (i));
    EXPECT_EQ (rawNames (shown), expected);
    thread.stopThread (1000);
}

TEST (FrameworkStrings, AStringMadeFromRawBytesHoldsExactlyThem)
{
    for (const auto& e : entries)
    {
        SCOPED_TRACE (e.what);
        const juce::String s (juce::CharPointer_UTF8 (e.name.c_str()));
        EXPECT_EQ (std::string (s.toRawUTF8()), e.name);

        // Growing the string keeps what was held: the bytes it copies are
        // the bytes it was given room for.
        auto grown = s;
        grown += "/p.xml";
        EXPECT_EQ (std::string (grown.toRawUTF8()), e.name + "/p.xml");
    }
}
