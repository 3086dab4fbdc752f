/*
 * Stateless helpers that turn the host's transport and a head's settings into gains, lengths in
 * samples and a modulation rate. Tempo is carried in beats per second, the unit the synced loop
 * length divides by. Lengths are held between one sample and the loop buffer's size.
 */
#include "processor/BlockControl.h"

#include <cmath>

TransportState readTransport (juce::AudioPlayHead* playHead)
{
    TransportState t;
    if (playHead == nullptr)
        return t;

    const auto position = playHead->getPosition();
    if (! position.hasValue())
        return t;

    // A missing, non-finite or non-positive tempo leaves the struct's default in place.
    if (const auto bpm = position->getBpm(); bpm.hasValue() && std::isfinite (*bpm) && *bpm > 0.0)
        t.beatsPerSecond = *bpm / 60.0;
    if (const auto ppq = position->getPpqPosition(); ppq.hasValue() && std::isfinite (*ppq))
        t.ppqPosition = *ppq;
    t.playing = position->getIsPlaying();
    return t;
}

float headGainFromDb (float dB) noexcept
{
    return dB <= -89.5f ? 0.0f : std::pow (10.0f, dB / 20.0f);
}

PanGains panGains (float pan) noexcept
{
    // Equal power: the squared gains sum to 2, so the centre gives 1 on both sides and hard left
    // gives 1.414 and 0.
    const float a = (pan + 1.0f) * juce::MathConstants<float>::pi * 0.25f;
    return { juce::MathConstants<float>::sqrt2 * std::cos (a), juce::MathConstants<float>::sqrt2 * std::sin (a) };
}

float loopLengthSamples (bool sync, int rateIndex, float loopSpeed, double beatsPerSecond,
                         double sampleRate, int loopBufferLength) noexcept
{
    const double seconds = sync ? (double) noteUnitToBeats (rateIndex) / beatsPerSecond
                                : 4.05 - (double) loopSpeed;
    float length = (float) (sampleRate * seconds);
    if (length < 1.0f)
        length = 1.0f;
    return std::min (length, (float) loopBufferLength);
}

float minSpanSamples (double sampleRate, int loopBufferLength) noexcept
{
    const double span = std::trunc (0.005 * sampleRate);
    // Written as a negation so that NaN also falls back to one sample.
    if (! (span > 0.0))
        return 1.0f;
    return (float) std::min (span, (double) loopBufferLength);
}

MusicalRate musicalModRate (bool modeOn, float pitch, float effectiveDepth, int wave,
                            float loopLength, double sampleRate) noexcept
{
    MusicalRate m;
    if (! modeOn || std::abs (pitch) <= 0.01f || effectiveDepth <= 0.001f)
        return m;

    // The head plays at speed 2^(pitch / 12) when its read distance changes
    // by 1 - speed per sample: a falling ramp shortens it to play higher, a
    // rising one lengthens it to play lower.
    const double speed = std::pow (2.0, (double) pitch / 12.0);
    const double r = std::abs (speed - 1.0);
    const double sweep = 0.12 * (double) effectiveDepth * (double) loopLength;
    double rate = 0.0;
    if (wave == 2)
    {
        // A triangle crosses the sweep twice per cycle, so it needs half the ramp's rate for the
        // same slope. With pitch 12, depth 1 and a 48000-sample loop at 48 kHz, the sweep is 5760:
        // 2.08 Hz here, 4.17 Hz for a ramp.
        rate = sampleRate * r / (4.0 * sweep);
        m.wave = 2;
    }
    else
    {
        rate = sampleRate * r / (2.0 * sweep);
        m.wave = pitch > 0.0f ? 4 : 1;
    }
    // Where this limit bites, the slope no longer matches the requested pitch.
    m.rateHz = (float) juce::jlimit (0.01, 100.0, rate);
    m.active = true;
    return m;
}
