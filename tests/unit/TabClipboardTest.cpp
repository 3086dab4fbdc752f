// Tab table, tab and head copies, and writing a map of values to a head.
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "support/UiTestHelpers.h"
#include "ui/heads/HeadStripInner.h"
#include "ui/heads/PluginClipboard.h"

#include <cmath>
#include <set>

using uitest::paramValue;
using Values = std::map<juce::String, float>;

namespace
{
// The tab lists as the head columns define them, written out independently.
const std::vector<std::vector<const char*>> kExpectedTabs = {
    { "headGain_", "headPan_", "headOffsetL_", "headOffsetR_", "headPhaseL_", "headPhaseR_", "headSwap_" },
    { "bpfFreq_", "bpfQ_", "headDrive_", "lfoDepth_", "lfoRateFree_", "lfoRate_", "lfoWave_" },
    { "headModDepth_", "headModRateFree_", "headModRate_", "headModWave_", "headModDuration_", "headModPhaseOff_" },
    { "tremoRate_", "tremoDep_", "ringFreq_", "ringMix_" },
    { "resPitch_", "resDecay_", "resMix_", "resMode_" },
    { "eqLowCut_", "eqHighCut_", "eqEnable_" },
};

// Builds the full ids by putting the head number after each prefix, so "eqLowCut_" with head 6
// gives "eqLowCut_6". The result is a set, so comparisons with keysOf ignore the order in which
// the tabs list their prefixes.
std::set<juce::String> idsOf (const std::vector<const char*>& prefixes, int head)
{
    std::set<juce::String> ids;
    for (auto* p : prefixes)
        ids.insert (juce::String (p) + juce::String (head));
    return ids;
}

std::set<juce::String> keysOf (const Values& values)
{
    std::set<juce::String> keys;
    for (const auto& [k, v] : values)
        keys.insert (k);
    return keys;
}

// Snapshot of the processor's ranged parameters by id, used as the before and after arguments of
// expectOnly. Parameters that are not ranged have no id to look up here and are left out.
Values allValues (WendrelixAudioProcessor& proc)
{
    Values all;
    for (auto* p : proc.getParameters())
        if (auto* r = dynamic_cast<juce::RangedAudioParameter*> (p))
            all[r->getParameterID()] = paramValue (proc.apvts, r->getParameterID());
    return all;
}

// Gives every parameter of `head` its own value, away from its default.
void setDistinctValues (WendrelixAudioProcessor& proc, int head)
{
    int i = 0;
    for (auto* p : proc.getParameters())
    {
        auto* r = dynamic_cast<juce::RangedAudioParameter*> (p);
        // The underscore is part of the match, so head 1 takes "bpfQ_1" but not an id that merely
        // ends in the digit 1.
        if (r == nullptr || ! r->getParameterID().endsWith ("_" + juce::String (head)))
            continue;

        // Works in the normalised 0 to 1 range and moves to the far side of the default: defaults
        // below 0.5 get 0.7 and upwards, the others 0.3 and downwards, so the gap is at least 0.2.
        // With i = 10 the two choices are 0.76 and 0.24. The step of 0.006 keeps neighbours apart
        // and stays within the range up to i = 50.
        const float norm = r->getDefaultValue() < 0.5f ? 0.7f + 0.006f * (float) i : 0.3f - 0.006f * (float) i;
        r->setValueNotifyingHost (norm);
        ++i;
    }
}

// Every parameter keeps its value except those in `changed`, which take the given values.
void expectOnly (const Values& before, const Values& after, const Values& changed)
{
    for (const auto& [id, v] : after)
    {
        if (auto it = changed.find (id); it != changed.end())
        {
            // If the old value already equalled the expected one, a paste that wrote nothing would
            // pass the next check as well.
            EXPECT_NE (before.at (id), it->second) << id << ": the test value must differ from the old one";
            EXPECT_FLOAT_EQ (v, it->second) << id;
        }
        else
        {
            // The comparison is exact, as an untouched parameter must not move even by rounding.
            // NaN never equals itself, so two NaNs are accepted separately as unchanged.
            EXPECT_TRUE (v == before.at (id) || (std::isnan (v) && std::isnan (before.at (id)))) << id << " changed";
        }
    }
}

// Counts change notifications per parameter index. A write that repeats the present value still
// notifies the listener, so this shows rewrites that a comparison of values would miss.
struct WriteCounter : juce::AudioProcessorListener
{
    std::map<int, int> writes;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { ++writes[index]; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};

// The clipboard is static and outlives each test, so it is reset on both sides of a test to keep
// one test's copy out of the next. The processor is a member, and gtest builds a new fixture for
// each test, so parameters start afresh too.
struct TabClipboard : ::testing::Test
{
    void SetUp() override { uitest::resetClipboard(); }
    void TearDown() override { uitest::resetClipboard(); }
    WendrelixAudioProcessor proc;
};
} // namespace

TEST_F (TabClipboard, TabTable)
{
    // One row per tab, in the order of kTabDefs, because the loop below uses the same index for
    // both tables.
    const struct { const char* icon; const char* name; juce::uint32 argb; } expected[] = {
        { u8"\u25CD", "PHASE", 0xffd9ccac }, { u8"\u2299", "FILTER", 0xff00c8e0 }, { u8"\u223F", "MOD", 0xffa4a4b2 },
        { u8"\u2B21", "FX", 0xff6090f0 },    { u8"\u25CE", "RES", 0xff00e080 },    { u8"\u224B", "EQ", 0xffff8040 },
    };
    for (int t = 0; t < HeadStripInner::kNumTabs; ++t)
    {
        const auto& def = HeadStripInner::kTabDefs[t];
        EXPECT_STREQ (def.icon, expected[t].icon) << t;
        EXPECT_STREQ (def.name, expected[t].name) << t;
        // MOD copies a palette colour at start-up: a wrong initialisation order would leave it transparent.
        EXPECT_EQ (def.colour.getARGB(), expected[t].argb) << t;
    }
}

TEST_F (TabClipboard, TabCopyPastesExactlyThatTabToAnotherHead)
{
    const int source = 1, target = 4;

    for (int tab = 0; tab < HeadStripInner::kNumTabs; ++tab)
    {
        SCOPED_TRACE (HeadStripInner::kTabDefs[tab].name);
        // A new processor for each tab, so that the target head still has its defaults and earlier
        // pastes cannot hide a parameter written by mistake.
        WendrelixAudioProcessor p;
        setDistinctValues (p, source);
        const auto before = allValues (p);

        PluginClipboard::copyTab (p.apvts, source, tab);
        EXPECT_EQ (PluginClipboard::sTabIndex, tab);
        EXPECT_EQ (keysOf (PluginClipboard::sTabValues), idsOf (kExpectedTabs[(size_t) tab], source));

        // The copied keys still carry the source head's number; applyParamMap swaps it for the
        // target's, so "ringFreq_1" is written to "ringFreq_4".
        HeadStripInner::applyParamMap (p.apvts, PluginClipboard::sTabValues, target);

        Values changed;
        // Expected values come from the snapshot taken before the copy, so the check does not
        // depend on what the clipboard holds.
        for (auto* prefix : kExpectedTabs[(size_t) tab])
            changed[juce::String (prefix) + juce::String (target)] = before.at (juce::String (prefix) + juce::String (source));
        expectOnly (before, allValues (p), changed);
    }
}

TEST_F (TabClipboard, HeadCopyHoldsTheHeadSetAndPastesOnlyIt)
{
    setDistinctValues (proc, 2);
    const auto before = allValues (proc);

    PluginClipboard::copyHead (proc.apvts, 2);
    ASSERT_TRUE (PluginClipboard::sHasHead);

    std::vector<const char*> headSet { "headEnabled_", "headOffset_", "headMidiEn_" };
    for (const auto& tab : kExpectedTabs)
        headSet.insert (headSet.end(), tab.begin(), tab.end());
    // The three head-wide prefixes plus the tabs' 7 + 7 + 6 + 4 + 4 + 3 = 31 make 34.
    EXPECT_EQ (headSet.size(), 34u);
    EXPECT_EQ (keysOf (PluginClipboard::sHeadValues), idsOf (headSet, 2));
    EXPECT_EQ (HeadStripInner::headParamPrefixes().size(), 34);

    HeadStripInner::applyParamMap (proc.apvts, PluginClipboard::sHeadValues, 5);

    Values changed;
    for (auto* prefix : headSet)
        changed[juce::String (prefix) + "5"] = before.at (juce::String (prefix) + "2");
    // The sync switches and MIDI transposes of head 5 stay as they were.
    expectOnly (before, allValues (proc), changed);
}

TEST_F (TabClipboard, PasteToAllHeadsRewritesTheSourceHeadToo)
{
    setDistinctValues (proc, 3);
    PluginClipboard::copyTab (proc.apvts, 3, 3); // FX

    // Head 3 receives the values it already has, so only the number of writes can prove that the
    // paste reached it.
    WriteCounter counter;
    proc.addListener (&counter);
    for (int head = 0; head < kNumHeads; ++head)
        HeadStripInner::applyParamMap (proc.apvts, PluginClipboard::sTabValues, head);
    // The processor belongs to the fixture and outlives this local counter, so the listener is
    // taken off before the counter goes away.
    proc.removeListener (&counter);

    std::map<int, int> expected;
    for (auto* p : proc.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (p)->getParameterID();
        // The rest of the id must be digits only, so a longer name that happens to start with the
        // same prefix is not counted.
        for (auto* prefix : kExpectedTabs[3])
            if (id.startsWith (prefix) && id.substring (juce::String (prefix).length()).containsOnly ("0123456789"))
                expected[p->getParameterIndex()] = 1;
    }
    // Four FX prefixes on eight heads. The map comparison that follows also fails on a second
    // write to one parameter or a write to any other.
    EXPECT_EQ (expected.size(), 32u);
    EXPECT_EQ (counter.writes, expected);

    for (int head = 0; head < kNumHeads; ++head)
        EXPECT_FLOAT_EQ (paramValue (proc.apvts, "ringFreq_" + juce::String (head)), paramValue (proc.apvts, "ringFreq_3"));
}

TEST_F (TabClipboard, ApplyClampsSkipsUnknownAndNonFiniteEntries)
{
    const auto before = allValues (proc);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The number in a key does not choose the destination: "bpfFreq_0" and "bpfQ_7" both land on
    // head 3, the head passed to applyParamMap.
    const Values map {
        { "bpfFreq_0", 99999.0f },                                   // above the range
        { "bpfQ_7", -5.0f },                                         // below the range
        { "resMix_2", nan },                                         // never pasted
        { "ringMix_1", std::numeric_limits<float>::infinity() },     // never pasted
        { "noSuchParam_0", 1.0f },                                   // unknown
        { "midiEnabled", 1.0f },                                     // no '_': used unchanged
        { "headGain", -6.0f },                                       // no '_' and unknown
    };
    HeadStripInner::applyParamMap (proc.apvts, map, 3);
    // The frequency stops at the top of its range, 18000, and the Q at the bottom, 0.5. "headGain"
    // is not completed to "headGain_3", so that parameter must keep its value.
    expectOnly (before, allValues (proc), { { "bpfFreq_3", 18000.0f }, { "bpfQ_3", 0.5f }, { "midiEnabled", 1.0f } });

    const auto again = allValues (proc);
    HeadStripInner::applyParamMap (proc.apvts, {}, 3);
    expectOnly (again, allValues (proc), {});
}

TEST_F (TabClipboard, CollectLeavesOutOfRangeTabsEmptyAndSkipsNonFiniteValues)
{
    // The stale entry shows that collecting empties the map even when the tab index is invalid.
    // The indices -1 and 6 lie just outside the valid 0 to 5.
    Values out { { "stale", 1.0f } };
    for (int tab : { -1, 6 })
    {
        HeadStripInner::collectTabParams (proc.apvts, 0, tab, out);
        EXPECT_TRUE (out.empty()) << tab;
    }

    // A loaded NaN never becomes a parameter's value, so the value the
    // clipboard reads is made NaN directly.
    proc.apvts.getRawParameterValue ("bpfQ_2")->store (std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE (std::isnan (paramValue (proc.apvts, "bpfQ_2")));

    HeadStripInner::collectTabParams (proc.apvts, 2, 1, out);
    auto expected = idsOf (kExpectedTabs[1], 2);
    expected.erase ("bpfQ_2");
    EXPECT_EQ (keysOf (out), expected);
}

// The two copies differ in both head and tab, and the key sets must match exactly, so any entry
// left from the first copy would show.
TEST_F (TabClipboard, SecondTabCopyReplacesTheFirst)
{
    PluginClipboard::copyTab (proc.apvts, 0, 1);
    PluginClipboard::copyTab (proc.apvts, 6, 5);
    EXPECT_EQ (PluginClipboard::sTabIndex, 5);
    EXPECT_EQ (keysOf (PluginClipboard::sTabValues), idsOf (kExpectedTabs[5], 6));
}

TEST_F (TabClipboard, CopyInOneProcessorPastesInAnother)
{
    WendrelixAudioProcessor other;
    setDistinctValues (proc, 0);
    PluginClipboard::copyHead (proc.apvts, 0);
    HeadStripInner::applyParamMap (other.apvts, PluginClipboard::sHeadValues, 7);

    // Cutting after the last underscore, which is kept, turns "bpfFreq_0" into "bpfFreq_" and then
    // "bpfFreq_7", the id the paste should have written in the other processor.
    for (const auto& [id, v] : PluginClipboard::sHeadValues)
        EXPECT_FLOAT_EQ (paramValue (other.apvts, id.upToLastOccurrenceOf ("_", true, false) + "7"), v) << id;
}

namespace
{
// A processor that knows only a few per-head parameters, as an older or
// smaller tree would.
struct SparseProcessor : juce::AudioProcessor
{
    // The base class is complete before the tree member is built, so the tree can add the
    // parameters from layout() to this processor.
    SparseProcessor() : tree (*this, nullptr, "Parameters", layout()) {}

    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        // Head 0 has three parameters and head 3 only one, so both collecting and pasting meet ids
        // that do not exist. All share the range 0 to 100 and the default 10.
        for (const char* id : { "bpfFreq_0", "bpfQ_0", "headEnabled_0", "bpfFreq_3" })
            l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, id,
                                                                juce::NormalisableRange<float> (0.0f, 100.0f), 10.0f));
        return l;
    }

    const juce::String getName() const override { return "sparse"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState tree;
};
} // namespace

TEST_F (TabClipboard, IdentifiersTheTreeLacksAreSkipped)
{
    SparseProcessor sparse;
    Values out;
    HeadStripInner::collectTabParams (sparse.tree, 0, 1, out);
    // Tab 1 lists seven prefixes, but this tree has only two of them for head 0.
    EXPECT_EQ (keysOf (out), (std::set<juce::String> { "bpfFreq_0", "bpfQ_0" }));
    HeadStripInner::collectHeadParams (sparse.tree, 0, out);
    EXPECT_EQ (keysOf (out), (std::set<juce::String> { "bpfFreq_0", "bpfQ_0", "headEnabled_0" }));

    // Head 3 has only a frequency: that is all a paste there writes.
    out["bpfFreq_0"] = 42.0f;
    HeadStripInner::applyParamMap (sparse.tree, out, 3);
    EXPECT_FLOAT_EQ (paramValue (sparse.tree, "bpfFreq_3"), 42.0f);
}
