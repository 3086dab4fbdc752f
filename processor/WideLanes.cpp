// The one run-time choice of register width for the whole engine. Any
// thread; the first call (from prepareToPlay) settles it.

#include "processor/WideLanes.h"

#include <cstdlib>

bool wideLanesAvailable() noexcept
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool available = __builtin_cpu_supports ("avx") && std::getenv ("CARROVANE_NARROW_LANES") == nullptr;
    return available;
#else
    return false;
#endif
}
