// The oscilloscope and spectrum follow the processor's scope ring on their own
// timers once the editor hands them the processor, and do nothing before.
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "ui/controls/OscilloscopeView.h"
#include "ui/controls/SpectrumView.h"

#include <algorithm>
#include <cmath>

TEST (ViewTimers, ViewsReadTheScopeRingOnlyOnceTheyHaveAProcessor)
{
    WendrelixAudioProcessor processor;
    for (int i = 0; i < WendrelixAudioProcessor::kScopeRingSize; ++i)
        processor.scopeRing[i].store (std::sin (0.2f * (float) i));
    processor.scopeWriteIndex.store (777);

    OscilloscopeView scope;
    SpectrumView spectrum;
    const auto bandsLit = [&] { return *std::max_element (spectrum.bandLevel, spectrum.bandLevel + SpectrumView::kBands); };

    juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
    EXPECT_EQ (scope.samples[100], 0.0f);
    EXPECT_EQ (bandsLit(), 0.0f);

    scope.setProcessor (&processor);
    spectrum.setProcessor (&processor);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (250);
    EXPECT_EQ (scope.samples[511], processor.scopeRing[776].load());
    EXPECT_GT (bandsLit(), 0.5f);
    EXPECT_EQ (spectrum.sampleRate, 44100.0) << "an unprepared processor reports no rate";
}
