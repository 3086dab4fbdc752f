#pragma once
// One table of hostile files and documents, sent through every way XML comes
// into the plug-in: the preset menu and arrows, the host's state chunk (also
// through the built VST3) and the stand-alone's state file. A refused case
// leaves everything as it was; the cases that must keep working load
// "mix" = kLoadedMix. Documents are written by hand, never through the
// framework's parser, which is what some of them bring down.

#include <juce_core/juce_core.h>

#include <sys/stat.h>
#include <vector>

namespace hostile
{
enum class Kind
{
    pipe,         // a FIFO where the file should be
    linkToDevice, // a link to /dev/zero
    linkToFile,   // a link to a regular file `target` holding `document`
    document      // a file holding `document`
};

struct Case
{
    juce::String what;
    Kind kind;
    juce::String document;
    // What the editor's notice says about it; nullptr: it loads; empty: it
    // is read but is no preset (nothing changes, and no notice).
    const char* notice;
    juce::File target = {};
};

constexpr float kLoadedMix = 0.123f;

inline juce::String body()
{
    return "<PARAM id=\"mix\" value=\"0.123\"/>";
}

// `count` foreign attributes on the root, in descending order of name (the
// framework keeps attribute names in a sorted pool: each new one goes first).
inline juce::String withForeignAttributes (int count, bool longValues)
{
    juce::MemoryOutputStream text;
    text << "<Parameters";
    for (int i = count; --i >= 0;)
    {
        if (longValues)
            text << " foreign" << i << "=\"x" << i << "\"";
        else
            text << " a" << i << "=\"\"";
    }
    text << ">" << body() << "</Parameters>";
    return text.toString();
}

// `outside` is a folder away from any preset folder; the entity definitions
// it gets would give "mix" the loaded value if they were ever read.
inline std::vector<Case> cases (const juce::File& outside)
{
    outside.createDirectory();
    const auto dtd = outside.getChildFile ("secret.dtd");
    dtd.replaceWithText ("<!ENTITY v \"0.123\">");

    const auto nested = "<Parameters>" + body() + juce::String::repeatedString ("<a>", 30000)
                        + juce::String::repeatedString ("</a>", 30000) + "</Parameters>";

    return {
        { "a pipe named p.xml", Kind::pipe, {}, "not a regular file" },
        { "a link p.xml -> /dev/zero", Kind::linkToDevice, {}, "not a regular file" },
        // Preset packs are linked in: the regular-file check follows the link.
        { "a link p.xml -> a preset in a linked-in pack", Kind::linkToFile, "<Parameters>" + body() + "</Parameters>", nullptr,
          outside.getChildFile ("Pack/linked.xml") },
        { "an external DTD outside the folder",
          Kind::document, "<!DOCTYPE Parameters SYSTEM \"" + dtd.getFullPathName() + "\">"
                          "<Parameters><PARAM id=\"mix\" value=\"&v;\"/></Parameters>", "declaration" },
        { "an external DTD on /dev/zero",
          Kind::document, "<!DOCTYPE Parameters SYSTEM \"/dev/zero\"><Parameters><PARAM id=\"mix\" value=\"&v;\"/></Parameters>",
          "declaration" },
        { "a parameter entity on /dev/zero",
          Kind::document, "<!DOCTYPE Parameters [<!ENTITY % p SYSTEM \"/dev/zero\"> %p;]>"
                          "<Parameters><PARAM id=\"mix\" value=\"&v;\"/></Parameters>", "declaration" },
        { "a self-referencing entity",
          Kind::document, "<!DOCTYPE Parameters [<!ENTITY a \"<X>&a;</X>\">]><Parameters>" + body() + "&a;</Parameters>",
          "declaration" },
        { "an entity declared in the body", Kind::document, "<Parameters>" + body() + "<!ENTITY a \"b\"></Parameters>",
          "declaration" },
        { "30,000 nested elements", Kind::document, nested, "nested too deeply" },
        // The parser reads everything from '&' to the next ';' as a name, and
        // parses a name starting with '<' as elements.
        { "30,000 elements nested in a reference", Kind::document,
          "<Parameters>" + body() + "&" + juce::String::repeatedString ("<a>", 30000) + ";</Parameters>", "" },
        { "30,000 foreign root attributes", Kind::document, withForeignAttributes (30000, true), nullptr },
        { "100,000 foreign root attributes", Kind::document, withForeignAttributes (100000, false), nullptr },
        { "character references", Kind::document,
          "<?xml version=\"1.0\"?><!-- written by hand --><Parameters lastPresetPath=\"/p/caf&#233;&#x2f;&amp;.xml\">"
          "<PARAM id=\"feedback\" value=\"0.4\" note='a > b'/><![CDATA[<a><b>]]><?pi <c>?>"
          "<PARAM id=\"mix\" value=\"&#48;.123\"/></Parameters>", nullptr },
    };
}

// A document framed as the framework frames a state chunk: magic, byte
// count, the text, a zero byte.
inline juce::MemoryBlock chunk (const juce::String& document)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) document.getNumBytesAsUTF8());
    out << document;
    out.writeByte (0);
    return out.getMemoryBlock();
}

inline bool write (const Case& c, const juce::File& at, bool framed)
{
    if (framed)
    {
        const auto block = chunk (c.document);
        return at.replaceWithData (block.getData(), block.getSize());
    }
    return at.replaceWithText (c.document, false, false, nullptr);
}

// Makes the case's file at `at`; a state file (`framed`) holds the document
// as a chunk.
inline bool make (const Case& c, const juce::File& at, bool framed)
{
    at.getParentDirectory().createDirectory();
    at.deleteFile();
    switch (c.kind)
    {
        case Kind::pipe:
            return ::mkfifo (at.getFullPathName().toRawUTF8(), 0600) == 0;
        case Kind::linkToDevice:
            return juce::File ("/dev/zero").createSymbolicLink (at, true);
        case Kind::linkToFile:
            c.target.getParentDirectory().createDirectory();
            return write (c, c.target, framed) && c.target.createSymbolicLink (at, true);
        case Kind::document:
            break;
    }
    return write (c, at, framed);
}
} // namespace hostile
