#pragma once
// The per-head identifiers the editor's refresh reads every tick, spelled out
// once per process by the first editor and shared by every later one.
// Message thread.

#include <juce_core/juce_core.h>

#include "processor/ParameterIDs.h"

struct EditorParamIDs
{
    juce::String headGain[kNumHeads], headEnabled[kNumHeads], headModDepth[kNumHeads], headModWave[kNumHeads],
        headOffset[kNumHeads], headOffsetL[kNumHeads], headOffsetR[kNumHeads],
        ringTranspose[kNumHeads], resTranspose[kNumHeads];

    // Filled on the first call; later calls return the same table.
    static const EditorParamIDs& get()
    {
        static const EditorParamIDs ids;
        return ids;
    }

private:
    EditorParamIDs()
    {
        for (int h = 0; h < kNumHeads; ++h)
        {
            const juce::String n (h);
            headGain[h] = "headGain_" + n;
            headEnabled[h] = "headEnabled_" + n;
            headModDepth[h] = "headModDepth_" + n;
            headModWave[h] = "headModWave_" + n;
            headOffset[h] = "headOffset_" + n;
            headOffsetL[h] = "headOffsetL_" + n;
            headOffsetR[h] = "headOffsetR_" + n;
            ringTranspose[h] = "ringMidiTranspose_" + n;
            resTranspose[h] = "resMidiTranspose_" + n;
        }
    }
};
