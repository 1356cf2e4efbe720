// The size in pixels of the splash logo's picture: twice its largest shown size, so that it stays
// sharp on dense displays. The content generator renders the vector logo at this size into a PNG
// image that it carries inside lumora-logo.svg, and the game's splash shows that picture scaled to
// the window, without an SVG renderer (which alone would cost the process several megabytes of
// memory and load time).
#pragma once

namespace content {

inline constexpr int kLogoPictureWidth = 920;
inline constexpr int kLogoPictureHeight = 264;

}  // namespace content
