/*
 * Keeps one fading text bubble per source control. showValue fills a slot and starts the timer,
 * timerCallback ages the slots and erases spent ones, and paint draws what is left. The timer runs
 * only while there are slots. The source pointer is the map key, and neither the timer nor paint
 * dereferences it.
 */
#include "ui/controls/KnobValueOverlay.h"

KnobValueOverlay::KnobValueOverlay()
{
    setInterceptsMouseClicks (false, false);
    setPaintingIsUnclipped (true);
    setAlwaysOnTop (true);
}

KnobValueOverlay::~KnobValueOverlay()
{
    stopTimer();
    slots.clear();
}

void KnobValueOverlay::showValue (juce::Component* source, const juce::String& text, juce::Colour colour)
{
    auto* parent = getParentComponent();

    if (source == nullptr || parent == nullptr)
        return;

    // Going through screen coordinates lets the source sit at any depth below the parent.
    const auto toParent = [&] (juce::Point<int> p) { return parent->getLocalPoint (nullptr, source->localPointToGlobal (p)); };
    const auto centre = toParent ({ source->getWidth() / 2, source->getHeight() / 2 });
    const auto bottom = toParent ({ 0, source->getHeight() });

    auto& slot = slots[source];
    slot.text = text;
    slot.colour = colour;
    slot.alpha = 1.0f;
    slot.ageMs = 0;
    slot.x = centre.x;
    slot.y = bottom.y + 4;

    repaint();

    if (! isTimerRunning())
        startTimer (kTickMs);
}

void KnobValueOverlay::timerCallback()
{
    if (slots.empty())
    {
        repaint();
        stopTimer();
        return;
    }

    for (auto it = slots.begin(); it != slots.end();)
    {
        auto& slot = it->second;
        slot.ageMs += kTickMs;

        // Full strength lasts up to 1200 ms, then falls linearly: at 1440 ms alpha is 1 - 240/500
        // = 0.52. The first tick at or past 1700 ms is 1710, where the slot is erased.
        if (slot.ageMs >= kHoldMs)
            slot.alpha = std::max (0.0f, 1.0f - (float) (slot.ageMs - kHoldMs) / (float) kFadeMs);

        it = slot.alpha > 0.0f ? std::next (it) : slots.erase (it);
    }

    repaint();

    if (slots.empty())
        stopTimer();
}

void KnobValueOverlay::paint (juce::Graphics& g)
{
    const juce::Font font (14.0f, juce::Font::bold);
    g.setFont (font);

    for (const auto& [source, slot] : slots)
    {
        if (slot.alpha <= 0.0f)
            continue;

        // Slot positions are used here as the overlay's own coordinates, so the overlay has to sit
        // at its parent's origin.
        const int w = (int) font.getStringWidthFloat (slot.text) + 16;
        const int left = slot.x - w / 2;

        g.setColour (juce::Colours::black.withAlpha (0.85f * slot.alpha));
        g.drawText (slot.text, left + 1, slot.y - 21, w, 22, juce::Justification::centred, false);

        g.setColour (slot.colour.brighter (0.6f).withAlpha (slot.alpha));
        g.drawText (slot.text, left, slot.y - 22, w, 22, juce::Justification::centred, false);
    }
}
