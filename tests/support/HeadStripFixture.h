#pragma once
// One processor and one head strip per test suite, shared by the suite's
// tests: what a test leaves on the strip stays there, so each suite's SetUp()
// puts back what its tests rely on, starting with resetAll().

#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "ui/heads/HeadStripInner.h"

// Suite is the deriving fixture, so that every suite has a strip of its own;
// Strip is HeadStripInner or a probe derived from it.
template <typename Suite, typename Strip = HeadStripInner>
class HeadStripFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        proc = new WendrelixAudioProcessor();
        strip = new Strip (*proc);
    }
    static void TearDownTestSuite()
    {
        delete strip;
        delete proc;
    }

    // Every parameter of the tree at its default value.
    static void resetAll()
    {
        for (auto* p : proc->getParameters())
            p->setValueNotifyingHost (p->getDefaultValue());
    }

    static inline WendrelixAudioProcessor* proc = nullptr;
    static inline Strip* strip = nullptr;
};
