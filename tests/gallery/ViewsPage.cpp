// Gallery page of the live views fed with made-up values: the disk in both ring
// styles and several head layouts, the oscilloscope and the spectrum in both styles.
#include "Gallery.h"

#include "ui/controls/DiskVisualizer.h"
#include "ui/controls/OscilloscopeView.h"
#include "ui/controls/SpectrumView.h"

#include <atomic>
#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
using Input = DiskVisualizer::ModelInput;

// Sample source for the scope and spectrum views, zeroed on construction. Atomics cannot be
// copied, so buildScopes fills each ring in place with store().
struct Ring
{
    std::atomic<float> data[OscilloscopeView::kRingSize] {};
};

// Returns a complete model in which only the three layout values vary; buildDisks overwrites
// single fields of it for the unusual cases.
Input spreadHeads (float spread, float pivot, float skew)
{
    Input in;
    in.rotation = 0.7f;
    in.spread = spread;
    in.pivot = pivot;
    in.skew = skew;
    in.inputLevel = 0.4f;
    for (int k = 0; k < DiskVisualizer::kHeads; ++k)
    {
        // Gains climb by 0.1 per head, so head 0 gets 0.25 and head 3 gets 0.55, which makes the
        // heads distinguishable.
        in.gain[k] = 0.25f + 0.1f * (float) k;
        in.enabled[k] = true;
        in.levelL[k] = 0.25f;
        in.offsetL[k] = 0.6f;
        in.offsetR[k] = -0.6f;
    }
    // A decaying sine: it peaks at about 1.12 near j = 17, and by j = 250 its envelope has dropped
    // to about 0.44.
    for (int j = 0; j < DiskVisualizer::kDiskRingSize; ++j)
        in.ring[j] = 1.2f * std::sin (0.09f * (float) j) * std::exp (-0.004f * (float) j);
    in.ringWriteIndex = 0;
    return in;
}

void disk (gallery::Sheet& s, const Input& in, bool wave, int selected, const juce::String& caption)
{
    auto& view = s.make<DiskVisualizer> (256, 256, caption);
    for (int tick = 0; tick < 4; ++tick)   // let the smoothers settle
        view.updateModel (in);
    view.showWaveform = wave;
    view.selectedHead = selected;
}

void buildDisks (gallery::Sheet& s)
{
    s.newRow ("Disk");
    disk (s, spreadHeads (1.0f, 0.0f, 0.0f), false, 0, "VU, full spread");
    disk (s, spreadHeads (1.0f, 0.0f, 0.0f), true, 0, "WAVE, full spread");
    disk (s, spreadHeads (0.4f, 0.3f, 0.6f), false, 3, "spread 0.4, pivot 0.3, skew 0.6");

    auto unlit = spreadHeads (0.0f, 0.75f, 0.0f);
    // Even heads go dark. Head 5, selected below, is odd and so stays enabled, as does head 1 with
    // its gain of almost nothing.
    for (int k = 0; k < DiskVisualizer::kHeads; k += 2)
        unlit.enabled[k] = false;
    unlit.gain[1] = 0.02f;
    unlit.inputLevel = 0.0f;
    std::fill (std::begin (unlit.ring), std::end (unlit.ring), 0.0f);
    disk (s, unlit, false, 5, "no spread, some heads unlit, silent");

    auto over = spreadHeads (1.0f, 0.125f, -0.5f);
    // A lopsided square wave in runs of 30 samples: 0 to 29 hold 1.5, 30 to 59 hold -3.0, and so
    // on.
    for (int j = 0; j < DiskVisualizer::kDiskRingSize; ++j)
        over.ring[j] = (j / 30) % 2 == 0 ? 1.5f : -3.0f;
    // Index 7 lies inside the first positive run, so the NaN has ordinary samples on both sides.
    over.ring[7] = std::numeric_limits<float>::quiet_NaN();
    over.inputLevel = 1.0f;
    disk (s, over, true, 7, "WAVE, over range and a NaN");
}

void buildScopes (gallery::Sheet& s)
{
    Ring sine, mix;
    for (int i = 0; i < OscilloscopeView::kRingSize; ++i)
    {
        // The sine repeats about every 126 samples. The mixture's amplitudes add up to 0.9, so it
        // stays within -1 to 1.
        const float t = (float) i;
        sine.data[i].store (std::sin (0.05f * t));
        mix.data[i].store (0.5f * std::sin (0.021f * t) + 0.3f * std::sin (0.37f * t) + 0.1f * std::sin (1.9f * t));
    }

    s.newRow ("Oscilloscope");
    for (const bool bars : { false, true })
    {
        auto& a = s.make<OscilloscopeView> (225, 90, bars ? "sine, bars" : "sine, line");
        a.capture (sine.data, 1000);
        a.barMode = bars;
        auto& b = s.make<OscilloscopeView> (225, 90, bars ? "mixture, bars" : "mixture, line");
        b.capture (mix.data, 2500);
        b.barMode = bars;
    }
    // Gets no capture() call, so it shows the view's initial state.
    s.make<OscilloscopeView> (225, 90, "silence");

    s.newRow ("Spectrum");
    for (const bool bars : { false, true })
    {
        auto& a = s.make<SpectrumView> (225, 90, bars ? "mixture, bars" : "mixture, curve");
        // At 44100 Hz the mixture's three sines lie near 147, 2597 and 13336 Hz.
        for (int tick = 0; tick < 20; ++tick)
            a.fetchData (mix.data, 0, 44100.0);
        a.barMode = bars;
    }
    s.make<SpectrumView> (225, 90, "silence");
}

// Constructing these namespace-scope objects hands over the page names and builders; nothing here
// calls the builders directly.
const gallery::Registrar disks ("views-disk", buildDisks);
const gallery::Registrar scopes ("views-scopes", buildScopes);
} // namespace
