// Where the product's random draws come from: a user's launch is seeded from
// the clock, so no two launches draw the same patch; pinned seeds repeat, so
// that a failing test can be replayed. Each launch is a fresh process (the
// seeds are per process) that presses RND once, as a user would.
#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

namespace
{
// The patch that one launch of tests/support/RndPressMain.cpp drew, or a
// failure when it did not finish within its time.
::testing::AssertionResult patchOfALaunch (const juce::StringArray& arguments, juce::String& patch)
{
    const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                             .getSiblingFile ("carrovane_rnd_press");
    juce::StringArray command { program.getFullPathName() };
    command.addArray (arguments);

    juce::ChildProcess child;
    if (! child.start (command, juce::ChildProcess::wantStdOut))
        return ::testing::AssertionFailure() << "could not start " << program.getFullPathName();
    // The printed patch fits the pipe, so the child never waits for a reader.
    if (! child.waitForProcessToFinish (60000))
    {
        child.kill();
        return ::testing::AssertionFailure() << command.joinIntoString (" ") << " did not finish within 60 s";
    }
    patch = child.readAllProcessOutput();
    if (child.getExitCode() != 0)
        return ::testing::AssertionFailure() << command.joinIntoString (" ") << " exited with " << (int) child.getExitCode();
    // Every parameter on its own line: a patch and not some other output.
    if (juce::StringArray::fromLines (patch.trim()).size() < 300)
        return ::testing::AssertionFailure() << "not a patch:\n" << patch;
    return ::testing::AssertionSuccess();
}
} // namespace

TEST (RandomSeeds, LaunchesDrawDifferentPatchesUnlessTheSeedsArePinned)
{
    juce::String first, second;
    ASSERT_TRUE (patchOfALaunch ({}, first));
    ASSERT_TRUE (patchOfALaunch ({}, second));
    EXPECT_NE (first, second) << "two launches drew the same patch";

    juce::String pinned[3];
    ASSERT_TRUE (patchOfALaunch ({ "--pin", "7" }, pinned[0]));
    ASSERT_TRUE (patchOfALaunch ({ "--pin", "7" }, pinned[1]));
    ASSERT_TRUE (patchOfALaunch ({ "--pin", "8" }, pinned[2]));
    EXPECT_EQ (pinned[0], pinned[1]) << "the same pinned seed drew different patches";
    EXPECT_NE (pinned[0], pinned[2]) << "neighbouring pinned seeds drew the same patch";
}
