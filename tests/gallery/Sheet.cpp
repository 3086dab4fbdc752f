/*
 * Arranges cells in rows under headings and paints them with captions; a cell holds either a
 * component or a painter function. newRow opens a row, addCell files a cell under the latest
 * heading, and layOut turns the sizes into the positions that paint relies on, so layOut has to
 * run before painting. paintAtExtremeSizes draws the same cells off screen at awkward sizes, and
 * paintMenu draws a menu's items straight through a look-and-feel, with no menu window.
 */
#include "Gallery.h"

namespace gallery
{
namespace
{
constexpr int kGap = 12;
constexpr int kCaptionHeight = 16;
constexpr int kHeadingHeight = 22;

// Recurses because a nested child can have a look-and-feel of its own; JUCE asserts if one is
// destroyed while a component still uses it.
void clearStyles (juce::Component& c)
{
    for (auto* child : c.getChildren())
        clearStyles (*child);
    c.setLookAndFeel (nullptr);
}
} // namespace

// The function-local static is built on first use, so static objects elsewhere can call this
// during start-up, whatever the initialisation order.
std::vector<Page>& pages()
{
    static std::vector<Page> all;
    return all;
}

juce::Image snapshot (juce::Component& c)
{
    return paintprobe::render (c);
}

Sheet::~Sheet()
{
    // Components let go of their styles before either is destroyed.
    clearStyles (*this);
    cells.clear();
    styles.clear();
}

void Sheet::addCell (std::unique_ptr<juce::Component> component, Painter painter, int w, int h,
                     const juce::String& caption)
{
    Cell cell;
    cell.bounds = { 0, 0, w, h };
    cell.caption = caption;
    // The first newRow must come before the first cell: without a heading the row would be -1,
    // which layOut never visits.
    cell.row = headings.size() - 1;
    cell.painter = std::move (painter);

    if (component != nullptr)
    {
        component->setSize (w, h);
        addAndMakeVisible (*component);
        cell.component = std::move (component);
    }
    cells.push_back (std::move (cell));
}

void Sheet::draw (int w, int h, const juce::String& caption, Painter painter)
{
    addCell (nullptr, std::move (painter), w, h, caption);
}

void Sheet::newRow (const juce::String& heading)
{
    headings.add (heading);
}

// For a first row with a heading and 230 x 76 cells, top is 12 + 22 = 34, the second cell starts
// at x = 254, and the next row starts at y = 34 + 92 + 12 = 138.
juce::Rectangle<int> Sheet::layOut()
{
    int y = kGap, width = 0;

    for (int row = 0; row < headings.size(); ++row)
    {
        int x = kGap, rowHeight = 0;
        const auto top = y + (headings[row].isNotEmpty() ? kHeadingHeight : 0);

        for (auto& cell : cells)
        {
            if (cell.row != row)
                continue;

            cell.bounds.setPosition (x, top);
            if (cell.component != nullptr)
                cell.component->setBounds (cell.bounds);

            // Narrow cells still advance by 60 plus the gap, the same minimum paint gives their
            // captions.
            x += juce::jmax (cell.bounds.getWidth(), 60) + kGap;
            rowHeight = juce::jmax (rowHeight, cell.bounds.getHeight() + kCaptionHeight);
        }

        width = juce::jmax (width, x);
        if (rowHeight > 0 || headings[row].isNotEmpty())
            y = top + rowHeight + kGap;
    }

    setBounds (0, 0, juce::jmax (width, 200), y);
    return getLocalBounds();
}

void Sheet::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff0a0b12u));

    for (int row = 0; row < headings.size(); ++row)
    {
        if (headings[row].isEmpty())
            continue;

        // Only the row's first cell is needed, since the cells of a row share one top edge.
        for (auto& cell : cells)
        {
            if (cell.row != row)
                continue;
            g.setColour (juce::Colours::white.withAlpha (0.8f));
            g.setFont (juce::Font (14.0f, juce::Font::bold));
            g.drawText (headings[row], kGap, cell.bounds.getY() - kHeadingHeight, getWidth(), kHeadingHeight - 4,
                        juce::Justification::bottomLeft, true);
            break;
        }
    }

    for (auto& cell : cells)
    {
        if (cell.painter)
        {
            juce::Graphics::ScopedSaveState state (g);
            // The painter gets sheet coordinates, and the clip keeps it off the captions, which
            // are drawn after the state is restored.
            g.reduceClipRegion (cell.bounds);
            cell.painter (g, cell.bounds);
        }

        g.setColour (juce::Colours::grey);
        g.setFont (juce::Font (11.0f));
        g.drawText (cell.caption, cell.bounds.getX(), cell.bounds.getBottom() + 2,
                    juce::jmax (cell.bounds.getWidth(), 60), kCaptionHeight - 2, juce::Justification::topLeft, true);
    }
}

int Sheet::paintAtExtremeSizes()
{
    static const juce::Point<int> sizes[] = { { 0, 0 }, { 1, 1 }, { 5, 3 }, { 2400, 1 }, { 1, 2400 }, { 2400, 1600 } };
    int painted = 0;

    for (auto& cell : cells)
    {
        for (auto size : sizes)
        {
            // An image needs at least one pixel each way, while the cell itself still gets the
            // true size, even 0 x 0.
            juce::Image image (juce::Image::ARGB, juce::jmax (1, size.x), juce::jmax (1, size.y), true);
            juce::Graphics g (image);

            if (cell.component != nullptr)
            {
                cell.component->setBounds (0, 0, size.x, size.y);
                cell.component->paintEntireComponent (g, false);
            }
            else
            {
                cell.painter (g, { 0, 0, size.x, size.y });
            }
            ++painted;
        }

        // Puts the component back where layOut placed it, so the sheet can still be painted
        // normally.
        if (cell.component != nullptr)
            cell.component->setBounds (cell.bounds);
    }
    return painted;
}
} // namespace gallery

namespace gallery
{
// The highlighted index counts separators and section headers too, starting at 0.
void paintMenu (juce::Graphics& g, juce::Rectangle<int> area, juce::LookAndFeel& lnf, const juce::PopupMenu& menu,
                int highlighted, const juce::PopupMenu::Options& options, int itemHeight)
{
    juce::Graphics::ScopedSaveState state (g);
    g.setOrigin (area.getPosition());
    lnf.drawPopupMenuBackgroundWithOptions (g, area.getWidth(), area.getHeight(), options);

    const auto border = lnf.getPopupMenuBorderSize();
    int y = border, index = 0;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next(); ++index)
    {
        const auto& item = it.getItem();
        const auto h = item.isSeparator ? 8 : item.isSectionHeader ? 20 : itemHeight;
        const juce::Rectangle<int> row { border, y, juce::jmax (0, area.getWidth() - 2 * border), h };

        if (item.isSectionHeader)
            lnf.drawPopupMenuSectionHeaderWithOptions (g, row, item.text, options);
        else
            lnf.drawPopupMenuItemWithOptions (g, row, index == highlighted, item, options);
        y += h;
    }
}
} // namespace gallery
