#include <gtest/gtest.h>

#include "support/EngineHarness.h"

using namespace engine_test;

namespace
{
constexpr double kRate = 48000.0;

void processOneBlock (WendrelixAudioProcessor& proc, int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    buffer.clear();
    juce::MidiBuffer midi;
    proc.processBlock (buffer, midi);
}
} // namespace

TEST (EngineTransport, PlayingHostLocksSyncedPhasesToItsPosition)
{
    WendrelixAudioProcessor proc;
    FakePlayHead host;
    host.ppq = 1.5;
    proc.setPlayHead (&host);
    proc.prepareToPlay (kRate, 64);

    processOneBlock (proc, 64);
    EXPECT_NEAR (proc.loopPhase.load(), 0.75f + 64.0f / 48000.0f, 1.0e-5f);     // "2n": 1.5 of 2 beats
    EXPECT_NEAR (proc.globalModPhase.load(), 0.5f + 64.0f * 2.0f / 48000.0f, 1.0e-6f); // "4n" at 2 Hz
    for (int k = 0; k < kNumHeads; ++k)
        EXPECT_NEAR (proc.headModPhase[k].load(), 0.5f, 1.0e-6f);

    // Every playing block follows the host, wherever it jumps.
    host.ppq = 10.25;
    processOneBlock (proc, 64);
    EXPECT_NEAR (proc.loopPhase.load(), 0.125f + 64.0f / 48000.0f, 1.0e-5f);
    EXPECT_NEAR (proc.globalModPhase.load(), 0.25f + 64.0f * 2.0f / 48000.0f, 1.0e-6f);

    // Stopped, the phases run on from where they are.
    host.playing = false;
    host.ppq = 0.0;
    const float before = proc.loopPhase.load();
    processOneBlock (proc, 64);
    EXPECT_NEAR (proc.loopPhase.load(), before + 64.0f / 48000.0f, 1.0e-5f);
}

TEST (EngineTransport, TransportStartRestartsTheFreePhases)
{
    WendrelixAudioProcessor proc;
    FakePlayHead host;
    host.playing = false;
    proc.setPlayHead (&host);
    setParam (proc, "modRateSync", 0.0f);
    setParam (proc, "modRateFree", 1.0f);
    setParam (proc, "modMode", 1.0f);
    setHeadParam (proc, "headModRateSync_", 0, 0.0f);
    setHeadParam (proc, "headModRateFree_", 0, 2.0f);
    proc.prepareToPlay (kRate, 480);

    for (int i = 0; i < 10; ++i)
        processOneBlock (proc, 480);
    EXPECT_NEAR (proc.globalModPhase.load(), 0.1f, 1.0e-4f);
    EXPECT_NEAR (proc.headModPhase[0].load(), 0.2f, 1.0e-4f);

    host.playing = true;
    processOneBlock (proc, 480);
    EXPECT_NEAR (proc.globalModPhase.load(), 0.01f, 1.0e-4f);
    EXPECT_NEAR (proc.headModPhase[0].load(), 0.02f, 1.0e-4f);
    EXPECT_NEAR (proc.headModPhase[1].load(), 0.02f, 1.0e-6f); // synced head: from ppq 0, at 2 Hz

    // A state restore makes the next playing block a transport start again.
    processOneBlock (proc, 480);
    juce::MemoryBlock state;
    proc.getStateInformation (state);
    proc.setStateInformation (state.getData(), (int) state.getSize());
    processOneBlock (proc, 480);
    EXPECT_NEAR (proc.globalModPhase.load(), 0.01f, 1.0e-4f);
}

TEST (EngineTransport, WithoutAPlayHeadEverythingSyncedRunsAt120Bpm)
{
    WendrelixAudioProcessor proc;
    setParam (proc, "musicalMode", 0.0f);
    proc.prepareToPlay (kRate, 480);
    processOneBlock (proc, 480);
    EXPECT_NEAR (proc.loopPhase.load(), 0.01f, 1.0e-5f);      // "2n": one second
    EXPECT_NEAR (proc.globalModPhase.load(), 0.02f, 1.0e-5f); // "4n": 2 Hz
}

TEST (EngineTransport, MusicalModeDrivesTheGlobalModulatorAtItsRate)
{
    WendrelixAudioProcessor proc;
    setParam (proc, "musicalMode", 1.0f);
    setParam (proc, "musicalPitch", 12.0f);
    setParam (proc, "modDepth", 0.5f);
    proc.prepareToPlay (kRate, 480);
    processOneBlock (proc, 480);
    // sample rate / (2 x 0.12 x depth x L) for one octave: 8.33 Hz over a 1 s loop.
    EXPECT_NEAR (proc.globalModPhase.load(), 480.0f * (1.0f / 0.12f) / 48000.0f, 1.0e-4f);

    setParam (proc, "modDepth", 0.0f); // no depth: the synced rate again
    processOneBlock (proc, 480);
    EXPECT_NEAR (proc.globalModPhase.load(), 480.0f * (1.0f / 0.12f) / 48000.0f + 0.02f, 1.0e-4f);
}
