#pragma once
// The layout's parameters, which never keep a value that is not a number.
// Every route into a parameter (a host's parameter queue or edit controller,
// setValueNotifyingHost, the value-tree state when a state or preset loads)
// ends in the parameter's setValue, and the framework's clamps to 0..1 let a
// NaN through. The value-tree state reads the parameter back after each change
// for the value the engine and the saved state use, so the parameter puts its
// last number back before setValue returns: whatever reads it afterwards,
// the engine's values among them, sees that number (only a reader on another
// thread between the two stores could see the NaN). Infinities are clamped to
// the range's ends by the framework, as any value beyond them is. Any thread;
// normalised values.

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>
#include <type_traits>

template <typename Base>
class FiniteParameter final : public Base
{
public:
    using Base::Base;

    // The framework's choice range rounds a NaN to the first entry before the
    // parameter sees it; this one passes it on, so that it is caught here
    // like any other. Every number snaps as the framework's range has it.
    const juce::NormalisableRange<float>& getNormalisableRange() const override
    {
        if constexpr (isChoice)
            return range;
        else
            return Base::getNormalisableRange();
    }

private:
    static constexpr bool isChoice = std::is_base_of_v<juce::AudioParameterChoice, Base>;
    using Changed = std::conditional_t<isChoice, int, float>;

    // The framework calls this from its own setValue, once the value is stored.
    void valueChanged (Changed) override
    {
        auto& self = static_cast<juce::AudioProcessorParameter&> (*this);
        const float normalised = self.getValue();
        if (std::isfinite (normalised))
            lastFinite.store (normalised, std::memory_order_relaxed);
        else
            self.setValue (lastFinite.load (std::memory_order_relaxed)); // comes back here with a number
    }

    static juce::NormalisableRange<float> passingNan (const juce::NormalisableRange<float>& original)
    {
        if constexpr (! isChoice)
            return original;

        juce::NormalisableRange<float> r { original.start, original.end,
                                           [original] (float, float, float v) { return original.convertFrom0to1 (v); },
                                           [original] (float, float, float v) { return original.convertTo0to1 (v); },
                                           [original] (float, float, float v)
                                           { return std::isnan (v) ? v : original.snapToLegalValue (v); } };
        r.interval = original.interval;
        r.skew = original.skew;
        r.symmetricSkew = original.symmetricSkew;
        return r;
    }

    const juce::NormalisableRange<float> range = passingNan (Base::getNormalisableRange());
    std::atomic<float> lastFinite { static_cast<const juce::AudioProcessorParameter&> (*this).getValue() };
};

using FiniteFloatParameter = FiniteParameter<juce::AudioParameterFloat>;
using FiniteChoiceParameter = FiniteParameter<juce::AudioParameterChoice>;
