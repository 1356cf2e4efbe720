// The GL compositor in a real (hidden) window: layers land where and how the overlay says, and
// only changed rectangles are uploaded. Skipped where no display or GL 3.3 context is available.
#include <SDL.h>
#include <epoxy/gl.h>
#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/overlay/gl_compositor.h"
#include "tests/platform/overlay/overlay_fixture.h"

namespace overlay::testing {
namespace {

class GlCompositorTest : public OverlayTest {
 protected:
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;

  void SetUp() override {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window = SDL_CreateWindow("overlay", 0, 0, 100, 100, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) context = SDL_GL_CreateContext(window);
    if (!context) GTEST_SKIP() << "no GL 3.3 context: " << SDL_GetError();
  }
  void TearDown() override {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
  // An off-screen framebuffer, so the result does not depend on a visible window.
  void bindFramebuffer() {
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 100, 100);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, 100, 100);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  void releaseFramebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &colour);
    glDeleteFramebuffers(1, &fbo);
  }
  GLuint fbo = 0, colour = 0;

  std::array<int, 4> pixel(int x, int y) {
    unsigned char p[4];
    glReadPixels(x, 100 - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
  }
};

TEST_F(GlCompositorTest, DrawsLayersWithTheirOpacityAndTransform) {
  ASSERT_NO_FATAL_FAILURE(bindFramebuffer());
  sheet.add(".fader", Style().transition(Prop::Opacity, 1.0f, Easing::lin()));
  make(100, 100);
  auto& red = add(el("div", {.style = Style().absolute().left(10).top(10).size(20, 20).bg("#ff0000")}));
  auto& blue =
      add(el("div", {.cls = "fader", .style = Style().absolute().left(50).top(50).size(20, 20).bg("#0000ff")}));
  frame(0);
  GlCompositor compositor;
  ASSERT_TRUE(compositor.init());
  compositor.draw(*ui, 100, 100);
  EXPECT_EQ(pixel(15, 15), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(pixel(60, 60)[2], 255);
  EXPECT_EQ(pixel(40, 40), (std::array<int, 4>{0, 0, 0, 255}));

  // Half-way through a fade the blue layer is half there; a moved box shows in its new place.
  blue.patchStyle(Style().opacity(0));
  red.patchStyle(Style().left(70).top(10));
  frame(1.0);
  frame(1.5);
  glClear(GL_COLOR_BUFFER_BIT);
  compositor.draw(*ui, 100, 100);
  EXPECT_NEAR(pixel(60, 60)[2], 128, 3);
  EXPECT_EQ(pixel(15, 15)[0], 0);
  EXPECT_EQ(pixel(75, 15)[0], 255);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  releaseFramebuffer();
}

// Something drawn between the layers (the seasonal effect) covers what lies below a given
// element and stays under that element and everything painted after it, whatever GL state it
// leaves behind.
TEST_F(GlCompositorTest, DrawsBetweenTheLayersBelowAndFromAnElement) {
  ASSERT_NO_FATAL_FAILURE(bindFramebuffer());
  make(100, 100);
  add(el("div", {.style = Style().absolute().left(0).top(0).size(100, 100).bg("#ff0000")}));
  auto& above = add(el("div", {.style = Style().absolute().left(0).top(0).size(100, 100).layer(true)}));
  above.append(el("div", {.style = Style().absolute().left(60).top(0).size(40, 40).bg("#0000ff")}));
  add(el("div", {.style = Style().absolute().left(60).top(60).size(40, 40).bg("#ffffff")}));
  frame(0);
  GlCompositor compositor;
  ASSERT_TRUE(compositor.init());
  int calls = 0;
  compositor.draw(*ui, 100, 100, &above, [&] {
    ++calls;
    // A green wash over the whole target, with state the compositor must set back.
    glUseProgram(0);
    glDisable(GL_BLEND);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 100, 100);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(pixel(10, 10), (std::array<int, 4>{0, 255, 0, 255})) << "below the element: covered";
  EXPECT_EQ(pixel(80, 20), (std::array<int, 4>{0, 0, 255, 255})) << "inside the element: over the wash";
  EXPECT_EQ(pixel(80, 80), (std::array<int, 4>{255, 255, 255, 255})) << "painted after it: over the wash";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  releaseFramebuffer();
}

// A layer that stays the same lets its surface go once the compositor holds its pixels, and is
// still drawn from its texture. Its next change paints all of it again, not only the changed box;
// a new compositor, which holds no texture for it, has it painted again too. An overlay that no
// compositor takes keeps its surfaces.
TEST_F(GlCompositorTest, ALayerThatStaysTheSameIsDrawnFromItsTextureAlone) {
  ASSERT_NO_FATAL_FAILURE(bindFramebuffer());
  make(100, 100);
  auto& card = add(el("div", {.style = Style().absolute().left(0).top(0).size(100, 100).layer(true)}));
  auto& changing = card.append(el("div", {.style = Style().absolute().left(10).top(10).size(20, 20).bg("#ff0000")}));
  card.append(el("div", {.style = Style().absolute().left(60).top(60).size(20, 20).bg("#00ff00")}));
  auto surfaces = [&] {
    int n = 0;
    for (const OverlayLayer* layer : ui->layers()) n += layer->surface != nullptr;
    return n;
  };
  auto parked = [&] {
    int n = 0;
    for (const OverlayLayer* layer : ui->layers()) n += layer->parked;
    return n;
  };
  // Steps of 16 ms from `t` up to `until` seconds, each painted and, with `draw`, composited.
  double t = 0;
  GlCompositor compositor;
  ASSERT_TRUE(compositor.init());
  auto runUntil = [&](double until, bool draw) {
    for (; t < until - 1e-9; t += 0.016) {
      frame(t);
      if (!draw) continue;
      glClear(GL_COLOR_BUFFER_BIT);
      compositor.draw(*ui, 100, 100);
    }
  };
  runUntil(3.0, false);
  EXPECT_EQ(parked(), 0) << "nothing composited these pixels";
  const int painted = surfaces();
  ASSERT_GT(painted, 0);

  const double shown = t;
  runUntil(shown + Overlay::kParkAfterSeconds - 0.1, true);
  EXPECT_EQ(parked(), 0) << "let go too early";
  runUntil(shown + Overlay::kParkAfterSeconds + 0.1, true);
  EXPECT_EQ(surfaces(), 0);
  EXPECT_EQ(parked(), painted);
  EXPECT_EQ(pixel(15, 15), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(pixel(65, 65), (std::array<int, 4>{0, 255, 0, 255}));

  changing.patchStyle(Style().bg("#0000ff"));
  runUntil(t + 0.016, true);
  EXPECT_EQ(parked(), 0);
  EXPECT_EQ(pixel(15, 15), (std::array<int, 4>{0, 0, 255, 255})) << "the change";
  EXPECT_EQ(pixel(65, 65), (std::array<int, 4>{0, 255, 0, 255})) << "the rest of the layer, painted again";

  // A change every second on a fast display (5 ms frames): never settled long enough.
  for (const char* colour : {"#ff00ff", "#0000ff", "#ff00ff", "#0000ff"}) {
    changing.patchStyle(Style().bg(colour));
    for (int i = 0; i < 200; ++i) {
      frame(t += 0.005);
      compositor.draw(*ui, 100, 100);
    }
    EXPECT_EQ(parked(), 0);
  }

  runUntil(t + Overlay::kParkAfterSeconds + 0.1, true);
  ASSERT_EQ(parked(), painted);
  GlCompositor fresh;
  ASSERT_TRUE(fresh.init());
  for (int i = 0; i < 2; ++i) {
    frame(t += 0.016);
    glClear(GL_COLOR_BUFFER_BIT);
    fresh.draw(*ui, 100, 100);
  }
  EXPECT_EQ(pixel(15, 15), (std::array<int, 4>{0, 0, 255, 255}));
  EXPECT_EQ(pixel(65, 65), (std::array<int, 4>{0, 255, 0, 255}));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  releaseFramebuffer();
}

// A window-sized vignette under a card, and a dimming that is all its layer paints, are drawn
// from their strips as the software compositor draws them, still and half-way through a fade,
// over the card's own tiles and the parts of the window the card leaves.
TEST_F(GlCompositorTest, BackdropsMatchTheSoftwarePicture) {
  ASSERT_NO_FATAL_FAILURE(bindFramebuffer());
  sheet.add(".screen", Style().transition(Prop::Opacity, 1.0f, Easing::lin()));
  make(100, 100);
  auto& screen = add(el("div",
                        {.cls = "screen",
                         .style = Style().absolute().left(0).top(0).size(100, 100).centred().layer(true).gradient(
                             linearGradient(180, {{0.3f, "#05081400"}, {1, "#050814bf"}}))},
                        el("div", {.style = Style().size(40, 24).radius(6).bg("#ffd23a")})));
  auto& dim = add(el("div", {.style = Style().absolute().left(0).top(50).size(100, 50).layer(true).bg("#ff000040")}));
  GlCompositor compositor;
  ASSERT_TRUE(compositor.init());
  frame(0);
  for (int step = 0; step < 2; ++step) {
    SCOPED_TRACE(step == 0 ? "still" : "fading");
    const OverlayLayer* layers[2] = {nullptr, nullptr};
    for (const OverlayLayer* layer : ui->layers()) {
      if (layer->element == &screen) layers[0] = layer;
      if (layer->element == &dim) layers[1] = layer;
    }
    ASSERT_TRUE(layers[0] && layers[0]->backdrop && layers[0]->surface);
    ASSERT_TRUE(layers[1] && layers[1]->backdrop && !layers[1]->surface);

    glClearColor(0.2f, 0.6f, 0.3f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    compositor.draw(*ui, 100, 100);
    cairo_surface_t* shot = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
    cairo_t* cr = cairo_create(shot);
    cairo_set_source_rgb(cr, 0.2, 0.6, 0.3);
    cairo_paint(cr);
    ui->composeInto(cr);
    cairo_destroy(cr);
    cairo_surface_flush(shot);
    int worst = 0;
    for (int y = 0; y < 100; y += 3)
      for (int x = 0; x < 100; x += 3) {
        const unsigned char* p = cairo_image_surface_get_data(shot) + y * cairo_image_surface_get_stride(shot) + x * 4;
        const std::array<int, 4> gl = pixel(x, y);
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(gl[c] - p[2 - c]));
      }
    cairo_surface_destroy(shot);
    EXPECT_LE(worst, 2);
    screen.patchStyle(Style().opacity(0));
    frame(1.0);
    frame(1.5);
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  releaseFramebuffer();
}

}  // namespace
}  // namespace overlay::testing
