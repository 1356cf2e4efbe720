/*
 * Owns an offscreen framebuffer whose picture ends up in a colour texture. ensure builds it or
 * keeps the current one, bindForDrawing directs drawing into it, and resolve then brings a
 * multisampled picture into the texture. Without multisampling the texture is drawn to directly
 * and resolve has nothing to do. All of it, the destructor included, needs the GL context to be
 * current.
 */
#include "platform/gfx/render_target.h"

#include "platform/gfx/gl_state.h"

namespace gfx {

RenderTarget::~RenderTarget() { release(); }

void RenderTarget::release() {
  if (drawFbo_) glDeleteFramebuffers(1, &drawFbo_);
  if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
  if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
  if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
  if (colorTexture_) glDeleteTextures(1, &colorTexture_);
  // Zeroed names make a second release harmless and force the next ensure to rebuild.
  drawFbo_ = resolveFbo_ = colorBuffer_ = depthBuffer_ = colorTexture_ = 0;
  width_ = height_ = samples_ = 0;
}

bool RenderTarget::ensure(int width, int height, int samples, bool depth) {
  // Past the driver's limits the framebuffer could not be made at all: draw a little smaller.
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  if (maxSize > 0) {
    width = width < maxSize ? width : maxSize;
    height = height < maxSize ? height : maxSize;
  }
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  if (samples > 1) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = samples < maxSamples ? samples : maxSamples;
  }
  if (samples < 2) samples = 0;
  // Compared after clamping, since the members hold clamped values: asking for 8 samples where the
  // driver allows 4 still matches the stored 4, instead of rebuilding on every call.
  if (drawFbo_ && width == width_ && height == height_ && samples == samples_ && depth == (depthBuffer_ != 0))
    return true;
  release();
  width_ = width;
  height_ = height;
  samples_ = samples;

  glGenTextures(1, &colorTexture_);
  glBindTexture(GL_TEXTURE_2D, colorTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  setTextureSampling(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);

  if (depth) {
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    // With samples at 0 this is ordinary single-sample storage. The count has to equal that of the
    // colour attachment, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  }

  glGenFramebuffers(1, &drawFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  // A multisampled picture is drawn into a renderbuffer, and the texture hangs on a second
  // framebuffer as the target of the resolve.
  if (samples > 0) {
    glGenRenderbuffers(1, &colorBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
  } else {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
  }
  if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

  if (samples > 0) {
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  // A rebuild leaves framebuffer 0 bound, so bindForDrawing has to follow ensure.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // A partly built target is not kept: after a failure the size is 0 and the next ensure tries
  // again.
  if (!complete) release();
  return complete;
}

void RenderTarget::bindForDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glViewport(0, 0, width_, height_);
}

void RenderTarget::resolve() const {
  if (!resolveFbo_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  // Source and destination rectangles must match, as a multisampled blit cannot scale. Depth is
  // not copied.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace gfx
