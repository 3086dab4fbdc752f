#pragma once
// A triggered 256-sample trace of the processor's output, as a filled line or as bars.
// Message thread (30 Hz timer); samples are linear amplitude, positions in pixels.

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/ScopeCanvas.h"
#include "ui/controls/ScopeFrame.h"
#include "ui/controls/ScopeTraceRaster.h"

#include <atomic>

class WendrelixAudioProcessor;

class OscilloscopeView : public juce::Component, private juce::Timer
{
public:
    static constexpr int kRingSize = 4096;
    static constexpr int kWindow = 512;
    static constexpr int kTrace = 256;

    OscilloscopeView() = default;

    // Copies the 512 entries before the newest one (oldest first) out of a 4096-entry
    // ring whose newest entry is at writeIndex, and finds the trigger.
    void capture (const std::atomic<float>* ringData, int writeIndex);

    // Sets the source and starts the 30 Hz refresh; the editor calls it once its
    // processor is ready.
    void setProcessor (WendrelixAudioProcessor* source);

    // What the 30 Hz timer does: captures the newest window from the processor
    // and repaints, unless the trace would be drawn where it already is (the
    // same window, and a gain that has settled). Nothing without a processor.
    void refresh();

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;

    WendrelixAudioProcessor* processor = nullptr;     // null until the editor sets it
    float samples[kWindow] {};
    int triggerIndex = 0;
    float peak = 0.001f;
    float pointX[kWindow] {};
    float pointY[kWindow] {};
    bool barMode = false;
    juce::Image overlay;
    int overlaySize[2] {};
    ScopeFrame::Cache frameCache;                     // the editor sets its backdrop

private:
    void timerCallback() override;
    // The gain the next paint would draw with, advancing nothing.
    float nextGain() const;
    bool traceWouldMove (const float (&before)[kWindow], int triggerBefore) const;
    void paintLine (int n, float mid);
    void paintBars (juce::Graphics& g, int n, float mid, float h);

    float paintedGain = -1.0f;                        // the last paint's; none yet
    float areaTop[kWindow] {}, areaBottom[kWindow] {}; // the fill's edges at each point
    ScopeTraceRaster traceRaster;
    ScopeCanvas canvas;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscilloscopeView)
};
