/*
 * Copies a window of the processor's output ring, finds a rising zero crossing and draws 256
 * samples from there with automatic gain. The timer calls refresh, which captures and asks for a
 * repaint only if the picture would change. paint advances the peak follower, records the gain it
 * used and fills the point arrays that paintLine or paintBars draws from. Capture, comparison and
 * painting share samples, triggerIndex, peak and paintedGain, all on the message thread.
 */
#include "ui/controls/OscilloscopeView.h"

#include "processor/PluginProcessor.h"
#include "ui/controls/ScopeFrame.h"
#include "ui/controls/ScreenPresence.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
const juce::Colour kCyan (0xff20d4c0), kPurple (0xffb040e0), kOrange (0xffff6020);
}

void OscilloscopeView::capture (const std::atomic<float>* ringData, int writeIndex)
{
    // The output stage stores samples before its non-finite guard: one infinity in
    // the window would pin the peak and flatten the trace for good.
    for (int j = 0; j < kWindow; ++j)
    {
        // Adding the ring size keeps the index from going negative, and the mask wraps it because
        // 4096 is a power of two. With writeIndex 100 the copy runs from entry 3684 through the
        // wrap to entry 99.
        const float v = ringData[(writeIndex + kRingSize - kWindow + j) & (kRingSize - 1)].load (std::memory_order_relaxed);
        samples[j] = std::isfinite (v) ? v : 0.0f;
    }

    // Searching only the first 256 samples leaves room for a whole trace: the latest trigger is
    // 255, and 255 + 256 is still within 512. Without a crossing the trace starts at 0.
    triggerIndex = 0;
    for (int j = 1; j < kTrace; ++j)
    {
        if (samples[j - 1] < 0.0f && samples[j] >= 0.0f)
        {
            triggerIndex = j;
            break;
        }
    }
}

void OscilloscopeView::timerCallback()
{
    refresh();
}

void OscilloscopeView::refresh()
{
    if (processor == nullptr || ! ScreenPresence::paceTimer (*this, *this, 30))
        return;
    // capture overwrites samples, so the old window is kept for the comparison.
    float before[kWindow];
    std::copy (std::begin (samples), std::end (samples), before);
    const int triggerBefore = triggerIndex;
    capture (processor->scopeRing, processor->scopeWriteIndex.load (std::memory_order_relaxed));
    if (traceWouldMove (before, triggerBefore))
        repaint();
}

float OscilloscopeView::nextGain() const
{
    // Repeats paint's peak and gain steps without storing the result. The two must be changed
    // together, or refresh would compare against a gain that paint doesn't use.
    const int t = triggerIndex, n = std::min (t + kTrace, kWindow) - t;
    float p = 0.001f;
    for (int i = 0; i < n; ++i)
        p = std::max (p, std::abs (samples[t + i]));
    const float current = std::isfinite (peak) ? peak : 0.001f;
    const float next = p > current ? p : 0.07f * p + 0.93f * current;
    return next < 0.001f ? 8.0f : std::min (8.0f, 0.85f / next);
}

bool OscilloscopeView::traceWouldMove (const float (&before)[kWindow], int triggerBefore) const
{
    // A negative paintedGain means nothing has been drawn yet, so the first check repaints.
    if (paintedGain < 0.0f || triggerIndex != triggerBefore
        || std::memcmp (before, samples, sizeof samples) != 0)
        return true;
    // The same window: only a gain still settling moves it, by its change times
    // the trace's largest excursion; a 64th of a pixel shows nowhere.
    const int t = triggerIndex, n = std::min (t + kTrace, kWindow) - t;
    float p = 0.0f;
    for (int i = 0; i < n; ++i)
        p = std::max (p, std::abs (samples[t + i]));
    // The factor 0.44 * height is paint's own vertical scale. At height 100 and excursion 0.5, a
    // gain change of 0.001 moves the trace 0.022 pixels and repaints; 0.0005 gives 0.011 and
    // doesn't.
    return std::abs (nextGain() - paintedGain) * p * 0.44f * (float) getHeight() > 1.0f / 64.0f;
}

void OscilloscopeView::setProcessor (WendrelixAudioProcessor* source)
{
    processor = source;
    startTimerHz (30);
}

void OscilloscopeView::mouseDown (const juce::MouseEvent&)
{
    barMode = ! barMode;
    // Needed because refresh compares samples and gain only and wouldn't notice the new mode.
    repaint();
}

void OscilloscopeView::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const float mid = 0.5f * h;
    const auto paintMarks = [w, h] (juce::Graphics& ig)
    {
        ig.setColour (juce::Colour (0xff1a2840));
        ig.drawHorizontalLine ((int) (h * 0.5f), 4.0f, w - 4.0f);
        ig.setColour (juce::Colour (0xff2a4060));
        ig.setFont (juce::Font (9.0f, juce::Font::bold));
        ig.drawText ("OSC", juce::Rectangle<float> (4.0f, 2.0f, std::max (0.0f, w - 8.0f), std::max (0.0f, h - 4.0f)),
                     juce::Justification::topLeft, false);
    };
    // The fill's two gradients meet at the zero line; a device row takes the one
    // its centre lies on.
    const auto paintFill = [h, mid] (juce::Graphics& fg, float scale)
    {
        const int W = fg.getClipBounds().getWidth(), H = fg.getClipBounds().getHeight();
        // With a height of 75 and scale 1.5 the zero line is at 56.25 and split is 56: row 55,
        // centred on 55.5, is above it and row 56 is below.
        const int split = juce::jlimit (0, H, (int) std::ceil (mid * scale - 0.5f));
        fg.setGradientFill (juce::ColourGradient (kPurple.withAlpha (0.55f), 0.0f, 4.0f * scale,
                                                  kCyan.withAlpha (0.18f), 0.0f, mid * scale, false));
        fg.fillRect (0, 0, W, split);
        fg.setGradientFill (juce::ColourGradient (kCyan.withAlpha (0.18f), 0.0f, mid * scale,
                                                  kOrange.withAlpha (0.5f), 0.0f, (h - 4.0f) * scale, false));
        fg.fillRect (0, split, W, H - split);
    };
    if (! canvas.prepare (g, w, h, frameCache, overlay, overlaySize, paintMarks, paintFill))
        return;

    const int t = triggerIndex;
    const int n = std::min (t + kTrace, kWindow) - t;
    // After capture n is 256, but triggerIndex is public; this guards the division by n - 1 below.
    if (n <= 1)
    {
        canvas.begin();
        canvas.show (g);
        return;
    }

    // The peak follows the drawn trace once per paint: fast up, slow down.
    float p = 0.001f;
    for (int i = 0; i < n; ++i)
        p = std::max (p, std::abs (samples[t + i]));
    // An infinite or NaN peak would survive the decay below, so it starts afresh.
    if (! std::isfinite (peak))
        peak = 0.001f;
    // A rise is taken at once, while a fall covers 7 percent of the gap per paint: from 1.0
    // towards 0.2 the first step gives 0.944. The peak is thus not below p, which bounds the
    // trace.
    peak = p > peak ? p : 0.07f * p + 0.93f * peak;
    float gain;
    if (peak < 0.001f)
    {
        peak = 0.001f;
        gain = 8.0f;
    }
    else
    {
        // A peak of 0.5 gives gain 1.7, so that sample lies 0.85 * 0.44 = 0.374 of the height from
        // the middle. The cap of 8 applies to peaks below about 0.106 and keeps quiet signals
        // small.
        gain = std::min (8.0f, 0.85f / peak);
    }

    // Kept for traceWouldMove, which compares the next gain with the one on screen.
    paintedGain = gain;
    for (int i = 0; i < n; ++i)
    {
        pointX[i] = (float) i / (float) (n - 1) * (w - 8.0f) + 4.0f;
        pointY[i] = mid - samples[t + i] * (0.44f * h) * gain;
    }

    if (barMode)
    {
        juce::Graphics ig (canvas.beginDrawing());
        // The bars are given in component pixels; the transform takes them to the canvas's device
        // pixels.
        ig.addTransform (juce::AffineTransform::scale (canvas.scale()));
        paintBars (ig, n, mid, h);
        canvas.finishDrawing();
    }
    else
    {
        paintLine (n, mid);
    }
    canvas.show (g);
}

void OscilloscopeView::paintLine (int n, float mid)
{
    // The area between the trace and the zero line, above it and below it.
    for (int i = 0; i < n; ++i)
    {
        // One of the two edges equals mid at each point: with mid 50, y 30 gives 30 to 50 and y 70
        // gives 50 to 70.
        areaTop[i] = std::min (pointY[i], mid);
        areaBottom[i] = std::max (pointY[i], mid);
    }
    canvas.begin();
    traceRaster.start (canvas.deviceWidth(), canvas.deviceHeight(), canvas.scale(), ScopeTraceRaster::oscilloscopeStyle (mid),
                       pointX, pointY, areaTop, areaBottom, n);
    for (int x = traceRaster.firstColumn(); x < traceRaster.endColumn(); ++x)
        canvas.blendColumn (x, traceRaster.column (x), traceRaster);
}

void OscilloscopeView::paintBars (juce::Graphics& g, int n, float mid, float h)
{
    for (int i = 0; i < n; ++i)
    {
        const float x = pointX[i], y = pointY[i];
        float d, top;
        juce::Colour c;
        if (y < mid)
        {
            d = mid - y;
            top = y;
            // The tint deepens with length: at height 100 a bar of 23 pixels is halfway to purple,
            // as 23 / 46 = 0.5. The clamp holds longer bars at the end colour.
            c = kCyan.interpolatedWith (kPurple, juce::jlimit (0.0f, 1.0f, d / (mid - 4.0f)));
        }
        else if (y > mid)
        {
            d = y - mid;
            top = mid;
            c = kCyan.interpolatedWith (kOrange, juce::jlimit (0.0f, 1.0f, d / (h - 4.0f - mid)));
        }
        else
        {
            continue;
        }
        // Bars shorter than half a pixel are left out.
        if (d < 0.5f)
            continue;

        // A faint bar three pixels wide makes a glow around the one-pixel core drawn next.
        g.setColour (c.withAlpha (0.22f));
        g.fillRect (x - 1.0f, top, 3.0f, d);
        g.setColour (c.withAlpha (0.85f));
        g.fillRect (x, top, 1.0f, d);
    }
}
