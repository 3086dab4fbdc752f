#pragma once
// The delay-line resonators' saturation eight values at a time, for
// processors with AVX (checked at run time): the same operations per value as
// saturateRun, so the same floats. Audio thread; pure.

// Whether this processor runs saturateRunWide (asked once).
bool wideSaturationAvailable() noexcept;

// x[i] = saturateSample (x[i]) in place; only where wideSaturationAvailable().
void saturateRunWide (float* x, int n) noexcept;
