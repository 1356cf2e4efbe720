// Something that plays an AudioContext: a sound device, or an offline renderer for tests and
// recordings. The output owns its context; a suspended output renders nothing and its clock
// stands still until it is resumed.
#pragma once

#include <functional>
#include <memory>

#include "platform/audio/audio_context.h"

namespace platform::audio {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual AudioContext& context() = 0;
  virtual bool suspended() const = 0;
  virtual void suspend() = 0;
  virtual void resume() = 0;
};

// Opens an output on demand; returns nullptr when the platform has none.
using AudioOutputFactory = std::function<std::unique_ptr<AudioOutput>()>;

}  // namespace platform::audio
