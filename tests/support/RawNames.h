#pragma once
// Files whose names are bytes in any encoding (Latin-1, cut sequences), made
// with the system's own calls since the framework can't name them; the
// juce::File a path holding such a name makes; and a folder's listing by bytes.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace rawnames
{
// Creates the file `relative` (bytes; '/' separates folders) below `folder`,
// with its folders, holding `content`.
inline void make (const juce::File& folder, const std::string& relative, const std::string& content = {})
{
    folder.createDirectory();
    std::string path = folder.getFullPathName().toStdString();
    for (size_t start = 0;;)
    {
        const auto slash = relative.find ('/', start);
        path += "/" + relative.substr (start, slash == std::string::npos ? std::string::npos : slash - start);
        if (slash == std::string::npos)
            break;
        ::mkdir (path.c_str(), 0755);
        start = slash + 1;
    }
    const int fd = ::open (path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE (fd, 0) << path;
    if (! content.empty())
    {
        ASSERT_EQ (::write (fd, content.data(), content.size()), (ssize_t) content.size());
    }
    ::close (fd);
}

inline bool exists (const juce::File& folder, const std::string& relative)
{
    struct stat info;
    return ::stat ((folder.getFullPathName().toStdString() + "/" + relative).c_str(), &info) == 0;
}

// The juce::File of the entry `name` of `folder` with the name's bytes copied
// as they are: what the framework's folder reading (and so its file chooser)
// handed over for such a name before it left them out, and what a path from
// elsewhere (a stored setting, a host) still makes of one.
inline juce::File asListed (const juce::File& folder, const std::string& name)
{
    if (! exists (folder, name))
        ADD_FAILURE() << "no entry " << name;
    return juce::File::createFileWithoutCheckingPath (juce::File::addTrailingSeparator (folder.getFullPathName())
                                                      + juce::String (juce::CharPointer_UTF8 (name.c_str())));
}

// Every entry below `folder` (symbolic links not followed), as bytes relative
// to it, sorted: the framework's own folder reading leaves out the names
// that aren't UTF-8.
inline std::vector<std::string> list (const juce::File& folder)
{
    const std::filesystem::path base (folder.getFullPathName().toStdString());
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it (base, error), end; ! error && it != end; it.increment (error))
        names.push_back (it->path().lexically_relative (base).string());
    std::sort (names.begin(), names.end());
    return names;
}
} // namespace rawnames
