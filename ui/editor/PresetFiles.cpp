// Reading, writing and deleting preset files, and the names typed for them.
// Message thread.
#include "ui/editor/PresetFiles.h"

#include "processor/GuardedXml.h"
#include "processor/ParameterTreeReader.h"
#include "ui/editor/PresetNames.h"

namespace
{
const juce::Identifier kParamTag ("PARAM");

// A name or folder part that the framework would read as a path of its own
// ("~" is the home folder) gets a harmless first character.
juce::String neutraliseHome (juce::String part)
{
    if (part.startsWithChar ('~'))
        part = "_" + part.substring (1);
    return part;
}

bool isOnlyDots (const juce::String& part)
{
    return part.isNotEmpty() && part.containsOnly (".");
}

// `file` lies below `folder`, both paths the framework holds. Compared as
// text, without walking up parents: a path it misreads must not loop.
bool isBelow (const juce::File& file, const juce::File& folder)
{
    if (folder == juce::File() || ! PresetNames::canHold (file) || ! PresetNames::canHold (folder))
        return false;
    const auto path = file.getFullPathName();
    auto prefix = folder.getFullPathName();
    if (! prefix.endsWithChar (juce::File::getSeparatorChar()))
        prefix += juce::File::getSeparatorString();
    return path.length() > prefix.length() && path.startsWith (prefix);
}
} // namespace

bool PresetFiles::isPresetInFolder (const juce::File& file, const juce::File& folder)
{
    return isBelow (file, folder) && file.existsAsFile() && file.hasFileExtension ("xml");
}

juce::File PresetFiles::presetFromStoredPath (const juce::String& path, const juce::File& folder)
{
    if (path.isEmpty() || path.startsWithChar ('~') || ! juce::File::isAbsolutePath (path) || ! PresetNames::canHold (path))
        return {};
    const juce::File file (path);
    return isPresetInFolder (file, folder) ? file : juce::File();
}

bool PresetFiles::load (juce::AudioProcessorValueTreeState& apvts, const juce::File& file, XmlRefusal* why)
{
    // Preset packs come out of other people's archives: only a regular file,
    // read without blocking and up to the limit, and only a plain document.
    // Root attributes mean nothing in a preset and would otherwise ride along
    // into the host state: none is kept.
    const auto parsed = GuardedXml::parseFile (file, (size_t) kMaxPresetBytes, [] (const juce::String&) { return false; });
    if (why != nullptr)
        *why = parsed.refusal;

    const auto& xml = parsed.xml;
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        return false;

    apvts.replaceState (ParameterTreeReader::read (*xml, apvts, ParameterTreeReader::Unnamed::takeDefault, {}));
    return true;
}

std::unique_ptr<juce::XmlElement> PresetFiles::createPresetXml (juce::AudioProcessorValueTreeState& apvts)
{
    const auto state = apvts.copyState();
    auto xml = std::make_unique<juce::XmlElement> (state.getType());

    // Appending walks the list of children each time; prepending from the
    // back builds the same document in one pass.
    for (int i = state.getNumChildren(); --i >= 0;)
        if (const auto child = state.getChild (i); child.hasType (kParamTag))
            if (auto childXml = child.createXml())
                xml->prependChildElement (childXml.release());
    return xml;
}

bool PresetFiles::write (juce::AudioProcessorValueTreeState& apvts, const juce::File& file, const juce::File& folder)
{
    if (! file.hasFileExtension ("xml") || ! isBelow (file, folder) || file.isDirectory())
        return false;
    if (! file.getParentDirectory().createDirectory())
        return false;

    juce::MemoryOutputStream document;
    createPresetXml (apvts)->writeTo (document);

    // The framework's own file writer takes a short write (a full disk) for
    // success and would put the truncated file in place of the old one; the
    // new file replaces the old only once all of it is on disk. The temporary
    // file gets a short hidden name of its own, not the preset's name with a
    // suffix: that would not fit beside a long name, and a leftover would
    // show as a preset.
    juce::TemporaryFile temp (file, file.getSiblingFile (".carrovane-"
                                                         + juce::String::toHexString (juce::Random::getSystemRandom().nextInt())
                                                         + ".tmp").getNonexistentSibling (false));
    {
        juce::FileOutputStream out (temp.getFile());
        if (! out.openedOk() || ! out.write (document.getData(), document.getDataSize()))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    if (temp.getFile().getSize() != (juce::int64) document.getDataSize())
        return false;
    return temp.overwriteTargetFileWithTemporary();
}

bool PresetFiles::remove (const juce::File& file, const juce::File& folder)
{
    return isPresetInFolder (file, folder) && file.deleteFile();
}

juce::String PresetFiles::sanitiseName (const juce::String& typed)
{
    auto name = typed.trim()
                    .replaceCharacters ("\\:*?\"<>|", "________")
                    .replaceCharacter ('/', '_');
    if (name.isEmpty() || isOnlyDots (name))
        return "Preset";
    return neutraliseHome (name);
}

juce::StringArray PresetFiles::categoryParts (const juce::String& typed)
{
    juce::StringArray parts;
    for (const auto& raw : juce::StringArray::fromTokens (typed.trim().replaceCharacter ('\\', '/'), "/", {}))
    {
        const auto part = raw.trim().replaceCharacters (":*?\"<>|\\", "________");
        if (part.isEmpty() || isOnlyDots (part))
            continue;
        parts.add (neutraliseHome (part));
    }
    return parts;
}

juce::File PresetFiles::saveTarget (const juce::File& folder, const juce::String& typedName, const juce::String& typedCategory)
{
    auto target = folder;
    for (const auto& part : categoryParts (typedCategory))
        target = target.getChildFile (part);
    target = target.getChildFile (sanitiseName (typedName) + ".xml");
    return isBelow (target, folder) ? target : juce::File();
}

juce::String PresetFiles::categoryOf (const juce::File& preset, const juce::File& folder)
{
    if (! isBelow (preset, folder))
        return {};
    const auto parent = preset.getParentDirectory();
    if (! isBelow (parent, folder))
        return {};
    auto prefix = folder.getFullPathName();
    if (! prefix.endsWithChar (juce::File::getSeparatorChar()))
        prefix += juce::File::getSeparatorString();
    return parent.getFullPathName().substring (prefix.length()).replaceCharacter ('\\', '/');
}

juce::String PresetFiles::whyNotSavable (const juce::String& typedName, const juce::String& typedCategory)
{
    const auto parts = categoryParts (typedCategory);
    if (parts.size() > PresetNames::kMaxCategoryDepth)
        return "Folders can be nested at most " + juce::String (PresetNames::kMaxCategoryDepth)
               + " deep, so that every preset shows in the menu; \"" + parts.joinIntoString ("/")
               + "\" goes " + juce::String (parts.size()) + " deep.";

    for (const auto& part : parts)
        if (PresetNames::bytesOf (part) > PresetNames::kMaxFileNameBytes)
            return "The folder name \"" + PresetNames::cutToBytes (part, 40) + "...\" is too long. A folder name takes up to "
                   + juce::String (PresetNames::kMaxFileNameBytes)
                   + " plain letters or digits, fewer with accents or symbols.\nThe longest that fits is \""
                   + PresetNames::cutToBytes (part, PresetNames::kMaxFileNameBytes) + "\".";

    const auto name = sanitiseName (typedName);
    if (PresetNames::bytesOf (name) > PresetNames::kMaxPresetNameBytes)
        return "The name is too long. A preset name takes up to " + juce::String (PresetNames::kMaxPresetNameBytes)
               + " plain letters or digits, fewer with accents or symbols.\nThe longest that fits is \""
               + PresetNames::cutToBytes (name, PresetNames::kMaxPresetNameBytes) + "\".";
    return {};
}
