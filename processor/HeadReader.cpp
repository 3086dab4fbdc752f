/*
 * Sizes both ramps, 144 steps at 48 kHz, and settles them at one distance.
 */
#include "processor/HeadReader.h"

void HeadReader::prepare (double sampleRate, float start) noexcept
{
    readL.reset (sampleRate, 0.003);
    readR.reset (sampleRate, 0.003);
    readL.setCurrentAndTargetValue (start);
    readR.setCurrentAndTargetValue (start);
}
