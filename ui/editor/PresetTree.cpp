// The preset folder scan, the preset menu built from it and stepping through
// the flat list. Message thread.
#include "ui/editor/PresetTree.h"

#include <filesystem>
#include <set>
#include <string>

namespace
{
// The folder's own path with every link resolved; empty when it can't be read.
std::string realPath (const juce::File& folder)
{
    std::error_code error;
    const auto real = std::filesystem::canonical (std::filesystem::path (folder.getFullPathName().toStdString()), error);
    return error ? std::string() : real.string();
}

bool isSameOrAbove (const std::string& candidate, const std::string& folder)
{
    if (candidate == folder)
        return true;
    const std::string prefix = candidate.back() == '/' || candidate.back() == '\\'
                                   ? candidate
                                   : candidate + (char) juce::File::getSeparatorChar();
    return folder.compare (0, prefix.size(), prefix) == 0;
}

struct Scanner
{
    std::string rootReal;
    std::set<std::string> visited;
    PresetTree::Budget budget;
    double deadlineMs = 0.0;
    int entries = 0;
    bool stopped = false;

    bool overBudget()
    {
        if (! stopped)
            stopped = entries >= budget.maxEntries || juce::Time::getMillisecondCounterHiRes() >= deadlineMs;
        return stopped;
    }

    bool shouldEnter (const juce::File& folder)
    {
        const auto real = realPath (folder);
        if (real.empty() || isSameOrAbove (real, rootReal))
            return false;
        return visited.insert (real).second;
    }

    // A preset the menu can offer: it is there behind any link and readable.
    static bool isReadablePreset (const juce::File& file)
    {
        return file.getFileName().matchesWildcard ("*.xml", ! juce::File::areFileNamesCaseSensitive())
               && file.existsAsFile() && file.hasReadAccess();
    }

    PresetTree read (const juce::File& folder, int depth)
    {
        PresetTree node;
        node.folder = folder;

        // One pass over the folder's entries, each counted against the budget.
        juce::Array<juce::File> subs;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        {
            if (overBudget())
                break;
            ++entries;
            const auto& file = entry.getFile();
            if (entry.isDirectory())
                subs.add (file);
            else if (isReadablePreset (file))
                node.presets.add (file);
        }
        subs.sort();
        node.presets.sort();

        if (depth < PresetTree::kMaxDepth)
            for (const auto& sub : subs)
                if (! overBudget() && shouldEnter (sub))
                    node.categories.push_back (read (sub, depth + 1));

        return node;
    }
};
} // namespace

PresetTree PresetTree::scan (const juce::File& folder)
{
    return scan (folder, Budget());
}

PresetTree PresetTree::scan (const juce::File& folder, Budget budget)
{
    Scanner scanner;
    scanner.budget = budget;
    scanner.deadlineMs = juce::Time::getMillisecondCounterHiRes() + budget.maxMilliseconds;
    scanner.rootReal = realPath (folder);
    if (scanner.rootReal.empty())
    {
        PresetTree missing;
        missing.folder = folder;
        return missing;
    }
    auto tree = scanner.read (folder, 0);
    tree.incomplete = scanner.stopped;
    return tree;
}

void PresetTree::appendPresets (juce::Array<juce::File>& list) const
{
    for (const auto& c : categories)
        c.appendPresets (list);
    list.addArray (presets);
}

juce::Array<juce::File> PresetTree::presetList() const
{
    juce::Array<juce::File> list;
    appendPresets (list);
    return list;
}

std::pair<int, bool> PresetTree::addToMenu (juce::PopupMenu& menu, int& nextId, const juce::File& currentPreset) const
{
    int added = 0;
    bool ticked = false;

    for (const auto& c : categories)
    {
        juce::PopupMenu sub;
        const auto [count, holdsCurrent] = c.addToMenu (sub, nextId, currentPreset);
        if (count > 0)
        {
            menu.addSubMenu (c.folder.getFileName(), sub, true, nullptr, holdsCurrent, 0);
            added += count;
            ticked = ticked || holdsCurrent;
        }
    }

    for (const auto& p : presets)
    {
        const bool isCurrent = p == currentPreset;
        menu.addItem (nextId++, p.getFileNameWithoutExtension(), true, isCurrent);
        ++added;
        ticked = ticked || isCurrent;
    }

    return { added, ticked };
}

juce::PopupMenu PresetTree::buildMenu (const juce::File& currentPreset) const
{
    juce::PopupMenu menu;
    int nextId = kFirstItemId;

    if (! categories.empty())
    {
        menu.addSectionHeader ("CATEGORIES");
        menu.addSeparator();
        for (const auto& c : categories)
        {
            juce::PopupMenu sub;
            const auto [count, holdsCurrent] = c.addToMenu (sub, nextId, currentPreset);
            if (count > 0)
                menu.addSubMenu (c.folder.getFileName(), sub, true, nullptr, holdsCurrent, 0);
        }
        if (! presets.isEmpty())
            menu.addSeparator();
    }

    if (! presets.isEmpty())
    {
        menu.addSectionHeader ("PRESETS");
        menu.addSeparator();
        for (const auto& p : presets)
            menu.addItem (nextId++, p.getFileNameWithoutExtension(), true, p == currentPreset);
    }

    if (incomplete)
    {
        if (menu.getNumItems() > 0)
            menu.addSeparator();
        menu.addItem (kTooLargeItemId, "Folder too large to list in full", false, false);
    }
    else if (categories.empty() && presets.isEmpty())
    {
        menu.addItem (kNoPresetsItemId, "No presets found", false, false);
    }

    return menu;
}

juce::File PresetTree::presetForMenuResult (const juce::Array<juce::File>& list, int itemId)
{
    if (itemId < kFirstItemId)
        return {};
    return list[itemId - kFirstItemId];
}

juce::File PresetTree::step (const juce::Array<juce::File>& list, const juce::File& current, int delta)
{
    const int n = list.size();
    if (n == 0)
        return {};
    const int i = list.indexOf (current);
    return list.getReference (((i + delta) % n + n) % n);
}
