/*
 * Turns the processor's output ring into 80 smoothed band levels and draws them as a curve or
 * bars. Each timer tick runs refresh, which either analyses a new window with fetchData or, when
 * the window and rate are unchanged, only lets approachTargets move the levels on. The two halves
 * meet in bandTarget, which an analysis sets, and bandLevel, which follows it and is what gets
 * drawn. paint copies the levels it draws into paintedLevel, and refresh compares against that
 * copy to decide whether another repaint is worthwhile.
 */
#include "ui/controls/SpectrumView.h"

#include "processor/PluginProcessor.h"
#include "ui/controls/ScopeFrame.h"
#include "ui/controls/ScreenPresence.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
const juce::Colour kCyan (0xff20d4c0), kGold (0xffd4a800), kRed (0xffff4400);
}

SpectrumView::SpectrumView()
{
    // Symmetric Hann window over the whole ring.
    for (int j = 0; j < kSize; ++j)
        window[j] = j == 0 ? 0.0f
                           : 0.5f * (1.0f - std::cos ((float) j * juce::MathConstants<float>::twoPi / (float) (kSize - 1)));
}

void SpectrumView::fetchData (const std::atomic<float>* ringData, int newestIndex, double rate)
{
    sampleRate = rate > 0.0 ? rate : 44100.0;

    // One NaN in the window would turn every bin, and through the smoothing every
    // band, into NaN for good.
    for (int j = 0; j < kSize; ++j)
    {
        // The mask wraps the index because kSize is a power of two: with newestIndex 4095, j = 1
        // reads entry 0.
        const float v = ringData[(newestIndex + j) & (kSize - 1)].load (std::memory_order_relaxed);
        fftData[j] = std::isfinite (v) ? v * window[j] : 0.0f;
    }
    transform.magnitudes (fftData, magnitude);

    // The bands' bins change only with the rate.
    const float binWidth = (float) sampleRate * (1.0f / (float) kSize);
    // bandBinWidth starts at 0, so the first analysis fills the edges before the loop below reads
    // them.
    if (! (binWidth == bandBinWidth))
    {
        bandBinWidth = binWidth;
        for (int k = 0; k < kBands; ++k)
            bandEdges[k] = bandBins (k, binWidth);
    }
    for (int k = 0; k < kBands; ++k)
    {
        const auto [lo, hi] = bandEdges[k];
        float target = 0.0f;
        if (lo <= hi)
        {
            float m = 0.0f;
            for (int b = lo; b <= hi; ++b)
                m = std::max (m, magnitude[b]);
            // The band takes its loudest bin. A full-scale sine centred on a bin gives about 1024
            // after the Hann window, so 1024 / 2048 is -6 dB and a level near 0.925. The small
            // constant keeps the logarithm finite: silence gives -120 dB, which becomes 0.
            const float dB = 20.0f * std::log10 (m / (float) (kSize / 2) + 1.0e-6f);
            target = dB < -80.0f ? 0.0f : (dB > 0.0f ? 1.0f : (dB + 80.0f) / 80.0f);
        }
        bandTarget[k] = target;
    }
    approachTargets();
}

void SpectrumView::approachTargets()
{
    for (int k = 0; k < kBands; ++k)
    {
        const float target = bandTarget[k];
        // The step is a fraction of the remaining distance per call, so the speed depends on the
        // tick rate. Towards 1 a band goes 0, 0.45, 0.70; towards 0 it goes 1, 0.92, 0.85.
        bandLevel[k] += (target - bandLevel[k]) * (target > bandLevel[k] ? 0.45f : 0.08f);
    }
}

bool SpectrumView::sameWindowAsBefore (const std::atomic<float>* ringData, int newestIndex)
{
    bool same = true;
    // There is no early exit at the first difference, because lastInput must hold the whole new
    // window for the next call. Raw bits are compared so that an unchanged NaN counts as the same.
    for (int j = 0; j < kSize; ++j)
    {
        const float v = ringData[(newestIndex + j) & (kSize - 1)].load (std::memory_order_relaxed);
        std::uint32_t bits;
        std::memcpy (&bits, &v, sizeof bits);
        same = same && bits == lastInput[j];
        lastInput[j] = bits;
    }
    return same;
}

std::pair<int, int> SpectrumView::bandBins (int band, float binWidth)
{
    // Band edges run from 20 Hz to 20 kHz in 80 equal ratios.
    const auto edgeBin = [binWidth] (int k)
    {
        // At 44100 Hz a bin is 10.77 Hz wide, so band 0 runs from 20 / 10.77 = 1.86, bin 1, to
        // 21.8 / 10.77 = 2.03, bin 2. Neighbouring bands share their edge bin, which leaves no
        // gaps. Bin 0, the constant offset, is kept out, and the top is held at the last
        // magnitude, 2047.
        const int bin = (int) (20.0f * std::pow (1000.0f, (float) k / (float) kBands) / binWidth);
        return bin <= 0 ? 1 : std::min (bin, kSize / 2 - 1);
    };
    return { edgeBin (band), edgeBin (band + 1) };
}

void SpectrumView::timerCallback()
{
    refresh();
}

void SpectrumView::refresh()
{
    if (processor == nullptr || ! ScreenPresence::paceTimer (*this, *this, 20))
        return;
    const int newest = processor->scopeWriteIndex.load (std::memory_order_relaxed);
    // Below, the window test stands before the rate comparison so that it runs, and renews its
    // copy of the samples, even on a tick where the rate has changed.
    const double rate = processor->getSampleRate();
    // A stopped or silent source leaves the same window: its transform would
    // give the same targets, so only the bands' movement towards them goes on.
    if (sameWindowAsBefore (processor->scopeRing, newest) && rate == lastInputRate)
        approachTargets();
    else
        fetchData (processor->scopeRing, newest, rate);
    lastInputRate = rate;

    // A 64th of a pixel of the plot's height shows nowhere.
    const float visibleStep = 1.0f / (64.0f * std::max (1.0f, (float) getHeight() - 18.0f));
    // Levels are compared with those last painted, not with the previous tick's, so steps too
    // small to see add up until they cross the threshold.
    bool moved = ! everPainted;
    for (int k = 0; k < kBands && ! moved; ++k)
        moved = ! (std::abs (bandLevel[k] - paintedLevel[k]) <= visibleStep);
    if (moved)
        repaint();
}

void SpectrumView::setProcessor (WendrelixAudioProcessor* source)
{
    // Only the pointer is kept and later ticks read through it, so the source must outlive its use
    // here or be replaced by null first.
    processor = source;
    startTimerHz (20);
}

void SpectrumView::mouseDown (const juce::MouseEvent&)
{
    barMode = ! barMode;
    // Needed here because refresh repaints only when levels move, and a settled spectrum would
    // keep its old style.
    repaint();
}

void SpectrumView::paint (juce::Graphics& g)
{
    std::copy (std::begin (bandLevel), std::end (bandLevel), std::begin (paintedLevel));
    everPainted = true;
    const float w = (float) getWidth(), h = (float) getHeight();
    // The plot starts 14 pixels down, so 14 + plotH equals bottom.
    const float plotW = w - 8.0f, plotH = h - 18.0f, bottom = h - 4.0f;
    const auto paintMarks = [w, h, plotH] (juce::Graphics& ig)
    {
        ig.setColour (juce::Colour (0xff2a4060));
        ig.setFont (juce::Font (9.0f, juce::Font::bold));
        ig.drawText ("SPEC", juce::Rectangle<float> (4.0f, 2.0f, std::max (0.0f, w - 8.0f), std::max (0.0f, h - 4.0f)),
                     juce::Justification::topLeft, false);
        // Uses the same level-to-height mapping as the curve: with plotH 100, the -20 dB line is
        // at 0.25 * 100 + 14 = 39.
        ig.setColour (juce::Colour (0xff121830));
        for (const float dB : { -20.0f, -40.0f, -60.0f })
            ig.drawHorizontalLine ((int) ((1.0f - (80.0f + dB) / 80.0f) * plotH + 14.0f), 4.0f, w - 4.0f);
    };
    // The area's two gradients, one over the other, as they look where the
    // area covers a pixel wholly.
    const auto paintFill = [plotW, bottom] (juce::Graphics& fg, float scale)
    {
        fg.setGradientFill (juce::ColourGradient (kCyan.withAlpha (0.55f), 4.0f * scale, 14.0f * scale,
                                                  juce::Colour (0xff104860).withAlpha (0.2f), 4.0f * scale, bottom * scale, false));
        fg.fillAll();
        fg.setGradientFill (juce::ColourGradient (kGold.withAlpha (0.0f), (0.3f * plotW + 4.0f) * scale, 14.0f * scale,
                                                  kRed.withAlpha (0.28f), (4.0f + plotW) * scale, bottom * scale, false));
        fg.fillAll();
    };
    if (! canvas.prepare (g, w, h, frameCache, overlay, overlaySize, paintMarks, paintFill))
        return;

    if (barMode)
    {
        juce::Graphics ig (canvas.beginDrawing());
        // With this transform paintBars can work in component coordinates while drawing to the
        // scaled canvas.
        ig.addTransform (juce::AffineTransform::scale (canvas.scale()));
        paintBars (ig, plotW, bottom);
        canvas.finishDrawing();
    }
    else
    {
        paintCurve (plotW, bottom);
    }
    canvas.show (g);
}

void SpectrumView::paintCurve (float plotW, float bottom)
{
    const float plotH = bottom - 14.0f;
    for (int k = 0; k < kBands; ++k)
    {
        // The divisor is kBands - 1, which puts the first point at x = 4 and the last at plotW +
        // 4; it must change along with kBands.
        pointX[k] = (float) k / 79.0f * plotW + 4.0f;
        pointY[k] = (1.0f - bandLevel[k]) * plotH + 14.0f;
        areaBottom[k] = bottom;
    }
    // A 5-pixel glow at alpha 0.18 under a 1.5-pixel core at 0.9, both cyan.
    const ScopeTraceRaster::Style style { 2.5f, 0.75f, kCyan.withAlpha (0.18f), kCyan.withAlpha (0.9f), kCyan.withAlpha (0.9f), bottom, 14.0f };
    canvas.begin();
    curveRaster.start (canvas.deviceWidth(), canvas.deviceHeight(), canvas.scale(), style, pointX, pointY, pointY, areaBottom, kBands);
    for (int x = curveRaster.firstColumn(); x < curveRaster.endColumn(); ++x)
        canvas.blendColumn (x, curveRaster.column (x), curveRaster);
}

void SpectrumView::paintBars (juce::Graphics& g, float plotW, float bottom)
{
    const float plotH = bottom - 14.0f;
    const float bw = plotW / (float) kBands;
    // Leaves a 1-pixel gap while there is room: a plot 400 wide has a pitch of 5 and bars of 4.
    // Below a pitch of 2 the bar stays 1 pixel wide.
    const float barW = std::max (bw - 1.0f, 1.0f);

    for (int k = 0; k < kBands; ++k)
    {
        const float v = bandLevel[k];
        // Written as a negated comparison so that a NaN level is skipped too.
        if (! (v >= 0.004f))
            continue;
        const float top = (1.0f - v) * plotH + 14.0f;
        const float d = bottom - top;
        if (d < 0.5f)
            continue;

        const float s = (float) k / 79.0f;
        // Cyan turns to gold over the lower half of the bands and gold to red over the upper half.
        const auto c = s < 0.5f ? kCyan.interpolatedWith (kGold, 2.0f * s)
                                : kGold.interpolatedWith (kRed, 2.0f * (s - 0.5f));
        const float x = (float) k * bw + 4.0f;
        // Painted from back to front: a halo 1 pixel wider on each side, the bar, then a bright
        // cap of at most 2 pixels that never exceeds the bar's height.
        g.setColour (c.withAlpha (0.2f));
        g.fillRect (x - 1.0f, top, barW + 2.0f, d);
        g.setColour (c.withAlpha (0.88f));
        g.fillRect (x, top, barW, d);
        g.setColour (c.brighter (0.5f).withAlpha (0.95f));
        g.fillRect (x, top, barW, std::min (d, 2.0f));
    }
}
