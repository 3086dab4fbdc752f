// The editor's shared colours: one dark palette with one cyan accent, plus the
// level ramp of the meters. Message thread; colours are 32-bit ARGB.
#pragma once

#include <juce_graphics/juce_graphics.h>

// These are inline variables on purpose: an inline variable is initialised
// before any static defined after it in a file that includes this header, so
// static tables elsewhere (tab definitions and the like) may copy these
// colours during start-up without depending on link order.

// The cyan accent: default accent of every style with an accent, FILTER tab
// colour, default menu accent, scroll-bar thumb outline.
inline const juce::Colour kAccentColour { 0xff00c8e0u };

// Accent and caption colour of the global (non-head) knobs and toggles.
inline const juce::Colour kGlobalColour { 0xffff8000u };

// Lavender made darker by 0.4: MOD tab, "Individual Modulation" button, veil text.
inline const juce::Colour kModColour { 0xffa4a4b2u };

// "On" colour of the MUSICAL button.
inline const juce::Colour kMod { 0xffc89000u };

// Initial accent of the head-strip knobs.
inline const juce::Colour kTabColour { 0xff00c8e0u };

// Recurring dark colours of the menus and the preset styles.
inline const juce::Colour kMenuBaseColour { 0xff060810u };
inline const juce::Colour kMenuTopColour { 0xff0e1020u };
inline const juce::Colour kMenuBottomColour { 0xff04050cu };
inline const juce::Colour kMenuBorderColour { 0xff182038u };
inline const juce::Colour kMenuHighlightTopColour { 0xff281840u };
inline const juce::Colour kMenuHighlightBottomColour { 0xff160c2cu };

// Dark body colour of knobs and unlit pills.
inline const juce::Colour kKnobBodyColour { 0xff0d0f1cu };

// Level colour for a fraction f of full scale: teal through amber (at 0.65)
// to red. Used by the header meters, the feedback LED and the disk ring.
inline juce::Colour meterRampColour (float f) noexcept
{
    const juce::Colour low { 0xff20d4c0u }, mid { 0xfff0a020u }, high { 0xffff4400u };
    // Meter levels come from the audio thread; a NaN must not reach the blend.
    f = f > 0.0f ? juce::jmin (f, 1.0f) : 0.0f;

    if (f < 0.65f)
        return low.interpolatedWith (mid, f / 0.65f);

    return mid.interpolatedWith (high, (f - 0.65f) / 0.35f);
}
