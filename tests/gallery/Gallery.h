// Component gallery: each page builds components (and their styles) on a sheet
// that is painted headless into a PNG file. Message thread of the gallery program.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "tests/support/PaintProbe.h"

namespace gallery
{
using Painter = std::function<void (juce::Graphics&, juce::Rectangle<int>)>;

// The page's root component. It owns its styles and components; cells are laid
// out left to right in rows, each with a caption underneath.
class Sheet : public juce::Component
{
public:
    Sheet() = default;
    ~Sheet() override;

    // Keeps a style alive for the sheet's life; it outlives every component.
    template <typename Style, typename... Args>
    Style& style (Args&&... args)
    {
        auto* s = new Style (std::forward<Args> (args)...);
        styles.add (s);
        return *s;
    }

    // Places a component in the next cell, w x h pixels.
    template <typename C>
    C& add (std::unique_ptr<C> component, int w, int h, const juce::String& caption = {})
    {
        auto& c = *component;
        addCell (std::move (component), {}, w, h, caption);
        return c;
    }

    template <typename C, typename... Args>
    C& make (int w, int h, const juce::String& caption, Args&&... args)
    {
        return add (std::make_unique<C> (std::forward<Args> (args)...), w, h, caption);
    }

    // A cell drawn by a function instead of a component (menu items, helpers).
    void draw (int w, int h, const juce::String& caption, Painter painter);

    void newRow (const juce::String& heading = {});

    // Sets every cell to its place and returns the sheet's size.
    juce::Rectangle<int> layOut();

    // Paints every cell alone at sizes from empty to very large; returns how many.
    int paintAtExtremeSizes();

    void paint (juce::Graphics&) override;

private:
    struct Cell
    {
        std::unique_ptr<juce::Component> component;
        Painter painter;
        juce::Rectangle<int> bounds;
        juce::String caption;
        int row = 0;
    };

    void addCell (std::unique_ptr<juce::Component>, Painter, int w, int h, const juce::String& caption);

    juce::OwnedArray<juce::LookAndFeel> styles;
    std::vector<Cell> cells;
    juce::StringArray headings { juce::String() };
};

using PageBuilder = void (*) (Sheet&);

struct Page
{
    juce::String name;
    PageBuilder build;
};

std::vector<Page>& pages();

// A file registers its pages with a static Registrar.
struct Registrar
{
    Registrar (const char* name, PageBuilder build) { pages().push_back ({ name, build }); }
};

// Paints a component alone into an image of its own size (for probes).
juce::Image snapshot (juce::Component&);
} // namespace gallery

namespace gallery
{
using paintprobe::PosedButton;

// A menu drawn item by item through a style's menu functions, as an open
// popup would draw it; highlighted is the index of the item under the mouse.
void paintMenu (juce::Graphics&, juce::Rectangle<int> area, juce::LookAndFeel&, const juce::PopupMenu&,
                int highlighted, const juce::PopupMenu::Options&, int itemHeight = 24);
} // namespace gallery
