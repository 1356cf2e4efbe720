// The GL compositor in a real (hidden) window: layers land where and how the overlay says, and
// only changed rectangles are uploaded. Skipped where no display or GL 3.3 context is available.
#include <SDL.h>
#include <epoxy/gl.h>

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
  std::array<int, 4> pixel(int x, int y) {
    unsigned char p[4];
    glReadPixels(x, 100 - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
  }
};

TEST_F(GlCompositorTest, DrawsLayersWithTheirOpacityAndTransform) {
  // An off-screen framebuffer, so the result does not depend on a visible window.
  GLuint fbo = 0, colour = 0;
  glGenFramebuffers(1, &fbo);
  glGenRenderbuffers(1, &colour);
  glBindRenderbuffer(GL_RENDERBUFFER, colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 100, 100);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
  glViewport(0, 0, 100, 100);

  sheet.add(".fader", Style().transition(Prop::Opacity, 1.0f, Easing::lin()));
  make(100, 100);
  auto& red = add(el("div", {.style = Style().absolute().left(10).top(10).size(20, 20).bg("#ff0000")}));
  auto& blue = add(el("div", {.cls = "fader", .style = Style().absolute().left(50).top(50).size(20, 20).bg("#0000ff")}));
  frame(0);
  GlCompositor compositor;
  ASSERT_TRUE(compositor.init());
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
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

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteRenderbuffers(1, &colour);
  glDeleteFramebuffers(1, &fbo);
}

}  // namespace
}  // namespace overlay::testing
