/*
 * Feeds FeedbackPath::process one sample at a time and compares its answers with softClip,
 * dcBlockerCoeff and worked figures. A path keeps its delay line and DC blocker memory between
 * calls, so each measurement starts from a fresh one made by preparedPath. The tests cover the
 * clip with and without boost, the decay of a constant input, the extra loop delay and the
 * recovery from a non-finite sample.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "processor/EngineMath.h"
#include "processor/OutputStage.h"

namespace
{
FeedbackPath preparedPath (int length = 1000)
{
    FeedbackPath path;
    path.prepare (length);
    return path;
}
} // namespace

TEST (FeedbackPath, NormalisedSumStaysLinearWhileBoostSaturates)
{
    // Eight heads at unity feeding back 1 each: a sum of 8.
    auto normal = preparedPath();
    auto boosted = preparedPath();
    const float coeff = dcBlockerCoeff (48000.0);
    EXPECT_NEAR (normal.process (8.0f, 8.0f, false, false, 100.0f, 1.0f, coeff), softClip (1.0f), 1.0e-6f);
    EXPECT_NEAR (boosted.process (8.0f, 8.0f, true, false, 100.0f, 1.0f, coeff), 1.0058479f, 1.0e-6f);

    // The amount scales after the clip.
    auto scaled = preparedPath();
    // The sum 0.8 over the gains' 8 is 0.1, the level that reaches the clip.
    EXPECT_NEAR (scaled.process (0.8f, 8.0f, false, false, 100.0f, 0.5f, coeff), 0.5f * softClip (0.1f), 1.0e-6f);
}

TEST (FeedbackPath, DcDecaysWithTheTwentyHertzPole)
{
    EXPECT_NEAR (dcBlockerCoeff (44100.0), 0.99715f, 1.0e-5f);

    auto path = preparedPath();
    const float coeff = dcBlockerCoeff (44100.0);
    const float first = path.process (1.0f, 8.0f, true, false, 100.0f, 0.5f, coeff);
    // The input stays at 1, so after the first step the blocker sees no change and each call
    // multiplies its last output by coeff.
    float y = first;
    for (int n = 1; n <= 441; ++n)
        y = path.process (1.0f, 8.0f, true, false, 100.0f, 0.5f, coeff);
    EXPECT_NEAR (y, first * std::pow (coeff, 441.0f), 1.0e-5f); // after 10 ms, exp (-2 pi 20 0.01) of it
    EXPECT_NEAR (y / first, 0.2846f, 2.0e-3f);
}

TEST (FeedbackPath, LoopFeedbackDelaysByOneMoreLoopLength)
{
    auto path = preparedPath();
    const float coeff = 1.0f; // no DC removal, to read the delay plainly
    int answeredAt = -1;
    for (int n = 0; n < 200; ++n)
    {
        const float y = path.process (n == 0 ? 0.5f : 0.0f, 8.0f, true, true, 100.7f, 1.0f, coeff);
        if (std::abs (y) > 0.1f && answeredAt < 0)
            answeredAt = n;
    }
    EXPECT_EQ (answeredAt, 100); // (int) L samples later

    // The delay never exceeds the line.
    auto shortLine = preparedPath (10);
    int shortAnswer = -1;
    for (int n = 0; n < 50; ++n)
        if (std::abs (shortLine.process (n == 0 ? 0.5f : 0.0f, 8.0f, true, true, 100.0f, 1.0f, coeff)) > 0.1f && shortAnswer < 0)
            shortAnswer = n;
    // A line of 10 holds the delay at 9, one under its length, though 100 samples are asked for.
    EXPECT_EQ (shortAnswer, 9);
}

TEST (FeedbackPath, NonFiniteFeedbackClearsTheBlockerAndRecordsZero)
{
    auto path = preparedPath();
    const float coeff = dcBlockerCoeff (48000.0);
    path.process (0.5f, 8.0f, true, false, 100.0f, 0.5f, coeff);
    EXPECT_EQ (path.process (std::numeric_limits<float>::quiet_NaN(), 8.0f, true, false, 100.0f, 0.5f, coeff), 0.0f);
    EXPECT_EQ (path.dcPrevIn, 0.0f);
    EXPECT_EQ (path.dcPrevOut, 0.0f);
    // A NaN left in either memory would spread to the outputs that follow.
    EXPECT_TRUE (std::isfinite (path.process (0.5f, 8.0f, true, false, 100.0f, 0.5f, coeff)));
}
