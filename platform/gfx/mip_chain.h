// Mipmap levels made on the CPU.
//
// Asking the driver for them (glGenerateMipmap) makes a software rasterizer compile a blit shader
// for each texture format, and it cannot keep those in its shader cache: about 40 ms each on
// every start. A 2 × 2 box filter here costs a fraction of a millisecond per texture.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace gfx {

// Halves an RGBA8 image (each side max(1, side / 2)): every pixel is the mean of a 2 × 2 block;
// the last row or column of an odd side is left out, and a side of 1 stays 1. With `srgb` the
// colour channels are averaged as linear light and stored as sRGB again; alpha is linear.
void halveRgba(const std::uint8_t* src, int width, int height, bool srgb, std::vector<std::uint8_t>& out);

// Uploads `rgba` as level 0 of the texture bound to GL_TEXTURE_2D and each halved level after
// it, down to 1 × 1 or to `maxLevel`. The unpack state must describe tightly packed rows.
void uploadMipChain(GLint internalFormat, int width, int height, const std::uint8_t* rgba, bool srgb,
                    int maxLevel = 1000);

}  // namespace gfx
