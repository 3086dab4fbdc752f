/*
 * Checks what a host sees of the processor apart from its sound: fixed answers, accepted bus
 * layouts, the state after construction, editor creation, a block without preparation, and
 * registration with the tuning master. Each test builds its own processor, so no processor state
 * passes from one test to the next. The master library path lies outside the processor; the last
 * test sets it and clears it again. No test calls prepareToPlay, so the checks hold for a
 * processor that has only been constructed.
 */
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "support/FakeMaster.h"

using Set = juce::AudioChannelSet;

TEST (ProcessorShell, ConstantAnswers)
{
    WendrelixAudioProcessor proc;
    EXPECT_EQ (proc.getName(), "Carrovane");
    EXPECT_DOUBLE_EQ (proc.getTailLengthSeconds(), 4.0);
    EXPECT_TRUE (proc.acceptsMidi());
    EXPECT_FALSE (proc.producesMidi());
    EXPECT_FALSE (proc.isMidiEffect());
    EXPECT_TRUE (proc.hasEditor());
    // The name is built from the index plus one and is not limited by the single program: index 4
    // gives "Program 5".
    EXPECT_EQ (proc.getProgramName (0), "Program 1");
    EXPECT_EQ (proc.getProgramName (4), "Program 5");
    // Neither call may alter the program count or the current index, which are read next.
    proc.setCurrentProgram (3);
    proc.changeProgramName (0, "x");
    EXPECT_EQ (proc.getNumPrograms(), 1);
    EXPECT_EQ (proc.getCurrentProgram(), 0);
    EXPECT_EQ (proc.getTotalNumInputChannels(), 2);
    EXPECT_EQ (proc.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (proc.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (proc.getBus (false, 0)->getName(), "Output");
}

TEST (ProcessorShell, BusLayouts)
{
    WendrelixAudioProcessor proc;
    // Matching sides are not enough: LCR to LCR and quad to quad are refused, as is a pair of
    // disabled buses.
    struct Case { Set in; Set out; bool accepted; } cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::disabled(), Set::disabled(), false },
        { Set::createLCR(), Set::createLCR(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (proc.isBusesLayoutSupported (layout), c.accepted) << c.in.getDescription() << " -> " << c.out.getDescription();
    }

    // Here the input list is empty, unlike the disabled input above, so the check has to cope with
    // having no first entry.
    juce::AudioProcessor::BusesLayout noInput;
    noInput.outputBuses.add (Set::stereo());
    EXPECT_FALSE (proc.isBusesLayoutSupported (noInput));
}

TEST (ProcessorShell, FreshMembers)
{
    WendrelixAudioProcessor proc;
    for (int k = 0; k < kNumHeads; ++k)
    {
        EXPECT_EQ (proc.headTab[k].load(), 0);
        EXPECT_TRUE (proc.savedEnabled[k].load());
        EXPECT_FALSE (proc.modFineHead[k].load());
        EXPECT_EQ (proc.headNote[k], -1);
        EXPECT_EQ (proc.headNoteChannel[k], -1);
        EXPECT_EQ (proc.headLastNote[k].load(), -1);
        EXPECT_EQ (proc.headLevelL[k].load(), 0.0f);
        EXPECT_EQ (proc.headModPhase[k].load(), 0.0f);
    }
    EXPECT_EQ (proc.soloedHead.load(), -1);
    EXPECT_FALSE (proc.modFineGlobal.load());
    EXPECT_TRUE (proc.lastPresetPath.isEmpty());
    EXPECT_FALSE (proc.resetRequested.load());
    EXPECT_FALSE (proc.freezeLoop.load());
    EXPECT_EQ (proc.noteOnCounter.load(), 0);
    EXPECT_EQ (proc.heldNoteCount, 0);
    EXPECT_EQ (proc.nextHead, 0);
    // ASSERT leaves the test at the first non-zero slot instead of reporting each one.
    for (auto& v : proc.scopeRing)
        ASSERT_EQ (v.load(), 0.0f);
    for (auto& v : proc.diskRing)
        ASSERT_EQ (v.load(), 0.0f);
    EXPECT_EQ (proc.scopeWriteIndex.load(), 0);
    EXPECT_EQ (proc.diskDegree.load(), 0);
    EXPECT_NE (proc.mtsClient, nullptr);
}

TEST (ProcessorShell, EveryEditorCallMakesANewEditor)
{
    WendrelixAudioProcessor proc;
    std::unique_ptr<juce::AudioProcessorEditor> a (proc.createEditor());
    std::unique_ptr<juce::AudioProcessorEditor> b (proc.createEditor());
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);
    EXPECT_NE (a.get(), b.get());
    EXPECT_EQ (&a->processor, &proc);
    EXPECT_EQ (&b->processor, &proc);
    // The processor is told while the editor still exists, and it outlives both editors because
    // they hold a reference to it.
    proc.editorBeingDeleted (b.get());
    b.reset();
    proc.editorBeingDeleted (a.get());
    a.reset();
}

TEST (ProcessorShell, UnpreparedBlockIsSilent)
{
    WendrelixAudioProcessor proc;
    juce::AudioBuffer<float> buffer (2, 64);
    // Starting from 0.5 proves that processBlock writes the silence itself.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            buffer.setSample (ch, i, 0.5f);
    juce::MidiBuffer midi;
    proc.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 64), 0.0f);
}

TEST (ProcessorShell, RegistersWithTuningMasterAndDeregistersOnce)
{
    // The override must come before construction, since the client count has already risen when
    // the constructor returns.
    mtsesp::overrideMasterLibraryPaths ({ FakeMaster::path() });
    const int before = FakeMaster::clientCount();
    {
        WendrelixAudioProcessor proc;
        EXPECT_EQ (FakeMaster::clientCount(), before + 1);
        EXPECT_TRUE (MTS_HasMaster (proc.mtsClient));
    }
    EXPECT_EQ (FakeMaster::clientCount(), before);
    // The checks above are EXPECTs, which do not leave the test, so this reset is reached even
    // after a failure.
    mtsesp::overrideMasterLibraryPaths ({});
}
