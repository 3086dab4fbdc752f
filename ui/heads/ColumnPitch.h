#pragma once
// Width in pixels of one head column, shared by the header bar and the head
// strip so that their columns line up: column i starts at x = kColumnPitch * i.

inline constexpr int kColumnPitch = 114;
