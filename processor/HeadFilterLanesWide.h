#pragma once
// The heads' filters eight lanes at a time, for processors with AVX; the
// plug-in itself is built for SSE2, so this path is chosen at run time.
// Audio thread; samples in place.

#include "processor/HeadFilterLanes.h"
#include "processor/WideLanes.h"

// processFilterLanes for eight lanes; only where wideLanesAvailable().
void processWideFilterLanes (const FilterLane (&lanes)[8], int n) noexcept;
