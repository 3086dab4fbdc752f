#pragma once
// Ends the process when a scope isn't left in time: code that spins or blocks
// for ever (a renderer handed NaN, an open() on a pipe) would otherwise freeze
// the run and say nothing; this names what hung and fails instead. With it,
// a cap on the address space, so that code that reads without end (from
// /dev/zero) fails on an allocation instead of taking the machine's memory.

#include <juce_core/juce_core.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace uitest
{
class Watchdog
{
public:
    Watchdog (juce::String whatRuns, int seconds) : what (std::move (whatRuns))
    {
        thread = std::thread ([this, seconds] {
            std::unique_lock<std::mutex> lock (mutex);
            if (! done.wait_for (lock, std::chrono::seconds (seconds), [this] { return finished; }))
            {
                std::fprintf (stderr, "\nHUNG: %s did not return within %d s\n", what.toRawUTF8(), seconds);
                std::fflush (stderr);
                std::_Exit (3);
            }
        });
    }

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            finished = true;
        }
        done.notify_one();
        thread.join();
    }

private:
    juce::String what;
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread thread;
};

class AddressSpaceCap
{
public:
    // Allows `extraBytes` more than the process maps now. Not under a
    // sanitizer: those reserve far more address space than they use.
    explicit AddressSpaceCap (size_t extraBytes)
    {
       #if ! (defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__))
        long pages = 0;
        if (auto* statm = std::fopen ("/proc/self/statm", "r"))
        {
            if (std::fscanf (statm, "%ld", &pages) != 1)
                pages = 0;
            std::fclose (statm);
        }
        if (pages > 0 && ::getrlimit (RLIMIT_AS, &saved) == 0)
        {
            rlimit cap = saved;
            cap.rlim_cur = (rlim_t) pages * (rlim_t) ::sysconf (_SC_PAGESIZE) + (rlim_t) extraBytes;
            if (saved.rlim_max != RLIM_INFINITY && cap.rlim_cur > saved.rlim_max)
                cap.rlim_cur = saved.rlim_max;
            active = ::setrlimit (RLIMIT_AS, &cap) == 0;
        }
       #else
        juce::ignoreUnused (extraBytes);
       #endif
    }

    ~AddressSpaceCap()
    {
        if (active)
            ::setrlimit (RLIMIT_AS, &saved);
    }

private:
    rlimit saved {};
    bool active = false;
};
} // namespace uitest
