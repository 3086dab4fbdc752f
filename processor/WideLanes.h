#pragma once
// Whether the engine's wider (AVX) register paths may run: only where the
// processor has AVX, and never while CARROVANE_NARROW_LANES is set in the
// environment, which keeps every path on the SSE2 baseline (to compare the
// two on one machine, or to rule the wide code out on a machine that
// misbehaves). Settled at the first call: make it off the audio thread.

bool wideLanesAvailable() noexcept;
