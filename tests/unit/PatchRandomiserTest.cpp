// What "RND" and the tab row's "R" buttons draw: every value in its range, the
// filter cutoff uniform in hertz, nothing outside the lists touched, and draws
// that stay inside a parameter's range and never write a non-finite value.
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "support/UiTestHelpers.h"
#include "ui/editor/PatchRandomiser.h"

#include <cmath>
#include <map>
#include <set>

using uitest::paramValue;

namespace
{
// Checks random drawing by pressing it many times on a real processor, reading the parameters back
// and comparing them with ranges written out here by hand. The tables are expanded into maps from
// full parameter id to Expected; Coverage judges a value after a press and remembers what was
// reached, so that the ends of a range can be asked about afterwards. Snapshots from allValues
// show what else moved. The seeds are fixed, so a failure repeats on the next run.
enum class K { real, choice, onOff };

// In the per-head tables the id is a prefix that ends in an underscore and gets the head number
// appended. An onOff entry leaves lo and hi at zero, because Coverage takes two values for it
// without reading them.
struct Expected
{
    const char* id;
    K kind;
    float lo = 0.0f; // a real's range, or the number of choices in `hi`
    float hi = 0.0f;
};

// What "RND" must draw, written out from the musician's side of the design.
const Expected kRndGlobals[] = {
    { "headSpread", K::real, 0.0f, 1.0f },   { "feedback", K::real, 0.0f, 0.75f },
    { "mix", K::real, 0.3f, 1.0f },          { "modDepth", K::real, 0.0f, 0.7f },
    { "modWave", K::choice, 0, 6 },          { "modRateSync", K::onOff },
    { "modRate", K::choice, 0, 24 },         { "modRateFree", K::real, 0.05f, 8.0f },
    { "modMode", K::onOff },
};

// headEnabled_, headPan_ and headOffset_ appear in no row of kTabPrefixes, so the tab test demands
// that they stay still.
const Expected kRndPerHead[] = {
    { "headEnabled_", K::onOff },                   { "bpfFreq_", K::real, 80.0f, 16000.0f },
    { "bpfQ_", K::real, 0.5f, 8.0f },               { "lfoDepth_", K::real, 0.0f, 0.8f },
    { "lfoRate_", K::choice, 0, 24 },               { "lfoWave_", K::choice, 0, 6 },
    { "lfoRateSync_", K::onOff },                   { "headModDepth_", K::real, 0.0f, 0.7f },
    { "headModWave_", K::choice, 0, 6 },            { "headModRateSync_", K::onOff },
    { "headModRate_", K::choice, 0, 24 },           { "headModRateFree_", K::real, 0.05f, 8.0f },
    { "headModDuration_", K::real, 0.1f, 1.0f },    { "tremoRate_", K::real, 0.1f, 12.0f },
    { "tremoDep_", K::real, 0.0f, 0.8f },           { "ringFreq_", K::real, 20.0f, 3000.0f },
    { "ringMix_", K::real, 0.0f, 0.7f },            { "resMode_", K::choice, 0, 8 },
    { "resPitch_", K::real, 40.0f, 2000.0f },       { "resDecay_", K::real, 0.125f, 5.0f },
    { "resMix_", K::real, 0.0f, 0.8f },             { "headPan_", K::real, -0.8f, 0.8f },
    { "headOffset_", K::real, -0.5f, 0.5f },        { "headOffsetL_", K::real, -1.0f, 1.0f },
    { "headOffsetR_", K::real, -1.0f, 1.0f },
};

// Held apart from kRndPerHead because RND must leave these corners alone: they are missing from
// rndTargets, so the first test demands that they keep their values, while the last tab draws
// them.
const Expected kEqCorners[] = { { "eqLowCut_", K::real, 20.0f, 2000.0f }, { "eqHighCut_", K::real, 1000.0f, 20000.0f } };

// The prefixes each tab's "R" draws; their ranges are RND's (and kEqCorners).
const std::vector<std::vector<const char*>> kTabPrefixes = {
    { "headOffsetL_", "headOffsetR_" },
    { "bpfFreq_", "bpfQ_", "lfoDepth_", "lfoRate_", "lfoWave_", "lfoRateSync_" },
    { "headModDepth_", "headModWave_", "headModRateSync_", "headModRate_", "headModRateFree_", "headModDuration_" },
    { "tremoRate_", "tremoDep_", "ringFreq_", "ringMix_" },
    { "resMode_", "resPitch_", "resDecay_", "resMix_" },
    { "eqLowCut_", "eqHighCut_" },
};

using Values = std::map<juce::String, float>;

// Keys the snapshot by parameter id, so two snapshots can be compared whole with ==. A parameter
// that is not a RangedAudioParameter is left out.
Values allValues (WendrelixAudioProcessor& proc)
{
    Values all;
    for (auto* p : proc.getParameters())
        if (auto* r = dynamic_cast<juce::RangedAudioParameter*> (p))
            all[r->getParameterID()] = paramValue (proc.apvts, r->getParameterID());
    return all;
}

// Every drawn identifier with what it must hold.
std::map<juce::String, Expected> rndTargets()
{
    std::map<juce::String, Expected> targets;
    for (const auto& e : kRndGlobals)
        targets[e.id] = e;
    // One table entry serves all heads: "bpfQ_" becomes "bpfQ_0", "bpfQ_1" and so on, with the
    // same range.
    for (int h = 0; h < kNumHeads; ++h)
        for (const auto& e : kRndPerHead)
            targets[juce::String (e.id) + juce::String (h)] = e;
    return targets;
}

// Searches RND's table first, then the EQ corners. A prefix found in neither throws, so a misspelt
// tab entry fails the test instead of going unchecked. The returned reference points into a
// constant table and stays valid.
const Expected& perHeadExpectation (const juce::String& prefix)
{
    for (const auto& e : kRndPerHead)
        if (prefix == e.id)
            return e;
    for (const auto& e : kEqCorners)
        if (prefix == e.id)
            return e;
    throw std::runtime_error ("no expectation for " + prefix.toStdString());
}

// Collects what the draws reached: extremes of reals, indices of choices.
struct Coverage
{
    std::map<juce::String, std::pair<float, float>> extremes;
    std::map<juce::String, std::set<int>> indices;

    // The ASSERT leaves this function alone, not the calling test, so a non-finite value is
    // reported and kept out of the records while the caller goes on with the next parameter.
    void check (const juce::String& id, const Expected& e, float v)
    {
        SCOPED_TRACE (id.toStdString() + " = " + std::to_string (v));
        ASSERT_TRUE (std::isfinite (v));

        if (e.kind == K::real)
        {
            // The slack of 0.0001 allows for float rounding at the ends of the range.
            EXPECT_GE (v, e.lo - 1.0e-4f);
            EXPECT_LE (v, e.hi + 1.0e-4f);
            // The first value becomes both ends; try_emplace leaves an existing entry as it is,
            // and the next line widens it. Draws of 0.4 and then 0.2 turn (0.4, 0.4) into (0.2,
            // 0.4).
            auto [it, fresh] = extremes.try_emplace (id, v, v);
            it->second = { std::min (it->second.first, v), std::max (it->second.second, v) };
        }
        else
        {
            // For a choice, hi is a count and therefore exclusive: with 6 the legal indices are 0
            // to 5. A switch counts as a list of two, 0 and 1.
            const int n = e.kind == K::onOff ? 2 : (int) e.hi;
            EXPECT_EQ (v, std::round (v));
            EXPECT_GE (v, 0.0f);
            EXPECT_LT (v, (float) n);
            indices[id].insert ((int) v);
        }
    }

    // Each real reached both ends of its range, each choice every index.
    void expectFull (const juce::String& id, const Expected& e) const
    {
        SCOPED_TRACE (id.toStdString());

        if (e.kind == K::real)
        {
            const auto [lo, hi] = extremes.at (id);
            // Random draws rarely hit an end exactly, so landing in the outer tenth is enough. For
            // bpfFreq_ a tenth is 1592, so the lowest draw must be under 1672 and the highest over
            // 14408.
            const float tenth = 0.1f * (e.hi - e.lo);
            EXPECT_LT (lo, e.lo + tenth);
            EXPECT_GT (hi, e.hi - tenth);
        }
        else
        {
            const int n = e.kind == K::onOff ? 2 : (int) e.hi;
            // Counting distinct indices suffices, since check has already reported values outside
            // 0 to n - 1.
            EXPECT_EQ ((int) indices.at (id).size(), n);
        }
    }
};

// GoogleTest builds a new fixture for a test, so draws from one test never reach the next.
struct PatchRandomiserTest : ::testing::Test
{
    WendrelixAudioProcessor proc;
};
} // namespace

TEST_F (PatchRandomiserTest, RndDrawsEveryListedValueInItsRangeAndNothingElse)
{
    const auto targets = rndTargets();
    // The map would silently merge entries with the same id; a repeated or colliding id shows up
    // here as a smaller size.
    ASSERT_EQ (targets.size(), 9u + 25u * kNumHeads);

    const auto before = allValues (proc);
    juce::Random random (1234);
    Coverage coverage;
    int bpfAbove3k = 0, bpfCount = 0;

    // The longest lists have 24 entries. Even draws miss a given one in all 250 presses with
    // probability (23/24)^250, about 0.00002, so expectFull can ask for the full set of indices.
    for (int press = 0; press < 250; ++press)
    {
        PatchRandomiser::randomiseAll (proc.apvts, random);

        for (const auto& [id, e] : targets)
            coverage.check (id, e, paramValue (proc.apvts, id));

        // Pools the heads, which gives 250 samples per head for the share tested below.
        for (int h = 0; h < kNumHeads; ++h, ++bpfCount)
            bpfAbove3k += paramValue (proc.apvts, "bpfFreq_" + juce::String (h)) > 3000.0f ? 1 : 0;
    }

    for (const auto& [id, e] : targets)
        coverage.expectFull (id, e);

    // Uniform in hertz: (16000 - 3000) / (16000 - 80) = 81.7 % above 3 kHz; a
    // draw along the knob's skewed travel would put far fewer there.
    EXPECT_NEAR ((double) bpfAbove3k / bpfCount, 0.817, 0.03);

    for (const auto& [id, v] : allValues (proc))
        if (targets.count (id) == 0)
        {
            EXPECT_EQ (v, before.at (id)) << id;
        }
}

TEST_F (PatchRandomiserTest, EachTabDrawsExactlyItsParametersOnAllHeads)
{
    // A tab number indexes kTabPrefixes directly below, so a differing size has to stop the test
    // here.
    ASSERT_EQ ((int) kTabPrefixes.size(), PatchRandomiser::kNumTabs);
    juce::Random random (99);

    for (int tab = 0; tab < PatchRandomiser::kNumTabs; ++tab)
    {
        SCOPED_TRACE ("tab " + std::to_string (tab));
        std::map<juce::String, Expected> targets;

        for (int h = 0; h < kNumHeads; ++h)
            for (auto* prefix : kTabPrefixes[(size_t) tab])
                targets[juce::String (prefix) + juce::String (h)] = perHeadExpectation (prefix);

        // Taken anew for each tab; otherwise the draws of earlier tabs would count as changes made
        // by this one.
        const auto before = allValues (proc);
        // Gathered over all presses, because one press may redraw the old value: a switch keeps
        // its state about half the time.
        std::set<juce::String> changed;
        Coverage coverage;

        // Enough to see a parameter move, but too few to expect complete lists: one of 24 rates is
        // missed by 40 even draws about 18 % of the time. That is why expectFull is not called
        // here.
        for (int press = 0; press < 40; ++press)
        {
            PatchRandomiser::randomiseTab (proc.apvts, random, tab);

            for (const auto& [id, v] : allValues (proc))
                if (v != before.at (id))
                    changed.insert (id);

            for (const auto& [id, e] : targets)
                coverage.check (id, e, paramValue (proc.apvts, id));
        }

        std::set<juce::String> expected;
        for (const auto& [id, e] : targets)
            expected.insert (id);

        // Equality works both ways: it reports a listed parameter that never moved as well as an
        // unlisted one that did.
        EXPECT_EQ (changed, expected);
    }

    // Outside 0..5 nothing is drawn.
    const auto before = allValues (proc);
    PatchRandomiser::randomiseTab (proc.apvts, random, -1);
    PatchRandomiser::randomiseTab (proc.apvts, random, 6);
    EXPECT_EQ (allValues (proc), before);
}

TEST_F (PatchRandomiserTest, DrawsStayInsideTheParameterAndSkipWhatCannotBeWritten)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();

    struct Case
    {
        const char* what;
        std::function<void (juce::Random&)> draw;
        // Null where the case names a parameter that does not exist, so there is no value to read
        // back.
        const char* id;
        float expectLo, expectHi; // where the value must end up; NaN: unchanged
        bool draws;               // whether a random number is used
    };

    // The cases share one processor and run in this order, so a case starts from the values the
    // last one left. A NaN or infinite bound still uses up a random number although nothing is
    // written, whereas an empty list or an unknown id uses none.
    const Case cases[] = {
        { "range wider than the parameter",
          [&] (juce::Random& r) { PatchRandomiser::setRandomFloat (proc.apvts, r, "feedback", -50.0f, 50.0f); },
          "feedback", 0.0f, 0.99f, true },
        { "range at the parameter's top",
          [&] (juce::Random& r) { PatchRandomiser::setRandomFloat (proc.apvts, r, "mix", 1.0f, 1.0f); },
          "mix", 1.0f, 1.0f, true },
        { "NaN bound",
          [&] (juce::Random& r) { PatchRandomiser::setRandomFloat (proc.apvts, r, "mix", nan, 1.0f); },
          "mix", nan, nan, true },
        { "infinite bound",
          [&] (juce::Random& r) { PatchRandomiser::setRandomFloat (proc.apvts, r, "headSpread", 0.0f, inf); },
          "headSpread", nan, nan, true },
        { "more choices than the list has",
          [&] (juce::Random& r) { PatchRandomiser::setRandomChoice (proc.apvts, r, "modWave", 1000); },
          "modWave", 0.0f, 6.0f, true },
        { "no choices",
          [&] (juce::Random& r) { PatchRandomiser::setRandomChoice (proc.apvts, r, "modWave", 0); },
          "modWave", nan, nan, false },
        { "missing float",
          [&] (juce::Random& r) { PatchRandomiser::setRandomFloat (proc.apvts, r, "noSuchParam", 0.0f, 1.0f); },
          nullptr, nan, nan, false },
        { "missing choice",
          [&] (juce::Random& r) { PatchRandomiser::setRandomChoice (proc.apvts, r, "noSuch_3", 4); },
          nullptr, nan, nan, false },
        { "missing switch",
          [&] (juce::Random& r) { PatchRandomiser::setRandomSwitch (proc.apvts, r, "noSuch_9"); },
          nullptr, nan, nan, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto before = allValues (proc);

        for (int i = 0; i < 200; ++i)
        {
            // juce::Random advances its seed with each number it yields, so a seed still equal to
            // i means that none was taken.
            juce::Random random (i);
            c.draw (random);
            EXPECT_EQ (random.getSeed() != (juce::int64) i, c.draws);

            // A NaN limit means "unchanged" and has to be skipped here, since comparisons with NaN
            // are false and would fail the range checks.
            if (c.id != nullptr && ! std::isnan (c.expectLo))
            {
                const float v = paramValue (proc.apvts, c.id);
                EXPECT_GE (v, c.expectLo);
                EXPECT_LE (v, c.expectHi);
            }
        }

        if (c.id == nullptr || std::isnan (c.expectLo))
        {
            // Compares the whole snapshot after 200 attempts, so a write to some other parameter
            // is caught too. A stored NaN would also fail, because NaN does not equal itself.
            EXPECT_EQ (allValues (proc), before);
        }
    }
}
