// The editor settings file ("presetFolder") and the default preset folder.
// Message thread.
#include "ui/editor/PresetSettings.h"

#include "ui/editor/PresetNames.h"

namespace
{
constexpr const char* kVendorFolder = "Ovrel/Carrovane";

#if JUCE_LINUX || JUCE_BSD
juce::File configHome()
{
    // Only an absolute path counts; anything else falls back to the usual place.
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    if (juce::File::isAbsolutePath (xdg) && ! xdg.startsWithChar ('~'))
        return juce::File (xdg);
    return juce::File ("~/.config");
}
#endif
} // namespace

juce::PropertiesFile::Options PresetSettings::storageOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Carrovane";
    options.filenameSuffix = "settings";
    options.osxLibrarySubFolder = "Application Support/Ovrel/Carrovane";
   #if JUCE_LINUX || JUCE_BSD
    // The framework puts a Linux settings file below the home folder itself;
    // a full folder path takes it to the configuration folder instead.
    options.folderName = configHome().getChildFile (kVendorFolder).getFullPathName();
   #else
    options.folderName = kVendorFolder;
   #endif
    return options;
}

juce::File PresetSettings::settingsFile()
{
    return storageOptions().getDefaultFile();
}

juce::File PresetSettings::previousSettingsFile()
{
   #if JUCE_LINUX || JUCE_BSD
    return juce::File ("~").getChildFile (kVendorFolder).getChildFile ("Carrovane.settings");
   #else
    return settingsFile();
   #endif
}

void PresetSettings::open (SettingsFile& settings)
{
    const auto current = settingsFile();
    const auto previous = previousSettingsFile();
    if (settings.open (current) != XmlRefusal::missing || previous == current)
        return;

    // Copied in, the values count as changed, so the file is written at its
    // new place at once.
    juce::PropertySet old;
    if (SettingsFile::read (previous, old) == XmlRefusal::none)
        settings.addAllPropertiesFrom (old);
}

juce::File PresetSettings::defaultFolder()
{
   #if JUCE_MAC
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Library/Audio/Presets/Ovrel/Carrovane");
   #else
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Ovrel/Carrovane");
   #endif
}

juce::File PresetSettings::folderToUse (const SettingsFile& settings)
{
    // A hand-edited file may hold anything; only a full path the framework
    // can hold is taken.
    const auto path = settings.getValue (kFolderKey);
    if (path.isNotEmpty() && ! path.startsWithChar ('~') && juce::File::isAbsolutePath (path)
        && PresetNames::canHold (path) && juce::File (path).isDirectory())
        return juce::File (path);
    return defaultFolder();
}

void PresetSettings::rememberFolder (SettingsFile& settings, const juce::File& folder)
{
    settings.setValue (kFolderKey, folder.getFullPathName());
}

void PresetSettings::forgetFolder (SettingsFile& settings)
{
    settings.removeValue (kFolderKey);
}
