#pragma once
// Oscillator phases stepped over a run of samples with the same values as
// one step at a time (add the increment, subtract 1 once it reaches 1): the
// steps that can't reach 1 skip the test, and a head's two oscillators step
// side by side in one register. Audio thread; phases and increments in turns.

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "processor/VoiceChain.h"

namespace phase_runs
{
// How many of the next `limit` steps from `phase` certainly stay below 1. Each
// addition rounds by less than `roundOff` (half a unit in the last place at 2),
// so j steps stay under phase + j (step + roundOff); one step less covers the
// rounding of the division. Only for 0 <= phase < 1 and 0 <= step < 1.
inline int stepsBelowOne (double phase, double step, double roundOff, int limit) noexcept
{
    const double room = (1.0 - phase) / (step + 2.0 * roundOff);
    return room >= (double) limit + 1.0 ? limit : std::max (0, (int) room - 1);
}

constexpr double kDoubleRoundOff = 2.220446049250313e-16; // 2^-52
constexpr double kFloatRoundOff = 1.1920928955078125e-7;  // 2^-23

inline bool isPlainPhase (double phase, double step) noexcept
{
    return phase >= 0.0 && phase < 1.0 && step >= 0.0 && step < 1.0;
}
} // namespace phase_runs

// n steps of advancePhase for two oscillators at once: a and b step by aStep
// and bStep; aOut[i] and bOut[i] (when not null) get the phases after step i,
// rounded to float.
inline void advancePhasePair (double& a, double aStep, double& b, double bStep, float* aOut, float* bOut,
                              int n) noexcept
{
    using namespace phase_runs;
#if defined(__SSE2__)
    if (isPlainPhase (a, aStep) && isPlainPhase (b, bStep))
    {
        const __m128d steps = _mm_set_pd (bStep, aStep);
        const __m128d one = _mm_set1_pd (1.0);
        __m128d p = _mm_set_pd (b, a);
        const bool keep = aOut != nullptr && bOut != nullptr;
        int i = 0;
        while (i < n)
        {
            double lanes[2];
            _mm_storeu_pd (lanes, p);
            const int free = std::min (stepsBelowOne (lanes[0], aStep, kDoubleRoundOff, n - i),
                                       stepsBelowOne (lanes[1], bStep, kDoubleRoundOff, n - i));
            const int end = i + free;
            if (keep)
            {
                // Four steps, then their floats turned into four of a and four of b.
                for (; i + 4 <= end; i += 4)
                {
                    const __m128d p1 = _mm_add_pd (p, steps);
                    const __m128d p2 = _mm_add_pd (p1, steps);
                    const __m128d p3 = _mm_add_pd (p2, steps);
                    p = _mm_add_pd (p3, steps);
                    const __m128 f12 = _mm_movelh_ps (_mm_cvtpd_ps (p1), _mm_cvtpd_ps (p2)); // a1 b1 a2 b2
                    const __m128 f34 = _mm_movelh_ps (_mm_cvtpd_ps (p3), _mm_cvtpd_ps (p));  // a3 b3 a4 b4
                    _mm_storeu_ps (aOut + i, _mm_shuffle_ps (f12, f34, _MM_SHUFFLE (2, 0, 2, 0)));
                    _mm_storeu_ps (bOut + i, _mm_shuffle_ps (f12, f34, _MM_SHUFFLE (3, 1, 3, 1)));
                }
                for (; i < end; ++i)
                {
                    p = _mm_add_pd (p, steps);
                    const __m128 f = _mm_cvtpd_ps (p);
                    _mm_store_ss (aOut + i, f);
                    _mm_store_ss (bOut + i, _mm_shuffle_ps (f, f, 1));
                }
            }
            else
            {
                for (; i + 4 <= end; i += 4)
                {
                    p = _mm_add_pd (p, steps);
                    p = _mm_add_pd (p, steps);
                    p = _mm_add_pd (p, steps);
                    p = _mm_add_pd (p, steps);
                }
                for (; i < end; ++i)
                    p = _mm_add_pd (p, steps);
            }
            if (i < n)
            {
                // A step that may reach 1: each lane takes 1 off where it did
                // (x - 0 is x, so the other lane keeps its value).
                p = _mm_add_pd (p, steps);
                p = _mm_sub_pd (p, _mm_and_pd (_mm_cmpge_pd (p, one), one));
                if (keep)
                {
                    const __m128 f = _mm_cvtpd_ps (p);
                    _mm_store_ss (aOut + i, f);
                    _mm_store_ss (bOut + i, _mm_shuffle_ps (f, f, 1));
                }
                ++i;
            }
        }
        double lanes[2];
        _mm_storeu_pd (lanes, p);
        a = lanes[0];
        b = lanes[1];
        return;
    }
#endif
    for (int i = 0; i < n; ++i)
    {
        a = advancePhase (a, aStep);
        b = advancePhase (b, bStep);
        if (aOut != nullptr && bOut != nullptr)
        {
            aOut[i] = (float) a;
            bOut[i] = (float) b;
        }
    }
}

// n steps of one double phase by a fixed step; out[i] the phase after step i.
inline double advancePhaseRun (double phase, double step, double* out, int n) noexcept
{
    using namespace phase_runs;
    if (! isPlainPhase (phase, step))
    {
        for (int i = 0; i < n; ++i)
            out[i] = phase = advancePhase (phase, step);
        return phase;
    }
    int i = 0;
    while (i < n)
    {
        const int end = i + stepsBelowOne (phase, step, kDoubleRoundOff, n - i);
        for (; i + 4 <= end; i += 4)
        {
            out[i] = phase += step;
            out[i + 1] = phase += step;
            out[i + 2] = phase += step;
            out[i + 3] = phase += step;
        }
        for (; i < end; ++i)
            out[i] = phase += step;
        if (i < n)
        {
            phase += step;
            if (phase >= 1.0)
                phase -= 1.0;
            out[i++] = phase;
        }
    }
    return phase;
}

// n steps of the float loop phase by a fixed step (1 / loop length), wrapped
// by one subtraction; out[i] the phase after step i.
inline float advanceLoopPhaseRun (float phase, float step, float* out, int n) noexcept
{
    using namespace phase_runs;
    const bool plain = isPlainPhase ((double) phase, (double) step);
    int i = 0;
    while (i < n)
    {
        const int end = plain ? i + stepsBelowOne ((double) phase, (double) step, kFloatRoundOff, n - i) : i;
        for (; i + 4 <= end; i += 4)
        {
            out[i] = phase += step;
            out[i + 1] = phase += step;
            out[i + 2] = phase += step;
            out[i + 3] = phase += step;
        }
        for (; i < end; ++i)
            out[i] = phase += step;
        if (i < n)
        {
            phase += step;
            if (phase >= 1.0f)
                phase -= 1.0f;
            out[i++] = phase;
        }
    }
    return phase;
}
