// A fresh launch that presses RND once and prints the patch it drew, one
// "identifier value" line per parameter. Run by RandomSeedsTest as a child
// process: without arguments it pins nothing, as the product at a user's
// launch; "--pin N" pins the seeds to N as the test programs do.
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "processor/RandomSeeds.h"
#include "support/EditorTestHelpers.h"
#include "support/TempHome.h"

int main (int argc, char** argv)
{
    if (argc == 3 && std::strcmp (argv[1], "--pin") == 0)
        random_seeds::pin (std::strtoll (argv[2], nullptr, 10));

    uitest::TempHome home;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    WendrelixAudioProcessor processor;
    {
        editortest::ProbeEditor editor (processor);
        editortest::click (editor.randomButton);
        processor.editorBeingDeleted (&editor);
    }

    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            std::printf ("%s %.9g\n", ranged->getParameterID().toRawUTF8(),
                         (double) editortest::raw (processor, ranged->getParameterID()));
    return 0;
}
