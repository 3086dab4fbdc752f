#pragma once
// An editor with its seams pinned for tests: the boost warning is recorded
// instead of shown, and the repaints a refresh tick decides on are counted.
// Also a temporary HOME so the editor's settings never touch the real one.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <functional>
#include <map>

#include "ui/editor/PluginEditor.h"

namespace editortest
{
struct ProbeEditor : WendrelixAudioProcessorEditor
{
    using WendrelixAudioProcessorEditor::WendrelixAudioProcessorEditor;

    int warningsShown = 0;
    std::function<void (int)> pendingWarning;
    std::map<juce::Component*, int> tickRepaints;

    void showBoostWarning (std::function<void (int)> onResult) override
    {
        ++warningsShown;
        pendingWarning = std::move (onResult);
    }

    void repaintFromTick (juce::Component& c) override
    {
        ++tickRepaints[&c];
        c.repaint();
    }

    void repaintFromTick (juce::Component& c, juce::Rectangle<int> area) override
    {
        ++tickRepaints[&c];
        lastRepaintArea = area;
        c.repaint (area);
    }

    juce::Rectangle<int> lastRepaintArea;

    int repaintsOf (juce::Component& c) const
    {
        const auto it = tickRepaints.find (&c);
        return it == tickRepaints.end() ? 0 : it->second;
    }
};

// Points HOME at a fresh folder for the life of the object, with no
// XDG_CONFIG_HOME, so the settings file lands below it too.
struct ScopedTempHome
{
    ScopedTempHome()
    {
        saved = std::getenv ("HOME") != nullptr ? juce::String (std::getenv ("HOME")) : juce::String();
        hadConfigHome = std::getenv ("XDG_CONFIG_HOME") != nullptr;
        savedConfigHome = hadConfigHome ? juce::String (std::getenv ("XDG_CONFIG_HOME")) : juce::String();
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getNonexistentChildFile ("carrovane-home", {}, false);
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        unsetenv ("XDG_CONFIG_HOME");
    }
    ~ScopedTempHome()
    {
        setenv ("HOME", saved.toRawUTF8(), 1);
        if (hadConfigHome)
            setenv ("XDG_CONFIG_HOME", savedConfigHome.toRawUTF8(), 1);
        folder.deleteRecursively();
    }
    juce::String saved, savedConfigHome;
    bool hadConfigHome = false;
    juce::File folder;
};

inline void setParam (WendrelixAudioProcessor& p, const juce::String& id, float value)
{
    auto* param = p.apvts.getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}

inline float raw (WendrelixAudioProcessor& p, const juce::String& id)
{
    return p.apvts.getRawParameterValue (id)->load();
}

// A user's click, delivered at once: the command message that the framework's
// asynchronous triggerClick would post (only enabled buttons react).
inline void click (juce::Button& b)
{
    static_cast<juce::Component&> (b).handleCommandMessage (0x2f3f4f99);
}
} // namespace editortest
