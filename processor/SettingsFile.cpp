// Reading a settings file through the guard and writing it without the
// framework's parser. Message thread.
#include "processor/SettingsFile.h"

namespace
{
constexpr const char* kRootTag = "PROPERTIES";
constexpr const char* kValueTag = "VALUE";

// The framework parses a value as XML (PropertySet::getXmlValue, which the
// stand-alone's audio setup goes through) when it starts with '<' after
// space; such a value must pass the same check as a whole document, or it
// is not taken.
bool isSafeValue (const juce::String& value)
{
    return ! value.trimStart().startsWithChar ('<') || GuardedXml::checkShape (value) == XmlRefusal::none;
}
} // namespace

SettingsFile::SettingsFile (const juce::File& fileToUse)
{
    open (fileToUse);
}

XmlRefusal SettingsFile::open (const juce::File& fileToUse)
{
    const juce::ScopedLock held (getLock());
    file = fileToUse;
    getAllProperties().clear();
    return read (file, *this);
}

XmlRefusal SettingsFile::read (const juce::File& source, juce::PropertySet& into)
{
    // The root of ours has no attributes, so none are kept.
    const auto parsed = GuardedXml::parseFile (source, kMaxBytes, [] (const juce::String&) { return false; });
    if (parsed.refusal != XmlRefusal::none)
        return parsed.refusal;
    if (parsed.xml == nullptr || ! parsed.xml->hasTagName (kRootTag))
        return XmlRefusal::malformed;

    juce::StringPairArray values (false); // names apart by case, as the framework's file keeps them
    int count = 0;
    for (auto* entry : parsed.xml->getChildWithTagNameIterator (kValueTag))
    {
        if (++count > kMaxValues)
            return XmlRefusal::tooLarge;

        const auto name = entry->getStringAttribute ("name");
        if (name.isEmpty())
            continue;

        // The framework's writer stores a value that is XML as a child element.
        const auto* child = entry->getFirstChildElement();
        const auto value = child != nullptr
                               ? child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                               : entry->getStringAttribute ("val");
        if (isSafeValue (value))
            values.set (name, value);
    }

    const juce::ScopedLock held (into.getLock());
    into.getAllProperties().addArray (values);
    return XmlRefusal::none;
}

bool SettingsFile::save()
{
    const juce::ScopedLock held (getLock());
    // A folder in its place can't be replaced; the framework's rename would
    // try five times over half a second before giving up.
    if (file == juce::File() || file.isDirectory() || ! file.getParentDirectory().createDirectory())
        return false;

    // Every value as an attribute: readers of either form take it, and
    // nothing has to be parsed to write it.
    const auto text = createXml (kRootTag)->toString();

    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk())
            return false;
        out << text;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}

void SettingsFile::propertyChanged()
{
    if (file != juce::File())
        save();
}
