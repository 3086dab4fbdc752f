#pragma once
// The block's MIDI stage: deals note-ons out to the heads in four allocation modes, tunes each note
// through MTS-ESP, publishes a held note's resonator pitch to the host and drives the stop gates.
// Audio thread, once per block after the voice parameters are read; frequencies in Hz.

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

class WendrelixAudioProcessor;

class MidiStage
{
public:
    // Indices of the "midiMode" and "midiStopMode" choices.
    enum Mode { roundRobin = 0, pitchSortedPoly = 1, polyphonicRR = 2, polyAlloc = 3 };
    enum Stop { stopNo = 0, stopResRing = 1, stopAll = 2 };

    // The slice of the block record the stage works on: it reads the per-head
    // switches and overwrites the tuning of every head that holds or takes a note.
    struct HeadIo
    {
        const bool* headEnabled;
        const bool* headMidiEnabled;
        float* resPitchHz;
        float* ringFreqHz;
    };

    MidiStage (WendrelixAudioProcessor& processor, HeadIo io) noexcept;

    // Settings and stop gates, held-note refresh, then every event of `midi` in
    // buffer order; all events act from the block's first sample.
    void run (const juce::MidiBuffer& midi) noexcept;

    void assignNoteToHead (int head, float freq, int note, std::int8_t channel) noexcept;
    void noteTuning (int head, float freq) noexcept;

    // Forgets every head's note and the held list (reset request, MIDI-mode change).
    static void clearAssignment (WendrelixAudioProcessor& processor) noexcept;

private:
    void readSettingsAndGates() noexcept;
    void refreshHeldNotes() noexcept;
    void handle (const juce::MidiMessage& message) noexcept;
    void noteOn (int note, std::int8_t channel, float freq) noexcept;
    void noteOff (int note) noexcept;
    void releaseTail() noexcept;
    void redistribute (std::int8_t channel) noexcept;
    void releaseHead (int head) noexcept;
    bool tryRoundRobin (int note, std::int8_t channel, float freq, bool onlyFree) noexcept;
    bool retrigger (int note, std::int8_t channel, float freq) noexcept;
    bool eligible (int head) const noexcept { return io.headEnabled[head] && io.headMidiEnabled[head]; }
    float noteFrequency (int note, std::int8_t channel) const noexcept;

    WendrelixAudioProcessor& proc;
    HeadIo io;
    bool midiOn = false;
    int mode = roundRobin;
    int stop = stopNo;
};
