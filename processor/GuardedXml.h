#pragma once
// The one way in for every XML document the plug-in reads from outside: a
// preset file, the host's state chunk, the stand-alone's state file and the
// settings files (SettingsFile). They
// come from archives and shared projects, so a file is opened only when it is
// a regular file, without blocking, and read into memory up to a limit; the
// text is then checked in one linear pass (no document type or entity
// declaration, no nesting deeper than any of ours) before the framework's
// recursive parser sees it, and parsed from memory, where nothing can make the
// parser open another file. Any thread; holds no state.

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

// Why a document was not read; `none` when it was read (it may still not
// parse, or hold another tree).
enum class XmlRefusal
{
    none,
    missing,        // no such file (or a link leading nowhere)
    unreadable,     // there, but could not be opened or read
    notRegularFile, // a folder, pipe, socket or device
    tooLarge,       // above the limit
    declaration,    // a document type or entity declaration
    tooDeep,        // nested deeper than kMaxDepth
    malformed       // not XML in the shape the parser reads safely
};

struct GuardedXml
{
    GuardedXml() = delete;

    // Our documents are two levels deep (the tree and its "PARAM" children).
    static constexpr int kMaxDepth = 32;

    // A full state is about 13 KB, and the longest path a file system allows
    // adds 4 KB; a host chunk's text above this is no state of ours. The
    // framework's parser is not linear in everything (a value of character
    // references is built a character at a time, new names go into a sorted
    // pool); at this size the worst found takes about a second, four times
    // the size sixteen times that.
    static constexpr size_t kMaxChunkTextBytes = 1024 * 1024;

    // The framing of a state chunk around its text: magic, byte count, and
    // the text's terminating zero.
    static constexpr size_t kChunkFramingBytes = 9;

    struct Parsed
    {
        std::unique_ptr<juce::XmlElement> xml; // null when refused or not parsed
        XmlRefusal refusal = XmlRefusal::none;
    };

    // True for what a hostile or mistaken file is refused for (as opposed to
    // a file that is simply gone, unreadable or no XML).
    static bool isHostile (XmlRefusal);

    // Reads a regular file of at most `limit` bytes into `out`. Links are
    // followed, but what is opened must be a regular file; a pipe or device
    // is never waited on, and no more than limit + 1 bytes are ever read.
    static XmlRefusal readFile (const juce::File&, size_t limit, juce::MemoryBlock& out);

    // Which of the root's attributes to keep, by name; all when null. Those
    // not kept are left out before parsing, so that any number of foreign
    // ones costs no more than reading past them.
    using KeepAttribute = std::function<bool (const juce::String& name)>;

    // The document in a file of at most `limit` bytes.
    static Parsed parseFile (const juce::File&, size_t limit, const KeepAttribute& keep = nullptr);

    // The document in a state chunk as the framework frames it
    // (AudioProcessor::copyXmlToBinary), text limited to kMaxChunkTextBytes.
    // A byte count beyond the block, or text that isn't well-formed UTF-8,
    // is `malformed`; nothing past the block is read.
    static Parsed parseChunk (const void* data, int sizeInBytes, const KeepAttribute& keep = nullptr);

    // The document in `text`, after checkShape.
    static Parsed parseText (const juce::String& text, const KeepAttribute& keep = nullptr);

    // One linear pass over the text as the framework's parser reads it: the
    // root element must close, with nothing the parser could recurse on
    // deeper than kMaxDepth and no declaration. Anything outside the forms
    // our writers and a careful hand use is `malformed`, and never parsed.
    static XmlRefusal checkShape (const juce::String& text);
};
