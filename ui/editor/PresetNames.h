#pragma once
// Preset and category names as the file system has them: bytes. The framework
// keeps a path in a juce::String and walks it as UTF-8, so a name only works
// when its bytes are UTF-8 the string walks exactly; these rules say which
// names those are, how one is drawn, and how long a name may be. Any thread.

#include <juce_core/juce_core.h>

#include <cstddef>

struct PresetNames
{
    PresetNames() = delete;

    // The bytes are well-formed in the sense of Utf8Bytes. Anything else
    // (Latin-1 names, cut sequences) the string misreads: the name it gives
    // names another file, or runs past its end.
    static bool canHold (const char* bytes, std::size_t size) noexcept;

    // A full path (or name) held by the string: its raw bytes pass the rule above.
    static bool canHold (const juce::String& path) noexcept;
    static bool canHold (const juce::File& file) noexcept;

    // The name as the user sees it: every byte that decodes to no character
    // (see above) drawn as U+FFFD.
    static juce::String shown (const juce::String& name);

    // A file name takes at most 255 bytes on the file systems we run on; a
    // preset's name leaves room for ".xml".
    static constexpr int kMaxFileNameBytes = 255;
    static constexpr int kMaxPresetNameBytes = kMaxFileNameBytes - 4;

    // Categories nest at most this deep below the preset folder: saving
    // refuses deeper ones, and the scan lists every one this deep.
    static constexpr int kMaxCategoryDepth = 16;

    static int bytesOf (const juce::String& text) noexcept;

    // The longest start of `text` that fits in maxBytes, cut between characters.
    static juce::String cutToBytes (const juce::String& text, int maxBytes);
};
