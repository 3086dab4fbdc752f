#pragma once
// Where a head reads the loop: its place on the spread line, bent by the skew,
// moved by its offsets and its modulator, and kept inside the loop.
// Audio thread; pure; distances in samples behind the write position.

struct HeadGeometry
{
    float loopLength = 1.0f;   // L this sample
    float spread = 1.0f;       // 0..1
    float pivot = 0.0f;        // 0..1 of the loop
    float skew = 0.0f;         // -1..1
    float minSpan = 1.0f;      // shortest distance
    int loopBufferLength = 0;  // longest loop
};

struct ReadDistances
{
    float left = 0.0f;
    float right = 0.0f;
};

// Head k's place before offsets and modulation: the spread line scaled
// towards the pivot and bent by the skew.
float headPlace (int head, const HeadGeometry& g) noexcept;

// The left and right distances of head k for modulator depth `depth` (the
// excursion is 0.12 x L x depth), wave value w and the three offsets (-1..1).
ReadDistances headReadDistances (int head, const HeadGeometry& g, float depth, float w,
                                 float offset, float offsetL, float offsetR) noexcept;
