#pragma once
// A settings file in the framework's XML properties form (a "PROPERTIES" root
// whose "VALUE" children each hold a name and a value, as an attribute "val"
// or as one child element): the editor's preset folder and the stand-alone's
// audio setup, window place and state. These files sit where people unpack
// and share preset packs, so one is read once, through GuardedXml, and
// anything refused counts as no file at all: the defaults apply, and the next
// change writes a good file in its place. The framework's own reader and
// writer are never used on it (both run the recursive parser unguarded).
// Message thread.

#include <juce_core/juce_core.h>

#include "processor/GuardedXml.h"

class SettingsFile : public juce::PropertySet
{
public:
    // The largest of ours, the stand-alone's, measured 18 KB with a full
    // state in it, and would reach about 28 KB with the longest paths in the
    // state and as the last state file. A file of this size parses in about
    // a tenth of a second at worst.
    static constexpr size_t kMaxBytes = 256 * 1024;

    // We write fewer than ten values; a file with more is not one of ours.
    static constexpr int kMaxValues = 64;

    // Bound to no file: holds values in memory and writes nothing.
    SettingsFile() = default;

    // Opens `file` as open() does.
    explicit SettingsFile (const juce::File& file);

    // Binds to `file` and reads it, dropping what was held before. Returns
    // why it was not read, or `none`; a refused file leaves no values.
    XmlRefusal open (const juce::File& file);

    const juce::File& getFile() const noexcept { return file; }

    // Writes the values now, atomically (a temporary file renamed over the
    // old one, so a pipe or link in its place is replaced, never written
    // through); every change does this by itself. False when it could not.
    bool save();

    // The values of `file` put into `into`, without binding to it: the
    // one-time read of a settings file at an earlier place.
    static XmlRefusal read (const juce::File& file, juce::PropertySet& into);

protected:
    void propertyChanged() override;

private:
    juce::File file;

    JUCE_DECLARE_NON_COPYABLE (SettingsFile)
};
