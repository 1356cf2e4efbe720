/*
 * Puts the pixels of a Cairo image surface on pages mapped straight from the system. The mapping's
 * address and length travel with the surface as Cairo user data, so destroying the surface also
 * releases the pages; failures fall back to a surface from Cairo itself.
 */
#include "platform/overlay/page_surface.h"

#include <cstddef>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace overlay {

namespace {

struct Pages {
  void* data;
  std::size_t bytes;
};

// Cairo tells user data apart by the key's address, so its contents do not matter.
const cairo_user_data_key_t kPagesKey{};

// Fresh pages read as zero, which is transparent black.
void* mapPages(std::size_t bytes) {
#ifdef _WIN32
  return VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
#else
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
#endif
}

void unmapPages(void* p) {
  auto* pages = static_cast<Pages*>(p);
#ifdef _WIN32
  VirtualFree(pages->data, 0, MEM_RELEASE);
#else
  munmap(pages->data, pages->bytes);
#endif
  delete pages;
}

}  // namespace

cairo_surface_t* createPageSurface(int width, int height) {
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  // Cairo reports an unusable width as a stride of -1.
  if (stride <= 0 || width <= 0 || height <= 0) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
  void* data = mapPages(bytes);
  if (!data) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_surface_t* s = cairo_image_surface_create_for_data(static_cast<unsigned char*>(data), CAIRO_FORMAT_ARGB32,
                                                           width, height, stride);
  auto* pages = new Pages{data, bytes};
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(s, &kPagesKey, pages, unmapPages) != CAIRO_STATUS_SUCCESS) {
    // The callback was not attached, so the pages are released by hand, and after the surface that
    // still points into them.
    cairo_surface_destroy(s);
    unmapPages(pages);
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  }
  return s;
}

}  // namespace overlay
