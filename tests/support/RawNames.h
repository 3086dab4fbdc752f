#pragma once
// Files whose names are bytes in any encoding (Latin-1, cut sequences), made
// with the system's own calls since the framework can't name them; and the
// juce::File the framework's folder reading makes of such a name.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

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

// What the framework's folder reading (and so its file chooser) hands over
// for the entry `name` of `folder`: the bytes copied as they are.
inline juce::File asListed (const juce::File& folder, const std::string& name)
{
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        if (std::string (entry.getFile().getFileName().toRawUTF8()) == name)
            return entry.getFile();
    ADD_FAILURE() << "no entry " << name;
    return {};
}

inline bool exists (const juce::File& folder, const std::string& relative)
{
    struct stat info;
    return ::stat ((folder.getFullPathName().toStdString() + "/" + relative).c_str(), &info) == 0;
}
} // namespace rawnames
