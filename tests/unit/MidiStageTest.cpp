/*
 * Runs the MIDI stage alone, block by block, and checks the notes, pitches and gates it leaves
 * behind. A rig owns a processor, opens its gates and passes messages through a stage built anew
 * for each block, so note assignments carry over in the processor's own fields, where the tests
 * read them. A listener attached around chosen blocks records what the host is told. Some gate
 * changes come one block after their cause, so the order and number of empty blocks matter. The
 * tuning test also switches a process-wide fake master and restores the library path at the end.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "processor/MidiStage.h"
#include "processor/PluginProcessor.h"
#include "support/FakeMaster.h"

namespace
{
using Notes = std::array<int, kNumHeads>;
constexpr int X = -1; // no note

// A processor used only for its parameters and MIDI state, and the slice of
// the block record the stage sees; no audio runs.
struct MidiRig
{
    WendrelixAudioProcessor proc;
    bool enabled[kNumHeads];
    bool midiEnabled[kNumHeads];
    // Both arrays start at zero and are not cleared between blocks, so a head the stage has never
    // tuned still reads 0.
    float resPitchHz[kNumHeads] {};
    float ringFreqHz[kNumHeads] {};

    explicit MidiRig (int mode = MidiStage::roundRobin, int stop = MidiStage::stopNo, bool midiOn = true)
    {
        for (int k = 0; k < kNumHeads; ++k)
        {
            enabled[k] = midiEnabled[k] = true;
            // As prepareToPlay leaves them: open, with 0.05 s ramps at 48 kHz.
            for (auto* gate : { &proc.ringGate[k], &proc.resGate[k], &proc.headGate[k] })
            {
                // The ramp is 48000 * 0.05 = 2400 steps long. Gates move only when getNextValue()
                // is called, so most tests compare targets instead of current values.
                gate->reset (48000.0, 0.05);
                gate->setCurrentAndTargetValue (1.0f);
            }
        }
        set (PARAM_MIDI_MODE, (float) mode);
        set (PARAM_MIDI_STOP_MODE, (float) stop);
        set (PARAM_MIDI_ENABLED, midiOn ? 1.0f : 0.0f);
    }

    void set (const juce::String& id, float value)
    {
        // Takes the value in real units and notifies listeners as a host change would. Calls made
        // while a HostListener is attached are therefore recorded too.
        auto* p = proc.apvts.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    // Changes only the enabled flags. midiEnabled stays as it was, so the two reasons for skipping
    // a head can be tested apart.
    void onlyEligible (std::initializer_list<int> heads)
    {
        for (auto& e : enabled)
            e = false;
        for (int k : heads)
            enabled[k] = true;
    }

    void block (const std::vector<juce::MidiMessage>& messages = {})
    {
        juce::MidiBuffer midi;
        for (const auto& m : messages)
            midi.addEvent (m, 0);
        // The stage reads and writes the rig's own arrays, so flags changed between blocks take
        // effect at the next call and tuned pitches can be read afterwards.
        MidiStage (proc, { enabled, midiEnabled, resPitchHz, ringFreqHz }).run (midi);
    }

    // JUCE counts channels from 1, while headNoteChannel stores them from 0, so channel 1 appears
    // there as 0.
    void on (int note, int channel = 1) { block ({ juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100) }); }
    void off (int note, int channel = 1) { block ({ juce::MidiMessage::noteOff (channel, note) }); }

    Notes notes() const
    {
        Notes n;
        for (int k = 0; k < kNumHeads; ++k)
            n[(size_t) k] = proc.headNote[k];
        return n;
    }

    // Reads the pitch back from the parameter, which is what the host sees, including its rounding
    // to 0.1 Hz steps. The block's own value is in resPitchHz.
    float hostPitch (int head)
    {
        auto* p = proc.apvts.getParameter (headResPitchIDStr[head]);
        return p->convertFrom0to1 (p->getValue());
    }
};

// Records what a host hears about parameter changes.
struct HostListener : juce::AudioProcessorListener
{
    // Pairs of parameter index and normalised value, in the order they were reported.
    std::vector<std::pair<int, float>> changes;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { changes.push_back ({ index, value }); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};

int parameterIndex (WendrelixAudioProcessor& proc, const juce::String& id)
{
    return proc.apvts.getParameter (id)->getParameterIndex();
}
} // namespace

TEST (MidiStage, AllocationModes)
{
    // Each event runs in its own block: a positive number is a note-on, a
    // negative one the note-off of that note; channel 2 marks a retrigger.
    struct Case
    {
        const char* name;
        int mode;
        std::vector<int> eligible;
        // Values above 1000 are note-ons on channel 2: 1061 plays note 61 there, so a retrigger
        // can be told from the first strike by its stored channel.
        std::vector<int> events;
        Notes expected;
        int expectedNextHead; // -1: not checked
        int expectedHeldCount;
    };
    const std::vector<int> all { 0, 1, 2, 3, 4, 5, 6, 7 };
    // Round robin replaces busy heads: with heads 0 and 1, the third note 64 lands on head 0 and
    // nextHead becomes 1. Polyphonic RR searches onward for a free head: nextHead is 3 after three
    // notes, releasing 61 frees head 1, so 63 goes there and nextHead becomes 2. A full polyAlloc
    // puts 62 on head 1 in place of 60. Pitch-sorted play holds notes in order: 64, 62, 66, 60 on
    // two heads sounds 60 and 62 but counts four held.
    const Case cases[] = {
        { "RR deals in turn", MidiStage::roundRobin, all, { 60, 62, 64 }, { 60, 62, 64, X, X, X, X, X }, 3, 0 },
        { "RR skips a disabled head", MidiStage::roundRobin, { 0, 2, 3, 4, 5, 6, 7 }, { 60, 62 }, { 60, X, 62, X, X, X, X, X }, 3, 0 },
        { "RR one head replaces", MidiStage::roundRobin, { 5 }, { 60, 62, 64 }, { X, X, X, X, X, 64, X, X }, 6, 0 },
        { "RR no head drops", MidiStage::roundRobin, {}, { 60 }, { X, X, X, X, X, X, X, X }, 0, 0 },
        { "RR wraps over busy heads", MidiStage::roundRobin, { 0, 1 }, { 60, 62, 64 }, { 64, 62, X, X, X, X, X, X }, 1, 0 },
        { "RR note-off frees", MidiStage::roundRobin, all, { 60, 62, -60 }, { X, 62, X, X, X, X, X, X }, 2, 0 },
        { "PolyRR drops when full", MidiStage::polyphonicRR, { 0, 1, 2 }, { 60, 61, 62, 63 }, { 60, 61, 62, X, X, X, X, X }, 3, 0 },
        { "PolyRR retrigger keeps nextHead", MidiStage::polyphonicRR, { 0, 1, 2 }, { 60, 61, 62, 1061 }, { 60, 61, 62, X, X, X, X, X }, 3, 0 },
        { "PolyRR takes the next free", MidiStage::polyphonicRR, { 0, 1, 2 }, { 60, 61, 62, -61, 63 }, { 60, 63, 62, X, X, X, X, X }, 2, 0 },
        { "PolyAlloc first free", MidiStage::polyAlloc, all, { 60, 61, -60, 62 }, { 62, 61, X, X, X, X, X, X }, 0, 0 },
        { "PolyAlloc takes over lowest", MidiStage::polyAlloc, { 1, 2 }, { 60, 61, 62 }, { X, 62, 61, X, X, X, X, X }, 0, 0 },
        { "PolyAlloc retrigger", MidiStage::polyAlloc, { 1, 2 }, { 60, 61, 1060 }, { X, 60, 61, X, X, X, X, X }, 0, 0 },
        { "PolyAlloc no head drops", MidiStage::polyAlloc, {}, { 60 }, { X, X, X, X, X, X, X, X }, 0, 0 },
        { "Sorted on heads 0 2 5", MidiStage::pitchSortedPoly, { 0, 2, 5 }, { 64, 60, 67 }, { 60, X, 64, X, X, 67, X, X }, -1, 3 },
        { "Sorted after releasing 60", MidiStage::pitchSortedPoly, { 0, 2, 5 }, { 64, 60, 67, -60 }, { 64, X, 67, X, X, X, X, X }, -1, 2 },
        { "Sorted ignores a ninth note", MidiStage::pitchSortedPoly, all, { 61, 62, 63, 64, 65, 66, 67, 68, 60 }, { 61, 62, 63, 64, 65, 66, 67, 68 }, -1, 8 },
        { "Sorted two heads sound the lowest", MidiStage::pitchSortedPoly, { 3, 6 }, { 64, 62, 66, 60 }, { X, X, X, 60, X, X, 62, X }, -1, 4 },
        { "Sorted keeps a repeated note once", MidiStage::pitchSortedPoly, all, { 60, 60, 62 }, { 60, 62, X, X, X, X, X, X }, -1, 2 },
        { "Sorted unheld note-off", MidiStage::pitchSortedPoly, all, { 60, -61 }, { 60, X, X, X, X, X, X, X }, -1, 1 },
    };

    for (const auto& c : cases)
    {
        MidiRig rig (c.mode);
        // onlyEligible() takes an initializer list and the case stores a vector, so all heads are
        // cleared here and the listed ones switched on by hand.
        rig.onlyEligible ({});
        for (int k : c.eligible)
            rig.enabled[k] = true;
        for (int e : c.events)
        {
            // Tested first because these codes are also above 0 and would otherwise be played as
            // notes beyond the MIDI range.
            if (e > 1000)
                rig.on (e - 1000, 2);
            else if (e > 0)
                rig.on (e);
            else
                rig.off (-e);
        }
        EXPECT_EQ (rig.notes(), c.expected) << c.name;
        if (c.expectedNextHead >= 0)
        {
            EXPECT_EQ (rig.proc.nextHead, c.expectedNextHead) << c.name;
        }
        // The held list is used by pitch-sorted mode, so the other modes expect 0 here.
        EXPECT_EQ (rig.proc.heldNoteCount, c.expectedHeldCount) << c.name;
        for (int k = 0; k < kNumHeads; ++k)
            if (c.expected[(size_t) k] >= 0)
            {
                EXPECT_EQ (rig.proc.headLastNote[k].load(), c.expected[(size_t) k]) << c.name << " head " << k;
                // True just for the head whose note the final event struck again. After 1061, the
                // head with 61 must carry channel index 1 and the others 0.
                const bool retriggered = ! c.events.empty() && c.events.back() - 1000 == c.expected[(size_t) k];
                if (c.mode != MidiStage::pitchSortedPoly)
                {
                    EXPECT_EQ (rig.proc.headNoteChannel[k], retriggered ? 1 : 0) << c.name << " head " << k;
                }
            }
    }

    // A head that was disabled while holding a note is not retriggered.
    for (int mode : { MidiStage::polyphonicRR, MidiStage::polyAlloc })
    {
        MidiRig rig (mode);
        rig.on (60);
        rig.enabled[0] = false;
        // Head 0 still holds 60 but is no longer eligible, so the same note is dealt to head 1 as
        // a new one, and both heads list it.
        rig.on (60);
        EXPECT_EQ (rig.notes(), (Notes { 60, 60, X, X, X, X, X, X })) << "mode " << mode;
    }

    // Pitch-sorted notes all take the channel of the latest note-on, and -1 after a note-off.
    MidiRig sorted (MidiStage::pitchSortedPoly);
    sorted.on (60, 3);
    sorted.on (64, 7);
    EXPECT_EQ (sorted.proc.headNoteChannel[0], 6);
    EXPECT_EQ (sorted.proc.headNoteChannel[1], 6);
    sorted.off (64, 7);
    EXPECT_EQ (sorted.proc.headNoteChannel[0], -1);
}

TEST (MidiStage, TuningReachesTheBlockAndTheHost)
{
    // Each semitone multiplies the frequency by 2^(1/12). Note 57 is 220 Hz, so -7 gives 146.83
    // and +19 gives 659.26. Note 127 raised by 96 semitones is multiplied by 256; the resonator
    // stops at 4000 Hz.
    struct Case { int note; float resTranspose; float ringTranspose; float resHz; float ringHz; } cases[] = {
        { 69, 0.0f, 0.0f, 440.0f, 440.0f },
        { 69, 12.0f, -12.0f, 880.0f, 220.0f },
        { 57, -7.0f, 19.0f, 146.83f, 659.26f },
        { 127, 96.0f, 96.0f, 4000.0f, 12543.854f * 256.0f }, // the ring has no ceiling
        { 0, 0.0f, 0.0f, 20.0f, 10.0f },        // 8.18 Hz is raised to both floors
    };
    for (const auto& c : cases)
    {
        MidiRig rig;
        // The transpositions are set before the listener is attached, so that it hears only what
        // the note-on causes.
        rig.set (headResMidiTransposeIDStr[0], c.resTranspose);
        rig.set (headRingMidiTransposeIDStr[0], c.ringTranspose);
        HostListener host;
        rig.proc.addListener (&host);
        rig.on (c.note);
        rig.proc.removeListener (&host);

        EXPECT_NEAR (rig.resPitchHz[0], c.resHz, c.resHz * 1e-4f) << "note " << c.note;
        EXPECT_NEAR (rig.ringFreqHz[0], c.ringHz, c.ringHz * 2e-3f) << "note " << c.note;
        // Rounding to 0.1 Hz steps can move the value by up to 0.05, and the extra 0.001 leaves
        // room for float error.
        EXPECT_NEAR (rig.hostPitch (0), c.resHz, 0.051f) << "note " << c.note; // the parameter steps by 0.1 Hz
        const int pitchIndex = parameterIndex (rig.proc, headResPitchIDStr[0]);
        ASSERT_FALSE (host.changes.empty());
        EXPECT_EQ (host.changes.back().first, pitchIndex);
        // Heads without a note keep what the block took from their parameters.
        EXPECT_EQ (rig.resPitchHz[1], 0.0f);
    }
}

TEST (MidiStage, HeldNotesNotifyTheHostEveryBlock)
{
    MidiRig rig;
    rig.on (60);
    rig.on (64);
    // Attached after both note-ons, so the counts below come from the two empty blocks alone: one
    // notification per held note and block.
    HostListener host;
    rig.proc.addListener (&host);
    rig.block();
    rig.block();
    rig.proc.removeListener (&host);
    const int head0 = parameterIndex (rig.proc, headResPitchIDStr[0]);
    const int head1 = parameterIndex (rig.proc, headResPitchIDStr[1]);
    int count0 = 0, count1 = 0;
    for (auto& [index, value] : host.changes)
        count0 += index == head0, count1 += index == head1;
    EXPECT_EQ (count0, 2);
    EXPECT_EQ (count1, 2);
}

TEST (MidiStage, PitchWheelIsKeptWhetherOrNotMidiIsOn)
{
    // The bend is (wheel - 8192) / 8192 * 12 semitones. 12288 gives 4096 / 8192 * 12 = 6, and the
    // top position 16383 stays just short of 12 because the upper half has one step fewer.
    struct Case { int wheel; float semitones; } cases[] = {
        { 16383, 8191.0f / 8192.0f * 12.0f }, { 0, -12.0f }, { 8192, 0.0f }, { 12288, 6.0f },
    };
    for (bool midiOn : { true, false })
        for (const auto& c : cases)
        {
            MidiRig rig (MidiStage::roundRobin, MidiStage::stopNo, midiOn);
            rig.block ({ juce::MidiMessage::pitchWheel (1, c.wheel) });
            EXPECT_FLOAT_EQ (rig.proc.pitchBendSemitones, c.semitones);
            // An empty block must not return the bend to zero, since a wheel at rest sends no
            // further messages.
            rig.block();
            EXPECT_FLOAT_EQ (rig.proc.pitchBendSemitones, c.semitones) << "kept at its last value";
        }
}

TEST (MidiStage, MidiOffCountsNotesButDealsNone)
{
    // Stop Res Ring is chosen on purpose: with MIDI on, the note-off below would close gates, so
    // the open ring gate shows that the switch also keeps the stop modes out.
    MidiRig rig (MidiStage::roundRobin, MidiStage::stopResRing, false);
    rig.on (60);
    rig.on (62);
    rig.off (60);
    EXPECT_EQ (rig.proc.noteOnCounter.load(), 2);
    EXPECT_EQ (rig.notes(), (Notes { X, X, X, X, X, X, X, X }));
    EXPECT_EQ (rig.proc.nextHead, 0);
    EXPECT_EQ (rig.proc.ringGate[0].getTargetValue(), 1.0f);
    // A velocity-0 note-on is a note-off and is not counted.
    rig.block ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8) 0) });
    EXPECT_EQ (rig.proc.noteOnCounter.load(), 2);
}

TEST (MidiStage, SwitchingMidiOffReleasesHeldNotesWithoutClosingGates)
{
    MidiRig rig (MidiStage::pitchSortedPoly, MidiStage::stopAll);
    rig.on (60);
    rig.on (64);
    rig.block();
    // Switched off before the listener is attached, because this call itself notifies it. Its list
    // must then stay empty, as released notes are no longer sent to the host.
    rig.set (PARAM_MIDI_ENABLED, 0.0f);
    HostListener host;
    rig.proc.addListener (&host);
    rig.block();
    rig.proc.removeListener (&host);

    EXPECT_EQ (rig.notes(), (Notes { X, X, X, X, X, X, X, X }));
    EXPECT_EQ (rig.proc.headNoteFreq[0], 0.0f);
    // The assignments are dropped but the list of held notes is not, so the count stays at 2, and
    // the last note shown stays too.
    EXPECT_EQ (rig.proc.heldNoteCount, 2);
    EXPECT_EQ (rig.proc.headLastNote[0].load(), 60);
    EXPECT_TRUE (host.changes.empty());
    for (int k = 0; k < kNumHeads; ++k)
    {
        // Stop All silences heads without a note while MIDI is on. With MIDI off no head has a
        // note, yet every head gate must aim at 1 or the plugin would fall silent.
        EXPECT_EQ (rig.proc.headGate[k].getTargetValue(), 1.0f) << k;
        EXPECT_EQ (rig.proc.resGate[k].getTargetValue(), 1.0f) << k;
    }
}

TEST (MidiStage, HeadMidiSwitchOffReleasesOnlyThatHead)
{
    MidiRig rig (MidiStage::roundRobin, MidiStage::stopAll);
    rig.on (60);
    rig.on (62);
    rig.midiEnabled[0] = false;
    // The head gate is set from the notes as they stood when the block began, and the release
    // comes later in the same block. Head 0 loses its note here but its gate follows in the next
    // block.
    rig.block();
    EXPECT_EQ (rig.notes(), (Notes { X, 62, X, X, X, X, X, X }));
    EXPECT_EQ (rig.proc.headNoteFreq[0], 0.0f);
    EXPECT_EQ (rig.proc.headLastNote[0].load(), 60);
    EXPECT_EQ (rig.proc.resGate[0].getTargetValue(), 1.0f) << "closes only at the next note-off";
    EXPECT_EQ (rig.proc.headGate[0].getTargetValue(), 1.0f) << "follows one block later";
    rig.block();
    EXPECT_EQ (rig.proc.headGate[0].getTargetValue(), 0.0f);
    // No head holds 99. Any note-off makes the stage close the resonator gates of heads without a
    // note, so head 0 closes and head 1, still on 62, stays open.
    rig.off (99);
    EXPECT_EQ (rig.proc.resGate[0].getTargetValue(), 0.0f);
    EXPECT_EQ (rig.proc.resGate[1].getTargetValue(), 1.0f);
}

TEST (MidiStage, StopModesDriveTheGates)
{
    // Stop Res Ring: the last note-off closes ring and resonator of every head
    // without a note; the heads themselves play on.
    {
        MidiRig rig (MidiStage::roundRobin, MidiStage::stopResRing);
        rig.on (60);
        rig.on (62);
        rig.off (60);
        for (int k = 0; k < kNumHeads; ++k)
        {
            const float expected = k == 1 ? 1.0f : 0.0f;
            EXPECT_EQ (rig.proc.ringGate[k].getTargetValue(), expected) << k;
            EXPECT_EQ (rig.proc.resGate[k].getTargetValue(), expected) << k;
            EXPECT_EQ (rig.proc.headGate[k].getTargetValue(), 1.0f) << k;
        }
        // In this mode the note-off also clears the last note shown. Under Stop No, further down,
        // it stays.
        EXPECT_EQ (rig.proc.headLastNote[0].load(), -1);
        EXPECT_EQ (rig.proc.headLastNote[1].load(), 62);
        // A new note opens its head's gates again.
        rig.on (65);
        EXPECT_EQ (rig.proc.resGate[2].getTargetValue(), 1.0f);
    }

    // Stop All: noteless heads are silenced, each gate following its note one block later.
    {
        MidiRig rig (MidiStage::roundRobin, MidiStage::stopAll);
        rig.on (60);
        EXPECT_EQ (rig.proc.headGate[0].getTargetValue(), 0.0f) << "the block of the note-on still sees no note";
        rig.block();
        EXPECT_EQ (rig.proc.headGate[0].getTargetValue(), 1.0f);
        EXPECT_EQ (rig.proc.headGate[1].getTargetValue(), 0.0f);
        rig.off (60);
        EXPECT_EQ (rig.proc.headGate[0].getTargetValue(), 1.0f);
        rig.block();
        EXPECT_EQ (rig.proc.headGate[0].getTargetValue(), 0.0f);
    }

    // Stop No: notes never close a gate, the last note stays shown, and
    // switching to it opens every ring and resonator gate at once.
    {
        MidiRig rig (MidiStage::roundRobin, MidiStage::stopResRing);
        rig.on (60);
        rig.off (60);
        EXPECT_EQ (rig.proc.resGate[3].getTargetValue(), 0.0f);
        // Runs 100 of the 2400 ramp steps, so the gate is partly closed and still moving. Without
        // this its current value would still be 1 and the jump checked below would prove nothing.
        for (int i = 0; i < 100; ++i)
            rig.proc.resGate[3].getNextValue();
        rig.set (PARAM_MIDI_STOP_MODE, (float) MidiStage::stopNo);
        rig.block();
        for (int k = 0; k < kNumHeads; ++k)
        {
            // Current values are compared here, not targets, because the gates must be open at
            // once and not start a new ramp.
            EXPECT_EQ (rig.proc.resGate[k].getCurrentValue(), 1.0f) << k;
            EXPECT_EQ (rig.proc.ringGate[k].getCurrentValue(), 1.0f) << k;
            EXPECT_FALSE (rig.proc.resGate[k].isSmoothing()) << k;
        }
        rig.on (62);
        rig.off (62);
        EXPECT_EQ (rig.proc.resGate[0].getTargetValue(), 1.0f);
        EXPECT_EQ (rig.proc.headLastNote[1].load(), 62);
    }
}

TEST (MidiStage, ModeChangeRequestClearsTheAssignmentAtTheNextBlock)
{
    MidiRig rig (MidiStage::pitchSortedPoly);
    rig.on (60);
    rig.on (64);
    // Only raises a flag. The assignment belongs to the audio side, so it is cleared when the next
    // block runs.
    rig.proc.requestMidiAssignmentClear();
    EXPECT_EQ (rig.proc.headNote[0], 60) << "the message thread writes nothing itself";

    HostListener host;
    rig.proc.addListener (&host);
    rig.block();
    rig.proc.removeListener (&host);
    EXPECT_EQ (rig.notes(), (Notes { X, X, X, X, X, X, X, X }));
    EXPECT_EQ (rig.proc.heldNoteCount, 0);
    EXPECT_TRUE (host.changes.empty()) << "cleared before the held notes are refreshed";
    EXPECT_EQ (rig.proc.headLastNote[0].load(), 60);
    EXPECT_FALSE (rig.proc.midiAssignmentClearRequested.load());

    // The note lands on head 0 because the held list was emptied. Had 60 and 64 survived, sorting
    // would have put 67 on head 2.
    rig.on (67);
    EXPECT_EQ (rig.notes(), (Notes { 67, X, X, X, X, X, X, X }));
}

TEST (MidiStage, TuningMasterRetunesHeldNotesEveryBlock)
{
    // The library path is global to the process, so it is cleared again at the end, after the rig
    // in the inner scope is gone.
    mtsesp::overrideMasterLibraryPaths ({ FakeMaster::path() });
    {
        FakeMaster::setActive (false);
        MidiRig rig;
        rig.on (69);
        // Round robin gives this second 69 to head 1, so heads 0 and 1 hold the same key on
        // different channels.
        rig.on (69, 6); // channel index 5 has its own table (the global one doubled)
        EXPECT_NEAR (rig.resPitchHz[0], 440.0f, 0.01f);

        FakeMaster::setActive (true);
        // No new note is needed: held notes are tuned again in each block. Head 0 moves from 440
        // to 432 Hz, and head 1 takes its channel's table at 2 * 432 = 864.
        rig.block();
        EXPECT_NEAR (rig.resPitchHz[0], 432.0f, 0.01f);
        EXPECT_NEAR (rig.hostPitch (0), 432.0f, 0.051f);
        EXPECT_NEAR (rig.resPitchHz[1], 864.0f, 0.01f);

        rig.on (70);
        // In the fake master's scale one key is 1/24 of an octave, so key 70 is about 444.66 Hz
        // and not the 457.69 Hz a semitone would give.
        EXPECT_NEAR (rig.resPitchHz[2], 432.0f * std::pow (2.0f, 1.0f / 24.0f), 0.01f);

        // Without a master the notes fall back to the frequency they were given.
        FakeMaster::setActive (false);
        rig.block();
        // Head 0 was struck before the master was active and returns to 440. Head 2 was struck
        // under it, so its stored frequency is the master's and does not change.
        EXPECT_NEAR (rig.resPitchHz[0], 440.0f, 0.01f);
        EXPECT_NEAR (rig.resPitchHz[2], 432.0f * std::pow (2.0f, 1.0f / 24.0f), 0.01f);
        FakeMaster::setActive (true);
    }
    mtsesp::overrideMasterLibraryPaths ({});
}
