#pragma once
// A stretch of a block shorter than the shortest read distance, so that every
// head can run over it on its own: the heads then read only samples recorded
// before it. Holds what all heads share per sample and the sums they leave for
// the output stage. Audio thread; lengths in samples, phases in turns.

#include <algorithm>

#include "processor/HeadGeometry.h"
#include "processor/ParameterIDs.h"

struct SubBlockFrame
{
    HeadGeometry geometry;        // loop length, spread, pivot, skew of the sample
};

struct SubBlock
{
    static constexpr int kMaxSamples = 128;

    int start = 0;                // first sample in the block
    int length = 0;
    // While the geometry holds, only frames[0].geometry is filled.
    SubBlockFrame frames[kMaxSamples];
    float loopLength[kMaxSamples] {};
    float loopPhase[kMaxSamples] {};
    double globalRunPhase[kMaxSamples] {};
    float feedback[kMaxSamples] {};
    float mixWet[kMaxSamples] {}, mixDry[kMaxSamples] {}; // equal-power gains of the mix
    float wetGain[kMaxSamples] {};
    float globalDepth[kMaxSamples * kNumHeads] {}; // per sample, then per enabled head in head order
    float wetSum[2][kMaxSamples] {};
    float feedbackSum[2][kMaxSamples] {};
    bool geometryHolds = false;   // loop length, spread, pivot and skew the same in every frame
    bool globalDepthHolds = false; // every global depth of the sub-block the same

    // Where each loop line's write position stands at sample i of the
    // sub-block, as the heads see it: after that sample was recorded.
    int writeIndex[2] {};
    int advance[2] {};            // 1 when the line records in this sub-block
    int lineSize = 0;

    int writeIndexAt (int line, int i) const noexcept
    {
        const int w = writeIndex[line] + advance[line] * (i + 1);
        return w >= lineSize ? w - lineSize : w;
    }
};

// The longest sub-block whose samples no head can read before it is over:
// shorter than the shortest read distance minus one. A shortest distance
// under 2 samples (rates below 400 Hz) leaves single samples, recorded first.
inline int subBlockLength (float minSpan) noexcept
{
    return std::clamp ((int) minSpan - 1, 1, SubBlock::kMaxSamples);
}
