// Draws the overlay's layers over the 3D view with OpenGL 3.3: one texture per layer, refreshed
// only in the rectangles the overlay repainted, each drawn with its layer's opacity and transform
// (premultiplied alpha), over the layer's backdrop strip stretched across its box. Only the tiles
// of a layer that hold ink are blended, and a layer that lands on whole device pixels is sampled
// without filtering. Needs the window's GL context to be current for every call, including
// destruction.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/overlay/ink_tiles.h"
#include "platform/overlay/overlay.h"

namespace overlay {

class GlCompositor {
 public:
  GlCompositor() = default;
  ~GlCompositor();
  GlCompositor(const GlCompositor&) = delete;
  GlCompositor& operator=(const GlCompositor&) = delete;

  // Compiles the shader and makes the buffers; false when the context cannot.
  bool init();
  // Uploads what changed and draws every visible layer, bottom to top, onto the bound
  // framebuffer of the given size in device pixels. Leaves blending on and depth testing off.
  // With `between`, `drawBetween` runs just before the first layer of that element's subtree
  // (after the last layer when it has none): what it draws shows over every layer below the
  // element and under the element and all that follows it.
  void draw(Overlay& overlay, int framebufferWidth, int framebufferHeight, const Element* between = nullptr,
            const std::function<void()>& drawBetween = {});

 private:
  struct Texture {
    unsigned id = 0;  // the surface's pixels
    int width = 0, height = 0;
    int filter = 0;  // the GL filter set on the texture
    InkTiles ink;
    unsigned backdrop = 0;  // the backdrop's strip
    int backdropFilter = 0;
  };
  // One layer's share of the frame's vertices.
  struct Batch {
    OverlayLayer* layer = nullptr;
    Texture* texture = nullptr;
    int first = 0, count = 0;                  // the surface's runs outside the backdrop
    int backdropFirst = 0, backdropCount = 0;  // the backdrop's quad, the surface over it
    bool pixelExact = false;
  };
  static void release(Texture& texture);
  void upload(OverlayLayer& layer, Texture& texture);
  static void uploadBackdrop(LayerBackdrop& backdrop, Texture& texture);
  void addQuads(const OverlayLayer& layer, const Texture& texture, float viewWidth, float viewHeight, Batch& batch);
  void bindState();

  std::vector<float> vertices_;
  std::size_t vboFloats_ = 0;

  unsigned program_ = 0, vao_ = 0, vbo_ = 0;
  int uOpacity_ = -1, uHasSurface_ = -1, uHasBackdrop_ = -1;
  std::map<std::uint64_t, Texture> textures_;
};

}  // namespace overlay
