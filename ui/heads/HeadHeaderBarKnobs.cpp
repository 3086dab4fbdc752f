// Header bar: the cross-head gestures of the GAIN / PAN / OFFSET knobs
// (Shift-drag keeping offsets, Shift + right click exact value, R + click
// randomise). Message thread; values in the parameters' own units.
#include "ui/heads/HeadHeaderBar.h"

#include "processor/RandomSeeds.h"
#include "ui/heads/PluginClipboard.h"

void HeadHeaderBar::snapshotOffsets (int row, int h)
{
    const auto* ids = rowDef (row).ids;
    auto* dragged = processor.apvts.getRawParameterValue (ids[h]);

    for (int j = 0; j < kNumHeads; ++j)
    {
        auto* other = processor.apvts.getRawParameterValue (ids[j]);
        dragOffsets[row][h][j] = (dragged != nullptr && other != nullptr && j != h) ? dragged->load() - other->load() : 0.0f;
    }
}

void HeadHeaderBar::shiftDragBroadcast (int row, int h, double value)
{
    // Writing the other heads moves their knobs, whose own value changes must
    // not start a broadcast of their own.
    if (broadcasting)
        return;

    const juce::ScopedValueSetter<bool> guard (broadcasting, true);
    const auto& def = rowDef (row);
    auto& knobs = knobsOf (row);

    for (int j = 0; j < kNumHeads; ++j)
    {
        auto* p = j != h ? param (def.ids[j]) : nullptr;
        if (p == nullptr)
            continue;

        const auto& range = p->getNormalisableRange();
        const float target = (float) value - dragOffsets[row][h][j];
        if (! std::isfinite (target))
            continue;

        p->setValueNotifyingHost (p->convertTo0to1 (juce::jlimit (range.start, range.end, target)));

        if (knobs[(size_t) j]->isVisible())
            knobs[(size_t) j]->triggerOverlay();
    }
}

void HeadHeaderBar::copyExactToOthers (int row, int h, double value)
{
    const auto* ids = rowDef (row).ids;
    for (int j = 0; j < kNumHeads; ++j)
        if (j != h)
            PluginClipboard::writeParam (processor.apvts, ids[j], value);
}

void HeadHeaderBar::randomiseOthers (int row, int h)
{
    const auto* ids = rowDef (row).ids;
    auto random = random_seeds::make();

    for (int j = 0; j < kNumHeads; ++j)
        if (j != h)
            if (auto* p = param (ids[j]))
                p->setValueNotifyingHost (random.nextFloat());
}
