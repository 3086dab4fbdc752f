#pragma once
// A fresh temporary folder used as the home folder for the scope: the settings
// file and the default preset folder derive from HOME and XDG_CONFIG_HOME, so
// tests that touch them never reach the user's real folders.

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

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
        makeWritable (home);
        home.deleteRecursively (false);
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

    // A test may leave a read-only folder behind; it must still go.
    static void makeWritable (const juce::File& f)
    {
        if (f.isDirectory() && ! f.isSymbolicLink())
        {
            f.setReadOnly (false, false);
            for (const auto& child : f.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
                makeWritable (child);
        }
    }
};
} // namespace uitest
