#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <juce_core/juce_core.h>

#include "processor/VoiceBackLanes.h"
#include "processor/VoiceChain.h"

namespace
{
// One channel's per-sample values for the stages after the filter.
struct Channel
{
    std::vector<float> voice, durationGate, trem, ringSin, ringGate, gain, pan, gate, wet, feedback;

    Channel (int n, juce::Random& rnd)
    {
        const auto fill = [&] (std::vector<float>& x, float low, float high)
        {
            x.resize ((size_t) n);
            for (auto& s : x)
                s = low + (high - low) * rnd.nextFloat();
        };
        fill (voice, -1.5f, 1.5f);
        fill (durationGate, 0.0f, 1.0f);
        fill (trem, 0.0f, 1.0f);
        fill (ringSin, -1.0f, 1.0f);
        fill (ringGate, 0.0f, 1.0f);
        fill (gain, 0.0f, 2.0f);
        fill (pan, 0.0f, 1.4f);
        fill (gate, 0.0f, 1.0f);
        fill (wet, -0.5f, 0.5f);
        fill (feedback, -0.5f, 0.5f);
        // Ring mixes at, under and over the threshold, and drives past the ends of the curve.
        ringGate[0] = 0.0f;
        voice[(size_t) n / 2] = 3.0f;
    }
};

struct Setting
{
    const char* name;
    bool gated, tremolo, ring, weightsHold;
    float drive, ringMix;
};

VoiceBack stagesFor (const Setting& s, const Channel& c)
{
    VoiceBack b;
    b.gated = s.gated;
    b.driven = s.drive > 0.001f;
    b.kd = 1.0f + 8.0f * s.drive;
    b.driveNorm = softClip (b.kd);
    b.tremolo = s.tremolo;
    b.ring = s.ring;
    b.ringMix = s.ringMix;
    b.weightsHold = s.weightsHold;
    b.durationGate = c.durationGate.data();
    b.trem = c.trem.data();
    b.ringSin = c.ringSin.data();
    b.ringGate = c.ringGate.data();
    b.gain = c.gain.data();
    b.pan = c.pan.data();
    b.gate = c.gate.data();
    b.heldWeight = c.gain[0] * c.pan[0] * c.gate[0];
    return b;
}

// The voice chain one sample at a time, from the one-sample stage functions;
// returns the sum of magnitudes in double precision.
double sampleBySample (const Setting& s, Channel& c)
{
    double absSum = 0.0;
    for (size_t i = 0; i < c.voice.size(); ++i)
    {
        if (s.gated)
            c.voice[i] *= c.durationGate[i];
        const float tap = c.voice[i];
        float y = driveSample (tap, s.drive);
        if (s.tremolo)
            y *= c.trem[i];
        if (s.ring)
            y = ringModulate (y, c.ringSin[i], s.ringMix * c.ringGate[i]);
        const float weight = s.weightsHold ? c.gain[0] * c.pan[0] * c.gate[0] : c.gain[i] * c.pan[i] * c.gate[i];
        const float out = y * weight;
        c.wet[i] += out;
        c.feedback[i] += tap * weight;
        absSum += std::abs ((double) out);
    }
    return absSum;
}

bool sameFloats (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}
} // namespace

TEST (VoiceBackLanes, EveryWidthGivesTheSampleBySampleValues)
{
    // Each setting through the one-pass form and through the two passes
    // around a resonator (here a resonator that changes nothing), four at a
    // time and, where the processor has AVX, eight at a time, over runs with
    // and without a tail: the tap, the wet and feedback sums to the bit, the
    // sum of magnitudes (added in another order) within 1e-6.
    const Setting settings[] = {
        { "plain", false, false, false, true, 0.0f, 0.0f },
        { "gated", true, false, false, true, 0.0f, 0.0f },
        { "driven", false, false, false, true, 0.7f, 0.0f },
        { "tremolo", false, true, false, true, 0.0f, 0.0f },
        { "ring", false, false, true, true, 0.0f, 0.6f },
        { "moving weights", false, false, false, false, 0.0f, 0.0f },
        { "everything", true, true, true, false, 0.4f, 0.3f },
    };
    struct Form
    {
        const char* name;
        float (*intoSums) (const VoiceBack&, float*, float*, float*, int);
        void (*shape) (const VoiceBack&, float*, float*, int);
        float (*shapedIntoSums) (const VoiceBack&, const float*, const float*, float*, float*, int);
    };
    std::vector<Form> forms { { "four", voiceIntoSums, shapeVoice, shapedIntoSums } };
    if (wideLanesAvailable())
        forms.push_back ({ "eight", voiceIntoSumsWide, shapeVoiceWide, shapedIntoSumsWide });

    for (const auto& s : settings)
        for (const int n : { 3, 13, 64, 128 })
        {
            juce::Random rnd (n);
            const Channel original (n, rnd);
            Channel expected = original;
            const double expectedAbs = sampleBySample (s, expected);
            for (const auto& form : forms)
            {
                SCOPED_TRACE (std::string (s.name) + ", " + form.name + ", n " + std::to_string (n));
                Channel onePass = original;
                const float onePassAbs = form.intoSums (stagesFor (s, onePass), onePass.voice.data(),
                                                        onePass.wet.data(), onePass.feedback.data(), n);
                EXPECT_TRUE (sameFloats (onePass.voice, expected.voice));
                EXPECT_TRUE (sameFloats (onePass.wet, expected.wet));
                EXPECT_TRUE (sameFloats (onePass.feedback, expected.feedback));
                EXPECT_NEAR (onePassAbs, expectedAbs, 1e-6 * expectedAbs);

                Channel twoPasses = original;
                std::vector<float> shaped ((size_t) n);
                const auto b = stagesFor (s, twoPasses);
                form.shape (b, twoPasses.voice.data(), shaped.data(), n);
                const float twoPassAbs = form.shapedIntoSums (b, shaped.data(), twoPasses.voice.data(),
                                                              twoPasses.wet.data(), twoPasses.feedback.data(), n);
                EXPECT_TRUE (sameFloats (twoPasses.voice, expected.voice));
                EXPECT_TRUE (sameFloats (twoPasses.wet, expected.wet));
                EXPECT_TRUE (sameFloats (twoPasses.feedback, expected.feedback));
                EXPECT_NEAR (twoPassAbs, expectedAbs, 1e-6 * expectedAbs);
            }
        }
}

TEST (VoiceBackLanes, ANanRingMixPassesTheSignalAsOneSampleDoes)
{
    // The ring modulator blends only for a mix above its threshold, so a NaN
    // mix passes the signal, one sample at a time and in the lanes alike.
    juce::Random rnd (3);
    const Setting s { "nan ring", false, false, true, true, 0.0f, std::numeric_limits<float>::quiet_NaN() };
    const int n = 16;
    const Channel original (n, rnd);
    Channel expected = original;
    sampleBySample ({ "no ring", false, false, false, true, 0.0f, 0.0f }, expected);
    Channel one = original;
    sampleBySample (s, one);
    EXPECT_TRUE (sameFloats (one.wet, expected.wet));

    std::vector<decltype (&voiceIntoSums)> forms { voiceIntoSums };
    if (wideLanesAvailable())
        forms.push_back (voiceIntoSumsWide);
    for (const auto intoSums : forms)
    {
        Channel c = original;
        intoSums (stagesFor (s, c), c.voice.data(), c.wet.data(), c.feedback.data(), n);
        EXPECT_TRUE (sameFloats (c.wet, expected.wet));
    }
}
