// The stand-alone application: the framework's own stand-alone shell (its
// window and Options menu, the audio settings and the state kept in
// ~/.config/Carrovane.settings), with two changes. "Load a saved state..."
// reads the chosen file through the guarded reader, so a pipe or device
// chosen there can't hang the app and no file is read past the largest
// state; and the settings file is read and written by SettingsFile, through
// the same guard, never by the framework's properties file. Only the
// Standalone wrapper compiles this file. Message thread.
#if defined(__linux__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__)
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include "processor/SettingsFile.h"
#include "processor/StateFile.h"

#include <cstdio>

namespace
{
juce::String loadFailureText (XmlRefusal why)
{
    juce::String text (TRANS ("Couldn't read from the specified file!"));
    if (why == XmlRefusal::notRegularFile)
        text << "\n" << TRANS ("It is not a regular file (perhaps a pipe or a device).");
    else if (why == XmlRefusal::tooLarge)
        text << "\n" << TRANS ("It is too large to be a saved state.");
    return text;
}

class CarrovaneStandaloneWindow : public juce::StandaloneFilterWindow
{
public:
    using juce::StandaloneFilterWindow::StandaloneFilterWindow;

private:
    // The framework's Options menu, item for item.
    void buttonClicked (juce::Button*) override
    {
        juce::PopupMenu m;
        m.addItem (1, TRANS ("Audio/MIDI Settings..."));
        m.addSeparator();
        m.addItem (2, TRANS ("Save current state..."));
        m.addItem (3, TRANS ("Load a saved state..."));
        m.addSeparator();
        m.addItem (4, TRANS ("Reset to default state"));

        m.showMenuAsync (juce::PopupMenu::Options(), juce::ModalCallbackFunction::forComponent (menuResult, this));
    }

    static void menuResult (int result, CarrovaneStandaloneWindow* window)
    {
        if (window == nullptr || result == 0)
            return;
        if (result == 3)
            window->askUserToLoadState();
        else
            window->handleMenuResult (result);
    }

    // As the framework's, but the file is read by StateFile.
    void askUserToLoadState()
    {
        auto* holder = pluginHolder.get();
        holder->stateFileChooser = std::make_unique<juce::FileChooser> (TRANS ("Load a saved state"),
                                                                        holder->getLastFile(), juce::String());
        // The chooser belongs to the holder, so its answer never outlives it.
        holder->stateFileChooser->launchAsync (juce::FileBrowserComponent::openMode
                                                   | juce::FileBrowserComponent::canSelectFiles,
                                               [holder] (const juce::FileChooser& fc)
                                               {
                                                   if (fc.getResult() == juce::File())
                                                       return;

                                                   holder->setLastFile (fc);

                                                   const auto why = StateFile::restore (*holder->processor, fc.getResult());
                                                   if (why != XmlRefusal::none)
                                                       juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                                                               TRANS ("Error whilst loading"),
                                                                                               loadFailureText (why));
                                               });
    }
};

// The framework's stand-alone application, with the window above.
class CarrovaneStandaloneApp : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return juce::CharPointer_UTF8 (JucePlugin_Name); }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        // Without a display the framework's window code would crash; a
        // newcomer on a server or in a container is better told why.
        if (! hasDisplay())
        {
            std::fputs ("Carrovane: no display to open the window on (DISPLAY is not set or the X server "
                        "can't be reached). On a machine without one, run the app under a virtual display, "
                        "for example: xvfb-run -a -s \"-screen 0 1280x1024x24\" <path to Carrovane>\n",
                        stderr);
            setApplicationReturnValue (1);
            quit();
            return;
        }

        settings.open (settingsFile());
        mainWindow = std::make_unique<CarrovaneStandaloneWindow> (
            getApplicationName(),
            juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
            &settings, false);

       #if JUCE_STANDALONE_FILTER_WINDOW_USE_KIOSK_MODE
        juce::Desktop::getInstance().setKioskModeComponent (mainWindow.get(), false);
       #endif

        mainWindow->setVisible (true);
    }

    void shutdown() override
    {
        // The window writes its place and the audio setup as it goes; each
        // change is saved at once.
        mainWindow = nullptr;
    }

    void systemRequestedQuit() override
    {
        if (mainWindow != nullptr)
            mainWindow->pluginHolder->savePluginState();

        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100, [] {
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
        }
        else
        {
            quit();
        }
    }

private:
    // ~/.config/Carrovane.settings on Linux, where the framework's shell keeps it.
    static juce::File settingsFile()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = juce::CharPointer_UTF8 (JucePlugin_Name);
        options.filenameSuffix = ".settings";
        options.osxLibrarySubFolder = "Application Support";
       #if JUCE_LINUX || JUCE_BSD
        options.folderName = "~/.config";
       #else
        options.folderName = "";
       #endif
        return options.getDefaultFile();
    }

    static bool hasDisplay()
    {
       #if JUCE_LINUX || JUCE_BSD
        return juce::XWindowSystem::getInstance()->getDisplay() != nullptr;
       #else
        return true;
       #endif
    }

    SettingsFile settings;
    std::unique_ptr<CarrovaneStandaloneWindow> mainWindow;
};
} // namespace

// The framework's stand-alone entry point asks for the application here
// (JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP).
juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new CarrovaneStandaloneApp();
}
