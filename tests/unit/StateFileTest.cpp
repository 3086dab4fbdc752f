// The stand-alone's saved-state file ("Load a saved state..."): the hostile
// table read through the same code the stand-alone's menu uses, each case
// with a time limit; and a file the stand-alone saved still loads.
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "processor/StateFile.h"
#include "support/HostileXml.h"
#include "support/TempHome.h"
#include "support/Watchdog.h"

namespace
{
float raw (WendrelixAudioProcessor& proc, const char* id)
{
    return proc.apvts.getRawParameterValue (id)->load();
}

void setParam (WendrelixAudioProcessor& proc, const char* id, float value)
{
    auto* p = proc.apvts.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

juce::String parameterValues (WendrelixAudioProcessor& proc)
{
    juce::String s;
    for (auto* p : proc.getParameters())
        s << p->getValue() << ",";
    return s << proc.lastPresetPath;
}
} // namespace

TEST (StateFile, HostileStateFilesNeverHangAndChangeNothing)
{
    uitest::TempHome home;
    const auto file = home.folder().getChildFile ("states/p.xml");
    WendrelixAudioProcessor proc;
    for (const auto& c : hostile::cases (home.dir ("elsewhere")))
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (hostile::make (c, file, true));
        setParam (proc, "mix", 0.5f);
        proc.lastPresetPath = "/p/a.xml";
        const auto before = parameterValues (proc);

        auto why = XmlRefusal::none;
        {
            uitest::Watchdog watchdog ("loading a state file with " + c.what, 20);
            uitest::AddressSpaceCap cap ((size_t) 2 << 30);
            why = StateFile::restore (proc, file);
        }

        // A pipe or device is refused as such; what a regular file holds is
        // the processor's to judge, as for a host's chunk.
        const bool special = c.kind == hostile::Kind::pipe || c.kind == hostile::Kind::linkToDevice;
        EXPECT_EQ (why, special ? XmlRefusal::notRegularFile : XmlRefusal::none);
        if (c.notice != nullptr)
            EXPECT_EQ (parameterValues (proc), before);
        else
            EXPECT_FLOAT_EQ (raw (proc, "mix"), hostile::kLoadedMix);
    }
}

TEST (StateFile, ASavedStateLoadsAndOneTooLargeIsNotRead)
{
    uitest::TempHome home;
    WendrelixAudioProcessor saved, loaded;
    setParam (saved, "mix", 0.25f);
    saved.lastPresetPath = "/p/a.xml";
    juce::MemoryBlock state;
    saved.getStateInformation (state);
    const auto file = home.folder().getChildFile ("saved.state");
    ASSERT_TRUE (file.replaceWithData (state.getData(), state.getSize()));

    EXPECT_EQ (StateFile::restore (loaded, file), XmlRefusal::none);
    EXPECT_FLOAT_EQ (raw (loaded, "mix"), 0.25f);
    EXPECT_EQ (loaded.lastPresetPath, "/p/a.xml");

    // The largest chunk the processor takes still reads; one byte more is refused unread.
    juce::MemoryBlock big (StateFile::kMaxBytes + 1, true);
    big.copyFrom (state.getData(), 0, state.getSize());
    ASSERT_TRUE (file.replaceWithData (big.getData(), big.getSize()));
    EXPECT_EQ (StateFile::restore (loaded, file), XmlRefusal::tooLarge);
    ASSERT_TRUE (file.replaceWithData (big.getData(), big.getSize() - 1));
    EXPECT_EQ (StateFile::restore (loaded, file), XmlRefusal::none);
    EXPECT_EQ (StateFile::restore (loaded, home.folder().getChildFile ("missing.state")), XmlRefusal::missing);
}
