/*
 * Produces the window's icon as a square RGBA image in one of two ways. One decodes PNG bytes to
 * four channels and averages blocks of source pixels down to the wanted size. The other, on
 * Windows only, has the system load the icon from the running executable and copies out its colour
 * bitmap. Either gives an empty image when its source cannot be read.
 */
#include "host/runtime/window_icon.h"

// A private copy of the PNG decoder, kept static so it cannot clash with other copies.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#endif

namespace host {

gfx::Image decodeWindowIcon(const platform::Bytes& png, int size) {
  if (size < 1) size = 32;
  int w = 0, h = 0, n = 0;
  stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
  if (!pixels) return {};
  gfx::Image out{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 4))};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // The output pixel averages source columns x0 up to, but not including, x1. With w = 100 and
      // size = 32, x = 1 covers columns 3 to 5. With w = 16, both plain bounds for x = 0 would be
      // 0; the max keeps one column in the block, so count below is never zero.
      const int x0 = x * w / size, x1 = std::max(x0 + 1, (x + 1) * w / size);
      const int y0 = y * h / size, y1 = std::max(y0 + 1, (y + 1) * h / size);
      unsigned sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 4; ++c) sum[c] += pixels[(sy * w + sx) * 4 + c];
      const unsigned count = static_cast<unsigned>((x1 - x0) * (y1 - y0));
      for (int c = 0; c < 4; ++c)
        out.rgba[(static_cast<std::size_t>(y) * size + static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(c)] =
            static_cast<std::uint8_t>(sum[c] / count);
    }
  }
  stbi_image_free(pixels);
  return out;
}

#ifdef _WIN32
gfx::Image executableWindowIcon() {
  int size = GetSystemMetrics(SM_CXICON);
  if (size < 1) size = 32;
  auto* icon = static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(32512), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
  if (!icon) return {};
  gfx::Image out;
  ICONINFO info{};
  if (GetIconInfo(icon, &info)) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = size;
    bmi.bmiHeader.biHeight = -size;  // top row first
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint8_t> bgra(static_cast<std::size_t>(size * size * 4));
    HDC dc = GetDC(nullptr);
    const int rows = GetDIBits(dc, info.hbmColor, 0, static_cast<UINT>(size), bgra.data(), &bmi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    if (rows == size) {
      out = gfx::Image{size, size, std::move(bgra)};
      // GDI delivers 32-bit pixels as blue, green, red, alpha; swapping the first and third bytes
      // gives RGBA.
      for (std::size_t i = 0; i + 3 < out.rgba.size(); i += 4) std::swap(out.rgba[i], out.rgba[i + 2]);
    }
    // GetIconInfo creates both bitmaps for the caller, so destroying the icon does not free them.
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
  }
  DestroyIcon(icon);
  return out;
}
#endif

}  // namespace host
