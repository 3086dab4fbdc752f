#pragma once
// Collects what a component and its children mark dirty. A component on no
// window has nowhere to send its repaints; this catches them at the component
// it is installed on, in that component's coordinates, so a test or a bench
// can see what a tick would have drawn again and then draw just that.

#include <juce_gui_basics/juce_gui_basics.h>

namespace uitest
{
struct DirtyRegionProbe : juce::CachedComponentImage
{
    // Installs itself on c (which owns it from then on) and makes c visible:
    // repaints only travel up through visible components.
    static DirtyRegionProbe& installOn (juce::Component& c)
    {
        auto* probe = new DirtyRegionProbe (c);
        c.setVisible (true);
        c.setCachedComponentImage (probe);
        return *probe;
    }

    explicit DirtyRegionProbe (juce::Component& c) : owner (c) {}

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        dirty.add (owner.getLocalBounds());
        return false;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        dirty.add (area.getIntersection (owner.getLocalBounds()));
        return false;
    }
    void releaseResources() override {}

    // Paints what was marked dirty into image (the owner's size) and forgets it.
    void paintDirtyInto (juce::Image& image)
    {
        if (! dirty.isEmpty())
        {
            juce::Graphics g (image);
            g.reduceClipRegion (dirty);
            owner.paintEntireComponent (g, false);
        }
        dirty.clear();
    }

    juce::Component& owner;
    juce::RectangleList<int> dirty;
};
} // namespace uitest
