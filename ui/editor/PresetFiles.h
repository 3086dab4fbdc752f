#pragma once
// Preset files on disk: reading one into the parameter tree, writing the tree
// as a preset, deleting one, and turning what the user typed into a file inside
// the preset folder. Presets are user data: nothing here writes or deletes a
// file whose path does not lie below the preset folder, or anything but an
// ".xml" file. Paths are compared as text, a whole name at a time, and links
// are followed: a category that is a link (a preset pack linked in, which the
// menu lists on purpose) is saved into and deleted from where it leads.
// Message thread.

#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/GuardedXml.h"

struct PresetFiles
{
    PresetFiles() = delete;

    // An existing "*.xml" file somewhere below `folder`. Paths the framework
    // can't hold (see PresetNames) are never inside.
    static bool isPresetInFolder (const juce::File& file, const juce::File& folder);

    // The current preset a stored path names: it comes from a host's project, so
    // it counts only as an absolute path to a preset inside `folder`.
    static juce::File presetFromStoredPath (const juce::String& path, const juce::File& folder);

    // 329 parameters take about 25 KB; a file above this is no preset of ours
    // and is not read.
    static constexpr juce::int64 kMaxPresetBytes = 1024 * 1024;

    // Replaces every parameter with the file's values; parameters it doesn't
    // name readably (another tag, an unknown id, a value that isn't a finite
    // number) take their defaults, and of two children with the same id the
    // later one counts. Returns false, changing nothing, when the file is
    // missing, refused (see GuardedXml), doesn't parse or holds another tree;
    // `why` then tells a refused file from one that was read.
    static bool load (juce::AudioProcessorValueTreeState&, const juce::File&, XmlRefusal* why = nullptr);

    // The preset's document: the state's root with its "PARAM" children only
    // (no view state or paths of a restored host state).
    static std::unique_ptr<juce::XmlElement> createPresetXml (juce::AudioProcessorValueTreeState&);

    // Writes the preset to `file`, creating its folders, only when `file` is an
    // ".xml" below `folder`. The old file stays whole if the write fails.
    static bool write (juce::AudioProcessorValueTreeState&, const juce::File& file, const juce::File& folder);

    // Deletes `file` only when it is a preset inside `folder`.
    static bool remove (const juce::File& file, const juce::File& folder);

    // The file name (without ".xml") for a typed name: characters no file
    // system takes, and slashes, become underscores; "Preset" when nothing is left.
    static juce::String sanitiseName (const juce::String& typed);

    // The category folders, outermost first, for a typed path like "Pads/Dark";
    // backslashes count as slashes, empty, "." and ".." parts are skipped.
    static juce::StringArray categoryParts (const juce::String& typed);

    // Where a save with these typed texts lands; an empty file should it ever
    // fall outside `folder`.
    static juce::File saveTarget (const juce::File& folder, const juce::String& typedName, const juce::String& typedCategory);

    // The category path ("Pads/Dark") of a preset below `folder`; empty for a
    // preset in the folder itself or outside it.
    static juce::String categoryOf (const juce::File& preset, const juce::File& folder);

    // Why a save with these typed texts can't work, in the user's words (a
    // name or folder name too long for a file name, with the longest that
    // fits; folders nested deeper than the menu lists); empty when it can.
    static juce::String whyNotSavable (const juce::String& typedName, const juce::String& typedCategory);
};
