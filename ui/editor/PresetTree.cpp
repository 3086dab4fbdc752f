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

    bool shouldEnter (const juce::File& folder)
    {
        const auto real = realPath (folder);
        if (real.empty() || isSameOrAbove (real, rootReal))
            return false;
        return visited.insert (real).second;
    }

    PresetTree read (const juce::File& folder, int depth)
    {
        PresetTree node;
        node.folder = folder;

        if (depth < PresetTree::kMaxDepth)
        {
            auto subs = folder.findChildFiles (juce::File::findDirectories, false, "*", juce::File::FollowSymlinks::yes);
            subs.sort();
            for (const auto& sub : subs)
                if (shouldEnter (sub))
                    node.categories.push_back (read (sub, depth + 1));
        }

        node.presets = folder.findChildFiles (juce::File::findFiles, false, "*.xml", juce::File::FollowSymlinks::yes);
        node.presets.sort();
        return node;
    }
};
} // namespace

PresetTree PresetTree::scan (const juce::File& folder)
{
    Scanner scanner;
    scanner.rootReal = realPath (folder);
    if (scanner.rootReal.empty())
    {
        PresetTree missing;
        missing.folder = folder;
        return missing;
    }
    return scanner.read (folder, 0);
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

    if (categories.empty() && presets.isEmpty())
        menu.addItem (kNoPresetsItemId, "No presets found", false, false);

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
