// The editor's cost in a host: the plug-in plays in real time on an audio
// thread of its own (paced like a sound card, 48 kHz in blocks of 128) while
// its editor is open in a host window, shown or with the host's window
// unmapped. Prints the CPU time outside the audio thread (the message thread
// and whatever else the process runs) as a share of one core. Needs a display
// (a virtual one will do).

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <dlfcn.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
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
    Span (double warmUp, double measured, std::atomic<double>& audioCpu)
        : warmUpMs (warmUp * 1000.0), endMs (1000.0 * (warmUp + measured)), audio (audioCpu)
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
        }
        else if (measuring && now >= endMs)
        {
            stopTimer();
            wall = (now - wallStart) / 1000.0;
            cpu = processCpuSeconds() - cpuStart;
            audioCpu = audio.load() - audioStart;
            juce::MessageManager::getInstance()->stopDispatchLoop();
        }
    }

    double warmUpMs, endMs, started = 0.0;
    std::atomic<double>& audio;
    bool measuring = false;
    double wallStart = 0.0, cpuStart = 0.0, audioStart = 0.0;
    double wall = 0.0, cpu = 0.0, audioCpu = 0.0;
};
} // namespace

int runWithEditor (juce::AudioPluginInstance& plugin, double seconds, bool unmapped)
{
    constexpr double rate = 48000.0;
    constexpr int block = 128;
    plugin.setPlayConfigDetails (2, 2, rate, block);
    plugin.prepareToPlay (rate, block);

    std::atomic<bool> stop { false };
    std::atomic<double> audioCpu { 0.0 };
    std::thread audio ([&]
    {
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
        if (auto* editor = plugin.createEditorIfNeeded())
        {
            window.setContentOwned (editor, true);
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
            std::printf ("editor %s: %.1f s, outside the audio thread %.2f CPU-s = %.1f %% of one core; "
                         "audio thread %.1f %%\n",
                         unmapped ? "unmapped" : "shown", span.wall, outside, 100.0 * outside / span.wall,
                         100.0 * span.audioCpu / span.wall);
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
