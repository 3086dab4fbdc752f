#pragma once
// The preset folder read from disk in one pass: each category (sub-folder) with
// its own categories and "*.xml" presets, in the framework's file order. The
// menu, its item numbers and the stepping order all come from one scan, so they
// always agree. Message thread; the tree is a snapshot and is never cached.

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

struct PresetTree
{
    // Categories deeper than this below the preset folder are not entered.
    static constexpr int kMaxDepth = 16;
    // Entry k of the flat list is menu item kFirstItemId + k.
    static constexpr int kFirstItemId = 1000;
    static constexpr int kNoPresetsItemId = 1;
    static constexpr int kTooLargeItemId = 2;

    // A scan reads at most this many folder entries (files and folders of any
    // kind) and stops after about this long, so a huge folder chosen by mistake
    // (a home folder, "/") can't freeze the editor; it then keeps what it found.
    struct Budget
    {
        int maxEntries = 10000;
        double maxMilliseconds = 200.0;
    };

    juce::File folder;
    std::vector<PresetTree> categories;
    // Only files that are there (a link that leads nowhere is not) and readable.
    juce::Array<juce::File> presets;
    // Set on the root when the scan stopped at its budget.
    bool incomplete = false;

    // Symbolic links are followed (preset packs are often linked in), but each
    // real folder is entered once, and never one that holds the preset folder
    // itself, so a link back up the tree can't make the scan run away.
    static PresetTree scan (const juce::File& folder);
    static PresetTree scan (const juce::File& folder, Budget budget);

    // Every category's list first (depth first, in order), then the own presets.
    void appendPresets (juce::Array<juce::File>& list) const;
    juce::Array<juce::File> presetList() const;

    // The whole preset menu of the root folder; after an incomplete scan it
    // ends with a disabled line saying the folder is too large to list.
    juce::PopupMenu buildMenu (const juce::File& currentPreset) const;

    // Adds this folder's categories (as sub-menus, when they hold a preset) and
    // presets to `menu`, numbering items from nextId on. Returns the number of
    // preset items added and whether one of them is `currentPreset`.
    std::pair<int, bool> addToMenu (juce::PopupMenu& menu, int& nextId, const juce::File& currentPreset) const;

    // The list entry a menu result names; an empty file for dismissal, the
    // "No presets found" item or a number past the list.
    static juce::File presetForMenuResult (const juce::Array<juce::File>& list, int itemId);

    // The preset `delta` steps from `current`, wrapping around. A current preset
    // that isn't in the list counts as index -1. Empty when the list is empty.
    static juce::File step (const juce::Array<juce::File>& list, const juce::File& current, int delta);
};
