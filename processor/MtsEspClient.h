#pragma once
// Microtuning client: finds an MTS-ESP master library at run time and asks it
// for note frequencies. Without a master every answer is 12-TET (A4 = 440 Hz).
// Register/deregister run on the message thread; HasMaster and NoteToFrequency
// are real-time safe (no allocation, lock or I/O) and may run on the audio
// thread while the message thread queries the same client.
//
// A master library exports these C functions (only the first is required):
//   int           mtsMasterIsActive (void);            non-zero while a master runs
//   const double* mtsMasterTuning (void);              128 note frequencies in Hz
//   const double* mtsMasterChannelTuning (int channel); channel 0..15, or null
//   const char*   mtsMasterScaleName (void);
//   double        mtsMasterPeriodSemitones (void);
//   void          mtsMasterClientAdded (void);
//   void          mtsMasterClientRemoved (void);

#include <juce_core/juce_core.h>

struct MTSClient;

namespace mtsesp
{
// Default places of the master library on this platform, in search order.
juce::StringArray defaultMasterLibraryPaths();

// Replaces the default search list for every later MTS_RegisterClient call
// (an empty list restores the platform default). Message thread.
void overrideMasterLibraryPaths (const juce::StringArray& paths);

// Registers a client against the first library of `paths` that loads and
// exports the master interface. The library stays loaded for the process.
MTSClient* registerClientWithPaths (const juce::StringArray& paths);
} // namespace mtsesp

MTSClient* MTS_RegisterClient();
void MTS_DeregisterClient (MTSClient* client);
bool MTS_HasMaster (const MTSClient* client);
double MTS_NoteToFrequency (const MTSClient* client, char midiNote, char midiChannel);
const char* MTS_GetScaleName (const MTSClient* client);
double MTS_GetPeriodSemitones (const MTSClient* client);
