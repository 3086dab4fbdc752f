// The editor's randomisers: "RND" draws a new patch, each "R" of the global
// tab row draws one tab's values on all heads; both then bring the window in
// line with the new values. Message thread.
#include "ui/editor/PluginEditor.h"

#include "ui/editor/PatchRandomiser.h"
#include "processor/RandomSeeds.h"

void WendrelixAudioProcessorEditor::wireRandomisers()
{
    randomButton.onClick = [this] { randomiseAll(); };

    for (int k = 0; k < kNumTabRow; ++k)
        tabRandomButtons[k].onClick = [this, k] { randomiseTab (k); };
}

void WendrelixAudioProcessorEditor::randomiseAll()
{
    // A fresh generator per press, seeded by the clock: no two presses repeat.
    auto random = random_seeds::make();
    PatchRandomiser::randomiseAll (processorRef.apvts, random);
    resyncUIFromAPVTS();
}

void WendrelixAudioProcessorEditor::randomiseTab (int tab)
{
    auto random = random_seeds::make();
    PatchRandomiser::randomiseTab (processorRef.apvts, random, tab);
    resyncUIFromAPVTS();
}
