// How large an offscreen picture may be.
//
// A window may be far larger than the display it sits on (or than the driver can draw into);
// the pictures the game renders for it (the 3D view, the interface surfaces) are then drawn
// smaller and scaled up when shown, so memory follows what can be seen, not the window.
#pragma once

namespace gfx {

// Largest width and height in device pixels; 0 leaves that side unlimited.
struct PixelLimit {
  int width = 0;
  int height = 0;
};

// The smaller of two limits, side by side.
PixelLimit tighter(PixelLimit a, PixelLimit b);

// The largest scale, at most `scale`, at which a width × height area (in window units) fits
// within `limit`, keeping its shape. Never below the scale that makes the area one pixel.
float fitScale(float width, float height, float scale, PixelLimit limit);

}  // namespace gfx
