#pragma once
// One period of sine in 1024 steps plus a closing entry; read by the engine's
// sine lookup with linear interpolation. Built at static initialisation.

constexpr int kSinTableSize = 1024;

struct SinTable
{
    SinTable() noexcept;
    float operator[] (int index) const noexcept { return values[index]; }
    float values[kSinTableSize + 1];
};

extern const SinTable gSinTable;

// The same values as neighbouring pairs: entry j holds values j and j + 1, so
// that an interpolated lookup reads both ends with one load.
struct SinPairTable
{
    SinPairTable() noexcept;
    float pairs[kSinTableSize][2];
};

extern const SinPairTable gSinPairs;
