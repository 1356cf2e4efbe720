// A game with the debug console, driven as a player would: keys through the X server, a virtual
// controller through the console, console answers kept in step, screenshots on request.
#pragma once

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "view_checks.h"

namespace e2e {

using namespace std::chrono_literals;

class ComfortsTest : public DebugGameTest {
 protected:
  void SetUp() override {
    DebugGameTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(resync());
  }

  // One console line and its answer. A line that got no answer in time (a slow start, a busy
  // machine) is answered later all the same, so the answers are brought back in step first.
  std::string answer(const std::string& line) {
    if (auto a = game_->command(line, 20s)) return *a;
    resync();
    return "(no answer)";
  }

  // Drops every answer still on its way: sends a line of its own and reads up to its answer.
  bool resync() {
    const std::string marker = "resync-" + std::to_string(++resyncs_);
    game_->send(marker);
    for (const auto end = std::chrono::steady_clock::now() + 120s; std::chrono::steady_clock::now() < end;) {
      if (auto line = game_->readLine(5s); line && contains(*line, "'" + marker + "'")) return true;
    }
    ADD_FAILURE() << "the debug console stopped answering";
    return false;
  }

  // Sends `line` until its answer contains `part`, keeping the answers in step (it hides the
  // fixture's own, which does not).
  bool waitFor(const std::string& line, const std::string& part, std::chrono::milliseconds timeout) {
    std::string last;
    for (const auto end = std::chrono::steady_clock::now() + timeout; std::chrono::steady_clock::now() < end;) {
      if (contains(last = answer(line), part)) return true;
      std::this_thread::sleep_for(200ms);
    }
    ADD_FAILURE() << "waiting for " << part << " from " << line << ", last answer: " << last;
    return false;
  }

  std::string phase() {
    const std::string a = answer("game");
    const auto at = a.find("phase=");
    return at == std::string::npos ? "" : a.substr(at + 6, a.find(' ', at) - at - 6);
  }

  bool waitPhase(const std::string& want, std::chrono::milliseconds timeout = 60s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      if (phase() == want) return true;
      std::this_thread::sleep_for(100ms);
    }
    ADD_FAILURE() << "phase never became " << want << ", it is " << phase();
    return false;
  }

  // Presses `step` (a key, or a pad control) until the focus ring is on the button that names
  // `target` ("data-act=pick"); the key reaches the game with the next frame, before the answer.
  bool focusOn(const std::function<void()>& step, const std::string& target, int presses = 40) {
    std::string last;
    for (int i = 0; i < presses; ++i) {
      step();
      if (contains(last = answer("focus"), target)) return true;
    }
    ADD_FAILURE() << "the focus never reached " << target << ", last: " << last;
    return false;
  }

  void tap(const std::string& keysym) {
    x_.tapKey(keysym);
    std::this_thread::sleep_for(300ms);
  }

  void pad(const std::string& control) {
    EXPECT_EQ(answer("pad press " + control), "ok");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(answer("pad release " + control), "ok");
    std::this_thread::sleep_for(300ms);
  }

  // The second number of "pos=x,z" in a kart's answer.
  static double posZ(const std::string& kart) {
    const auto at = kart.find("pos=");
    const auto comma = at == std::string::npos ? at : kart.find(',', at);
    return comma == std::string::npos ? std::nan("") : std::strtod(kart.c_str() + comma + 1, nullptr);
  }

  // Screenshots for looking at afterwards, when SKIDLARK_E2E_SHOTS names a folder.
  void shot(const std::string& name) {
    if (const char* dir = std::getenv("SKIDLARK_E2E_SHOTS")) answer("shot " + std::string(dir) + "/" + name + ".png");
  }

  int resyncs_ = 0;
};

}  // namespace e2e
