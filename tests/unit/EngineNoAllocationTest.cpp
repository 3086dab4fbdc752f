// Counts every operator new on the test thread while a flag is set, to prove
// that processBlock allocates nothing once prepared.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "support/EngineHarness.h"
#include "support/FakeMaster.h"

namespace
{
// Per thread, so allocations made by other threads while processBlock runs are not counted.
thread_local bool countAllocations = false;
std::atomic<int> allocationCount { 0 };

// Common path of the replaced operators. malloc may return null for a size of 0, which would look
// like a failure, so at least one byte is requested; a real failure throws, as operator new must.
void* allocate (std::size_t size)
{
    if (countAllocations)
        allocationCount.fetch_add (1);
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

// These replace the global operators for the whole test program. Memory comes from malloc, so each
// delete below has to use free; the sized forms can ignore the size.
void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

using namespace engine_test;

TEST (EngineNoAllocation, ProcessBlockAllocatesNothingWithEveryFeatureOn)
{
    WendrelixAudioProcessor proc;
    FakePlayHead playHead;
    proc.setPlayHead (&playHead);

    setParam (proc, "feedback", 0.9f);
    setParam (proc, "loopFeedback", 1.0f);
    setParam (proc, "fbBoost", 1.0f);
    setParam (proc, "fbRMS", 1.0f);
    setParam (proc, "modWave", 3.0f);
    setParam (proc, "modDepth", 0.8f);
    setParam (proc, "modDuration", 0.5f);
    setParam (proc, "musicalMode", 1.0f);
    setParam (proc, "musicalPitch", 7.0f);
    setParam (proc, "spreadSkew", 0.4f);
    for (int k = 0; k < kNumHeads; ++k)
    {
        setHeadParam (proc, "eqEnable_", k, 1.0f);
        setHeadParam (proc, "eqLowCut_", k, 200.0f);
        setHeadParam (proc, "headDrive_", k, 0.7f);
        setHeadParam (proc, "tremoDep_", k, 0.5f);
        setHeadParam (proc, "ringMix_", k, 0.5f);
        setHeadParam (proc, "lfoDepth_", k, 0.6f);
        // The remainder spreads waves 0 to 6 over the heads, so that one run covers them all.
        setHeadParam (proc, "lfoWave_", k, (float) (k % 7));
        setHeadParam (proc, "headModWave_", k, (float) (k % 7));
        setHeadParam (proc, "headModDepth_", k, 0.5f);
        setHeadParam (proc, "headModRateSync_", k, (float) (k % 2));
        setHeadParam (proc, "headSwap_", k, (float) (k % 2));
        setHeadParam (proc, "resMode_", k, (float) (k % 8));
    }

    // Preparation may allocate; the counter is reset only after it.
    proc.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (7);
    allocationCount = 0;
    for (int block = 0; block < 200; ++block)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
        // The freeze flips every 20 blocks, the transport every 30 and the modulation mode every
        // 50, so the changes meet in different combinations: block 70 is frozen, playing and in
        // mode 1.
        proc.freezeLoop = (block / 20) % 2 == 1;
        setParam (proc, "modMode", (float) ((block / 50) % 2));
        playHead.ppq += 0.1;
        playHead.playing = (block / 30) % 2 == 0;

        // The flag is up for processBlock alone; filling the buffer and setting parameters may
        // allocate freely.
        countAllocations = true;
        proc.processBlock (buffer, midi);
        countAllocations = false;
    }
    EXPECT_EQ (allocationCount.load(), 0);
}

TEST (EngineNoAllocation, ProcessBlockAllocatesNothingWithMidiAndEveryResonatorRunning)
{
    // Tuned by the fake master, so the tuning calls run too.
    mtsesp::overrideMasterLibraryPaths ({ FakeMaster::path() });
    // The override is needed only while the constructor runs. The assertion below stops the test
    // if no master was found, as the tuning calls would then go untested.
    WendrelixAudioProcessor proc;
    mtsesp::overrideMasterLibraryPaths ({});
    ASSERT_TRUE (MTS_HasMaster (proc.mtsClient));
    setParam (proc, "feedback", 0.9f);
    setParam (proc, "midiEnabled", 1.0f);
    for (int k = 0; k < kNumHeads; ++k)
    {
        setHeadParam (proc, "ringMix_", k, 0.5f);
        // Modes 1 to 7 in turn, leaving out 0, with transpositions of -12, 0 and 12 semitones.
        setHeadParam (proc, "resMode_", k, (float) (1 + k % 7));
        setHeadParam (proc, "resMidiTranspose_", k, (float) (12 * (k % 3) - 12));
    }
    proc.prepareToPlay (48000.0, 256);

    // Chords, releases and pitch bends, built before counting starts.
    std::vector<juce::MidiBuffer> stream (24);
    for (int b = 0; b < 24; ++b)
    {
        // Sweeps the wheel from 0 in the first buffer to 16100 in the last, within its 14-bit
        // range.
        stream[(size_t) b].addEvent (juce::MidiMessage::pitchWheel (1, (b * 700) % 16384), 0);
        for (int n = 0; n < 3; ++n)
        {
            // Three notes a fifth apart, wrapped into 40 to 89: buffer 0 plays 40, 47 and 54.
            const int note = 40 + (b * 5 + n * 7) % 50;
            stream[(size_t) b].addEvent (juce::MidiMessage::noteOn (1 + n, note, (juce::uint8) 90), n);
            // Releases come five buffers later and wrap round, so the chord of buffer 20 ends in
            // buffer 1 on the next pass. Samples 3 to 5 put them after that buffer's own note-ons.
            stream[(size_t) ((b + 5) % 24)].addEvent (juce::MidiMessage::noteOff (1 + n, note), 3 + n);
        }
    }

    juce::AudioBuffer<float> buffer (2, 256);
    juce::Random random (3);
    allocationCount = 0;
    for (int block = 0; block < 240; ++block)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                buffer.setSample (c, i, random.nextFloat() - 0.5f);
        // The MIDI mode changes with each pass of the 24 buffers and the stop mode every 36
        // blocks, so modes also switch while notes are held.
        setParam (proc, "midiMode", (float) ((block / 24) % 4));
        setParam (proc, "midiStopMode", (float) ((block / 36) % 3));
        // Asked for at blocks 49, 99, 149 and 199, outside the count; the processBlock that
        // follows is counted.
        if (block % 50 == 49)
            proc.requestMidiAssignmentClear();

        countAllocations = true;
        proc.processBlock (buffer, stream[(size_t) (block % 24)]);
        countAllocations = false;
    }
    EXPECT_EQ (allocationCount.load(), 0);
    // Shows that notes did reach the engine; without them, a count of zero would say little about
    // the MIDI path.
    EXPECT_GT (proc.noteOnCounter.load(), 0);
}
