// Opens the editor in a real window the way the stand-alone app does (the
// processor's createEditorIfNeeded, the editor as the content of a desktop
// window) and reports, per open, how long createEditor took and how long until
// the window's first picture was painted. Needs a display (run it under
// xvfb-run). The first open of a process pays for the fonts and other
// one-off set-up; later opens show the steady cost. Message thread only.
//
//   carrovane_open_run [opens]

#include <juce_gui_basics/juce_gui_basics.h>

#include "processor/PluginProcessor.h"
#include "tests/support/TempHome.h"

#include <chrono>
#include <sys/resource.h>
#include <cstdio>

namespace
{
using Clock = std::chrono::steady_clock;

double msSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

// The window's content: holds the editor and notes when a paint of the whole
// window has been drawn (its children are painted before paintOverChildren).
class Frame : public juce::Component
{
public:
    explicit Frame (juce::AudioProcessorEditor& e) : editor (e)
    {
        setOpaque (true);
        addAndMakeVisible (editor);
        setSize (editor.getWidth(), editor.getHeight());
    }

    void paint (juce::Graphics& g) override
    {
        if (paintStarted == Clock::time_point())
            paintStarted = Clock::now();
        g.fillAll (juce::Colours::black);
    }
    void paintOverChildren (juce::Graphics& g) override
    {
        if (g.getClipBounds().contains (getLocalBounds()))
            painted = true;
    }
    void resized() override { editor.setBounds (getLocalBounds()); }

    bool painted = false;
    Clock::time_point paintStarted;

private:
    juce::AudioProcessorEditor& editor;
};

juce::JUCEApplicationBase* noApplication() { return nullptr; }
} // namespace

int main (int argc, char** argv)
{
    const int opens = argc > 1 ? juce::jmax (1, juce::String (argv[1]).getIntValue()) : 5;

    uitest::TempHome home;
    // The framework installs its X error handler only for an app; without it a
    // bare X server's first missing atom ends the process.
    juce::JUCEApplicationBase::createInstance = &noApplication;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    WendrelixAudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, 48000.0, 128);
    processor.prepareToPlay (48000.0, 128);

    for (int open = 0; open < opens; ++open)
    {
        rusage r0 {}, r1 {};
        getrusage (RUSAGE_SELF, &r0);
        const auto start = Clock::now();
        auto* editor = processor.createEditorIfNeeded();
        const double created = msSince (start);
        getrusage (RUSAGE_SELF, &r1);
        const double cpu = 1.0e3 * (double) (r1.ru_utime.tv_sec - r0.ru_utime.tv_sec + r1.ru_stime.tv_sec - r0.ru_stime.tv_sec)
                           + 1.0e-3 * (double) (r1.ru_utime.tv_usec - r0.ru_utime.tv_usec + r1.ru_stime.tv_usec - r0.ru_stime.tv_usec);

        Frame frame (*editor);
        frame.setName ("Carrovane");
        frame.addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowAppearsOnTaskbar);
        frame.setVisible (true);

        const auto deadline = Clock::now() + std::chrono::seconds (10);
        while (! frame.painted && Clock::now() < deadline)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        const double pictured = msSince (start);

        std::printf ("open %d: createEditor %.1f ms (CPU %.1f ms), first picture %.1f ms (its paint began at %.1f ms)%s\n", open + 1,
                     created, cpu, pictured, std::chrono::duration<double, std::milli> (frame.paintStarted - start).count(),
                     frame.painted ? "" : " (no paint within 10 s)");
        std::fflush (stdout);

        frame.removeFromDesktop();
        frame.removeChildComponent (editor);
        processor.editorBeingDeleted (editor);
        delete editor;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }

    processor.releaseResources();
    return 0;
}
