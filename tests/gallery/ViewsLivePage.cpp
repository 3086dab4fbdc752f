// Gallery page of the live views fed by a real processor that has run a few seconds
// of a test signal: the values reach the views the way the editor hands them over.
#include "Gallery.h"

#include "processor/PluginProcessor.h"
#include "ui/controls/DiskVisualizer.h"
#include "ui/controls/OscilloscopeView.h"
#include "ui/controls/SpectrumView.h"

#include <algorithm>
#include <cmath>

namespace
{
// Gives the value in the parameter's own units, not 0 to 1; an unknown id reads as 0.
float raw (WendrelixAudioProcessor& p, const juce::String& id)
{
    auto* v = p.apvts.getRawParameterValue (id);
    return v != nullptr ? v->load() : 0.0f;
}

// Takes the value in the parameter's own units and converts it, because the host call expects 0 to
// 1. An unknown id is ignored.
void setParam (WendrelixAudioProcessor& p, const juce::String& id, float value)
{
    if (auto* param = p.apvts.getParameter (id))
        param->setValueNotifyingHost (param->convertTo0to1 (value));
}

// A plucked 220 Hz tone with a fifth above it, re-struck every half second.
void runTestSignal (WendrelixAudioProcessor& p, double rate, double seconds)
{
    constexpr int block = 512;
    // The channel layout, rate and block size are set before prepareToPlay, so the processor can
    // already query them there.
    p.setPlayConfigDetails (2, 2, rate, block);
    p.prepareToPlay (rate, block);
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    const int total = (int) (seconds * rate);
    // Runs whole blocks only: 3 s at 48 kHz is 144000 samples, or 281.25 blocks, so 282 are
    // processed.
    for (int start = 0; start < total; start += block)
    {
        for (int i = 0; i < block; ++i)
        {
            const double t = (double) (start + i) / rate;
            // The envelope falls to exp (-3), about 5 %, before each new strike. Half a second
            // holds 110 and 165 full cycles of the two sines, so the level jumps where both cross
            // zero. The peak stays below 0.6 * 1.5 = 0.9.
            const double sinceStrike = std::fmod (t, 0.5);
            const auto x = (float) (0.6 * std::exp (-6.0 * sinceStrike)
                                    * (std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * t)
                                       + 0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 330.0 * t)));
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, x);
        }
        // A processor may write into the MIDI buffer, so whatever it left there must not come back
        // as input.
        midi.clear();
        p.processBlock (buffer, midi);
    }
}

// The display values and parameters in the form the editor's refresh hands over.
DiskVisualizer::ModelInput diskInput (WendrelixAudioProcessor& p)
{
    // The atomics are read one by one, which gives a consistent picture here because processing
    // has already finished on this same thread.
    DiskVisualizer::ModelInput in;
    in.rotation = p.loopPhase.load() * juce::MathConstants<float>::twoPi;
    in.spread = raw (p, PARAM_HEAD_SPREAD);
    in.pivot = raw (p, "spreadPivot");
    in.skew = raw (p, "spreadSkew");
    in.perHeadMode = raw (p, PARAM_MOD_MODE) > 0.5f;
    in.globalPhase = p.globalModPhase.load();
    in.globalDepth = raw (p, PARAM_MOD_DEPTH);
    in.globalWave = (int) raw (p, PARAM_MOD_WAVE);
    for (int k = 0; k < kNumHeads; ++k)
    {
        in.modPhase[k] = p.headModPhase[k].load();
        in.modDepth[k] = raw (p, headModDepthIDStr[k]);
        in.modWave[k] = (int) raw (p, headModWaveIDStr[k]);
        in.offset[k] = raw (p, headOffsetIDStr[k]);
        in.offsetL[k] = raw (p, headOffsetLIDStr[k]);
        in.offsetR[k] = raw (p, headOffsetRIDStr[k]);
        const float dB = raw (p, headGainIDStr[k]);
        // Converts decibels to a linear gain: -6 dB gives about 0.5, anything above 0 dB is held
        // at 1, and -89.5 dB or less counts as silence.
        in.gain[k] = dB <= -89.5f ? 0.0f : std::min (1.0f, std::pow (10.0f, 0.05f * dB));
        in.enabled[k] = raw (p, headEnabledIDStr[k]) > 0.5f;
        in.levelL[k] = p.headLevelL[k].load();
        in.levelR[k] = p.headLevelR[k].load();
    }
    in.inputLevel = p.inputLevel.load();
    for (int j = 0; j < DiskVisualizer::kDiskRingSize; ++j)
        in.ring[j] = p.diskRing[j].load();
    in.ringWriteIndex = p.diskDegree.load();
    return in;
}

// The processor exists only during this call while the views stay in the sheet, so the data is
// handed over before the end.
void buildLive (gallery::Sheet& s)
{
    WendrelixAudioProcessor processor;
    // Parameters are set before the run, so the whole signal passes through them.
    setParam (processor, PARAM_FEEDBACK, 0.5f);
    setParam (processor, PARAM_MOD_DEPTH, 0.3f);
    runTestSignal (processor, 48000.0, 3.0);

    // Read once, so both disks show the same moment and differ only in their display mode.
    const auto in = diskInput (processor);
    const int newest = processor.scopeWriteIndex.load();

    s.newRow ("Live processor, 3 s of a plucked tone");
    for (const bool wave : { false, true })
    {
        auto& disk = s.make<DiskVisualizer> (256, 256, wave ? "disk, WAVE" : "disk, VU");
        // Repeating the same input imitates several editor refreshes of an unchanging signal.
        for (int tick = 0; tick < 4; ++tick)
            disk.updateModel (in);
        disk.showWaveform = wave;
    }

    auto& scope = s.make<OscilloscopeView> (225, 90, "oscilloscope");
    scope.capture (processor.scopeRing, newest);
    auto& spectrum = s.make<SpectrumView> (225, 90, "spectrum");
    for (int tick = 0; tick < 20; ++tick)
        spectrum.fetchData (processor.scopeRing, newest, processor.getSampleRate());
    // Closes what prepareToPlay opened, and comes last because the views above still read the
    // scope ring and the sample rate.
    processor.releaseResources();
}

const gallery::Registrar live ("views-live", buildLive);
} // namespace
