#pragma once
// The header bar and the head strip both place their eight columns at this
// pitch, so that each head's controls stand under its title. A header of its
// own so that either view can include it without the other.

// Width of one head column, in pixels.
constexpr int kColumnPitch = 114;
