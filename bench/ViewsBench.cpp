// Message-thread cost of the live views at their sizes in the 924 x 677 editor:
// one paint of each, and one model update, capture or spectrum analysis tick.
#include <benchmark/benchmark.h>

#include "ui/controls/DiskVisualizer.h"
#include "ui/controls/OscilloscopeView.h"
#include "ui/controls/SpectrumView.h"

#include <atomic>
#include <cmath>

namespace
{
struct TestRing
{
    std::atomic<float> data[4096] {};
    TestRing()
    {
        for (int i = 0; i < 4096; ++i)
            data[i].store (0.7f * std::sin (0.031f * (float) i) + 0.2f * std::sin (0.57f * (float) i));
    }
};

DiskVisualizer::ModelInput busyDiskInput (float t)
{
    DiskVisualizer::ModelInput in;
    in.rotation = t;
    in.spread = 0.8f;
    in.pivot = 0.1f;
    in.skew = 0.3f;
    // Rotation takes t as it is, while the phase keeps only the fraction: t = 1.3 would give a
    // phase of 0.3. A negative t would give a negative phase, since fmod keeps the sign.
    in.globalPhase = std::fmod (t, 1.0f);
    in.globalDepth = 0.4f;
    in.globalWave = 6;
    in.inputLevel = 0.5f;
    for (int k = 0; k < DiskVisualizer::kHeads; ++k)
    {
        in.gain[k] = 0.8f;
        in.enabled[k] = true;
        in.levelL[k] = in.levelR[k] = 0.3f;
        in.offsetL[k] = 0.5f;
        in.offsetR[k] = -0.5f;
    }
    for (int j = 0; j < DiskVisualizer::kDiskRingSize; ++j)
        in.ring[j] = 0.9f * std::sin (0.05f * (float) j);   // every degree drawn
    return in;
}

// Calls the view's own paint directly, so neither child components nor a repaint region take part.
// The view must hold its data and display mode before the call, because the warm-up paint already
// uses them. Later paints draw over the same image, which is not cleared in between.
template <typename View>
void paintLoop (benchmark::State& state, View& view, int w, int h)
{
    view.setSize (w, h);
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    view.paint (g);   // builds the cached overlay outside the measurement
    for (auto _ : state)
        view.paint (g);
}
} // namespace

static void DiskUpdateModel (benchmark::State& state)
{
    DiskVisualizer view;
    // Built once outside the loop, so the sines that fill the ring are not timed; each iteration
    // passes the same model again.
    const auto in = busyDiskInput (0.3f);
    for (auto _ : state)
    {
        view.updateModel (in);
        benchmark::DoNotOptimize (view.labelAngle);
    }
}
BENCHMARK (DiskUpdateModel);

static void DiskPaint (benchmark::State& state)
{
    DiskVisualizer view;
    view.updateModel (busyDiskInput (0.3f));
    view.showWaveform = state.range (0) != 0;
    paintLoop (state, view, 256, 256);
}
BENCHMARK (DiskPaint)->ArgName ("wave")->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

static void ScopeCapture (benchmark::State& state)
{
    // Static because the library may call this function several times while it settles the
    // iteration count; the 4096 sines are then computed only once.
    static TestRing ring;
    OscilloscopeView view;
    for (auto _ : state)
    {
        view.capture (ring.data, 1234);
        benchmark::DoNotOptimize (view.samples);
    }
}
BENCHMARK (ScopeCapture);

static void ScopePaint (benchmark::State& state)
{
    static TestRing ring;
    OscilloscopeView view;
    view.capture (ring.data, 1234);
    view.barMode = state.range (0) != 0;
    paintLoop (state, view, 225, 90);
}
BENCHMARK (ScopePaint)->ArgName ("bars")->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

static void SpectrumFetch (benchmark::State& state)
{
    static TestRing ring;
    SpectrumView view;
    for (auto _ : state)
    {
        view.fetchData (ring.data, 1234, 48000.0);
        benchmark::DoNotOptimize (view.bandLevel);
    }
}
BENCHMARK (SpectrumFetch)->Unit (benchmark::kMicrosecond);

static void SpectrumPaint (benchmark::State& state)
{
    static TestRing ring;
    SpectrumView view;
    // Repeated fetches of the same data before timing, so the picture shows levels left by several
    // updates rather than by a single one.
    for (int i = 0; i < 10; ++i)
        view.fetchData (ring.data, 1234, 48000.0);
    view.barMode = state.range (0) != 0;
    paintLoop (state, view, 225, 90);
}
BENCHMARK (SpectrumPaint)->ArgName ("bars")->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

static void DiskPaintQuiet (benchmark::State& state)
{
    DiskVisualizer view;
    auto in = busyDiskInput (0.3f);
    // Only the ring is silenced; gains, levels and offsets stay as in the busy input.
    std::fill (std::begin (in.ring), std::end (in.ring), 0.0f);
    view.updateModel (in);
    paintLoop (state, view, 256, 256);
}
BENCHMARK (DiskPaintQuiet)->Unit (benchmark::kMicrosecond);
