/*
 * Switches the window in and out of fullscreen and keeps the stored choice in step with what
 * really happened. Leaving fullscreen takes effect and is stored at once, while entering it is a
 * request that is polled on the app's task queue until the window is shown fullscreen or the polls
 * run out. Each request or cancellation raises a shared counter, which makes older polls stop.
 * Writes go through the store worker, but the start-up read uses the store directly.
 */
#include "host/runtime/window_mode.h"

#include <nlohmann/json.hpp>

#include "platform/app/app.h"
#include "platform/store/kv_store.h"
#include "platform/store/store_worker.h"

namespace host {

WindowMode::WindowMode(platform::App& app, platform::KeyValueStore& store)
    : app_(app),
      store_(store),
      writer_(std::make_unique<platform::StoreWorker>(store, [&app](auto fn) { app.tasks().post(std::move(fn)); })) {}

WindowMode::~WindowMode() = default;

std::string WindowMode::encode(bool fullscreen) { return nlohmann::json{{"fullscreen", fullscreen}}.dump(); }

bool WindowMode::decode(const std::string& text) {
  // With exceptions turned off, malformed text parses to a discarded value, which is not an object
  // and so reads as windowed.
  const auto obj = nlohmann::json::parse(text, nullptr, false);
  if (!obj.is_object()) return false;
  const auto it = obj.find("fullscreen");
  return it != obj.end() && it->is_boolean() && it->get<bool>();
}

void WindowMode::restore() {
  try {
    const auto text = store_.get(kWindowKey);
    if (text && decode(*text)) askFullscreen(true);
  } catch (const std::exception&) {
    // An unreadable store opens the window as it is.
  }
}

bool WindowMode::fullscreen() const { return app_.fullscreen(); }

void WindowMode::toggle() {
  if (app_.fullscreen()) {
    // Raising the counter also ends the polling of a fullscreen request that is still pending.
    ++request_;
    if (app_.setFullscreen(false)) remember(false);
  } else {
    askFullscreen(false);
  }
}

void WindowMode::askFullscreen(bool forgetIfRefused) {
  const int request = ++request_;
  if (app_.setFullscreen(true)) awaitGrant(request, 0, forgetIfRefused);
}

// Polls count rather than time: at start-up the first look comes only once the game is running,
// however long that took.
void WindowMode::awaitGrant(int request, int polls, bool forgetIfRefused) {
  if (request != request_ || !app_.fullscreen()) return;
  if (app_.fullscreenShown()) {
    remember(true);
    return;
  }
  // At 100 ms between polls, 40 polls give the desktop roughly four seconds before the request is
  // taken back.
  if (polls >= kGrantPolls) {
    app_.setFullscreen(false);
    if (forgetIfRefused) remember(false);
    return;
  }
  // The task may come due after this object is gone. The weak pointer expires with alive_, so it
  // is tested before any member is touched.
  app_.tasks().after(kGrantPollMs, [this, alive = std::weak_ptr<bool>(alive_), request, polls, forgetIfRefused] {
    if (!alive.expired()) awaitGrant(request, polls + 1, forgetIfRefused);
  });
}

void WindowMode::remember(bool on) {
  // The text is encoded now and captured by value, so the job needs nothing from this object when
  // it runs.
  writer_->run([text = encode(on)](platform::KeyValueStore& kv) -> platform::StoreWorker::Continuation {
    try {
      kv.set(kWindowKey, text);
    } catch (const std::exception&) {
      // Not remembered this time; the window is as the player asked all the same.
    }
    return {};
  });
}

bool WindowMode::key(const std::string& name, bool down, bool repeat) {
  if (name == "Alt") alt_ = down;
  // Releases and auto-repeats of the toggle keys are reported as handled but do not toggle, so
  // holding F11 switches once.
  if (!down || repeat) return (name == "F11") || (name == "Enter" && alt_);
  if (name == "F11" || (name == "Enter" && alt_)) {
    toggle();
    return true;
  }
  return false;
}

}  // namespace host
