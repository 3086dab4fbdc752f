/*
 * Turns a block's MIDI events into note assignments per head, and those into resonator and ring
 * frequencies and gate targets. Each run first reads the settings, then retunes the heads that
 * already hold a note, then applies the events in order, so an event sees the block's settings and
 * overrides the refresh. The assignments live in the processor and last from block to block, with
 * -1 marking a head without a note; the mode, stop choice and MIDI switch are read anew each time.
 */
#include "processor/MidiStage.h"

#include <cmath>

#include "processor/PluginProcessor.h"

MidiStage::MidiStage (WendrelixAudioProcessor& processor, HeadIo headIo) noexcept
    : proc (processor), io (headIo)
{
}

void MidiStage::clearAssignment (WendrelixAudioProcessor& p) noexcept
{
    for (auto& note : p.headNote)
        note = -1;
    // Resetting the count is enough to empty the list: entries past it are not read before being
    // written again.
    p.heldNoteCount = 0;
}

void MidiStage::run (const juce::MidiBuffer& midi) noexcept
{
    // The editor's MIDI-mode change lands here, before anything reads the notes.
    if (proc.midiAssignmentClearRequested.exchange (false))
        clearAssignment (proc);

    readSettingsAndGates();
    refreshHeldNotes();
    for (const auto event : midi)
        handle (event.getMessage());
}

void MidiStage::readSettingsAndGates() noexcept
{
    // Through the engine's handles: a look-up by identifier is a tree search
    // with string compares, which short blocks would pay for every time.
    using P = EngineParameters;
    const auto& params = proc.engineParameters();
    midiOn = P::isOn (params.midiEnabled);
    mode = P::index (params.midiMode);
    stop = P::index (params.midiStopMode);

    // Uses the notes as they were before this block's events, so a head's gate
    // follows its note one block later.
    for (int k = 0; k < kNumHeads; ++k)
        proc.headGate[k].setTargetValue (midiOn && stop == stopAll && proc.headNote[k] < 0 ? 0.0f : 1.0f);

    // Runs once on entering this mode. Neither assignNoteToHead nor releaseTail moves these gates
    // while it lasts, so a gate left at 0 by another mode would otherwise stay shut.
    if (stop == stopNo && ! proc.stopNoLatched)
        for (int k = 0; k < kNumHeads; ++k)
        {
            proc.ringGate[k].setCurrentAndTargetValue (1.0f);
            proc.resGate[k].setCurrentAndTargetValue (1.0f);
        }
    proc.stopNoLatched = stop == stopNo;
}

void MidiStage::releaseHead (int head) noexcept
{
    proc.headNote[head] = -1;
    proc.headNoteFreq[head] = 0.0f;
}

void MidiStage::refreshHeldNotes() noexcept
{
    const bool hasMaster = MTS_HasMaster (proc.mtsClient);
    for (int k = 0; k < kNumHeads; ++k)
    {
        // A free head is skipped, so its tuning in the block record stands as it was read.
        if (proc.headNote[k] < 0)
            continue;
        if (! midiOn || ! io.headMidiEnabled[k])
        {
            releaseHead (k);
            continue;
        }
        // Every held note reaches the host once per block, retuned while a master is connected.
        const float f = hasMaster ? noteFrequency (proc.headNote[k], proc.headNoteChannel[k]) : proc.headNoteFreq[k];
        // The retuned value is not stored: headNoteFreq keeps the frequency of the last
        // assignment, and the note returns to it once the master disconnects.
        noteTuning (k, f);
    }
}

float MidiStage::noteFrequency (int note, std::int8_t channel) const noexcept
{
    return (float) MTS_NoteToFrequency (proc.mtsClient, (char) note, (char) channel);
}

void MidiStage::handle (const juce::MidiMessage& message) noexcept
{
    // A note-on with velocity 0 is refused here and taken as a note-off by the next branch.
    if (message.isNoteOn (false))
    {
        // Counts note-ons even while MIDI is off.
        proc.noteOnCounter.fetch_add (1);
        if (midiOn)
        {
            const int note = message.getNoteNumber();
            const auto channel = (std::int8_t) (message.getChannel() - 1);
            noteOn (note, channel, noteFrequency (note, channel));
        }
    }
    else if (message.isNoteOff (true))
    {
        if (midiOn)
        {
            noteOff (message.getNoteNumber());
            // Must follow noteOff, since it closes the gates of the heads that are without a note
            // by then.
            releaseTail();
        }
    }
    else if (message.isPitchWheel())
    {
        // The wheel runs from 0 to 16383 with its centre at 8192: 0 gives -12 semitones, 12288
        // gives +6, and the top just under +12.
        proc.pitchBendSemitones = (float) (message.getPitchWheelValue() - 8192) / 8192.0f * 12.0f;
    }
}

// Keeps a repeated note on the head that already plays it, so that it does not take up a second
// one.
bool MidiStage::retrigger (int note, std::int8_t channel, float freq) noexcept
{
    for (int k = 0; k < kNumHeads; ++k)
        if (eligible (k) && proc.headNote[k] == note)
        {
            assignNoteToHead (k, freq, note, channel);
            return true;
        }
    return false;
}

// Searches one full turn from nextHead. If nextHead is 2, head 2 is unsuitable and head 3 fits,
// the note goes to 3 and the next search starts after it. Without onlyFree a held head is taken
// over.
bool MidiStage::tryRoundRobin (int note, std::int8_t channel, float freq, bool onlyFree) noexcept
{
    const int start = proc.nextHead;
    for (int t = 0; t < kNumHeads; ++t)
    {
        const int c = (start + t) % kNumHeads;
        proc.nextHead = (c + 1) % kNumHeads;
        if (eligible (c) && (! onlyFree || proc.headNote[c] < 0))
        {
            assignNoteToHead (c, freq, note, channel);
            return true;
        }
    }
    proc.nextHead = start;
    return false;
}

void MidiStage::noteOn (int note, std::int8_t channel, float freq) noexcept
{
    switch (mode)
    {
        case pitchSortedPoly:
        {
            // The held list stays ascending and free of duplicates. With room left, adding 62 to
            // 48, 60, 64 stops at position 2, shifts 64 up and gives 48, 60, 62, 64. A new note is
            // dropped when the list is full.
            auto* held = proc.heldNotes;
            int& count = proc.heldNoteCount;
            int pos = 0;
            while (pos < count && held[pos] < note)
                ++pos;
            const bool alreadyHeld = pos < count && held[pos] == note;
            if (! alreadyHeld && count < kNumHeads)
            {
                for (int i = count; i > pos; --i)
                    held[i] = held[i - 1];
                held[pos] = note;
                ++count;
            }
            redistribute (channel);
            break;
        }
        // With every eligible head busy the new note is dropped; nothing is taken over.
        case polyphonicRR:
            if (! retrigger (note, channel, freq))
                tryRoundRobin (note, channel, freq, true);
            break;
        case polyAlloc:
        {
            if (retrigger (note, channel, freq))
                break;
            int firstEligible = -1;
            for (int k = 0; k < kNumHeads; ++k)
            {
                if (! eligible (k))
                    continue;
                if (proc.headNote[k] < 0)
                {
                    assignNoteToHead (k, freq, note, channel);
                    return;
                }
                if (firstEligible < 0)
                    firstEligible = k;
            }
            // No head is free, so the lowest-numbered eligible one gives up its note.
            if (firstEligible >= 0)
                assignNoteToHead (firstEligible, freq, note, channel);
            break;
        }
        default:
            tryRoundRobin (note, channel, freq, false);
            break;
    }
}

void MidiStage::noteOff (int note) noexcept
{
    if (mode == pitchSortedPoly)
    {
        auto* held = proc.heldNotes;
        int& count = proc.heldNoteCount;
        for (int i = 0; i < count; ++i)
            if (held[i] == note)
            {
                for (int j = i; j + 1 < count; ++j)
                    held[j] = held[j + 1];
                --count;
                break;
            }
        redistribute (-1);
        return;
    }

    // Clears every match, because plain round robin can put the same note on several heads.
    for (auto& headNote : proc.headNote)
        if (headNote == note)
            headNote = -1;
}

void MidiStage::redistribute (std::int8_t channel) noexcept
{
    // The lowest held note plays on the lowest-numbered eligible head, and so on;
    // notes beyond the eligible heads stay silent until lower ones are released.
    int eligibleHeads[kNumHeads];
    int numEligible = 0;
    for (int k = 0; k < kNumHeads; ++k)
        if (eligible (k))
            eligibleHeads[numEligible++] = k;

    // Clearing first leaves heads that get no note below at -1, which is how releaseTail finds
    // them after a note-off.
    for (auto& headNote : proc.headNote)
        headNote = -1;

    const int n = std::min (numEligible, proc.heldNoteCount);
    for (int i = 0; i < n; ++i)
    {
        const int note = proc.heldNotes[i];
        assignNoteToHead (eligibleHeads[i], noteFrequency (note, channel), note, channel);
    }
}

void MidiStage::releaseTail() noexcept
{
    // In this mode the tails ring on after a release.
    if (stop == stopNo)
        return;
    for (int k = 0; k < kNumHeads; ++k)
        if (proc.headNote[k] < 0)
        {
            proc.ringGate[k].setTargetValue (0.0f);
            proc.resGate[k].setTargetValue (0.0f);
            proc.headLastNote[k].store (-1, std::memory_order_relaxed);
        }
}

void MidiStage::assignNoteToHead (int head, float freq, int note, std::int8_t channel) noexcept
{
    proc.headNote[head] = note;
    proc.headNoteFreq[head] = freq;
    noteTuning (head, freq);
    proc.headLastNote[head].store (note, std::memory_order_relaxed);
    proc.headNoteChannel[head] = channel;
    // With stopNo the gates already stand at 1.
    if (stop != stopNo)
    {
        proc.ringGate[head].setTargetValue (1.0f);
        proc.resGate[head].setTargetValue (1.0f);
    }
}

void MidiStage::noteTuning (int head, float freq) noexcept
{
    const auto& h = proc.engineParameters().heads[head];
    const float resTranspose = EngineParameters::get (h.resMidiTranspose);
    const float ringTranspose = EngineParameters::get (h.ringMidiTranspose);
    // For 3000 Hz transposed up 12 semitones, the resonator is held at 4000 Hz while the ring
    // below goes to 6000 Hz.
    const float resHz = juce::jlimit (20.0f, 4000.0f, freq * std::exp2 (resTranspose / 12.0f));
    // No ceiling for the ring: a high note transposed up may go far above the knob's range.
    const float ringHz = std::max (10.0f, freq * std::exp2 (ringTranspose / 12.0f));

    io.resPitchHz[head] = resHz;
    io.ringFreqHz[head] = ringHz;

    // The host takes a normalised value, hence the conversion from Hz to 0..1.
    if (auto* pitch = h.resPitchParameter)
        pitch->setValueNotifyingHost (pitch->convertTo0to1 (resHz));
}
