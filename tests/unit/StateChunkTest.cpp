/*
 * Checks how the processor's state is saved to and restored from a block of bytes: a small binary
 * frame around XML text, holding the parameters as child elements and the view state as attributes
 * of the root. Most tests follow one path: bring a processor into a known state, hand it a block,
 * then compare a text snapshot taken before with one taken after, or with another processor's. A
 * block that is refused has to leave the snapshot as it was, and one that is accepted has to give
 * finite values within range. The later tests damage the XML at random with a fixed seed, feed it
 * oversized documents under time and memory limits, and place broken text right before unreadable
 * memory.
 */
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "support/HostileXml.h"
#include "support/TempHome.h"
#include "support/Watchdog.h"

#include <sys/mman.h>
#include <unistd.h>

namespace
{
// Frames the text as the framework does, so a test can write a chunk as plain XML. The text must
// parse, since the result is dereferenced; damaged text has to be framed by other means, as the
// later tests do.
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

// Reads the value in the parameter's own units, not the 0 to 1 form that getValue gives. The id
// must exist.
float raw (WendrelixAudioProcessor& proc, const char* id)
{
    return proc.apvts.getRawParameterValue (id)->load();
}

// Takes the value in the parameter's own units and converts it, because the host-facing setter
// expects 0 to 1.
void setParam (WendrelixAudioProcessor& proc, const char* id, float value)
{
    auto* p = proc.apvts.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

// A preset path with everything the writer escapes (quotes, markup, a
// control character, a line break, letters beyond ASCII written as character
// references): what it writes, the guarded reader must take back.
const juce::String kOddPresetPath (juce::CharPointer_UTF8 ("/tmp/presets/Pads/Gl\xc3\xa4ss \"1\" <&>'\x01\n\xf0\x9f\x98\x80.xml"));

// A processor whose every view-state member differs from the defaults.
void scribble (WendrelixAudioProcessor& proc)
{
    for (int k = 0; k < kNumHeads; ++k)
    {
        // Gives 1 to 5 and so never the default 0; head 4 gets 5, the highest tab that a restore
        // accepts.
        proc.headTab[k] = (k % 5) + 1;
        proc.savedEnabled[k] = false;
        proc.modFineHead[k] = true;
    }
    proc.soloedHead = 3;
    proc.modFineGlobal = true;
    proc.lastPresetPath = kOddPresetPath;
    setParam (proc, "mix", 0.25f);
    setParam (proc, "bpfFreq_3", 1000.0f);
    setParam (proc, "midiMode", 2.0f);
}

// Puts the parameters and the view state into one string, so that a single comparison covers them
// and a failure prints both sides. State that is missing here, such as transportResetRequested,
// goes unnoticed by the tests that compare snapshots; a new view-state member has to be added here
// and in scribble.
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
    // Both processors start from the defaults, so equal snapshots show that restoring a fresh
    // state disturbs nothing. What was written is checked on the XML itself.
    WendrelixAudioProcessor a, b;
    juce::MemoryBlock block;
    a.getStateInformation (block);
    restore (b, block);
    EXPECT_EQ (snapshot (a), snapshot (b));

    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Parameters"));
    // An empty path is left out of the chunk, while "no head soloed" is written out as -1.
    EXPECT_FALSE (xml->hasAttribute ("lastPresetPath"));
    EXPECT_EQ (xml->getIntAttribute ("soloedHead"), -1);
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "PARAM");
    // One child per parameter. Adding or removing a parameter changes this number here and in the
    // two later tests that repeat it.
    EXPECT_EQ (xml->getNumChildElements(), 329);
}

TEST (StateChunk, EverythingComesBack)
{
    // Only a is scribbled on, so b can match it only by taking the values from the chunk.
    WendrelixAudioProcessor a, b;
    scribble (a);
    juce::MemoryBlock block;
    a.getStateInformation (block);
    restore (b, block);
    EXPECT_EQ (snapshot (a), snapshot (b));
    EXPECT_FLOAT_EQ (raw (b, "mix"), 0.25f);
    EXPECT_EQ (b.headTab[4].load(), 5);
    EXPECT_EQ (b.lastPresetPath, kOddPresetPath);
    // The snapshot does not cover this flag, so it is checked by itself: a restore asks for a
    // transport reset.
    EXPECT_TRUE (b.transportResetRequested.load());

    // Framing: magic, byte count, text, terminating zero.
    auto* bytes = static_cast<const uint8_t*> (block.getData());
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u);
    const auto count = juce::ByteOrder::littleEndianInt (bytes + 4);
    // Four bytes of magic, four of count and the final zero make nine; the count covers the text
    // alone.
    EXPECT_EQ (block.getSize(), (size_t) count + 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);
}

TEST (StateChunk, HeadTabClamps)
{
    // Tabs are held within 0 to 5, and the text is read as a leading whole number: "3x" gives 3
    // and "abc" gives 0. Parameter values are read more strictly, and there a number with trailing
    // letters is refused.
    struct { const char* stored; int restored; } cases[] = { { "5", 5 }, { "-2", 0 }, { "9", 5 }, { "abc", 0 }, { "3x", 3 } };
    for (const auto& c : cases)
    {
        WendrelixAudioProcessor proc;
        restore (proc, chunkFromXml (juce::String ("<Parameters headTab3=\"") + c.stored + "\"/>"));
        EXPECT_EQ (proc.headTab[3].load(), c.restored) << c.stored;
    }
}

// View state and parameters differ when a chunk leaves them out: view state goes back to its
// default, while a parameter keeps its value. Scribbling first makes both visible, because a
// restore that skipped the missing attributes would leave the scribbled ones standing.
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
    // The root tag is matched without regard to case. A child without a value and one with an
    // unknown id are passed over and don't spoil the rest of the chunk.
    restore (proc, chunkFromXml ("<parameters soloedHead=\"12\" savedEnabled2=\"0\" savedEnabled3=\"7\" modFineGlobal=\"x\">"
                                 "<PARAM id=\"feedback\" value=\"5\"/><PARAM id=\"headPan_0\"/><PARAM id=\"noSuchParam\" value=\"1\"/>"
                                 "</parameters>"));
    // Unlike the tabs, the soloed head is not clamped on restore, so code that uses it as an index
    // can't assume it is in range.
    EXPECT_EQ (proc.soloedHead.load(), 12);
    EXPECT_FALSE (proc.savedEnabled[2].load());
    // A flag is read as a number, where anything but zero is true; text such as "x" counts as
    // zero.
    EXPECT_TRUE (proc.savedEnabled[3].load());
    EXPECT_FALSE (proc.modFineGlobal.load());
    EXPECT_FLOAT_EQ (raw (proc, "feedback"), 0.99f); // clamped to the range
}

TEST (StateChunk, OnlyParamChildrenWithAKnownIdAndAFiniteValueAreRead)
{
    // Before each chunk: mix 0.2, feedback 0.5, head 2's gain -20 dB (defaults 0.7, 0.3, 0 dB).
    struct Case { const char* what; const char* children; float mix, feedback, gain; };
    // Finite is judged before the value is narrowed to float. 1e999 overflows even a double and is
    // refused, while -3.5e38 is finite as a double, though too large for a float, and so clamps to
    // -90. Child tags are case-sensitive, unlike the root, and a PARAM inside another PARAM is not
    // read. Among duplicates an unreadable one doesn't count: 0.1, 0.4, nan gives 0.4.
    const Case cases[] = {
        { "non-finite values keep the current value",
          "<PARAM id=\"mix\" value=\"nan\"/><PARAM id=\"feedback\" value=\"inf\"/><PARAM id=\"headGain_1\" value=\"-inf\"/>",
          0.2f, 0.5f, -20.0f },
        { "text that isn't a number, or only starts like one",
          "<PARAM id=\"mix\" value=\"abc\"/><PARAM id=\"feedback\" value=\"0.4x\"/><PARAM id=\"headGain_1\" value=\"1e999\"/>",
          0.2f, 0.5f, -20.0f },
        { "a child without a value", "<PARAM id=\"mix\"/>", 0.2f, 0.5f, -20.0f },
        { "another tag naming a parameter", "<PARAM id=\"mix\" value=\"0.6\"/><FOO id=\"feedback\" value=\"nan\"/>"
                                             "<param id=\"headGain_1\" value=\"-40\"/><PARAM><PARAM id=\"mix\" value=\"0.1\"/></PARAM>",
          0.6f, 0.5f, -20.0f },
        { "duplicates: the later readable one counts", "<PARAM id=\"mix\" value=\"0.1\"/><PARAM id=\"mix\" value=\"0.4\"/>"
                                                         "<PARAM id=\"mix\" value=\"nan\"/>",
          0.4f, 0.5f, -20.0f },
        { "huge finite values clamp to the range", "<PARAM id=\"mix\" value=\"1e300\"/><PARAM id=\"headGain_1\" value=\"-3.5e38\"/>",
          1.0f, 0.5f, -90.0f },
        { "numbers as the framework writes them", "<PARAM id=\"mix\" value=\" 0.25 \"/><PARAM id=\"feedback\" value=\"1e-01\"/>",
          0.25f, 0.1f, -20.0f },
    };

    // Both processors live through the whole table, so a leftover from one case would show in the
    // next. The three parameters the table checks are set afresh each time.
    WendrelixAudioProcessor proc, next;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setParam (proc, "mix", 0.2f);
        setParam (proc, "feedback", 0.5f);
        setParam (proc, "headGain_1", -20.0f);
        // The headTab0 attribute proves that the chunk was accepted, which the parameters can't
        // show in the cases where they keep their values.
        restore (proc, chunkFromXml (juce::String ("<Parameters headTab0=\"2\"><PARAM id=\"noSuchParam\" value=\"1\"/>")
                                     + c.children + "</Parameters>"));
        EXPECT_FLOAT_EQ (raw (proc, "mix"), c.mix);
        EXPECT_FLOAT_EQ (raw (proc, "feedback"), c.feedback);
        EXPECT_FLOAT_EQ (raw (proc, "headGain_1"), c.gain);
        EXPECT_EQ (proc.headTab[0].load(), 2);

        // The tree holds one child per parameter and nothing else, so every
        // chunk written after it says what the parameters are.
        EXPECT_EQ (proc.apvts.state.getNumChildren(), 329);
        EXPECT_FALSE (proc.apvts.state.getChildWithProperty ("id", "noSuchParam").isValid());
        juce::MemoryBlock written;
        proc.getStateInformation (written);
        EXPECT_FALSE (written.toString().contains ("noSuchParam"));
        restore (next, written);
        // Whatever `next` held from the case before, the written chunk names each parameter and so
        // brings it fully into line.
        EXPECT_EQ (snapshot (next), snapshot (proc));
    }
}

// The processor is scribbled on first, so a refusal that fell back to the defaults would show as a
// change too. It is not reset between blocks, because each one must leave it exactly as it was.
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
    // The framing and the XML are sound here; the root tag alone makes it a refusal, and the
    // readable mix inside must not get through.
    bad.push_back (chunkFromXml ("<Other headTab0=\"2\"><PARAM id=\"mix\" value=\"0.9\"/></Other>"));
    // The header still claims the full length, so the count is larger than the bytes that follow.
    bad.emplace_back (good.getData(), good.getSize() / 2);                // truncated text
    {
        // The text is intact, but a count of zero says that there is none.
        juce::MemoryBlock zeroCount (good);
        std::memset (static_cast<char*> (zeroCount.getData()) + 4, 0, 4);
        bad.push_back (zeroCount);
    }
    {
        juce::MemoryBlock garbage (64);
        // The bytes start 0, 37, 74, 111, which is not the magic number.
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

// An empty member does not erase a path that came with a restored chunk: the attribute stays in
// the state and is written again on the next save.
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

namespace
{
// A chunk's XML text with one kind of damage a host, a disk or a hand edit
// can do to it.
juce::String mutate (juce::String text, juce::Random& random, int kind)
{
    // The text must hold at least one value attribute, since a random index can't be drawn from an
    // empty list. The 7 steps over value=" to the first character of the value, and the length may
    // be 0.
    const auto pickValue = [&text, &random] {
        // The start of a random value attribute's text and its length.
        juce::Array<int> starts;
        for (int i = text.indexOf ("value=\""); i >= 0; i = text.indexOf (i + 1, "value=\""))
            starts.add (i + 7);
        const int start = starts[random.nextInt (starts.size())];
        return std::pair<int, int> (start, text.indexOfChar (start, '"') - start);
    };
    static const char* const strangeValues[] = { "nan", "-nan", "inf", "-inf", "1e999", "-1e400", "3.5e38", "-1e300",
                                                 "1e38", "", " ", "0x10", "1.5.2", "--1", "NaN", "Infinity" };
    static const char* const foreign[] = { "<FOO id=\"feedback\" value=\"0.9\"/>", "<param id=\"mix\" value=\"0.05\"/>",
                                           "<PARAM id=\"nope\" value=\"1\"/>", "<PARAM id=\"headGain_3\" value=\"nan\"/>",
                                           "<PARAM id=\"bpfFreq_0\" value=\"1e30\"/>", "<PARAM/>",
                                           "<PARAM id=\"mix\" value=\"0.3\"><PARAM id=\"mix\" value=\"inf\"/></PARAM>" };

    switch (kind)
    {
        case 0: // bit flips
        {
            // Flips one to eight bits in the encoded bytes. Bit 7 is left alone, so plain ASCII
            // text stays ASCII and the damage falls on the markup, not on the encoding.
            auto utf8 = text.toStdString();
            for (int n = 1 + random.nextInt (8); --n >= 0;)
                utf8[(size_t) random.nextInt ((int) utf8.size())] ^= (char) (1 << random.nextInt (7));
            return juce::String::fromUTF8 (utf8.data(), (int) utf8.size());
        }
        case 1: // truncation
            // The index is below the length, so at least one character is lost and the result can
            // be empty.
            return text.substring (0, random.nextInt (text.length()));
        case 2: // a foreign or broken child somewhere between the children
        {
            // Looks for the next PARAM from a random place on, so the insertion falls between
            // children. From a place behind the last one nothing is found, and the text goes back
            // unchanged.
            const int at = text.indexOf (random.nextInt (text.length()), "<PARAM");
            return at < 0 ? text : text.replaceSection (at, 0, foreign[random.nextInt ((int) std::size (foreign))]);
        }
        default: // a strange value
        {
            const auto [start, length] = pickValue();
            return text.replaceSection (start, length, strangeValues[random.nextInt ((int) std::size (strangeValues))]);
        }
    }
}

// Checks each parameter in both forms, in its own units against its range and as the host sees it
// from 0 to 1, since a value could be sound in one and not in the other.
void expectFiniteAndInRange (WendrelixAudioProcessor& proc)
{
    for (auto* p : proc.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        ASSERT_NE (ranged, nullptr);
        const float v = raw (proc, ranged->paramID.toRawUTF8());
        const auto& range = ranged->getNormalisableRange();
        EXPECT_TRUE (std::isfinite (v) && v >= range.start && v <= range.end) << ranged->paramID << " = " << v;
        EXPECT_TRUE (p->getValue() >= 0.0f && p->getValue() <= 1.0f) << ranged->paramID;
    }
}
} // namespace

TEST (StateChunk, MutatedChunksLeaveEveryParameterFiniteAndInRange)
{
    // The processor carries on from chunk to chunk without a reset, so a bad value taken in once
    // would also show in the rounds after it.
    WendrelixAudioProcessor proc, next;
    scribble (proc);
    juce::MemoryBlock good;
    proc.getStateInformation (good);
    const auto text = juce::AudioProcessor::getXmlFromBinary (good.getData(), (int) good.getSize())->toString();

    const juce::int64 seed = 2112;
    juce::Random random (seed);
    for (int i = 0; i < 400; ++i)
    {
        // The kinds take turns, 100 chunks each. With the fixed seed, the chunk number in the
        // trace is enough to find a failing one again.
        const int kind = i % 4;
        const auto mutated = mutate (text, random, kind);
        SCOPED_TRACE ("seed " + juce::String (seed) + ", chunk " + juce::String (i) + ", mutation " + juce::String (kind));

        juce::MemoryBlock block;
        // Text that still parses is framed properly, so the damage reaches the code that reads
        // values; text that doesn't goes in as bare bytes without a header.
        if (auto xml = juce::parseXML (mutated))
            juce::AudioProcessor::copyXmlToBinary (*xml, block);
        else
            block.replaceAll (mutated.toRawUTF8(), mutated.getNumBytesAsUTF8()); // what a damaged block may hold
        restore (proc, block);
        expectFiniteAndInRange (proc);

        juce::MemoryBlock written;
        proc.getStateInformation (written);
        auto xml = juce::AudioProcessor::getXmlFromBinary (written.getData(), (int) written.getSize());
        ASSERT_NE (xml, nullptr);
        // However the chunk was damaged, the saved state has one child per parameter, neither
        // fewer nor the inserted extras.
        EXPECT_EQ (xml->getNumChildElements(), 329);
        restore (next, written);
        expectFiniteAndInRange (next);
        EXPECT_EQ (snapshot (next), snapshot (proc));
    }
}

TEST (StateChunk, HostileChunksChangeNothingAndNeverHang)
{
    // A project file comes from anyone who shares it. What the guard lets
    // through (foreign attributes by the hundred thousand, character
    // references) loads and saves in linear time and keeps none of the
    // foreign attributes; the rest changes nothing at all.
    uitest::TempHome home;
    WendrelixAudioProcessor proc;
    for (const auto& c : hostile::cases (home.dir ("elsewhere")))
    {
        if (c.kind != hostile::Kind::document)
            continue; // a chunk is no file
        SCOPED_TRACE (c.what);
        // Done for each case, because a document that loads replaces the state the next comparison
        // would start from.
        scribble (proc);
        const auto before = snapshot (proc);
        const auto block = hostile::chunk (c.document);

        // Declared outside the block so that the limits end with it, and the checks and the
        // parsing below run without them.
        double loadMs = 0.0, saveMs = 0.0;
        juce::MemoryBlock written;
        {
            uitest::Watchdog watchdog ("restoring a chunk with " + c.what, 20);
            uitest::AddressSpaceCap cap ((size_t) 2 << 30);
            auto started = juce::Time::getMillisecondCounterHiRes();
            restore (proc, block);
            loadMs = juce::Time::getMillisecondCounterHiRes() - started;
            started = juce::Time::getMillisecondCounterHiRes();
            proc.getStateInformation (written);
            saveMs = juce::Time::getMillisecondCounterHiRes() - started;
        }

        // A case with a notice is one the guard refuses; the others load and go on to the checks
        // below.
        if (c.notice != nullptr)
        {
            EXPECT_EQ (snapshot (proc), before);
            continue;
        }
        EXPECT_FLOAT_EQ (raw (proc, "mix"), hostile::kLoadedMix);
        // Tens of milliseconds here; keeping every attribute took seconds.
        EXPECT_LT (loadMs, 1000.0);
        EXPECT_LT (saveMs, 1000.0);

        auto xml = juce::AudioProcessor::getXmlFromBinary (written.getData(), (int) written.getSize());
        ASSERT_NE (xml, nullptr);
        // An upper bound, not an exact count, because an empty lastPresetPath is not written.
        EXPECT_LE (xml->getNumAttributes(), 27) << "the state's own attributes only";
        EXPECT_FALSE (xml->hasAttribute ("a0") || xml->hasAttribute ("foreign0"));
        // One of the cases carries a path, written as character references, and it must come back
        // decoded. In the rest the scribbled path has to give way to the empty default.
        EXPECT_EQ (proc.lastPresetPath, c.what == "character references" ? juce::String (juce::CharPointer_UTF8 ("/p/caf\xc3\xa9/&.xml"))
                                                                         : juce::String());
    }
}

namespace
{
// The framing around raw text bytes, with the byte count the text claims
// (the framework's count leaves out the terminating zero).
juce::MemoryBlock framed (const std::string& text, juce::int64 claimedCount, bool terminated = true)
{
    // The claimed count is written as given and never checked against the text, so a case can make
    // the two disagree. Narrowing it to 32 bits turns 0x80000000 into a negative number.
    juce::MemoryOutputStream out;
    out.writeInt ((int) 0x21324356);
    out.writeInt ((int) claimedCount);
    out.write (text.data(), text.size());
    if (terminated)
        out.writeByte (0);
    return out.getMemoryBlock();
}

// Differs from what scribble sets (head 3, mix 0.25), so if any of it were taken over, the
// snapshot would change.
const std::string kOtherState = "<Parameters soloedHead=\"2\"><PARAM id=\"mix\" value=\"0.9\"/></Parameters>";

// Memory whose last readable byte is followed by a page that can't be read:
// a reader that goes one byte past a block placed at the end faults there.
class BlockBeforeAGuardPage
{
public:
    explicit BlockBeforeAGuardPage (const juce::MemoryBlock& block)
    {
        const auto page = (size_t) ::sysconf (_SC_PAGESIZE);
        // Rounds the size up to whole pages. With pages of 4096 bytes, a block of 100 gets 4096
        // readable bytes and starts at offset 3996, so its last byte touches the guard page.
        readable = (block.getSize() + page - 1) / page * page;
        mapped = ::mmap (nullptr, readable + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        EXPECT_NE (mapped, MAP_FAILED);
        // Protection works on whole pages, which is why the block is pushed to the end of the
        // readable part and not placed at its start.
        EXPECT_EQ (::mprotect (static_cast<char*> (mapped) + readable, page, PROT_NONE), 0);
        start = static_cast<char*> (mapped) + readable - block.getSize();
        std::memcpy (start, block.getData(), block.getSize());
        size = (int) block.getSize();
    }

    // The object owns the mapping, and the length has to match the one mapped, guard page
    // included. A pointer taken from start is dead after this.
    ~BlockBeforeAGuardPage() { ::munmap (mapped, readable + (size_t) ::sysconf (_SC_PAGESIZE)); }

    char* start = nullptr;
    int size = 0;

private:
    void* mapped = nullptr;
    size_t readable = 0;
};
} // namespace

TEST (StateChunk, TextThatIsNotUtf8OrOutrunsItsBlockIsRefusedWithoutReadingPastIt)
{
    // A host, a saved-state file or the stand-alone's stored state hands over
    // whatever bytes it kept. Each block sits right before memory that can't
    // be read, so a reader that steps past the text's end (a cut UTF-8
    // sequence stepped over with its terminator, a byte count believed over
    // the block) faults instead of reading someone else's bytes.
    const auto count = [] (const std::string& text) { return (juce::int64) text.size(); };
    // Ends inside an attribute value, so bytes added behind it are the last of the text. C3
    // announces one more byte, E1 80 lacks one and F1 lacks three; a reader that trusts the lead
    // byte steps over the terminator.
    const std::string cutInAValue = "<Parameters lastPresetPath=\"/p/a";
    // In UTF-8, E9 opens a three-byte sequence, but a full stop follows it here.
    const std::string latin1 = "<Parameters lastPresetPath=\"/p/caf\xe9.xml\"/>";
    // C0 AF would decode to a slash in two bytes, a form longer than needed, which UTF-8 forbids.
    const std::string overlong = "<Parameters lastPresetPath=\"/p/\xc0\xaf.xml\"/>";
    // A whole state that loads (its mix shows it) if the path's bytes pass.
    const auto withPath = [] (const std::string& name)
    {
        // The state around the name is well formed, so a refusal can come from the name's bytes
        // alone.
        return "<Parameters soloedHead=\"2\" lastPresetPath=\"/p/" + name + ".xml\"><PARAM id=\"mix\" value=\"0.9\"/></Parameters>";
    };
    // Lead bytes where continuation bytes belong.
    const std::string leadAfterLead = withPath ("Ma\xdf\xe4nderung");
    const std::string leadsOnly = withPath ("\xe9\xe8\xe0");
    const std::string c3c3 = withPath ("\xc3\xc3");
    const std::string e9e9 = withPath ("\xe9\xe9\xa9");
    // The first two continuation bytes are right and the third is a lead byte, so checking just
    // the byte after the lead would let it pass.
    const std::string leadLastOfFour = withPath ("\xf0\x9f\x8e\xf0");
    struct Case
    {
        const char* what;
        juce::MemoryBlock block;
    };
    const Case cases[] = {
        { "ends in the lead byte C3", framed (cutInAValue + "\xc3", count (cutInAValue) + 1) },
        { "ends in E1 80", framed (cutInAValue + "\xe1\x80", count (cutInAValue) + 2) },
        { "ends in F1", framed (cutInAValue + "\xf1", count (cutInAValue) + 1) },
        { "ends in FF", framed (cutInAValue + "\xff", count (cutInAValue) + 1) },
        { "ends in C3 without its terminator", framed (cutInAValue + "\xc3", count (cutInAValue) + 1, false) },
        { "a whole state, then the lead byte C3", framed (kOtherState + "\xc3", count (kOtherState) + 1) },
        { "a whole state holding Latin-1", framed (latin1, count (latin1)) },
        { "a whole state holding an overlong slash", framed (overlong, count (overlong)) },
        { "a whole state holding Latin-1 DF E4", framed (leadAfterLead, count (leadAfterLead)) },
        { "a whole state holding Latin-1 E9 E8 E0", framed (leadsOnly, count (leadsOnly)) },
        { "a whole state holding C3 C3", framed (c3c3, count (c3c3)) },
        { "a whole state holding E9 E9 A9", framed (e9e9, count (e9e9)) },
        { "a whole state holding F0 9F 8E F0", framed (leadLastOfFour, count (leadLastOfFour)) },
        { "a whole state whose count claims more than the block", framed (kOtherState, count (kOtherState) + 100) },
        { "a cut state whose count claims more", framed (kOtherState.substr (0, 40), count (kOtherState), false) },
        { "a count of 2^31 and more", framed (kOtherState, (juce::int64) 0x80000000) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new processor for each case keeps a block that was wrongly taken from colouring the
        // cases after it.
        WendrelixAudioProcessor proc;
        scribble (proc);
        const auto before = snapshot (proc);
        BlockBeforeAGuardPage memory (c.block);
        proc.setStateInformation (memory.start, memory.size);
        EXPECT_EQ (snapshot (proc), before);
    }

    // The same state framed as the framework frames it, and placed the same
    // way, loads: the guard page only catches reads past the block.
    WendrelixAudioProcessor proc;
    // Without this check the cases above would also pass if each block were refused for a reason
    // of its own, such as where it lies in memory.
    BlockBeforeAGuardPage memory (framed (kOtherState, count (kOtherState)));
    proc.setStateInformation (memory.start, memory.size);
    EXPECT_FLOAT_EQ (raw (proc, "mix"), 0.9f);
    EXPECT_EQ (proc.soloedHead.load(), 2);
}
