// The editor settings file ("presetFolder") and the default preset folder.
// Message thread.
#include "ui/editor/PresetSettings.h"

juce::PropertiesFile::Options PresetSettings::storageOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Carrovane";
    options.filenameSuffix = "settings";
    options.folderName = "Ovrel/Carrovane";
    options.osxLibrarySubFolder = "Application Support/Ovrel/Carrovane";
    return options;
}

juce::File PresetSettings::defaultFolder()
{
   #if JUCE_MAC
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Library/Audio/Presets/Ovrel/Carrovane");
   #else
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Ovrel/Carrovane");
   #endif
}

juce::File PresetSettings::folderToUse (juce::ApplicationProperties& settings)
{
    if (auto* user = settings.getUserSettings())
    {
        // A hand-edited file may hold anything; only a full path is taken.
        const auto path = user->getValue (kFolderKey);
        if (path.isNotEmpty() && ! path.startsWithChar ('~') && juce::File::isAbsolutePath (path)
            && juce::File (path).isDirectory())
            return juce::File (path);
    }
    return defaultFolder();
}

void PresetSettings::rememberFolder (juce::ApplicationProperties& settings, const juce::File& folder)
{
    if (auto* user = settings.getUserSettings())
    {
        user->setValue (kFolderKey, folder.getFullPathName());
        user->saveIfNeeded();
    }
}

void PresetSettings::forgetFolder (juce::ApplicationProperties& settings)
{
    if (auto* user = settings.getUserSettings())
    {
        user->removeValue (kFolderKey);
        user->saveIfNeeded();
    }
}
