#pragma once
// The editor's per-user settings file and the one thing it remembers, the
// chosen preset folder; and the default preset folder of each platform.
// Message thread.

#include <juce_data_structures/juce_data_structures.h>

#include "processor/SettingsFile.h"

struct PresetSettings
{
    PresetSettings() = delete;

    static constexpr const char* kFolderKey = "presetFolder";

    // The framework's options, for the file's name and place only: its own
    // properties file never reads or writes ours (see SettingsFile).
    static juce::PropertiesFile::Options storageOptions();
    static juce::File defaultFolder();

    // Where the settings file lives. On Linux that is the per-user
    // configuration folder ($XDG_CONFIG_HOME, else ~/.config); elsewhere the
    // framework's own place for the options above.
    static juce::File settingsFile();

    // Where earlier versions kept it on Linux: a folder of its own in the home folder.
    static juce::File previousSettingsFile();

    // Opens the settings file into `settings`. A musician upgrading keeps
    // the folder chosen before: while there is no file at the new place yet,
    // the old one is read (and left where it is), and the new file is written
    // at once. Both are read through the guard; a refused file counts as none.
    static void open (SettingsFile& settings);

    // The remembered folder when it still exists and its path is one the
    // framework can hold, else the default one.
    static juce::File folderToUse (const SettingsFile&);

    // Both write the file at once (nothing, when `settings` was not opened).
    static void rememberFolder (SettingsFile&, const juce::File& folder);
    static void forgetFolder (SettingsFile&);
};
