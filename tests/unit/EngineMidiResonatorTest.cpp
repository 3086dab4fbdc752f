/*
 * Sends impulses, noise and silence through a complete processor, with MIDI events placed at
 * chosen blocks, and judges the resonators by the sound that comes back and by the processor's own
 * gates and parameters. The tests set parameters first, then call prepareToPlay, then render.
 * Later renders on the same processor continue from the state the earlier ones left, which is how
 * a note can be held in one call and its release measured in the next. Timing is counted in blocks
 * of 128 samples at 48 kHz, except in the last test, which uses blocks of 512.
 */
#include <gtest/gtest.h>

#include "support/EngineHarness.h"
#include "support/FakeMaster.h"

using namespace engine_test;

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 128;

using MidiAt = std::function<void (int block, juce::MidiBuffer&)>;

// Like engine_test::run, with `midiAt` filling each block's MIDI buffer.
Signal runWithMidi (WendrelixAudioProcessor& proc, int numSamples, const std::function<float (int, int)>& input, const MidiAt& midiAt)
{
    Signal out;
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;
    // Only whole blocks are rendered, so a length that is no multiple of kBlock comes back rounded
    // up: 4096 gives 32 blocks, while 4100 would give 33 and 4224 samples.
    for (int start = 0, block = 0; start < numSamples; start += kBlock, ++block)
    {
        // processBlock works in place, so the input has to be written afresh over the last block's
        // output.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < kBlock; ++i)
                buffer.setSample (c, i, input (start + i, c));
        // The MIDI buffer is reused; without the clear, a note-on from block 0 would sound again
        // in every later block.
        midi.clear();
        midiAt (block, midi);
        proc.processBlock (buffer, midi);
        for (int i = 0; i < kBlock; ++i)
        {
            out.left.push_back (buffer.getSample (0, i));
            out.right.push_back (buffer.getSample (1, i));
        }
    }
    return out;
}

// Head 0 alone, wet only, with a wide-open filter: an impulse comes back 239 samples later.
void prepareHeadZero (WendrelixAudioProcessor& proc)
{
    dryFree (proc);
    soloHeads (proc, { 0 });
    setHeadParam (proc, "bpfFreq_", 0, 18000.0f);
    setHeadParam (proc, "bpfQ_", 0, 0.7f);
}

// Takes the half-open range [from, to). An empty range gives 0, because the divisor is kept at 1
// or more.
double rms (const std::vector<float>& x, int from, int to)
{
    double s = 0.0;
    for (int i = from; i < to; ++i)
        s += (double) x[(size_t) i] * x[(size_t) i];
    return std::sqrt (s / std::max (1, to - from));
}

float peak (const std::vector<float>& x, int from, int to)
{
    float p = 0.0f;
    for (int i = from; i < to; ++i)
        p = std::max (p, std::abs (x[(size_t) i]));
    return p;
}

// The parameter stores a normalised 0 to 1 value, so it is converted back to hertz before a test
// compares it.
float hostPitch (WendrelixAudioProcessor& proc, int head)
{
    auto* p = proc.apvts.getParameter ("resPitch_" + juce::String (head));
    return p->convertFrom0to1 (p->getValue());
}

// The cast selects JUCE's 7-bit velocity overload instead of the one that takes a float from 0 to
// 1.
juce::MidiMessage noteOn (int note) { return juce::MidiMessage::noteOn (1, note, (juce::uint8) 100); }
} // namespace

TEST (EngineMidiResonator, CombEchoFollowsTheNoteAndThePitchWheelBendsOnlyHeadsWithoutOne)
{
    // The comb at full mix outputs only its delayed copy, so the head's impulse
    // moves later by the comb's delay D = round(rate / pitch).
    struct Case { const char* name; float pitch; bool midiOn; int note; int wheel; int expectedDelay; } cases[] = {
        { "parameter pitch 220 Hz", 220.0f, false, -1, 8192, 218 },
        { "wheel up bends it to 440 Hz", 220.0f, false, -1, 16383, 109 },
        { "wheel up with MIDI on, no note", 220.0f, true, -1, 16383, 109 },
        { "wheel up stops at 4000 Hz", 3000.0f, false, -1, 16383, 12 },
        { "note 57 (220 Hz) ignores the wheel", 220.0f, true, 57, 16383, 218 },
        { "note 81 (880 Hz)", 220.0f, true, 81, 8192, 55 },
    };
    // Sample 2000 falls in block 15, long after the MIDI of block 0 has set the pitch.
    const int impulseSample = 2000;

    // The same head without a comb gives the baseline; subtracting its peak position cancels the
    // head's own delay and leaves the comb's.
    WendrelixAudioProcessor dry;
    prepareHeadZero (dry);
    dry.prepareToPlay (kRate, kBlock);
    const int dryPeak = peakIndex (run (dry, 4096, kBlock, impulseAt (impulseSample, 0.5f)).left, impulseSample);

    for (const auto& c : cases)
    {
        // A new processor for each case keeps a held note or a bent wheel from reaching the next
        // one.
        WendrelixAudioProcessor proc;
        prepareHeadZero (proc);
        setHeadParam (proc, "resMode_", 0, 2.0f);
        setHeadParam (proc, "resMix_", 0, 1.0f);
        setHeadParam (proc, "resDecay_", 0, 0.125f);
        setHeadParam (proc, "resPitch_", 0, c.pitch);
        setParam (proc, "midiEnabled", c.midiOn ? 1.0f : 0.0f);
        proc.prepareToPlay (kRate, kBlock);

        const auto out = runWithMidi (proc, 4096, impulseAt (impulseSample, 0.5f), [&c] (int block, juce::MidiBuffer& midi)
        {
            if (block != 0)
                return;
            // 8192 is the wheel's centre and 16383 its top. Going before the note at the same
            // sample, it is already bent when note 57 arrives, and that case still expects 48000 /
            // 220 = 218.
            midi.addEvent (juce::MidiMessage::pitchWheel (1, c.wheel), 0);
            if (c.note >= 0)
                midi.addEvent (noteOn (c.note), 0);
        });
        EXPECT_EQ (peakIndex (out.left, impulseSample) - dryPeak, c.expectedDelay) << c.name;
    }
}

TEST (EngineMidiResonator, HostSeesTheNotePitchAndATuningMasterRetunesItEveryBlock)
{
    // The path has to be in place before the processor is constructed. The master starts inactive,
    // so the first pitch is checked against the standard 440 Hz for note 69.
    mtsesp::overrideMasterLibraryPaths ({ FakeMaster::path() });
    FakeMaster::setActive (false);
    {
        WendrelixAudioProcessor proc;
        setParam (proc, "midiEnabled", 1.0f);
        setHeadParam (proc, "resMidiTranspose_", 0, 7.0f);
        proc.prepareToPlay (kRate, kBlock);

        struct Listener : juce::AudioProcessorListener
        {
            int pitchChanges = 0;
            void audioProcessorParameterChanged (juce::AudioProcessor* p, int index, float) override
            {
                // Adds 1 when the changed parameter is head 0's pitch and 0 for any other, so
                // unrelated notifications don't disturb the count.
                pitchChanges += p->getParameters()[index] == dynamic_cast<WendrelixAudioProcessor*> (p)->apvts.getParameter ("resPitch_0");
            }
            void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        } host;
        // Registered after the setup, so that only changes made while rendering are counted.
        proc.addListener (&host);

        runWithMidi (proc, 2 * kBlock, silence(), [] (int block, juce::MidiBuffer& midi)
        {
            if (block == 0)
                midi.addEvent (noteOn (69), 0);
        });
        // Note 69 plus 7 semitones: 440 Hz becomes about 659.26 Hz.
        EXPECT_NEAR (hostPitch (proc, 0), 440.0f * std::pow (2.0f, 7.0f / 12.0f), 0.051f);
        EXPECT_EQ (host.pitchChanges, 2) << "at the note-on, then once per block while held";

        // No new MIDI is sent. The held note alone must move to 432 Hz plus 7 semitones, about
        // 647.27 Hz, within one block.
        FakeMaster::setActive (true);
        run (proc, kBlock, kBlock, silence());
        EXPECT_NEAR (hostPitch (proc, 0), 432.0f * std::pow (2.0f, 7.0f / 12.0f), 0.051f);
        EXPECT_EQ (host.pitchChanges, 3);
        // `host` is destroyed before `proc`, so it must be removed while both still exist.
        proc.removeListener (&host);
    }
    // The fake master and the path override outlive this test, so both are put back for others;
    // the allocation test relies on an active master without switching it on itself.
    FakeMaster::setActive (true);
    mtsesp::overrideMasterLibraryPaths ({});
}

TEST (EngineMidiResonator, StopResRingFadesRingAndResonatorOverFiftyMilliseconds)
{
    WendrelixAudioProcessor proc;
    setParam (proc, "midiEnabled", 1.0f);
    setParam (proc, "midiStopMode", 1.0f);
    proc.prepareToPlay (kRate, kBlock);

    runWithMidi (proc, 3 * kBlock, silence(), [] (int block, juce::MidiBuffer& midi)
    {
        if (block == 1)
            midi.addEvent (noteOn (60), 0);
        if (block == 2)
            midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    });
    // 2400 samples of ramp at 48 kHz; the note-off block stepped 128 of them.
    EXPECT_NEAR (proc.resGate[0].getCurrentValue(), 1.0f - 128.0f / 2400.0f, 1e-4f);
    EXPECT_NEAR (proc.ringGate[0].getCurrentValue(), 1.0f - 128.0f / 2400.0f, 1e-4f);
    // In this stop mode the head's own gate stays open; only ring and resonator fade.
    EXPECT_EQ (proc.headGate[0].getCurrentValue(), 1.0f);

    // 2176 more samples bring the ramp to 2304 of 2400, so the gate is still just open at about
    // 0.04. The next block carries it past the end.
    run (proc, 2304 - kBlock, kBlock, silence());
    EXPECT_GT (proc.resGate[0].getCurrentValue(), 0.0f);
    run (proc, kBlock, kBlock, silence());
    EXPECT_EQ (proc.resGate[0].getCurrentValue(), 0.0f);
    EXPECT_EQ (proc.ringGate[5].getCurrentValue(), 0.0f);
    EXPECT_EQ (proc.headGate[0].getCurrentValue(), 1.0f);
}

TEST (EngineMidiResonator, StopAllSilencesAHeadFromTheBlockAfterItsNoteOff)
{
    WendrelixAudioProcessor proc;
    prepareHeadZero (proc);
    setParam (proc, "midiEnabled", 1.0f);
    setParam (proc, "midiStopMode", 2.0f);
    proc.prepareToPlay (kRate, kBlock);

    juce::Random random (5);
    const auto noise = [&random] (int, int) { return random.nextFloat() - 0.5f; };
    // Being a constant, it can be used in the lambda below without a capture.
    const int offBlock = 20;
    const auto held = runWithMidi (proc, (offBlock + 1) * kBlock, noise, [] (int block, juce::MidiBuffer& midi)
    {
        if (block == 0)
            midi.addEvent (noteOn (60), 0);
        if (block == offBlock)
            midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    });
    EXPECT_GT (rms (held.left, offBlock * kBlock, (offBlock + 1) * kBlock), 0.01);
    EXPECT_EQ (proc.headGate[0].getCurrentValue(), 1.0f) << "the note-off block still plays at full level";

    const auto released = run (proc, 40 * kBlock, kBlock, noise);
    // The ramp takes only 128 of its 2400 steps here, from 1 to about 0.95, so the level must
    // nearly match the block before. A sudden cut would fail.
    EXPECT_NEAR (rms (released.left, 0, kBlock), rms (held.left, offBlock * kBlock, (offBlock + 1) * kBlock), 0.01);
    EXPECT_LT (peak (released.left, 2400, (int) released.left.size()), 1e-6f) << "silent 0.05 s after the next block starts";
    EXPECT_GT (rms (released.left, 1200, 1200 + kBlock), 0.002) << "half way down the ramp";
}

TEST (EngineMidiResonator, ResetRequestSilencesTheResonators)
{
    WendrelixAudioProcessor proc;
    prepareHeadZero (proc);
    setHeadParam (proc, "resMode_", 0, 1.0f);
    setHeadParam (proc, "resDecay_", 0, 8.0f);
    proc.prepareToPlay (kRate, kBlock);

    // A burst rings the string, then the loop runs empty.
    juce::Random random (9);
    const int burstEnd = 2000;
    const auto ringing = run (proc, 40 * kBlock, kBlock, [&random] (int i, int) { return i < burstEnd ? random.nextFloat() - 0.5f : 0.0f; });
    // Measured from sample 3840, well after the burst stopped at 2000, so this is the string's
    // ring and not the input. The assertion below makes sure there is something to silence.
    const double before = rms (ringing.left, 30 * kBlock, 40 * kBlock);
    ASSERT_GT (before, 0.01);

    proc.resetRequested = true;
    const auto after = run (proc, 10 * kBlock, kBlock, silence());
    // The first block after the request is left out; from then on the level must be at least 60 dB
    // under the earlier ring.
    EXPECT_LT (rms (after.left, kBlock, 10 * kBlock), before * 1e-3);
}

TEST (EngineMidiResonator, EveryModelStaysFiniteAndBoundedUnderHotFeedback)
{
    for (int mode = 1; mode <= 7; ++mode)
        for (float pitch : { 20.0f, 4000.0f })
        {
            WendrelixAudioProcessor proc;
            setParam (proc, "mix", 1.0f);
            setParam (proc, "feedback", 0.99f);
            setParam (proc, "fbBoost", 1.0f);
            // With the limiter on, a runaway loop could be hidden behind its ceiling.
            setParam (proc, "limiterOn", 0.0f);
            for (int k = 0; k < kNumHeads; ++k)
            {
                setHeadParam (proc, "resMode_", k, (float) mode);
                setHeadParam (proc, "resPitch_", k, pitch);
                setHeadParam (proc, "resDecay_", k, 8.0f);
                setHeadParam (proc, "resMix_", k, 1.0f);
            }
            proc.prepareToPlay (kRate, 512);

            // +12 dBFS: noise at four times full scale.
            juce::Random random (3);
            const auto out = run (proc, 3 * 48000, 512, [&random] (int, int) { return 8.0f * (random.nextFloat() - 0.5f); });
            for (float v : out.left)
                ASSERT_TRUE (std::isfinite (v)) << "mode " << mode << " pitch " << pitch;
            // The first second is left for the loop to build up. Comparing the next two shows
            // growth: a second peak of 10 allows a third below 16, and the added 1 keeps tiny
            // peaks from failing on chance.
            const float second = peak (out.left, 48000, 96000), third = peak (out.left, 96000, 144000);
            EXPECT_LT (third, 1.5f * second + 1.0f) << "mode " << mode << " pitch " << pitch;
            EXPECT_LT (third, 100.0f) << "mode " << mode << " pitch " << pitch;
        }
}
