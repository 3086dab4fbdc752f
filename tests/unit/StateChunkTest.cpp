#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"

namespace
{
juce::MemoryBlock chunkFromXml (const juce::String& xmlText)
{
    auto xml = juce::parseXML (xmlText);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

void restore (WendrelixAudioProcessor& proc, const juce::MemoryBlock& block)
{
    proc.setStateInformation (block.getData(), (int) block.getSize());
}

float raw (WendrelixAudioProcessor& proc, const char* id)
{
    return proc.apvts.getRawParameterValue (id)->load();
}

void setParam (WendrelixAudioProcessor& proc, const char* id, float value)
{
    auto* p = proc.apvts.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

// A processor whose every view-state member differs from the defaults.
void scribble (WendrelixAudioProcessor& proc)
{
    for (int k = 0; k < kNumHeads; ++k)
    {
        proc.headTab[k] = (k % 5) + 1;
        proc.savedEnabled[k] = false;
        proc.modFineHead[k] = true;
    }
    proc.soloedHead = 3;
    proc.modFineGlobal = true;
    proc.lastPresetPath = "/tmp/presets/Pads/Glass.xml";
    setParam (proc, "mix", 0.25f);
    setParam (proc, "bpfFreq_3", 1000.0f);
    setParam (proc, "midiMode", 2.0f);
}

juce::String snapshot (WendrelixAudioProcessor& proc)
{
    juce::String s;
    for (auto* p : proc.getParameters())
        s << p->getValue() << ",";
    for (int k = 0; k < kNumHeads; ++k)
        s << proc.headTab[k].load() << (int) proc.savedEnabled[k].load() << (int) proc.modFineHead[k].load();
    s << proc.soloedHead.load() << (int) proc.modFineGlobal.load() << proc.lastPresetPath;
    return s;
}
} // namespace

TEST (StateChunk, FreshRoundTrip)
{
    WendrelixAudioProcessor a, b;
    juce::MemoryBlock block;
    a.getStateInformation (block);
    restore (b, block);
    EXPECT_EQ (snapshot (a), snapshot (b));

    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Parameters"));
    EXPECT_FALSE (xml->hasAttribute ("lastPresetPath"));
    EXPECT_EQ (xml->getIntAttribute ("soloedHead"), -1);
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "PARAM");
    EXPECT_EQ (xml->getNumChildElements(), 329);
}

TEST (StateChunk, EverythingComesBack)
{
    WendrelixAudioProcessor a, b;
    scribble (a);
    juce::MemoryBlock block;
    a.getStateInformation (block);
    restore (b, block);
    EXPECT_EQ (snapshot (a), snapshot (b));
    EXPECT_FLOAT_EQ (raw (b, "mix"), 0.25f);
    EXPECT_EQ (b.headTab[4].load(), 5);
    EXPECT_EQ (b.lastPresetPath, "/tmp/presets/Pads/Glass.xml");
    EXPECT_TRUE (b.transportResetRequested.load());

    // Framing: magic, byte count, text, terminating zero.
    auto* bytes = static_cast<const uint8_t*> (block.getData());
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u);
    const auto count = juce::ByteOrder::littleEndianInt (bytes + 4);
    EXPECT_EQ (block.getSize(), (size_t) count + 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);
}

TEST (StateChunk, HeadTabClamps)
{
    struct { const char* stored; int restored; } cases[] = { { "5", 5 }, { "-2", 0 }, { "9", 5 }, { "abc", 0 }, { "3x", 3 } };
    for (const auto& c : cases)
    {
        WendrelixAudioProcessor proc;
        restore (proc, chunkFromXml (juce::String ("<Parameters headTab3=\"") + c.stored + "\"/>"));
        EXPECT_EQ (proc.headTab[3].load(), c.restored) << c.stored;
    }
}

TEST (StateChunk, MissingAttributesTakeDefaults)
{
    WendrelixAudioProcessor proc;
    scribble (proc);
    restore (proc, chunkFromXml ("<Parameters><PARAM id=\"mix\" value=\"0.5\"/></Parameters>"));
    for (int k = 0; k < kNumHeads; ++k)
    {
        EXPECT_EQ (proc.headTab[k].load(), 0);
        EXPECT_TRUE (proc.savedEnabled[k].load());
        EXPECT_FALSE (proc.modFineHead[k].load());
    }
    EXPECT_EQ (proc.soloedHead.load(), -1);
    EXPECT_FALSE (proc.modFineGlobal.load());
    EXPECT_TRUE (proc.lastPresetPath.isEmpty());
    EXPECT_FLOAT_EQ (raw (proc, "mix"), 0.5f);
    // Parameters the chunk does not name keep their current values.
    EXPECT_FLOAT_EQ (raw (proc, "bpfFreq_3"), 1000.0f);
    EXPECT_FLOAT_EQ (raw (proc, "midiMode"), 2.0f);
}

TEST (StateChunk, OddButValidValues)
{
    WendrelixAudioProcessor proc;
    restore (proc, chunkFromXml ("<parameters soloedHead=\"12\" savedEnabled2=\"0\" savedEnabled3=\"7\" modFineGlobal=\"x\">"
                                 "<PARAM id=\"feedback\" value=\"5\"/><PARAM id=\"headPan_0\"/><PARAM id=\"noSuchParam\" value=\"1\"/>"
                                 "</parameters>"));
    EXPECT_EQ (proc.soloedHead.load(), 12);
    EXPECT_FALSE (proc.savedEnabled[2].load());
    EXPECT_TRUE (proc.savedEnabled[3].load());
    EXPECT_FALSE (proc.modFineGlobal.load());
    EXPECT_FLOAT_EQ (raw (proc, "feedback"), 0.99f); // clamped to the range
}

TEST (StateChunk, NonFiniteValuesTakeDefaults)
{
    WendrelixAudioProcessor proc;
    setParam (proc, "mix", 0.2f);
    setParam (proc, "feedback", 0.5f);
    setParam (proc, "headGain_1", -20.0f);
    restore (proc, chunkFromXml ("<Parameters><PARAM id=\"mix\" value=\"nan\"/><PARAM id=\"feedback\" value=\"inf\"/>"
                                 "<PARAM id=\"headGain_1\" value=\"-inf\"/><PARAM id=\"wetGain\" value=\"2\"/></Parameters>"));
    EXPECT_FLOAT_EQ (raw (proc, "mix"), 0.7f);
    EXPECT_FLOAT_EQ (raw (proc, "feedback"), 0.3f);
    EXPECT_FLOAT_EQ (raw (proc, "headGain_1"), 0.0f);
    EXPECT_FLOAT_EQ (raw (proc, "wetGain"), 2.0f);
    for (auto* p : proc.getParameters())
        EXPECT_TRUE (std::isfinite (p->getValue()));
}

TEST (StateChunk, MalformedBlocksChangeNothing)
{
    WendrelixAudioProcessor proc;
    scribble (proc);
    const auto before = snapshot (proc);

    juce::MemoryBlock good;
    proc.getStateInformation (good);

    std::vector<juce::MemoryBlock> bad;
    bad.emplace_back();                                                   // empty
    bad.emplace_back (good.getData(), 8);                                 // header only
    bad.emplace_back (good.getData(), 5);                                 // short
    {
        juce::MemoryBlock wrongMagic (good);
        static_cast<uint8_t*> (wrongMagic.getData())[0] ^= 0xff;
        bad.push_back (wrongMagic);
    }
    bad.push_back (chunkFromXml ("<Other headTab0=\"2\"><PARAM id=\"mix\" value=\"0.9\"/></Other>"));
    bad.emplace_back (good.getData(), good.getSize() / 2);                // truncated text
    {
        juce::MemoryBlock zeroCount (good);
        std::memset (static_cast<char*> (zeroCount.getData()) + 4, 0, 4);
        bad.push_back (zeroCount);
    }
    {
        juce::MemoryBlock garbage (64);
        for (size_t i = 0; i < garbage.getSize(); ++i)
            garbage[i] = (char) (i * 37);
        bad.push_back (garbage);
    }

    for (size_t i = 0; i < bad.size(); ++i)
    {
        proc.setStateInformation (bad[i].getData(), (int) bad[i].getSize());
        EXPECT_EQ (snapshot (proc), before) << "block " << i;
    }
    proc.setStateInformation (nullptr, 0);
    EXPECT_EQ (snapshot (proc), before);
}

TEST (StateChunk, RestoredLastPresetPathIsKeptInLaterChunks)
{
    WendrelixAudioProcessor proc;
    restore (proc, chunkFromXml ("<Parameters lastPresetPath=\"/p/a.xml\"/>"));
    EXPECT_EQ (proc.lastPresetPath, "/p/a.xml");
    proc.lastPresetPath = {};
    juce::MemoryBlock block;
    proc.getStateInformation (block);
    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    EXPECT_EQ (xml->getStringAttribute ("lastPresetPath"), "/p/a.xml");
}
