#pragma once
// An 80-band logarithmic spectrum (20 Hz to 20 kHz) of the processor's output, as a
// filled curve or as bars. Message thread (20 Hz timer); band levels 0..1 over -80..0 dB.

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/ScopeCanvas.h"
#include "ui/controls/ScopeFrame.h"
#include "ui/controls/ScopeTraceRaster.h"
#include "ui/controls/SpectrumTransform.h"

#include <atomic>
#include <cstdint>
#include <utility>

class WendrelixAudioProcessor;

class SpectrumView : public juce::Component, private juce::Timer
{
public:
    static constexpr int kOrder = 12;
    static constexpr int kSize = 1 << kOrder;      // 4096, also the ring's size
    static constexpr int kBands = 80;

    SpectrumView();

    // One analysis tick: windows the 4096 ring entries starting at the newest one,
    // transforms them and moves every band towards its new level. A rate of 0 or
    // less stands for 44100 Hz.
    void fetchData (const std::atomic<float>* ringData, int newestIndex, double rate);

    // First and last FFT bin of a band, for bins binWidth Hz apart; lo > hi marks an
    // empty band.
    static std::pair<int, int> bandBins (int band, float binWidth);

    // Sets the source and starts the 20 Hz refresh; the editor calls it once its
    // processor is ready.
    void setProcessor (WendrelixAudioProcessor* source);

    // What the 20 Hz timer does: analyses the processor's newest window and
    // repaints. A window the same as the last one is not transformed again (its
    // band targets are kept), and bands that would be drawn where they already
    // are are not drawn again. Nothing without a processor.
    void refresh();

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;

    WendrelixAudioProcessor* processor = nullptr;  // null until the editor sets it
    SpectrumTransform transform { kOrder };
    float fftData[kSize] {};                       // the windowed input
    float magnitude[kSize / 2] {};                 // its bins' magnitudes
    float bandLevel[kBands] {};
    double sampleRate = 44100.0;
    bool barMode = false;
    juce::Image overlay;
    int overlaySize[2] {};
    ScopeFrame::Cache frameCache;                     // the editor sets its backdrop

private:
    void timerCallback() override;
    void paintCurve (float plotW, float bottom);
    void paintBars (juce::Graphics& g, float plotW, float bottom);

    // Moves every band a step towards its target: fast up, slow down.
    void approachTargets();
    // True when the ring holds the same window as at the last call; keeps a copy.
    bool sameWindowAsBefore (const std::atomic<float>* ringData, int newestIndex);

    float window[kSize] {};                        // Hann coefficients, made once
    float bandTarget[kBands] {};                   // the levels the last analysis found
    float bandBinWidth = 0.0f;                     // the bin width bandEdges were found for; none yet
    std::pair<int, int> bandEdges[kBands] {};      // bandBins at that width
    std::uint32_t lastInput[kSize] {};             // the last window's raw bits
    double lastInputRate = 0.0;                    // and the rate it was analysed at; none yet
    float paintedLevel[kBands] {};                 // bandLevel as the last paint drew it
    bool everPainted = false;
    float pointX[kBands] {}, pointY[kBands] {}, areaBottom[kBands] {};
    ScopeTraceRaster curveRaster;
    ScopeCanvas canvas;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumView)
};
