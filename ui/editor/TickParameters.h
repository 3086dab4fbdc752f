#pragma once
// The parameters the editor's refresh tick reads, looked up once per editor:
// sixty times a second by pointer instead of by identifier. Message thread;
// the values are the tree's raw atomics, loaded with relaxed ordering.

#include <juce_audio_processors/juce_audio_processors.h>

#include "ui/editor/EditorParamIDs.h"

#include <atomic>

struct TickParameters
{
    using Value = const std::atomic<float>*;

    explicit TickParameters (juce::AudioProcessorValueTreeState& tree)
    {
        const auto find = [&tree] (const juce::String& id) -> Value { return tree.getRawParameterValue (id); };
        midiEnabled = find (PARAM_MIDI_ENABLED);
        fbBoost = find (PARAM_FB_BOOST);
        spread = find (PARAM_HEAD_SPREAD);
        pivot = find ("spreadPivot");
        skew = find ("spreadSkew");
        modMode = find (PARAM_MOD_MODE);
        modDepth = find (PARAM_MOD_DEPTH);
        modWave = find (PARAM_MOD_WAVE);
        stopMode = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (PARAM_MIDI_STOP_MODE));
        midiMode = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (PARAM_MIDI_MODE));

        const auto& ids = EditorParamIDs::get();
        for (int h = 0; h < kNumHeads; ++h)
        {
            headGain[h] = find (ids.headGain[h]);
            headEnabled[h] = find (ids.headEnabled[h]);
            headModDepth[h] = find (ids.headModDepth[h]);
            headModWave[h] = find (ids.headModWave[h]);
            headOffset[h] = find (ids.headOffset[h]);
            headOffsetL[h] = find (ids.headOffsetL[h]);
            headOffsetR[h] = find (ids.headOffsetR[h]);
            ringTranspose[h] = find (ids.ringTranspose[h]);
            resTranspose[h] = find (ids.resTranspose[h]);
        }
    }

    // A parameter the tree does not have reads as 0.
    static float read (Value v) noexcept { return v != nullptr ? v->load (std::memory_order_relaxed) : 0.0f; }

    Value midiEnabled = nullptr, fbBoost = nullptr, spread = nullptr, pivot = nullptr, skew = nullptr,
          modMode = nullptr, modDepth = nullptr, modWave = nullptr;
    Value headGain[kNumHeads] {}, headEnabled[kNumHeads] {}, headModDepth[kNumHeads] {}, headModWave[kNumHeads] {},
          headOffset[kNumHeads] {}, headOffsetL[kNumHeads] {}, headOffsetR[kNumHeads] {},
          ringTranspose[kNumHeads] {}, resTranspose[kNumHeads] {};
    juce::AudioParameterChoice* stopMode = nullptr;
    juce::AudioParameterChoice* midiMode = nullptr;
};
