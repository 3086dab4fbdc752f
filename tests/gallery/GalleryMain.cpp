// Gallery program: paints every registered page into <folder>/<page>.png and
// every cell once more at extreme sizes. Fails when the framework logs an assertion.
#include "Gallery.h"
#include "processor/RandomSeeds.h"
#include "tests/support/TempHome.h"

#include <iostream>

namespace
{
// The framework reports assertions through the current logger when assertion
// logging is compiled in (the Debug variant of this program).
class AssertionCounter : public juce::Logger
{
public:
    int count = 0;

    void logMessage (const juce::String& message) override
    {
        if (message.startsWith ("JUCE Assertion failure"))
            ++count;
        std::cerr << message << std::endl;
    }
};

} // namespace

int main (int argc, char** argv)
{
    // The settings file and the preset folders derive from HOME: nothing run
    // here ever touches the user's own.
    uitest::TempHome home;
    // A page that shows a random wave draws the same values on every run.
    random_seeds::pin (1);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    AssertionCounter counter;
    juce::Logger::setCurrentLogger (&counter);

    const juce::File folder = argc > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[1])
                                       : juce::File::getCurrentWorkingDirectory().getChildFile ("gallery");
    folder.createDirectory();
    int failures = 0;

    for (auto& page : gallery::pages())
    {
        {
            gallery::Sheet sheet;
            page.build (sheet);
            sheet.layOut();

            const auto image = gallery::snapshot (sheet);
            const auto file = folder.getChildFile (page.name + ".png");
            file.deleteFile();
            juce::FileOutputStream out (file);
            juce::PNGImageFormat png;

            if (! out.openedOk() || ! png.writeImageToStream (image, out))
            {
                std::cerr << "cannot write " << file.getFullPathName() << std::endl;
                ++failures;
            }

            const auto extra = sheet.paintAtExtremeSizes();
            std::cout << page.name << ": " << image.getWidth() << " x " << image.getHeight() << ", "
                      << extra << " extreme-size paints" << std::endl;
        }
        // The sheet is gone here, so its teardown is inside the count too.
    }

    juce::Logger::setCurrentLogger (nullptr);

    if (gallery::pages().empty())
    {
        std::cerr << "no gallery pages registered" << std::endl;
        ++failures;
    }
    if (counter.count > 0)
        std::cerr << counter.count << " framework assertion(s) raised" << std::endl;

    return failures == 0 && counter.count == 0 ? 0 : 1;
}
