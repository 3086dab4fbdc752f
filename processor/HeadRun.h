#pragma once
// One head's per-sample values over a sub-block, kept between its stages:
// each stage runs over the whole sub-block before the next, so that the
// filters run as tight loops (the heads' filters side by side) and the stages
// without memory vectorise. Audio thread; distances in samples, gains linear.

#include "processor/SubBlock.h"

struct HeadRun
{
    static constexpr int n = SubBlock::kMaxSamples;
    float offset[n], offsetL[n], offsetR[n];
    float modDepth[n], modRate[n];
    float readDistance[2][n], fromDistance[2][n], readWeight[n];
    float durationGate[n];
    float trem[n], ringSin[n];
    float lowCut[n], highCut[n];
    float ringGate[n], resGate[n];
    float pan[2][n], gain[n], gate[n];
    float voice[2][n], out[n];

    // What the stages after the filter need to know of the sub-block.
    bool eqOn = false;
    bool eqCornersHold = false;    // EQ corners the same in every sample
    bool durationGateOpen = false; // the gate stands at 1 for the whole sub-block
    bool readFading = false;       // a read crossfade may run in the sub-block
    bool tremoloOn = false;
    bool ringOn = false;
    bool weightsHold = false;      // gain, pan and head gate the same in every sample
};
