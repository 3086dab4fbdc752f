/*
 * Computes one period of sine, then regroups the finished table into neighbouring pairs.
 */
#include "processor/SinTable.h"

#include <cmath>

SinTable::SinTable() noexcept
{
    values[0] = 0.0f;
    for (int j = 1; j <= kSinTableSize; ++j)
        values[j] = std::sin ((float) j * 6.2831855f * 0.0009765625f);
}

const SinTable gSinTable;

SinPairTable::SinPairTable() noexcept
{
    // The last step, 1023, takes its upper end from the closing entry 1024.
    for (int j = 0; j < kSinTableSize; ++j)
    {
        pairs[j][0] = gSinTable[j];
        pairs[j][1] = gSinTable[j + 1];
    }
}

// Defined after gSinTable, so built from it.
const SinPairTable gSinPairs;
