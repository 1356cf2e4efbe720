// The GL state cache: after a reset it knows nothing, so every setting asked for next reaches the
// driver, whichever way the driver was left by code outside the renderer (the interface
// compositor, the seasonal effect).
#include <epoxy/gl.h>

#include "platform/gfx/gl_state.h"
#include "tests/platform/gfx/render_fixture.h"

namespace gfx::testing {
namespace {

class GlStateTest : public RenderTest {};

TEST_F(GlStateTest, SettingsAfterAResetReachTheDriverEitherWay) {
  struct Left {
    bool test, write;
  };
  for (const Left left : {Left{true, true}, Left{false, false}, Left{true, false}, Left{false, true}}) {
    for (const bool wanted : {false, true}) {
      left.test ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
      glDepthMask(left.write ? GL_TRUE : GL_FALSE);
      GlState state;
      state.reset();
      state.depth(wanted, wanted);
      GLboolean mask = GL_FALSE;
      glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
      EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, wanted) << "left " << left.test << left.write;
      EXPECT_EQ(mask == GL_TRUE, wanted) << "left " << left.test << left.write;
    }
  }
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

}  // namespace
}  // namespace gfx::testing
