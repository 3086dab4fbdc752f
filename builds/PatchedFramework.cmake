# The framework's core module, compiled from a patched copy in the build tree
# (README, "The patched framework"). Two changes to how it reads names from
# the file system:
#  - a string made from raw bytes in its own encoding is sized by those bytes;
#    it was sized by what they decode to, and bytes that are not UTF-8 (a
#    Latin-1 "à " in a folder's name) wrote past the allocation;
#  - listing a folder leaves out names that are not UTF-8 in its shortest
#    form, which its strings misread, so its file browser never offers one.
# Both files are compiled only inside juce_core.cpp, so every header stays
# the framework's own. Each change must find its original text exactly once:
# another framework version stops the configure with what to do.

set(CARROVANE_PATCHED_FRAMEWORK_VERSION 7.0.5)
set(CARROVANE_FRAMEWORK_ORIGINAL_CORE "${JUCE_MODULES_DIR}/juce_core")
file(STRINGS "${CARROVANE_FRAMEWORK_ORIGINAL_CORE}/juce_core.h" moduleVersion
    REGEX "^[ \t]*version:[ \t]*[0-9.]+[ \t]*$" LIMIT_COUNT 1)
string(REGEX REPLACE "^[ \t]*version:[ \t]*([0-9.]+)[ \t]*$" "\\1" moduleVersion "${moduleVersion}")
if(NOT JUCE_VERSION STREQUAL CARROVANE_PATCHED_FRAMEWORK_VERSION
   OR NOT moduleVersion STREQUAL CARROVANE_PATCHED_FRAMEWORK_VERSION)
    message(FATAL_ERROR
        "The framework found is version ${JUCE_VERSION} (its core module says '${moduleVersion}'), "
        "but builds/PatchedFramework.cmake patches version ${CARROVANE_PATCHED_FRAMEWORK_VERSION}. "
        "Check whether the new version still misreads raw names (see README, 'The patched framework'): "
        "if it does, carry the changes over to its text and update the version there; "
        "if it doesn't, drop the include of PatchedFramework.cmake from CMakeLists.txt.")
endif()

set(CARROVANE_PATCHED_CORE "${CMAKE_BINARY_DIR}/patched-framework/juce_core")
file(COPY "${CARROVANE_FRAMEWORK_ORIGINAL_CORE}" DESTINATION "${CMAKE_BINARY_DIR}/patched-framework"
    REGEX "/text/juce_String\\.cpp$" EXCLUDE
    REGEX "/native/juce_linux_CommonFile\\.cpp$" EXCLUDE)

# Reads the module's file `relative` for carrovane_patch_replace, and writes
# the result into the copy (only when it changed, so nothing recompiles
# after a mere configure). CMake reads the framework's CRLF line ends as LF,
# and the copy keeps them so (compare with diff --strip-trailing-cr).
function(carrovane_patch_begin relative)
    set(source "${CARROVANE_FRAMEWORK_ORIGINAL_CORE}/${relative}")
    file(READ "${source}" text)
    set(CARROVANE_PATCH_FILE "${relative}" PARENT_SCOPE)
    set(CARROVANE_PATCH_TEXT "${text}" PARENT_SCOPE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
endfunction()

# Replaces the one place where `original` stands.
function(carrovane_patch_replace original replacement)
    set(text "${CARROVANE_PATCH_TEXT}")
    string(FIND "${text}" "${original}" first)
    string(FIND "${text}" "${original}" last REVERSE)
    if(first EQUAL -1 OR NOT first EQUAL last)
        message(FATAL_ERROR
            "builds/PatchedFramework.cmake: the text to change in juce_core/${CARROVANE_PATCH_FILE} "
            "is not there exactly once (see README, 'The patched framework'):\n${original}")
    endif()
    string(REPLACE "${original}" "${replacement}" text "${text}")
    set(CARROVANE_PATCH_TEXT "${text}" PARENT_SCOPE)
endfunction()

function(carrovane_patch_end)
    set(target "${CARROVANE_PATCHED_CORE}/${CARROVANE_PATCH_FILE}")
    file(WRITE "${target}.new" "${CARROVANE_PATCH_TEXT}")
    file(COPY_FILE "${target}.new" "${target}" ONLY_IF_DIFFERENT)
    file(REMOVE "${target}.new")
endfunction()

# A string from raw bytes in its own encoding: sized by the bytes it copies.
carrovane_patch_begin(text/juce_String.cpp)
carrovane_patch_replace([==[
        auto bytesNeeded = sizeof (CharType) + CharPointerType::getBytesRequiredFor (text);
        auto dest = createUninitialisedBytes (bytesNeeded);
        CharPointerType (dest).writeAll (text);
        return dest;
    }
]==] [==[
        auto bytesNeeded = sizeof (CharType) + CharPointerType::getBytesRequiredFor (text);
        auto dest = createUninitialisedBytes (bytesNeeded);
        CharPointerType (dest).writeAll (text);
        return dest;
    }

    // Patched by Carrovane's build: text in the string's own encoding is
    // copied byte for byte up to its terminator, so it is sized by those
    // bytes. Sized by what they decode to, raw bytes that aren't UTF-8 (a
    // Latin-1 file name) came out shorter, and the copy wrote past them.
    static CharPointerType createFromCharPointer (const CharPointerType text)
    {
        if (text.getAddress() == nullptr || text.isEmpty())
            return CharPointerType (emptyString.text);

        auto numBytes = text.sizeInBytes();
        auto dest = createUninitialisedBytes (numBytes);
        memcpy (dest.getAddress(), text.getAddress(), numBytes);
        return dest;
    }
]==])
carrovane_patch_end()

# Listing a folder: names the strings misread are left out.
carrovane_patch_begin(native/juce_linux_CommonFile.cpp)
carrovane_patch_replace([==[
                if (fnmatch (wildcardUTF8, de->d_name, FNM_CASEFOLD) == 0)
]==] [==[
                if (isShortestFormUTF8 (de->d_name) && fnmatch (wildcardUTF8, de->d_name, FNM_CASEFOLD) == 0)
]==])
carrovane_patch_replace([==[
private:
    String parentDir, wildCard;
    DIR* dir;
]==] [==[
private:
    // Patched by Carrovane's build: a name is listed only when its bytes
    // are UTF-8 in the shortest form with every sequence complete. The
    // strings read any other bytes as other characters (a Latin-1 "à "
    // reads as the end of the text, an overlong form as another letter), so
    // a path built from such a name names another file or none. Surrogates
    // and values above U+10FFFF pass: the strings keep them as they are.
    static bool isShortestFormUTF8 (const char* name) noexcept
    {
        auto* p = reinterpret_cast<const uint8*> (name);

        while (*p != 0)
        {
            const uint32 lead = *p++;

            if (lead < 0x80)
                continue;

            int extra = 0;
            uint32 value = 0;

            if (lead >= 0xc2 && lead <= 0xdf)       { extra = 1; value = lead & 0x1f; }
            else if (lead >= 0xe0 && lead <= 0xef)  { extra = 2; value = lead & 0x0f; }
            else if (lead >= 0xf0 && lead <= 0xf7)  { extra = 3; value = lead & 0x07; }
            else                                    return false;

            for (int i = 0; i < extra; ++i, ++p)
            {
                if ((*p & 0xc0) != 0x80) // (the terminator stops a cut sequence here too)
                    return false;

                value = (value << 6) | (*p & 0x3fu);
            }

            if ((extra == 2 && value < 0x800) || (extra == 3 && value < 0x10000))
                return false;
        }

        return true;
    }

    String parentDir, wildCard;
    DIR* dir;
]==])
carrovane_patch_end()

# Every target that compiles the framework's core module takes the copy.
set_target_properties(juce_core PROPERTIES
    INTERFACE_SOURCES "${CARROVANE_PATCHED_CORE}/juce_core.cpp"
    INTERFACE_JUCE_MODULE_SOURCES "${CARROVANE_PATCHED_CORE}/juce_core.cpp")
