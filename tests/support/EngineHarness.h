#pragma once
// Drives a processor the way a host does in engine tests: parameters in their
// own units, blocks of a chosen size, an optional fake play head.

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

#include "processor/PluginProcessor.h"

namespace engine_test
{
inline void setParam (WendrelixAudioProcessor& proc, const juce::String& id, float value)
{
    auto* p = proc.apvts.getParameter (id);
    if (p == nullptr)
        throw std::runtime_error (("no parameter " + id).toStdString());
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

inline void setHeadParam (WendrelixAudioProcessor& proc, const juce::String& prefix, int head, float value)
{
    setParam (proc, prefix + juce::String (head), value);
}

// Enables only the listed heads.
inline void soloHeads (WendrelixAudioProcessor& proc, std::initializer_list<int> heads)
{
    for (int k = 0; k < kNumHeads; ++k)
        setHeadParam (proc, "headEnabled_", k, std::find (heads.begin(), heads.end(), k) != heads.end() ? 1.0f : 0.0f);
}

// Plain wet path: full mix, no limiter, no feedback.
inline void dryFree (WendrelixAudioProcessor& proc)
{
    setParam (proc, "mix", 1.0f);
    setParam (proc, "limiterOn", 0.0f);
    setParam (proc, "feedback", 0.0f);
}

struct Signal
{
    std::vector<float> left, right;
};

// Runs `numSamples` samples through the processor in blocks; `input(i, channel)`
// gives the input sample. Returns the output.
inline Signal run (WendrelixAudioProcessor& proc, int numSamples, int blockSize,
                   const std::function<float (int, int)>& input, int numChannels = 2)
{
    Signal out;
    out.left.reserve ((size_t) numSamples);
    out.right.reserve ((size_t) numSamples);
    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < numSamples; start += blockSize)
    {
        const int n = std::min (blockSize, numSamples - start);
        buffer.setSize (numChannels, n, false, false, true);
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < n; ++i)
                buffer.setSample (c, i, input (start + i, c));
        midi.clear();
        proc.processBlock (buffer, midi);
        for (int i = 0; i < n; ++i)
        {
            out.left.push_back (buffer.getSample (0, i));
            out.right.push_back (numChannels > 1 ? buffer.getSample (1, i) : 0.0f);
        }
    }
    return out;
}

inline std::function<float (int, int)> impulseAt (int at, float height = 1.0f)
{
    return [at, height] (int i, int) { return i == at ? height : 0.0f; };
}

inline std::function<float (int, int)> silence()
{
    return [] (int, int) { return 0.0f; };
}

inline int peakIndex (const std::vector<float>& x, int from = 0, int to = -1)
{
    if (to < 0)
        to = (int) x.size();
    int best = from;
    for (int i = from; i < to; ++i)
        if (std::abs (x[(size_t) i]) > std::abs (x[(size_t) best]))
            best = i;
    return best;
}

// Frequency in Hz of a signal from its rising zero crossings in [from, to),
// interpolated between samples; 0 when it crosses fewer than twice.
inline double zeroCrossingFrequency (const std::vector<float>& x, int from, int to, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (int i = std::max (1, from); i < to; ++i)
    {
        const float a = x[(size_t) i - 1], b = x[(size_t) i];
        if (a < 0.0f && b >= 0.0f)
        {
            const double at = (double) (i - 1) + (double) a / (double) (a - b);
            if (crossings == 0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    return crossings < 2 ? 0.0 : (double) (crossings - 1) * sampleRate / (last - first);
}

struct FakePlayHead : juce::AudioPlayHead
{
    double bpm = 120.0;
    double ppq = 0.0;
    bool playing = true;
    bool hasPosition = true;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};
        PositionInfo info;
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        info.setIsPlaying (playing);
        return info;
    }
};
} // namespace engine_test
