#pragma once
// The preset folder read from disk in one pass: each category (sub-folder) with
// its own categories and "*.xml" presets, sorted by name. The menu, its item
// numbers and the stepping order all come from one scan, so they always agree.
// Message thread; the tree is a snapshot and is never cached.

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

#include "ui/editor/PresetNames.h"

struct PresetTree
{
    // Categories deeper than this below the preset folder are not listed
    // (saving refuses them); their presets are counted as left out.
    static constexpr int kMaxDepth = PresetNames::kMaxCategoryDepth;
    // Entry k of the flat list is menu item kFirstItemId + k.
    static constexpr int kFirstItemId = 1000;
    static constexpr int kNoPresetsItemId = 1;
    static constexpr int kTooLargeItemId = 2;
    static constexpr int kUnreadableNamesItemId = 3;
    static constexpr int kTooDeepItemId = 4;

    // A scan reads at most this many folder entries (files and folders of any
    // kind) and stops after about this long (see scan for the exceptions), so
    // a huge folder chosen by mistake (a home folder, "/") can't freeze the
    // editor. Either cut falls between two folders in the walk's sorted order
    // and keeps what lies before it: a prefix of the full list. A library of
    // 100,000 presets, flat or in categories, lists in full: the entries leave
    // room for 10,000 categories and other files beside them.
    struct Budget
    {
        int maxEntries = 110000;
        double maxMilliseconds = 1500.0;
        // Milliseconds on some steady clock; null for the system's.
        double (*clock)() = nullptr;
        // Called before each request the scan makes of the file system:
        // opening a folder, each batch of its entries, looking up an entry.
        // On a network share each one can take a round trip; a test makes
        // them take time on its clock. Null for nothing.
        void (*onRequest)() = nullptr;
    };

    juce::File folder;
    std::vector<PresetTree> categories;
    // Only files that are there (a link that leads nowhere is not). Whether
    // one can be read is found out when it is loaded.
    juce::Array<juce::File> presets;

    // Set on the root: the scan stopped at its budget.
    bool incomplete = false;
    // Set on the root: presets left out because a name on their path is one
    // the framework can't hold, or because they lie deeper than kMaxDepth.
    int unreadableNames = 0;
    int tooDeep = 0;

    // Symbolic links are followed (preset packs are often linked in), but each
    // real folder is entered once, and never one that holds the preset folder
    // itself, so a link back up the tree can't make the scan run away.
    //
    // A scan asks the file system little: one request per folder and per
    // batch of its entries, and a lookup only for links and entries whose
    // kind the listing doesn't give. On a network share each request can
    // take a round trip, so what scans learn is kept for later ones:
    // - How far a scan got is remembered (per preset folder, until a folder
    //   is chosen again) as a floor, never a ceiling: a later scan reads at
    //   least that far, allowing itself twice its time for it, and then goes
    //   on within its budget. So a slow moment never shrinks a later list
    //   (only a scan that can't get that far in twice its time stops short),
    //   each list is a prefix of the next, and the menu and the arrows stay
    //   on one list order.
    // - After a scan that ran out of time, the next may take twice its time
    //   for the whole walk, so a library that takes a little longer than the
    //   budget lists in full by the next menu.
    // - The lookups are kept, so a folder of links (or on a file system that
    //   names no kinds) too slow for one scan fills in over a few.
    // So no scan blocks much past twice its budget.
    static PresetTree scan (const juce::File& folder);
    static PresetTree scan (const juce::File& folder, Budget budget);

    // Drops what scans remembered: the next scan of any folder keeps to its
    // budget alone and looks everything up again (the user chose a folder anew).
    static void forgetCuts();

    // Every category's list first (depth first, in order), then the own presets.
    void appendPresets (juce::Array<juce::File>& list) const;
    juce::Array<juce::File> presetList() const;

    // The whole preset menu of the root folder. It ends with disabled lines
    // for what it left out: a folder too large to list, presets with names
    // it can't read or too deep to list.
    juce::PopupMenu buildMenu (const juce::File& currentPreset) const;

    // Adds this folder's categories (as sub-menus, when they hold a preset) and
    // presets to `menu`, numbering items from nextId on. Returns the number of
    // preset items added and whether one of them is `currentPreset`.
    std::pair<int, bool> addToMenu (juce::PopupMenu& menu, int& nextId, const juce::File& currentPreset) const;

    // The list entry a menu result names; an empty file for dismissal, the
    // "No presets found" item or a number past the list.
    static juce::File presetForMenuResult (const juce::Array<juce::File>& list, int itemId);

    // Whether `a` comes before `b` in the list order of `root`: a folder's
    // categories before its own presets, names in byte order. Both below `root`.
    static bool comesBefore (const juce::File& a, const juce::File& b, const juce::File& root);

    // The preset `delta` steps from `current`, wrapping around. A current
    // preset below `root` that isn't in the list (unreadable, gone, past a
    // cut) steps from where it would sit; any other (none, outside) counts as
    // index -1. Empty when the list is empty.
    static juce::File step (const juce::Array<juce::File>& list, const juce::File& current, int delta,
                            const juce::File& root = {});
};
