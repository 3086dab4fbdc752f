#include "processor/SinTable.h"

#include <cmath>

SinTable::SinTable() noexcept
{
    values[0] = 0.0f;
    for (int j = 1; j <= kSinTableSize; ++j)
        values[j] = std::sin ((float) j * 6.2831855f * 0.0009765625f);
}

const SinTable gSinTable;
