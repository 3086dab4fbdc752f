/*
 * Exercises a tuning client with no master found, with a null handle and with a fake master.
 * Without a master the queries must answer in 12-tone equal temperament at 440 Hz; with one they
 * pass on its table, scale name and period until it turns inactive. The default library paths are
 * pinned too.
 */
#include <gtest/gtest.h>

#include "processor/MtsEspClient.h"
#include "support/FakeMaster.h"

TEST (MtsEspClient, EqualTemperamentWithoutMaster)
{
    auto* client = mtsesp::registerClientWithPaths ({ "/nonexistent/libMTS.so", "relative/libMTS.so" });
    ASSERT_NE (client, nullptr);
    EXPECT_FALSE (MTS_HasMaster (client));
    EXPECT_NEAR (MTS_NoteToFrequency (client, 69, -1), 440.0, 1e-9);
    // Without a master the channel makes no difference: a note gives 440 * 2^((note - 69) / 12),
    // so 60 yields 261.6256 and 81, an octave above 69, yields 880.
    EXPECT_NEAR (MTS_NoteToFrequency (client, 60, 0), 261.6256, 1e-3);
    EXPECT_NEAR (MTS_NoteToFrequency (client, 81, 3), 880.0, 1e-9);
    EXPECT_NEAR (MTS_NoteToFrequency (client, 0, -1), 8.1758, 1e-3);
    EXPECT_STREQ (MTS_GetScaleName (client), "");
    EXPECT_DOUBLE_EQ (MTS_GetPeriodSemitones (client), 12.0);
    MTS_DeregisterClient (client);
}

TEST (MtsEspClient, NullHandleIsSafe)
{
    EXPECT_FALSE (MTS_HasMaster (nullptr));
    EXPECT_NEAR (MTS_NoteToFrequency (nullptr, 69, -1), 440.0, 1e-9);
    // A negative note is held at 0, about 8.18 Hz; the bare formula would give about 6.12 Hz for
    // -5.
    EXPECT_NEAR (MTS_NoteToFrequency (nullptr, (char) -5, -1), MTS_NoteToFrequency (nullptr, 0, -1), 1e-9);
    EXPECT_NE (MTS_GetScaleName (nullptr), nullptr);
    EXPECT_DOUBLE_EQ (MTS_GetPeriodSemitones (nullptr), 12.0);
    MTS_DeregisterClient (nullptr);
}

TEST (MtsEspClient, FakeMasterTuningComesThrough)
{
    FakeMaster::setActive (true);
    auto* client = mtsesp::registerClientWithPaths ({ "/nonexistent/libMTS.so", FakeMaster::path() });
    ASSERT_TRUE (MTS_HasMaster (client));
    EXPECT_NEAR (MTS_NoteToFrequency (client, 69, -1), 432.0, 1e-9);
    EXPECT_NEAR (MTS_NoteToFrequency (client, 93, 0), 864.0, 1e-9);   // 24 quarter tones up
    EXPECT_NEAR (MTS_NoteToFrequency (client, 69, 5), 864.0, 1e-9);   // per-channel table
    EXPECT_STREQ (MTS_GetScaleName (client), "Fake Quarter Tones");
    EXPECT_DOUBLE_EQ (MTS_GetPeriodSemitones (client), 6.0);

    // When the master goes away the client falls back to 12-TET at once.
    FakeMaster::setActive (false);
    // The same handle is asked again without registering anew, so an answer kept from registration
    // would fail here.
    EXPECT_FALSE (MTS_HasMaster (client));
    EXPECT_NEAR (MTS_NoteToFrequency (client, 69, -1), 440.0, 1e-9);
    FakeMaster::setActive (true);
    MTS_DeregisterClient (client);
}

TEST (MtsEspClient, DefaultPathsPerPlatform)
{
    const auto paths = mtsesp::defaultMasterLibraryPaths();
    // There is no platform switch: both entries are expected in this order in each build.
    ASSERT_EQ (paths.size(), 2);
    EXPECT_EQ (paths[0], "/Library/Application Support/MTS-ESP/libMTS.dylib");
    EXPECT_EQ (paths[1], "/usr/local/lib/libMTS.so");
}
