// Head strip: the tab selector at the top of each column: its zones, arrows,
// popup menu of the six tabs and its paint. Message thread only; pixels.
#include "ui/heads/HeadStripInner.h"

using TabSelector = HeadStripInner::TabSelector;

// The result doubles as a step direction, since mouseDown hands -1 or 1 straight to onStep. Both
// comparisons are strict, so a point exactly on an arrow's inner edge counts as the middle. If the
// control is narrower than two arrows, the left one wins because it is tested first.
int TabSelector::zoneOf (float x) const noexcept
{
    if (x < (float) kArrowWidth)
        return -1;

    if (x > (float) (getWidth() - kArrowWidth))
        return 1;

    return 0;
}

// Reads the Shift key as it is at the moment of the call, not from a mouse event. An unset
// isLinked counts as not linked.
bool TabSelector::choicesGoToAllHeads() const
{
    return juce::ModifierKeys::currentModifiers.isShiftDown() || (isLinked != nullptr && isLinked());
}

void TabSelector::mouseEnter (const juce::MouseEvent& e) { mouseMove (e); }

void TabSelector::mouseMove (const juce::MouseEvent& e)
{
    hoverZone = zoneOf (e.position.x);
    repaint();
}

// The pressed flag goes too, because paint draws any pressed state outside the two arrows as a
// pressed middle.
void TabSelector::mouseExit (const juce::MouseEvent&)
{
    hoverZone = kOutside;
    isPressed = false;
    repaint();
}

void TabSelector::mouseUp (const juce::MouseEvent&)
{
    isPressed = false;
    repaint();
}

void TabSelector::mouseDown (const juce::MouseEvent& e)
{
    isPressed = true;
    hoverZone = zoneOf (e.position.x);
    repaint();

    // Taken once at the press and carried into the menu callback, so releasing Shift while the
    // menu is open does not change where the choice goes.
    const bool all = choicesGoToAllHeads();

    if (hoverZone != 0)
    {
        const int delta = hoverZone;

        if (all)
        {
            // Adding the tab count keeps the left side of % from going negative: with six tabs,
            // stepping left from tab 0 gives (0 - 1 + 6) % 6 = 5, and right from tab 5 gives 6 % 6
            // = 0.
            if (onSelectAll != nullptr)
                onSelectAll ((currentTab + delta + HeadStripInner::kNumTabs) % HeadStripInner::kNumTabs);
        }
        else if (onStep != nullptr)
        {
            // Unlike onSelectAll, this receives the bare direction and not a tab index, so
            // wrapping at the ends is up to the receiver.
            onStep (delta);
        }

        return;
    }

    auto* style = menuLnf;

    // A null style fails the cast as well, and the menu then opens without an accent. Once the
    // flag is set, each way out of the menu has to clear it again, or later menus using this style
    // would keep the tab's colour.
    if (auto* varlin = dynamic_cast<VarlinLookAndFeel*> (style))
    {
        varlin->menuAccent = tabColour;
        varlin->useMenuAccent = true;
    }

    // The menu is asynchronous, so this control and the style can each be destroyed before the
    // result arrives; both are held weakly and checked separately.
    juce::Component::SafePointer<TabSelector> safeThis (this);
    juce::WeakReference<juce::LookAndFeel> safeStyle (style);

    showMenu (buildMenu(), [safeThis, safeStyle, all] (int result)
    {
        if (auto* self = safeThis.getComponent())
        {
            self->handleMenuResult (result, all, safeStyle.get());
        }
        else if (auto* varlin = dynamic_cast<VarlinLookAndFeel*> (safeStyle.get()))
        {
            // The strip closed while the menu was open: the shared style must
            // still stop drawing menus in this tab's colour.
            varlin->useMenuAccent = false;
        }
    });
}

juce::PopupMenu TabSelector::buildMenu() const
{
    juce::PopupMenu menu;

    for (int j = 0; j < HeadStripInner::kNumTabs; ++j)
    {
        const auto& def = HeadStripInner::kTabDefs[j];
        // Ids start at 1 because JUCE reports 0 for a menu dismissed without a choice;
        // handleMenuResult subtracts the 1 again.
        menu.addItem (juce::PopupMenu::Item (def.name).setID (j + 1).setTicked (j == currentTab).setColour (def.colour));
    }

    return menu;
}

// Also runs for a dismissed menu, so the pressed look and the accent are reset before the result
// is checked. The style may be null if it died while the menu was open.
void TabSelector::handleMenuResult (int result, bool all, juce::LookAndFeel* style)
{
    isPressed = false;
    repaint();

    if (auto* varlin = dynamic_cast<VarlinLookAndFeel*> (style))
        varlin->useMenuAccent = false;

    // Result 0 stops here; with six tabs, results 1 to 6 become tabs 0 to 5.
    if (result < 1 || result > HeadStripInner::kNumTabs)
        return;

    if (all)
    {
        if (onSelectAll != nullptr)
            onSelectAll (result - 1);
    }
    else if (onSelect != nullptr)
    {
        onSelect (result - 1);
    }
}

void TabSelector::showMenu (juce::PopupMenu menu, std::function<void (int)> onResult)
{
    if (menuLnf != nullptr)
        menu.setLookAndFeel (menuLnf);

    // Returns at once, before anything is chosen, which is why the callback must not assume that
    // this control still exists.
    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withTargetComponent (this)
                            .withPreferredPopupDirection (juce::PopupMenu::Options::PopupDirection::downwards),
                        std::move (onResult));
}

//==============================================================================
void TabSelector::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds().toFloat();
    const float x0 = b.getX(), y0 = b.getY(), w = b.getWidth(), h = b.getHeight();
    const float r = 0.38f * h;
    const float arrow = (float) kArrowWidth;
    const float bodyAlpha = isPressed ? 0.82f : 1.0f;

    // Body and gloss.
    g.setGradientFill (juce::ColourGradient (tabColour.withAlpha (bodyAlpha), x0, y0,
                                             tabColour.darker (0.25f).withAlpha (bodyAlpha), x0, y0 + h, false));
    g.fillRoundedRectangle (b, r);
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (isPressed ? 0.04f : 0.1f), x0, y0,
                                             juce::Colours::white.withAlpha (0.0f), x0, y0 + 0.45f * h, false));
    g.fillRoundedRectangle (b, r);

    // The zone under the mouse.
    const juce::Rectangle<float> left (x0, y0, arrow, h), right (x0 + w - arrow, y0, arrow, h),
        middle (x0 + arrow, y0, juce::jmax (0.0f, w - 2.0f * arrow), h);

    if (isPressed)
    {
        // Any zone other than -1 or 1 is drawn as the middle.
        const auto z = hoverZone == -1 ? left : hoverZone == 1 ? right : middle;
        g.setColour (juce::Colours::black.withAlpha (0.4f));
        g.fillRoundedRectangle (z, r);
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.28f), z.getX(), z.getY(),
                                                 juce::Colours::black.withAlpha (0.0f), z.getX(), z.getY() + 0.6f * z.getHeight(),
                                                 false));
        g.fillRoundedRectangle (z, r);
    }
    else if (hoverZone == -1 || hoverZone == 1)
    {
        g.setColour (juce::Colours::white.withAlpha (0.1f));
        g.fillRoundedRectangle (hoverZone == -1 ? left : right, r);
    }
    else if (hoverZone == 0)
    {
        g.setColour (juce::Colours::white.withAlpha (0.08f));
        g.fillRect (middle);
    }

    // Accent bar and outlines.
    g.setColour (tabColour.withAlpha (0.55f));
    // Inset by the corner radius at both ends so the bar stays on the straight part of the bottom
    // edge: at height 20 the radius is 7.6. The jmax stops a very narrow control from producing a
    // negative width.
    g.fillRect (x0 + r, y0 + h - 2.0f, juce::jmax (0.0f, w - 2.0f * r), 2.0f);
    g.setColour (tabColour.withAlpha (0.35f));
    g.drawRoundedRectangle (b.expanded (0.5f), r + 0.5f, 1.0f);
    g.setColour (juce::Colours::black.withAlpha (0.4f));
    // The half-pixel inset centres the one-pixel stroke inside the bounds, so it is not cut off at
    // the edges.
    g.drawRoundedRectangle (x0 + 0.5f, y0 + 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f), r, 1.0f);

    // Zone separators.
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    g.drawVerticalLine (kArrowWidth, 3.0f, h - 3.0f);
    g.drawVerticalLine (juce::roundToInt (w - arrow), 3.0f, h - 3.0f);

    // Chevrons.
    const float mid = 0.5f * h;
    const float leftDrop = hoverZone == -1 && isPressed ? 1.0f : 0.0f;
    const float rightDrop = hoverZone == 1 && isPressed ? 1.0f : 0.0f;
    // Mirrors the left chevron: at width 100 this is 91, so the right one runs from 87.5 to 93.5,
    // leaving the same 6.5 pixels to its edge as the left one has.
    const float xr = w - 9.0f;
    const juce::PathStrokeType stroke (1.8f);

    juce::Path chevron;
    chevron.startNewSubPath (12.5f, mid - 3.5f + leftDrop);
    chevron.lineTo (6.5f, mid + leftDrop);
    chevron.lineTo (12.5f, mid + 3.5f + leftDrop);
    g.setColour (juce::Colours::black.withAlpha (hoverZone == -1 ? 1.0f : 0.55f));
    g.strokePath (chevron, stroke);

    // The path is reused; without clearing it, the left chevron would be stroked again in the
    // right one's colour.
    chevron.clear();
    chevron.startNewSubPath (xr - 3.5f, mid - 3.5f + rightDrop);
    chevron.lineTo (xr + 2.5f, mid + rightDrop);
    chevron.lineTo (xr - 3.5f, mid + 3.5f + rightDrop);
    g.setColour (juce::Colours::black.withAlpha (hoverZone == 1 ? 1.0f : 0.55f));
    g.strokePath (chevron, stroke);

    // Name.
    g.setColour (juce::Colours::black.withAlpha (isPressed ? 0.6f : 1.0f));
    g.setFont (juce::Font (11.0f, juce::Font::bold));
    g.drawText (tabName, juce::Rectangle<float> (arrow, 0.0f, juce::jmax (0.0f, w - 2.0f * arrow), h).toNearestInt(),
                juce::Justification::centred, false);
}
