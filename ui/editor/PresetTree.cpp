// The preset folder scan, the preset menu built from it and stepping through
// the flat list. Message thread.
#include "ui/editor/PresetTree.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
double systemClock()
{
    return juce::Time::getMillisecondCounterHiRes();
}

std::string bytesOf (const juce::File& file)
{
    return file.getFullPathName().toRawUTF8();
}

std::string joined (const std::string& folder, const std::string& name)
{
    return ! folder.empty() && folder.back() == '/' ? folder + name : folder + '/' + name;
}

// `path` lies below `folder` (both as bytes), and the part after it.
bool isBelow (const std::string& path, const std::string& folder, std::string& rest)
{
    const auto prefix = joined (folder, {});
    if (folder.empty() || path.size() <= prefix.size() || path.compare (0, prefix.size(), prefix) != 0)
        return false;
    rest = path.substr (prefix.size());
    return true;
}

bool isPresetName (const char* name)
{
    const auto size = std::strlen (name);
    return size >= 4 && std::memcmp (name + size - 4, ".xml", 4) == 0;
}

// A file for a path read from disk; empty when the framework would hold
// other bytes than the path's own.
juce::File fileFor (const std::string& path)
{
    if (! PresetNames::canHold (path.data(), path.size()))
        return {};
    // The path is the preset folder's own (which the framework built) and
    // names read from disk, so it needs none of the framework's tidying.
    return juce::File::createFileWithoutCheckingPath (juce::String (juce::CharPointer_UTF8 (path.data()),
                                                                    juce::CharPointer_UTF8 (path.data() + path.size())));
}

struct FolderId
{
    dev_t device;
    ino_t inode;

    bool operator< (const FolderId& other) const
    {
        return device != other.device ? device < other.device : inode < other.inode;
    }
    bool operator== (const FolderId& other) const { return device == other.device && inode == other.inode; }
};

bool folderIdOf (int fd, FolderId& id)
{
    struct stat info;
    if (::fstat (fd, &info) != 0 || ! S_ISDIR (info.st_mode))
        return false;
    id = { info.st_dev, info.st_ino };
    return true;
}

int openFolder (const char* path)
{
    // O_DIRECTORY: a pipe or device in a folder's place is refused, never waited on.
    return ::open (path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// What one scan leaves for the next, per preset folder.
struct Remembered
{
    // The most folders, in walk order, any scan of it read whole.
    int furthest = 0;
    // The last scan stopped at its time budget.
    bool cutByTime = false;
    // The real preset folder and every folder above it, as last found.
    FolderId root {};
    std::set<FolderId> rootAndAbove;
};

std::map<std::string, Remembered>& rememberedScans()
{
    static std::map<std::string, Remembered> remembered;
    return remembered;
}

// What lookups found for entries whose kind their folder's listing didn't
// give (links, or any entry on a file system that leaves kinds out), by the
// folder's device, the inode the listing names and a hash of the name. On a
// slow share these lookups are most of a scan's time; kept, a folder cut
// halfway is finished by a later scan instead of started again. An entry
// deleted and made anew under another name or inode is looked up again; one
// that led nowhere is not kept, so a pack on a drive plugged in later shows up.
struct EntryId
{
    dev_t device;
    ino_t inode;
    size_t name;

    bool operator== (const EntryId& other) const
    {
        return device == other.device && inode == other.inode && name == other.name;
    }
};

struct EntryIdHash
{
    size_t operator() (const EntryId& id) const noexcept
    {
        return id.name ^ (size_t) ((std::uint64_t) id.inode * 0x9e3779b97f4a7c15ull) ^ (size_t) id.device;
    }
};

// A library of a hundred thousand on a share, in a few megabytes.
constexpr size_t kMaxLookupsKept = 110000;

std::unordered_map<EntryId, bool, EntryIdHash>& lookupsKept()
{
    static std::unordered_map<EntryId, bool, EntryIdHash> kept;
    return kept;
}

// Up to the folder an earlier scan reached, or all the way after a scan that
// ran out of time, a scan may take this many times its time budget: enough
// for a busy moment or a slow share, not for a disk that hangs.
constexpr double kFloorTimeFactor = 2.0;

// A network file system hands out a folder's entries in batches (an NFS or
// SMB reply mostly carries more than this); the scan counts one request to
// the file system for every this many.
constexpr int kEntriesPerRequest = 128;

// Walks the tree depth first in list order, without recursion, reading each
// folder whole and sorted before going down. Names are handled as bytes;
// a folder whose name the framework can't hold is still walked, but only to
// count the presets it leaves out. The clock is read before every request
// to the file system and for every entry, so a cut comes at most one
// request late.
class Walker
{
public:
    Walker (PresetTree::Budget b, Remembered& r) : budget (b), memory (r)
    {
        start = now();
        floor = memory.cutByTime ? std::numeric_limits<int>::max() : memory.furthest;
    }

    // Folders read whole, in walk order.
    int foldersRead = 0;
    bool cutByTime = false;

    PresetTree run (const juce::File& root)
    {
        PresetTree tree;
        tree.folder = root;
        if (! PresetNames::canHold (root))
            return tree;

        std::vector<Frame> stack (1);
        stack[0].path = bytesOf (root);
        stack[0].node = &tree;
        if (const auto outcome = read (stack[0], true); outcome != Outcome::read)
        {
            tree.incomplete = outcome == Outcome::cut;
            return tree;
        }

        while (! stack.empty())
        {
            if (stack.back().nextDir < stack.back().dirs.size())
            {
                auto& parent = stack.back();
                const auto& name = parent.dirs[parent.nextDir++];
                Frame child;
                child.path = joined (parent.path, name);
                child.depth = parent.depth + 1;
                child.badName = parent.badName || ! PresetNames::canHold (name.data(), name.size());

                const auto outcome = read (child, false);
                if (outcome == Outcome::cut)
                {
                    // What lies after the cut in list order goes: the rest of
                    // this folder, and the own presets of every folder above.
                    tree.incomplete = true;
                    break;
                }
                if (outcome == Outcome::passed)
                    continue;

                if (parent.node != nullptr && ! child.badName && child.depth <= PresetTree::kMaxDepth)
                {
                    const auto folder = fileFor (child.path);
                    if (folder == juce::File())
                        child.badName = true;
                    else
                    {
                        parent.node->categories.emplace_back();
                        parent.node->categories.back().folder = folder;
                        child.node = &parent.node->categories.back();
                    }
                }
                stack.push_back (std::move (child));
                continue;
            }

            finish (stack.back(), tree);
            stack.pop_back();
        }
        return tree;
    }

private:
    struct Frame
    {
        std::string path;
        PresetTree* node = nullptr; // null while only counting
        int depth = 0;
        bool badName = false;       // a name on the way down can't be held
        std::vector<std::string> dirs, files;
        size_t nextDir = 0;
    };

    // `passed`: not read (unreadable, not a folder, or one already walked).
    enum class Outcome { read, passed, cut };

    PresetTree::Budget budget;
    Remembered& memory;
    int floor = 0;
    double start = 0.0;
    int entries = 0;
    std::set<FolderId> rootAndAbove, visited;

    double now() const
    {
        return budget.clock != nullptr ? budget.clock() : systemClock();
    }

    void request() const
    {
        if (budget.onRequest != nullptr)
            budget.onRequest();
    }

    // The folder being read is number foldersRead in walk order.
    bool outOfTime()
    {
        const double allowance = (foldersRead < floor ? kFloorTimeFactor : 1.0) * budget.maxMilliseconds;
        cutByTime = now() - start >= allowance;
        return cutByTime;
    }

    // The real preset folder and the folders above it: a link to any of
    // them would lead the walk back over the tree. Kept while the preset
    // folder is the same real folder.
    void learnRootAndAbove (int rootFd, const FolderId& rootId)
    {
        if (memory.root == rootId && ! memory.rootAndAbove.empty())
        {
            rootAndAbove = memory.rootAndAbove;
            return;
        }
        rootAndAbove = { rootId };
        int fd = ::dup (rootFd);
        for (int level = 0; fd >= 0 && level < 4096; ++level)
        {
            request();
            const int parent = ::openat (fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close (fd);
            fd = parent;
            FolderId id;
            if (fd < 0 || ! folderIdOf (fd, id) || ! rootAndAbove.insert (id).second)
                break; // "/" is its own parent
        }
        if (fd >= 0)
            ::close (fd);
        memory.root = rootId;
        memory.rootAndAbove = rootAndAbove;
    }

    // The kind of an entry its listing didn't give: a folder, or something
    // else; false for a link that leads nowhere.
    bool lookUp (int dirFd, const FolderId& folder, const struct dirent& entry, bool& isFolder)
    {
        auto& kept = lookupsKept();
        const EntryId id { folder.device, entry.d_ino, std::hash<std::string_view>() (entry.d_name) };
        if (const auto known = kept.find (id); known != kept.end())
        {
            isFolder = known->second;
            return true;
        }

        request();
        struct stat info;
        if (::fstatat (dirFd, entry.d_name, &info, 0) != 0)
            return false;
        isFolder = S_ISDIR (info.st_mode);
        if (kept.size() >= kMaxLookupsKept)
            kept.clear();
        kept.emplace (id, isFolder);
        return true;
    }

    // Reads one folder's entries, all of them or none: a budget that runs
    // out on the way leaves the whole folder out, so the cut never depends
    // on the order the file system hands out entries in. Each real folder
    // is read once, and never the preset folder again or one above it.
    Outcome read (Frame& frame, bool isRoot)
    {
        if (outOfTime())
            return Outcome::cut;

        request();
        const int fd = openFolder (frame.path.c_str());
        if (fd < 0)
            return Outcome::passed;
        FolderId id;
        if (! folderIdOf (fd, id))
        {
            ::close (fd);
            return Outcome::passed;
        }
        if (isRoot)
            learnRootAndAbove (fd, id);
        else if (rootAndAbove.count (id) > 0 || ! visited.insert (id).second)
        {
            ::close (fd);
            return Outcome::passed;
        }

        DIR* dir = ::fdopendir (fd);
        if (dir == nullptr)
        {
            ::close (fd);
            return Outcome::passed;
        }

        // Only links and entries of unknown kind are looked up: whether a
        // preset can be read is found out when it is loaded, as for one
        // that goes away after the scan.
        Outcome outcome = Outcome::read;
        for (int calls = 0;; ++calls)
        {
            if (calls % kEntriesPerRequest == 0)
            {
                if (outOfTime())
                {
                    outcome = Outcome::cut;
                    break;
                }
                request();
            }
            const auto* entry = ::readdir (dir);
            if (entry == nullptr)
                break;
            const char* n = entry->d_name;
            if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
                continue;
            if (++entries > budget.maxEntries)
            {
                outcome = Outcome::cut;
                break;
            }
            if (outOfTime())
            {
                outcome = Outcome::cut;
                break;
            }

            bool isFolder = entry->d_type == DT_DIR;
            if ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
                && ! lookUp (fd, id, *entry, isFolder))
                continue; // a link that leads nowhere

            if (isFolder)
                frame.dirs.emplace_back (n);
            else if (isPresetName (n))
                frame.files.emplace_back (n);
        }
        ::closedir (dir);

        if (outcome != Outcome::read)
            return outcome;
        ++foldersRead;
        std::sort (frame.dirs.begin(), frame.dirs.end());
        std::sort (frame.files.begin(), frame.files.end());
        return Outcome::read;
    }

    // A folder is passed in list order once its categories are: its own
    // presets go into the tree now, and those it can't list are counted.
    static void finish (const Frame& frame, PresetTree& tree)
    {
        if (frame.node != nullptr)
            frame.node->presets.ensureStorageAllocated ((int) frame.files.size());
        auto path = joined (frame.path, {});
        const auto folderBytes = path.size();
        for (const auto& name : frame.files)
        {
            path.resize (folderBytes);
            path += name;
            const auto file = frame.badName ? juce::File() : fileFor (path);
            if (file == juce::File())
                ++tree.unreadableNames;
            else if (frame.node == nullptr)
                ++tree.tooDeep;
            else
                frame.node->presets.add (file);
        }
    }
};

// The preset's name as the menu shows it: the file name without ".xml",
// found in the path's bytes (the framework's own search decodes the whole
// path twice, for each of a hundred thousand items).
juce::String menuNameOf (const juce::File& preset)
{
    const auto& path = preset.getFullPathName();
    const char* bytes = path.toRawUTF8();
    const char* end = bytes + std::strlen (bytes);
    const char* name = end;
    while (name > bytes && name[-1] != '/')
        --name;
    const char* dot = end;
    while (dot > name && *dot != '.')
        --dot;
    if (dot > name)
        end = dot;
    return PresetNames::shown (juce::String (juce::CharPointer_UTF8 (name), juce::CharPointer_UTF8 (end)));
}

juce::String countOf (int n, const char* one, const char* many)
{
    return juce::String (n) + " " + (n == 1 ? one : many);
}
} // namespace

PresetTree PresetTree::scan (const juce::File& folder)
{
    return scan (folder, Budget());
}

PresetTree PresetTree::scan (const juce::File& folder, Budget budget)
{
    auto& memory = rememberedScans()[bytesOf (folder)];
    Walker walker (budget, memory);
    auto tree = walker.run (folder);
    memory.furthest = std::max (memory.furthest, walker.foldersRead);
    memory.cutByTime = tree.incomplete && walker.cutByTime;
    return tree;
}

void PresetTree::forgetCuts()
{
    rememberedScans().clear();
    lookupsKept().clear();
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
            menu.addSubMenu (PresetNames::shown (c.folder.getFileName()), sub, true, nullptr, holdsCurrent, 0);
            added += count;
            ticked = ticked || holdsCurrent;
        }
    }

    for (const auto& p : presets)
    {
        const bool isCurrent = p == currentPreset;
        menu.addItem (nextId++, menuNameOf (p), true, isCurrent);
        ++added;
        ticked = ticked || isCurrent;
    }

    return { added, ticked };
}

juce::PopupMenu PresetTree::buildMenu (const juce::File& currentPreset) const
{
    juce::PopupMenu menu;
    int nextId = kFirstItemId;

    // Only categories that hold a preset show, and their header only with them.
    struct Category { juce::String name; juce::PopupMenu menu; bool ticked; };
    std::vector<Category> shownCategories;
    for (const auto& c : categories)
    {
        juce::PopupMenu sub;
        const auto [count, holdsCurrent] = c.addToMenu (sub, nextId, currentPreset);
        if (count > 0)
            shownCategories.push_back ({ PresetNames::shown (c.folder.getFileName()), std::move (sub), holdsCurrent });
    }

    if (! shownCategories.empty())
    {
        menu.addSectionHeader ("CATEGORIES");
        menu.addSeparator();
        for (auto& c : shownCategories)
            menu.addSubMenu (c.name, std::move (c.menu), true, nullptr, c.ticked, 0);
        if (! presets.isEmpty())
            menu.addSeparator();
    }

    if (! presets.isEmpty())
    {
        menu.addSectionHeader ("PRESETS");
        menu.addSeparator();
        for (const auto& p : presets)
            menu.addItem (nextId++, menuNameOf (p), true, p == currentPreset);
    }

    std::vector<std::pair<int, juce::String>> leftOut;
    if (incomplete)
        leftOut.emplace_back (kTooLargeItemId, "Folder too large to list in full");
    if (unreadableNames > 0)
        leftOut.emplace_back (kUnreadableNamesItemId, countOf (unreadableNames, "preset with an unreadable name",
                                                               "presets with unreadable names")
                                                          + " not listed");
    if (tooDeep > 0)
        leftOut.emplace_back (kTooDeepItemId, countOf (tooDeep, "preset", "presets") + " in folders over "
                                                  + juce::String (kMaxDepth) + " deep not listed");

    if (leftOut.empty())
    {
        if (menu.getNumItems() == 0)
            menu.addItem (kNoPresetsItemId, "No presets found", false, false);
        return menu;
    }

    if (menu.getNumItems() > 0)
        menu.addSeparator();
    for (const auto& [id, text] : leftOut)
        menu.addItem (id, text, false, false);
    return menu;
}

juce::File PresetTree::presetForMenuResult (const juce::Array<juce::File>& list, int itemId)
{
    if (itemId < kFirstItemId)
        return {};
    return list[itemId - kFirstItemId];
}

bool PresetTree::comesBefore (const juce::File& a, const juce::File& b, const juce::File& root)
{
    std::string ra, rb;
    if (! isBelow (bytesOf (a), bytesOf (root), ra) || ! isBelow (bytesOf (b), bytesOf (root), rb))
        return false;

    // Component by component; at the first that differs, a folder (one with
    // more to come) goes before a preset, else the names' bytes decide.
    size_t ia = 0, ib = 0;
    for (;;)
    {
        const auto ea = std::min (ra.find ('/', ia), ra.size());
        const auto eb = std::min (rb.find ('/', ib), rb.size());
        const auto na = ra.compare (ia, ea - ia, rb, ib, eb - ib);
        const bool aIsFolder = ea < ra.size(), bIsFolder = eb < rb.size();
        if (na != 0 || aIsFolder != bIsFolder)
            return aIsFolder != bIsFolder ? aIsFolder : na < 0;
        if (! aIsFolder)
            return false; // the same file
        ia = ea + 1;
        ib = eb + 1;
    }
}

juce::File PresetTree::step (const juce::Array<juce::File>& list, const juce::File& current, int delta,
                             const juce::File& root)
{
    const int n = list.size();
    if (n == 0)
        return {};

    int i = list.indexOf (current);
    std::string rest;
    if (i < 0 && root != juce::File() && PresetNames::canHold (current)
        && isBelow (bytesOf (current), bytesOf (root), rest))
    {
        // It would sit just before the first entry that comes after it.
        int before = 0;
        while (before < n && comesBefore (list.getReference (before), current, root))
            ++before;
        const int k = delta > 0 ? before + delta - 1 : before + delta;
        return list.getReference ((k % n + n) % n);
    }
    return list.getReference (((i + delta) % n + n) % n);
}
