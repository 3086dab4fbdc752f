// The editor's cost in a host: the plug-in plays in real time on an audio
// thread of its own (paced like a sound card, 48 kHz in blocks of 128) while
// its editor is open in a host window, shown or with the host's window
// unmapped. Prints the CPU time outside the audio thread (the message thread
// and whatever else the process runs) as a share of one core, and how it
// splits: the message thread (which runs the host's and the plug-in's
// callbacks alike), the host's own other threads, and the threads the
// plug-in started (its copy of the framework's timer thread). With "blank"
// the editor is never created and an empty component of its size stands in
// its place: what the host costs by itself. Needs a display (a virtual one
// will do).

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <dirent.h>
#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace
{
double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + 1.0e-6 * (double) t.tv_usec; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

// Each thread's CPU seconds so far (user and system) and the times it went
// to sleep waiting (each one a wake-up later), by thread id. On a busy
// machine the wake-ups are the steadier figure: each costs a context switch
// whose price moves with the load.
struct ThreadUse
{
    double seconds = 0.0;
    long sleeps = 0;
};

std::map<int, ThreadUse> threadCpuTimes()
{
    std::map<int, ThreadUse> times;
    static const double ticks = (double) sysconf (_SC_CLK_TCK);
    if (auto* dir = opendir ("/proc/self/task"))
    {
        while (auto* entry = readdir (dir))
        {
            const int tid = std::atoi (entry->d_name);
            if (tid <= 0)
                continue;
            std::ifstream in ("/proc/self/task/" + std::string (entry->d_name) + "/stat");
            std::string line;
            std::getline (in, line);
            // The name in parentheses may hold spaces; the fields after it are
            // state, ppid, ..., utime (12th) and stime (13th).
            const auto close = line.rfind (')');
            if (close == std::string::npos)
                continue;
            std::istringstream fields (line.substr (close + 2));
            std::string field;
            double user = 0.0, system = 0.0;
            for (int i = 1; fields >> field && i <= 13; ++i)
            {
                if (i == 12)
                    user = std::atof (field.c_str());
                else if (i == 13)
                    system = std::atof (field.c_str());
            }
            long sleeps = 0;
            std::ifstream status ("/proc/self/task/" + std::string (entry->d_name) + "/status");
            for (std::string row; std::getline (status, row);)
                if (row.rfind ("voluntary_ctxt_switches:", 0) == 0)
                    sleeps = std::atol (row.c_str() + row.find (':') + 1);
            times[tid] = { (user + system) / ticks, sleeps };
        }
        closedir (dir);
    }
    return times;
}

int currentThreadId()
{
    return (int) syscall (SYS_gettid);
}

// The plug-in brings its own copy of the framework, which sets the display's
// error handler back to the default when it shuts its part down; on a bare
// virtual display (no window manager, so some of its atoms don't exist) the
// default handler would end the run at the first harmless error.
void tolerateDisplayErrors()
{
    using Handler = int (*) (void*, void*);
    if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD))
        if (auto* setHandler = reinterpret_cast<Handler (*) (Handler)> (dlsym (x11, "XSetErrorHandler")))
            setHandler ([] (void*, void*) { return 0; });
}

struct HostWindow : juce::DocumentWindow
{
    HostWindow() : DocumentWindow ("host", juce::Colours::black, 0) {}
    void closeButtonPressed() override {}
};

// Ends the message loop after a warm-up and a measured span, noting the CPU
// times at the span's ends.
struct Span : juce::Timer
{
    Span (double warmUp, double measured, std::atomic<double>& audioThreadCpu)
        : warmUpMs (warmUp * 1000.0), endMs (1000.0 * (warmUp + measured)), audio (audioThreadCpu)
    {
        started = juce::Time::getMillisecondCounterHiRes();
        startTimer (50);
    }

    void timerCallback() override
    {
        const double now = juce::Time::getMillisecondCounterHiRes() - started;
        if (! measuring && now >= warmUpMs)
        {
            measuring = true;
            wallStart = now;
            cpuStart = processCpuSeconds();
            audioStart = audio.load();
            threadsStart = threadCpuTimes();
        }
        else if (measuring && now >= endMs)
        {
            stopTimer();
            wall = (now - wallStart) / 1000.0;
            cpu = processCpuSeconds() - cpuStart;
            audioCpu = audio.load() - audioStart;
            threadsEnd = threadCpuTimes();
            juce::MessageManager::getInstance()->stopDispatchLoop();
        }
    }

    double warmUpMs, endMs, started = 0.0;
    std::atomic<double>& audio;
    bool measuring = false;
    double wallStart = 0.0, cpuStart = 0.0, audioStart = 0.0;
    double wall = 0.0, cpu = 0.0, audioCpu = 0.0;
    std::map<int, ThreadUse> threadsStart, threadsEnd;
};

// A thread's CPU seconds over the span, from the per-thread counters (whose
// resolution is the kernel's clock tick).
struct Split
{
    double message = 0.0, hostOther = 0.0, plugin = 0.0;
    long messageWakes = 0, hostOtherWakes = 0, pluginWakes = 0;

    Split (const Span& span, int audioThread, const std::set<int>& hostThreads)
    {
        const int messageThread = (int) getpid();
        for (const auto& [tid, end] : span.threadsEnd)
        {
            const auto start = span.threadsStart.find (tid);
            const bool known = start != span.threadsStart.end();
            const double used = end.seconds - (known ? start->second.seconds : 0.0);
            const long wakes = end.sleeps - (known ? start->second.sleeps : 0);
            if (tid == messageThread)
                message += used, messageWakes += wakes;
            else if (tid == audioThread)
                continue;
            else if (hostThreads.count (tid) != 0)
                hostOther += used, hostOtherWakes += wakes;
            else
                plugin += used, pluginWakes += wakes;
        }
    }
};
} // namespace

std::set<int> threadIds()
{
    std::set<int> ids;
    for (const auto& entry : threadCpuTimes())
        ids.insert (entry.first);
    return ids;
}

int runWithEditor (juce::AudioPluginInstance& plugin, double seconds, bool unmapped, bool blank,
                   const std::set<int>& hostThreads)
{
    constexpr double rate = 48000.0;
    constexpr int block = 128;
    plugin.setPlayConfigDetails (2, 2, rate, block);
    plugin.prepareToPlay (rate, block);

    std::atomic<bool> stop { false };
    std::atomic<double> audioCpu { 0.0 };
    std::atomic<int> audioThread { 0 };
    std::thread audio ([&]
    {
        audioThread.store (currentThreadId());
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        juce::Random random (1);
        const auto period = std::chrono::microseconds ((int) (1.0e6 * block / rate));
        auto next = std::chrono::steady_clock::now();
        while (! stop.load())
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < block; ++i)
                    buffer.setSample (c, i, 0.4f * (random.nextFloat() * 2.0f - 1.0f));
            midi.clear();
            plugin.processBlock (buffer, midi);
            audioCpu.store (threadCpuSeconds());
            next += period;
            std::this_thread::sleep_until (next);
        }
    });

    int result = 0;
    tolerateDisplayErrors();
    {
        HostWindow window;
        juce::AudioProcessorEditor* editor = nullptr;
        if (blank)
        {
            struct Blank : juce::Component
            {
                Blank() { setOpaque (true); }
                void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
            };
            auto* stand = new Blank;
            stand->setSize (924, 677); // the editor's size
            window.setContentOwned (stand, true);
        }
        else if ((editor = plugin.createEditorIfNeeded()) != nullptr)
            window.setContentOwned (editor, true);

        if (blank || editor != nullptr)
        {
            window.setTopLeftPosition (20, 20);
            window.setVisible (true);
            if (unmapped)
            {
                // The host hides its own window: the plug-in's window inside it
                // stays mapped, but nothing of it can be seen.
                juce::Timer::callAfterDelay (1000, [&window] { window.setVisible (false); });
            }

            Span span (unmapped ? 3.0 : 2.0, seconds, audioCpu);
            juce::MessageManager::getInstance()->runDispatchLoop();

            const double outside = span.cpu - span.audioCpu;
            const Split split (span, audioThread.load(), hostThreads);
            const auto share = [&span] (double s) { return 100.0 * s / span.wall; };
            std::printf ("%s %s: %.1f s, outside the audio thread %.2f CPU-s = %.1f %% of one core "
                         "(message thread %.1f %%, host's other threads %.1f %%, plug-in's threads %.1f %%); "
                         "audio thread %.1f %%; wake-ups per second: message thread %.0f, host's other threads "
                         "%.0f, plug-in's threads %.0f\n",
                         blank ? "blank" : "editor", unmapped ? "unmapped" : "shown", span.wall, outside,
                         share (outside), share (split.message), share (split.hostOther), share (split.plugin),
                         share (span.audioCpu), (double) split.messageWakes / span.wall,
                         (double) split.hostOtherWakes / span.wall, (double) split.pluginWakes / span.wall);
            window.clearContentComponent();
        }
        else
        {
            std::fprintf (stderr, "the plug-in has no editor\n");
            result = 1;
        }
    }

    stop.store (true);
    audio.join();
    plugin.releaseResources();
    return result;
}
