#pragma once
// The editor's per-user settings file and the one thing it remembers, the
// chosen preset folder; and the default preset folder of each platform.
// Message thread.

#include <juce_data_structures/juce_data_structures.h>

struct PresetSettings
{
    PresetSettings() = delete;

    static constexpr const char* kFolderKey = "presetFolder";

    static juce::PropertiesFile::Options storageOptions();
    static juce::File defaultFolder();

    // The remembered folder when it still exists, else the default one.
    static juce::File folderToUse (juce::ApplicationProperties&);

    // Both save the file at once; a settings file that can't be opened is left alone.
    static void rememberFolder (juce::ApplicationProperties&, const juce::File& folder);
    static void forgetFolder (juce::ApplicationProperties&);
};
