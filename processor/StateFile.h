#pragma once
// A saved-state file as the stand-alone writes it ("Save current state..."):
// the state chunk as it stands. Reading one back goes through the same guard
// as a preset file: a regular file only, never waited on, read up to the
// largest chunk the processor takes. Message thread.

#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/GuardedXml.h"

struct StateFile
{
    StateFile() = delete;

    static constexpr size_t kMaxBytes = GuardedXml::kMaxChunkTextBytes + GuardedXml::kChunkFramingBytes;

    // Hands the file's bytes to `processor.setStateInformation`; returns why
    // it could not (the processor then untouched), or `none`. Whether the
    // bytes hold a state is the processor's business, as for a host's chunk.
    static XmlRefusal restore (juce::AudioProcessor& processor, const juce::File& file);
};
