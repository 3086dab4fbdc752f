#pragma once
// Where every random generator of the product takes its seed: the position
// modulators' and filter LFOs' random waves, the randomisers, the disk view.
// A user always gets a generator seeded from the clock, so no two runs
// repeat; a test pins the seeds so that a failing run can be replayed.
// Any thread: a generator is made where its owner is made, never on the
// audio thread.

#include <juce_core/juce_core.h>

#include <atomic>

namespace random_seeds
{
inline std::atomic<bool> pinned { false };
inline std::atomic<juce::uint64> nextPinned { 0 };

// From now on, the n-th generator made draws a sequence that depends only on
// `seed` and n.
inline void pin (juce::int64 seed) noexcept
{
    nextPinned.store ((juce::uint64) seed * 0x9e3779b97f4a7c15ULL, std::memory_order_relaxed);
    pinned.store (true, std::memory_order_relaxed);
}

inline void unpin() noexcept { pinned.store (false, std::memory_order_relaxed); }

// A fresh generator: seeded from the clock, or the next of the pinned ones.
inline juce::Random make()
{
    if (! pinned.load (std::memory_order_relaxed))
        return {};

    // splitmix64, so that neighbouring seeds give unrelated sequences.
    auto z = nextPinned.fetch_add (0x9e3779b97f4a7c15ULL, std::memory_order_relaxed) + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return juce::Random ((juce::int64) (z ^ (z >> 31)));
}
} // namespace random_seeds
