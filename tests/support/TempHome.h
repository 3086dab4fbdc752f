#pragma once
// A fresh temporary folder used as the home folder for the scope: the settings
// file and the default preset folder derive from HOME and XDG_CONFIG_HOME, so
// tests that touch them never reach the user's real folders.

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace uitest
{
class TempHome
{
public:
    TempHome()
        : saved (read ("HOME")), savedConfig (read ("XDG_CONFIG_HOME")),
          home (baseFolder().getChildFile ("home-" + juce::Uuid().toString()))
    {
        home.createDirectory();
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        ::unsetenv ("XDG_CONFIG_HOME");
    }

    ~TempHome()
    {
        restore ("HOME", saved);
        restore ("XDG_CONFIG_HOME", savedConfig);
        removeAll (home.getFullPathName().toStdString());
    }

    const juce::File& folder() const noexcept { return home; }

    // Points XDG_CONFIG_HOME at the folder `value` below the home folder (or
    // at `value` itself, when asGiven) until the scope ends; empty unsets it.
    void setConfigHome (const juce::String& value, bool asGiven = false) const
    {
        if (value.isEmpty())
            ::unsetenv ("XDG_CONFIG_HOME");
        else
            ::setenv ("XDG_CONFIG_HOME",
                      (asGiven ? value : home.getChildFile (value).getFullPathName()).toRawUTF8(), 1);
    }

    // A file or folder below the home folder; folders are created.
    juce::File dir (const juce::String& relative) const
    {
        auto d = home.getChildFile (relative);
        d.createDirectory();
        return d;
    }

    juce::File file (const juce::String& relative, const juce::String& content = "<Parameters/>") const
    {
        auto f = home.getChildFile (relative);
        f.getParentDirectory().createDirectory();
        f.replaceWithText (content);
        return f;
    }

private:
    std::optional<std::string> saved, savedConfig;
    juce::File home;

    static juce::File baseFolder()
    {
        if (const char* tmp = std::getenv ("CARROVANE_TEST_TMP"))
        {
            juce::File base (tmp);
            base.createDirectory();
            return base;
        }
        return juce::File::getSpecialLocation (juce::File::tempDirectory);
    }

    static std::optional<std::string> read (const char* name)
    {
        if (const char* v = std::getenv (name))
            return std::string (v);
        return std::nullopt;
    }

    static void restore (const char* name, const std::optional<std::string>& value)
    {
        if (value)
            ::setenv (name, value->c_str(), 1);
        else
            ::unsetenv (name);
    }

    // Walked with the system's calls: the framework's own folder reading
    // leaves out names that aren't UTF-8, and tests make such names. A test
    // may leave a read-only folder behind; it must still go.
    static void removeAll (const std::filesystem::path& path)
    {
        std::error_code error;
        if (std::filesystem::is_directory (std::filesystem::symlink_status (path, error)))
        {
            std::filesystem::permissions (path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
            std::vector<std::filesystem::path> children;
            for (std::filesystem::directory_iterator it (path, error), end; ! error && it != end; it.increment (error))
                children.push_back (it->path());
            for (const auto& child : children)
                removeAll (child);
        }
        std::filesystem::remove (path, error);
    }
};
} // namespace uitest
