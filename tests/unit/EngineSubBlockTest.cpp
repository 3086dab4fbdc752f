// What the engine plays and publishes per sample (the output, the disk ring,
// the scope ring, the input level, the loop phase) must not depend on how a
// block is split into sub-blocks: blocks of 128 against blocks of one sample,
// at rates where the shortest read distance is longer and shorter than a block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "support/EngineHarness.h"

using namespace engine_test;

namespace
{
struct Published
{
    std::vector<float> disk, scope;
    int diskDegree = 0, scopeIndex = 0;
    float inputLevel = 0.0f, loopPhase = 0.0f;
};

Published publishedBy (WendrelixAudioProcessor& proc)
{
    Published p;
    for (auto& v : proc.diskRing)
        p.disk.push_back (v.load());
    for (auto& v : proc.scopeRing)
        p.scope.push_back (v.load());
    p.diskDegree = proc.diskDegree.load();
    p.scopeIndex = proc.scopeWriteIndex.load();
    p.inputLevel = proc.inputLevel.load();
    p.loopPhase = proc.loopPhase.load();
    return p;
}

// The same bits (the scope keeps NaN as it came).
bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

// Noise with bursts, a NaN and an infinity now and then.
float input (int i, int c)
{
    if (i % 5003 == 17)
        return std::numeric_limits<float>::quiet_NaN();
    if (i % 7919 == 5 + c)
        return std::numeric_limits<float>::infinity();
    const auto h = (unsigned) (i * 2654435761u) ^ (unsigned) (c * 40503u);
    const float noise = (float) (h % 20001u) / 10000.0f - 1.0f;
    return noise * ((i / 3000) % 3 == 0 ? 0.05f : 0.7f);
}

constexpr int kChunk = 128;

struct Case
{
    const char* name;
    double rate;
    float loopSpeed; // unsynced loop of 4.05 - speed seconds; < 0 keeps the synced second
};

// One processor in blocks of kChunk, one in single samples, side by side;
// returns at the first difference.
void playBothWays (const Case& c)
{
    WendrelixAudioProcessor procs[2];
    for (auto& proc : procs)
    {
        setParam (proc, "feedback", 0.7f);
        if (c.loopSpeed >= 0.0f)
        {
            setParam (proc, "loopSync", 0.0f);
            setParam (proc, "loopSpeed", c.loopSpeed);
        }
    }
    procs[0].prepareToPlay (c.rate, kChunk);
    procs[1].prepareToPlay (c.rate, 1);

    const int numChunks = 1500;
    juce::MidiBuffer midi;
    for (int chunk = 0; chunk < numChunks; ++chunk)
    {
        // The loop length glides, and the loop freezes for a while.
        if (chunk == 400 && c.loopSpeed >= 0.0f)
            for (auto& proc : procs)
                setParam (proc, "loopSpeed", c.loopSpeed - 0.04f);
        for (auto& proc : procs)
            proc.freezeLoop = chunk >= 700 && chunk < 900;

        juce::AudioBuffer<float> big (2, kChunk), small (2, 1);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < kChunk; ++i)
                big.setSample (ch, i, input (chunk * kChunk + i, ch));
        procs[0].processBlock (big, midi);
        for (int i = 0; i < kChunk; ++i)
        {
            for (int ch = 0; ch < 2; ++ch)
                small.setSample (ch, 0, input (chunk * kChunk + i, ch));
            procs[1].processBlock (small, midi);
            for (int ch = 0; ch < 2; ++ch)
                ASSERT_EQ (small.getSample (ch, 0), big.getSample (ch, i))
                    << "chunk " << chunk << " sample " << i << " channel " << ch;
        }

        const auto a = publishedBy (procs[0]);
        const auto b = publishedBy (procs[1]);
        ASSERT_TRUE (sameBits (a.disk, b.disk)) << "chunk " << chunk;
        ASSERT_EQ (a.diskDegree, b.diskDegree) << "chunk " << chunk;
        ASSERT_TRUE (sameBits (a.scope, b.scope)) << "chunk " << chunk;
        ASSERT_EQ (a.scopeIndex, b.scopeIndex) << "chunk " << chunk;
        ASSERT_EQ (a.inputLevel, b.inputLevel) << "chunk " << chunk;
        ASSERT_EQ (a.loopPhase, b.loopPhase) << "chunk " << chunk;

        // The scope's newest entries are the block just played.
        for (int i = 0; i < kChunk; ++i)
        {
            const float shown = a.scope[(size_t) ((a.scopeIndex - i + 4096) % 4096)];
            ASSERT_TRUE (std::isnan (shown) || shown == big.getSample (0, kChunk - 1 - i)) << i;
        }
    }

    // The disk ring was filled all round, and with the input.
    int filled = 0;
    for (float v : publishedBy (procs[0]).disk)
        filled += v != 0.0f ? 1 : 0;
    EXPECT_GT (filled, 300);
}
} // namespace

TEST (EngineSubBlock, WhatIsPublishedPerSampleDoesNotDependOnTheBlockSize)
{
    // Head 1 sits at the pivot's place, the start of the loop, so it reads at
    // the shortest distance (5 ms). Under about 26 kHz that is less than a
    // block, so a sub-block is cut shorter than the block: these rates are
    // where reading one sample too near would show.
    const Case cases[] = { { "synced second", 48000.0, -1.0f },
                           { "shortest loop", 48000.0, 4.0f },
                           { "three seconds", 48000.0, 1.05f },
                           { "22,050 Hz, shortest loop", 22050.0, 4.0f },
                           { "16 kHz, synced second", 16000.0, -1.0f },
                           { "8 kHz, three seconds", 8000.0, 1.05f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        playBothWays (c);
    }
}
