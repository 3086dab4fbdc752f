#include "processor/HeadReader.h"

#include "processor/EngineMath.h"

void HeadReader::prepare (double sampleRate, float start) noexcept
{
    readL.reset (sampleRate, 0.003);
    readR.reset (sampleRate, 0.003);
    readL.setCurrentAndTargetValue (start);
    readR.setCurrentAndTargetValue (start);
}

HeadRead HeadReader::next (float dL, float dR, bool jumpingWave) noexcept
{
    if (jumpingWave)
    {
        const bool jumped = std::abs (dL - readL.getCurrentValue()) > kJumpThreshold
                            || std::abs (dR - readR.getCurrentValue()) > kJumpThreshold;
        if (jumped && xfadeCount == 0)
        {
            xfadeCount = 1;
            xfadeFromL = readL.getCurrentValue();
            xfadeFromR = readR.getCurrentValue();
        }
        readL.setCurrentAndTargetValue (dL);
        readR.setCurrentAndTargetValue (dR);
    }
    else
    {
        readL.setTargetValue (dL);
        readR.setTargetValue (dR);
    }

    HeadRead r;
    r.left = readL.getNextValue();
    r.right = readR.getNextValue();
    r.fromLeft = xfadeFromL;
    r.fromRight = xfadeFromR;

    if (xfadeCount > 0)
    {
        r.weight = 0.5f - 0.5f * sinLookup ((float) xfadeCount * (1.0f / (float) kCrossfadeSamples) * 0.5f + 0.25f);
        xfadeCount = xfadeCount >= kCrossfadeSamples ? 0 : xfadeCount + 1;
    }
    return r;
}
