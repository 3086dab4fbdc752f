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

    // Where the settings file lives. On Linux that is the per-user
    // configuration folder ($XDG_CONFIG_HOME, else ~/.config); elsewhere the
    // framework's own place for the options above.
    static juce::File settingsFile();

    // Where earlier versions kept it on Linux: a folder of its own in the home folder.
    static juce::File previousSettingsFile();

    // Gives `settings` its storage and opens the file. A musician upgrading
    // keeps the folder chosen before: while there is no file at the new place
    // yet, the old one is read (and left where it is); the next save writes
    // the new file.
    static void open (juce::ApplicationProperties& settings);

    // The remembered folder when it still exists and its path is one the
    // framework can hold, else the default one.
    static juce::File folderToUse (juce::ApplicationProperties&);

    // Both save the file at once; a settings file that can't be opened is left alone.
    static void rememberFolder (juce::ApplicationProperties&, const juce::File& folder);
    static void forgetFolder (juce::ApplicationProperties&);
};
