#pragma once
// A time limit for a test step that could hang (a loop that never ends, a
// recursion the optimiser turned into one): the step runs on the test's own
// thread, as the editor's routes need, and a watchdog ends the whole test
// program with a message if the step outlives its limit, so a regression
// fails instead of freezing the run.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport
{
class HangGuard
{
public:
    HangGuard (std::string stepName, std::chrono::milliseconds limit) : what (std::move (stepName))
    {
        watchdog = std::thread ([this, limit]
        {
            std::unique_lock<std::mutex> lock (mutex);
            if (! finished.wait_for (lock, limit, [this] { return done; }))
            {
                std::fprintf (stderr, "\n%s did not finish within %lld ms: it hangs\n", what.c_str(),
                              (long long) limit.count());
                std::fflush (stderr);
                std::_Exit (3);
            }
        });
    }

    ~HangGuard()
    {
        {
            std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }
        finished.notify_all();
        watchdog.join();
    }

    HangGuard (const HangGuard&) = delete;
    HangGuard& operator= (const HangGuard&) = delete;

private:
    std::string what;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog;
};
} // namespace testsupport
