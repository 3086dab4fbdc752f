#pragma once
// The delay-line resonators' saturation eight values at a time, for
// processors with AVX (checked at run time): the same operations per value as
// saturateRun, so the same floats. Audio thread; pure.

#include "processor/WideLanes.h"

// x[i] = saturateSample (x[i]) in place; only where wideLanesAvailable().
void saturateRunWide (float* x, int n) noexcept;
