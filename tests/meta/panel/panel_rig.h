// A meta panel on a real overlay without a window: a pinned clock and timers, a store in memory,
// an HTTP client that never reaches a server (as when the player is offline), a clipboard and a
// browser that record what they get, and the game's callbacks recorded too.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "meta/panel/meta_panel.h"
#include "platform/app/clock.h"
#include "platform/app/task_queue.h"
#include "platform/overlay/overlay.h"
#include "platform/store/memory_store.h"

namespace meta::testing {

// Answers every request as a network failure, on the queue like the real client.
class OfflineHttp final : public platform::HttpClient {
 public:
  explicit OfflineHttp(platform::TaskQueue& tasks) : tasks_(tasks) {}
  void send(platform::HttpRequest request, Callback done) override {
    requests.push_back(request);
    tasks_.post([done = std::move(done)] { done(platform::HttpResponse{0, {}, {}, "could not connect"}); });
  }
  std::vector<platform::HttpRequest> requests;

 private:
  platform::TaskQueue& tasks_;
};

class PanelRig : public ::testing::Test {
 protected:
  PanelRig();
  ~PanelRig() override;

  // Starts the panel with the game's record on the given day (12:00 local time).
  void start(const std::string& day = "2027-01-20");
  // Advances the clock, running what falls due.
  void advance(double ms);
  // Clicks the last shown element with exactly this text (or one inside it), as the mouse does.
  bool click(const std::string& text);
  // Runs an action as a click on an element carrying it would.
  void act(const std::string& action, const std::string& arg = {});
  overlay::Element* find(const std::string& text);
  std::vector<std::string> texts(const std::string& cls);
  SeasonProgress progress();
  void setGems(std::int64_t gems);

  platform::ManualClock clock;
  platform::TaskQueue tasks{clock};
  platform::MemoryStore kv;
  platform::KeyValueStore* storeInUse = &kv;  // what the panel is given; a test may wrap `kv`
  OfflineHttp http{tasks};
  overlay::Stylesheet sheet;
  std::unique_ptr<overlay::Overlay> ui;
  std::unique_ptr<MetaPanel> panel;
  std::vector<std::string> clipboard;
  bool clipboardWorks = true;
  std::optional<std::string> pasteboard;  // what a paste reads
  std::vector<std::string> opened;
  std::vector<std::pair<std::string, std::optional<std::string>>> applied;  // slot, look id
  int opens = 0, closes = 0;
  double devicePixelRatio = 1;
};

}  // namespace meta::testing
