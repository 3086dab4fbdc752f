// prepareToPlay and releaseResources: size the engine's lines for the sample
// rate and put every smoother at the present parameter value. Host set-up
// thread, while no block runs.

#include "processor/PluginProcessor.h"

#include "processor/WideLanes.h"

void WendrelixAudioProcessor::prepareToPlay (double newSampleRate, int)
{
    // Written as a negated comparison so that a NaN rate is turned away along with zero and
    // negative ones; the engine then keeps its earlier set-up.
    if (! (newSampleRate > 0.0))
        return;

    // The register width is settled here, so the audio thread never waits on its first look-up.
    wideLanesAvailable();

    using P = EngineParameters;
    const double sr = newSampleRate;

    sampleRate = sr;
    // Four seconds of sound, rounded up: 44100 Hz gives 176400, and each line is prepared with one
    // sample more, 176401.
    loopBufferLength = (int) std::ceil (4.0 * sr);
    for (auto& line : loopLines)
        line.prepare (loopBufferLength + 1);

    prepareResonators (sr);

    for (int k = 0; k < kNumHeads; ++k)
    {
        const auto& h = params.heads[k];
        for (auto& filter : headFilters[k])
            filter.reset();

        auto& lfo = bandpassLfo[k];
        lfo.phase = 0.0;
        // Both ends of the glide start at the filter's own frequency, so the first step has no
        // stale value to move away from.
        lfo.heldHz = lfo.targetHz = P::get (h.freq);
        tremPhase[k] = ringPhase[k] = 0.0;

        // These gates start fully open, and later changes ramp over 50 ms.
        for (auto* gate : { &ringGate[k], &resGate[k], &headGate[k] })
        {
            gate->reset (sr, 0.05);
            gate->setCurrentAndTargetValue (1.0f);
        }
    }

    for (int c = 0; c < 2; ++c)
    {
        recordFeedback[c] = 0.0f;
        feedbackPaths[c].prepare (loopBufferLength + 1);
    }

    // The ramp time is set for the new rate first, then current and target jump together, so
    // playback doesn't open with a glide from an old value.
    auto set = [sr] (Smoother& s, double seconds, float value)
    {
        s.reset (sr, seconds);
        s.setCurrentAndTargetValue (value);
    };

    set (feedbackSmooth, 0.05, P::get (params.feedback));
    set (mixSmooth, 0.05, P::get (params.mix));
    set (wetGainSmooth, 0.05, P::get (params.wetGain));
    set (globalModRateSmooth, 0.08, P::get (params.modRateFree));
    set (globalModDepthSmooth, 0.025, P::get (params.modDepth));
    // Starts at a quarter of the buffer, about one second, and not at a parameter value.
    set (loopLengthSmooth, 0.15, (float) (loopBufferLength / 4));
    set (spreadSmooth, 0.15, P::get (params.headSpread));
    set (pivotSmooth, 0.15, P::get (params.spreadPivot));
    set (skewSmooth, 0.15, P::get (params.spreadSkew));

    const int quarter = loopBufferLength / 4;
    // A buffer under four samples has a quarter of 0, so the readers then start at 1; at 44100 Hz
    // they start at 44100.
    const float readStart = quarter < 1 ? 1.0f : (float) std::min (loopBufferLength - 2, quarter);
    for (int k = 0; k < kNumHeads; ++k)
    {
        const auto& h = params.heads[k];
        headReaders[k].prepare (sr, readStart);
        set (headOffsetSmooth[k], 0.08, P::get (h.offset));
        set (headOffsetLSmooth[k], 0.08, P::get (h.offsetL));
        set (headOffsetRSmooth[k], 0.08, P::get (h.offsetR));
        set (headModRateSmooth[k], 0.08, P::get (h.modRateFree));
        set (headModDepthSmooth[k], 0.025, P::get (h.modDepth));
        // Gain and pan are converted before smoothing, so the ramps run on the converted gains and
        // not on the parameter values.
        set (headGainSmooth[k], 0.02, headGainFromDb (P::get (h.gain)));
        const auto pan = panGains (P::get (h.pan));
        set (headPanLSmooth[k], 0.02, pan.left);
        set (headPanRSmooth[k], 0.02, pan.right);
        set (eqLowCutSmooth[k], 0.03, P::get (h.eqLowCut));
        set (eqHighCutSmooth[k], 0.03, P::get (h.eqHighCut));
    }

    dcCoeff = dcBlockerCoeff (sr);
}

void WendrelixAudioProcessor::releaseResources()
{
    // Only the contents are zeroed; the lines keep their size.
    for (auto& line : loopLines)
        std::fill (line.samples.begin(), line.samples.end(), 0.0f);
}
