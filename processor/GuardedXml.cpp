// Reading outside XML safely: bounded, non-blocking file reads, the state
// chunk's framing, and the linear check that stands before the framework's
// recursive parser. Any thread.
#include "processor/GuardedXml.h"

#include "processor/Utf8Bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#if ! JUCE_WINDOWS
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace
{
// The framework's mark at the start of a state chunk.
constexpr juce::uint32 kChunkMagic = 0x21324356;

using Pointer = juce::String::CharPointerType;

// Walks a text as the framework's XML parser walks it (the same characters
// count as space and as name characters, the same markers end comments,
// instructions, CDATA and end tags), counting how deep its elements nest.
// The parser accepts more than this does; what this accepts, it reads the
// same way, so the depth counted is the depth the parser will recurse to.
class ShapeScan
{
public:
    explicit ShapeScan (Pointer text) : start (text), p (text) {}

    // Where the root's attributes are, in bytes from the start: each from its
    // name to its closing quote.
    struct Attribute
    {
        size_t start, nameEnd, end;
    };
    std::vector<Attribute> rootAttributes;
    size_t rootNameEnd = 0;

    XmlRefusal run (int maxDepth)
    {
        int depth = 0;
        for (;;)
        {
            if (! skipSpace())
                return XmlRefusal::malformed;

            const auto c = *p;
            if (c == 0)
                return XmlRefusal::malformed; // no root, or one that never closes

            if (c != '<')
            {
                if (depth == 0 || ! skipText())
                    return XmlRefusal::malformed;
                continue;
            }

            const auto next = p[1];
            if (next == '!')
            {
                if (depth > 0 && startsWith ("<![CDATA["))
                {
                    p += 9;
                    if (! skipPast ("]]>"))
                        return XmlRefusal::malformed;
                    continue;
                }
                return isDeclaration() ? XmlRefusal::declaration : XmlRefusal::malformed;
            }

            if (next == '/')
            {
                // The parser ends the element at the next '>', whatever the name.
                if (depth == 0 || ! skipPast (">"))
                    return XmlRefusal::malformed;
                if (--depth == 0)
                    return XmlRefusal::none; // the parser reads nothing after the root
                continue;
            }

            bool empty = false;
            if (! skipStartTag (empty, depth == 0))
                return XmlRefusal::malformed;
            if (! empty && ++depth > maxDepth)
                return XmlRefusal::tooDeep;
            if (depth == 0)
                return XmlRefusal::none; // an empty root
        }
    }

private:
    const Pointer start;
    Pointer p;

    size_t offset() const noexcept { return (size_t) (p.getAddress() - start.getAddress()); }

    // The parser's own test (XmlIdentifierChars): ASCII letters, digits and
    // "_-:.", and any letter or digit from 160 on.
    static bool isNameChar (juce::juce_wchar c) noexcept
    {
        if (c < 160)
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                   || c == '_' || c == '-' || c == ':' || c == '.';
        return juce::CharacterFunctions::isLetterOrDigit (c);
    }

    bool startsWith (const char* ascii) const noexcept
    {
        return juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII (ascii), (int) std::strlen (ascii)) == 0;
    }

    bool skipPast (const char* ascii) noexcept
    {
        const int at = p.indexOf (juce::CharPointer_ASCII (ascii));
        if (at < 0)
            return false;
        p += at + (int) std::strlen (ascii);
        return true;
    }

    // Space, comments and processing instructions, as the parser skips them
    // between everything else; false when one of them never ends.
    bool skipSpace() noexcept
    {
        for (;;)
        {
            p.incrementToEndOfWhitespace();
            if (startsWith ("<!--"))
            {
                p += 4;
                if (! skipPast ("-->"))
                    return false;
            }
            else if (startsWith ("<?"))
            {
                p += 2;
                if (! skipPast ("?>"))
                    return false;
            }
            else
            {
                return true;
            }
        }
    }

    bool isDeclaration() const noexcept
    {
        const auto after = p + 2;
        for (const char* keyword : { "DOCTYPE", "ENTITY", "ELEMENT", "ATTLIST", "NOTATION" })
            if (juce::CharacterFunctions::compareIgnoreCaseUpTo (after, juce::CharPointer_ASCII (keyword),
                                                                (int) std::strlen (keyword)) == 0)
                return true;
        return false;
    }

    void skipName() noexcept
    {
        while (isNameChar (*p))
            ++p;
    }

    // "&name;", "&#233;" or "&#xE9;". The parser takes everything up to the
    // next ';' as the name and would parse a name that starts with '<' as
    // elements of its own, so only a plain name is let through.
    bool skipReference() noexcept
    {
        ++p;
        if (*p == '#')
        {
            ++p;
            const bool hex = (*p == 'x' || *p == 'X');
            if (hex)
                ++p;
            int digits = 0;
            for (; *p != ';'; ++p)
            {
                const auto c = *p;
                const bool isDigit = hex ? juce::CharacterFunctions::getHexDigitValue (c) >= 0 : (c >= '0' && c <= '9');
                if (! isDigit || ++digits > (hex ? 8 : 12))
                    return false;
            }
            ++p;
            return digits > 0;
        }

        if (! isNameChar (*p))
            return false;
        skipName();
        if (*p != ';')
            return false;
        ++p;
        return true;
    }

    // Character data and references up to `stop`, which is left for the
    // caller; false when the text ends first or holds a reference the
    // parser could misread.
    bool skipUntil (juce::juce_wchar stop) noexcept
    {
        for (;;)
        {
            const auto c = *p;
            if (c == stop)
                return true;
            if (c == 0)
                return false;
            if (c == '&')
            {
                if (! skipReference())
                    return false;
            }
            else
            {
                ++p;
            }
        }
    }

    // Character data up to the next '<'.
    bool skipText() noexcept { return skipUntil ('<'); }

    // "<name attr="value" ...>" or ".../>"; a '>' or '<' inside a quoted
    // value belongs to the value, as the parser reads it.
    bool skipStartTag (bool& empty, bool isRoot)
    {
        ++p;
        if (! isNameChar (*p))
            return false;
        skipName();
        if (isRoot)
            rootNameEnd = offset();

        for (;;)
        {
            if (! skipSpace())
                return false;

            const auto c = *p;
            if (c == '/' && p[1] == '>')
            {
                p += 2;
                empty = true;
                return true;
            }
            if (c == '>')
            {
                ++p;
                empty = false;
                return true;
            }
            if (! isNameChar (c))
                return false;
            Attribute attribute { offset(), 0, 0 };
            skipName();
            attribute.nameEnd = offset();

            if (! skipSpace() || *p != '=')
                return false;
            ++p;
            if (! skipSpace())
                return false;

            const auto quote = *p;
            if (quote != '"' && quote != '\'')
                return false;
            ++p;
            if (! skipValue (quote))
                return false;
            if (isRoot)
            {
                attribute.end = offset();
                rootAttributes.push_back (attribute);
            }
        }
    }

    // A quoted value, from after its opening quote to after its closing one.
    bool skipValue (juce::juce_wchar quote) noexcept
    {
        if (! skipUntil (quote))
            return false;
        ++p;
        return true;
    }
};

// The text with only those of the root's attributes that `keep` names. The
// parser would make each attribute name a pooled identifier, at a cost that
// grows with the square of their number, and the readers would walk them all.
juce::String withRootAttributes (const juce::String& text, const ShapeScan& scan, const GuardedXml::KeepAttribute& keep)
{
    const auto& attributes = scan.rootAttributes;
    if (attributes.empty())
        return text;

    const char* utf8 = text.toRawUTF8();
    const size_t bytes = text.getNumBytesAsUTF8();
    juce::MemoryOutputStream kept (bytes + 1);
    kept.write (utf8, scan.rootNameEnd);
    for (const auto& a : attributes)
    {
        if (keep (juce::String::fromUTF8 (utf8 + a.start, (int) (a.nameEnd - a.start))))
        {
            kept.writeByte (' ');
            kept.write (utf8 + a.start, a.end - a.start);
        }
    }
    kept.write (utf8 + attributes.back().end, bytes - attributes.back().end);
    return kept.toUTF8();
}

#if ! JUCE_WINDOWS
XmlRefusal refusalForErrno (int error)
{
    return (error == ENOENT || error == ENOTDIR || error == ELOOP) ? XmlRefusal::missing : XmlRefusal::unreadable;
}

struct FileDescriptor
{
    const int fd;
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }
};
#endif
} // namespace

bool GuardedXml::isHostile (XmlRefusal refusal)
{
    return refusal == XmlRefusal::notRegularFile || refusal == XmlRefusal::tooLarge
           || refusal == XmlRefusal::declaration || refusal == XmlRefusal::tooDeep;
}

XmlRefusal GuardedXml::readFile (const juce::File& file, size_t limit, juce::MemoryBlock& out)
{
    out.reset();
    if (file == juce::File())
        return XmlRefusal::missing;

#if JUCE_WINDOWS
    if (! file.exists())
        return XmlRefusal::missing;
    if (! file.existsAsFile())
        return XmlRefusal::notRegularFile;
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return XmlRefusal::unreadable;
    juce::MemoryOutputStream collected (out, false);
    collected.writeFromInputStream (in, (juce::int64) limit + 1);
    collected.flush();
    if (out.getSize() > limit)
    {
        out.reset();
        return XmlRefusal::tooLarge;
    }
    return XmlRefusal::none;
#else
    const auto path = file.getFullPathName().toStdString();

    // Looked at first, so that a device is not even opened (opening some has
    // effects of its own) ...
    struct stat info {};
    if (::stat (path.c_str(), &info) != 0)
        return refusalForErrno (errno);
    if (! S_ISREG (info.st_mode))
        return XmlRefusal::notRegularFile;

    // ... and what was opened is what counts, since the name can be pointed
    // elsewhere in between; opened without blocking, a pipe can't hold us.
    const FileDescriptor opened { ::open (path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY) };
    if (opened.fd < 0)
        return refusalForErrno (errno);
    if (::fstat (opened.fd, &info) != 0)
        return XmlRefusal::unreadable;
    if (! S_ISREG (info.st_mode))
        return XmlRefusal::notRegularFile;

    // The size stat gives is only a first guess at the buffer (files under
    // /proc claim 0); no more than limit + 1 bytes are read whatever it says.
    const size_t most = limit + 1;
    out.setSize (std::min (most, (size_t) std::max<off_t> (info.st_size, 0) + 1));
    size_t total = 0;
    for (;;)
    {
        if (total == out.getSize())
        {
            if (total >= most)
                break;
            out.setSize (std::min (most, std::max<size_t> (total * 2, 4096)));
        }
        const auto got = ::read (opened.fd, static_cast<char*> (out.getData()) + total, out.getSize() - total);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            out.reset();
            return XmlRefusal::unreadable;
        }
        if (got == 0)
            break;
        total += (size_t) got;
    }

    if (total > limit)
    {
        out.reset();
        return XmlRefusal::tooLarge;
    }
    out.setSize (total);
    return XmlRefusal::none;
#endif
}

GuardedXml::Parsed GuardedXml::parseFile (const juce::File& file, size_t limit, const KeepAttribute& keep)
{
    juce::MemoryBlock data;
    if (const auto refusal = readFile (file, limit, data); refusal != XmlRefusal::none)
        return { nullptr, refusal };

    // As the framework reads a file: a UTF-16 or UTF-8 byte-order mark counts.
    return parseText (juce::String::createStringFromData (data.getData(), (int) data.getSize()), keep);
}

GuardedXml::Parsed GuardedXml::parseChunk (const void* data, int sizeInBytes, const KeepAttribute& keep)
{
    // The framework's own checks (getXmlFromBinary): more than the header,
    // the magic number, a byte count above 0. A count beyond the block is a
    // cut or damaged chunk: refused, where the framework would read what
    // there is.
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != kChunkMagic)
        return { nullptr, XmlRefusal::malformed };
    const auto count = (juce::int64) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (count <= 0 || count > (juce::int64) sizeInBytes - 8)
        return { nullptr, XmlRefusal::malformed };
    if ((size_t) count > kMaxChunkTextBytes)
        return { nullptr, XmlRefusal::tooLarge };

    // The text ends at its terminator or its count. Its bytes go into the
    // string as they are, so they must be UTF-8 the string walks exactly: a
    // cut sequence at the end would step the scan past the terminator.
    const auto* text = static_cast<const char*> (data) + 8;
    const auto* terminator = static_cast<const char*> (std::memchr (text, 0, (size_t) count));
    const auto length = terminator != nullptr ? (size_t) (terminator - text) : (size_t) count;
    if (! Utf8Bytes::isWellFormed (text, length))
        return { nullptr, XmlRefusal::malformed };
    return parseText (juce::String::fromUTF8 (text, (int) length), keep);
}

GuardedXml::Parsed GuardedXml::parseText (const juce::String& text, const KeepAttribute& keep)
{
    ShapeScan scan (text.getCharPointer());
    if (const auto shape = scan.run (kMaxDepth); shape != XmlRefusal::none)
        return { nullptr, shape };

    // Made from text, the document has no input source: an external entity
    // or DTD would be looked up through one, so nothing here can open a file
    // (and declarations never get this far).
    juce::XmlDocument document (keep == nullptr ? text : withRootAttributes (text, scan, keep));
    return { document.getDocumentElement(), XmlRefusal::none };
}

XmlRefusal GuardedXml::checkShape (const juce::String& text)
{
    return ShapeScan (text.getCharPointer()).run (kMaxDepth);
}
