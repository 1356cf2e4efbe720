// Opening outside addresses: only web, mail and phone addresses reach the system.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "host/open_address.h"
#include "platform/app/clock.h"

using host::AddressOpener;

TEST(OpenAddress, AllowListAcceptsOnlyWebMailAndPhone) {
  const std::pair<const char*, bool> cases[] = {
      {"https://lumora.app/skidlark/", true},
      {"http://example.com", true},
      {"mailto:a@b.c", true},
      {"tel:+4912345", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://host/x", false},
      {"HTTPS://shouting.example", false},
      {" https://x.y", false},
      {"https://", false},
      {"", false},
      {"smb://share", false},
      {"/usr/bin/calc", false},
      {"httpsx://x", false},
  };
  for (const auto& [url, ok] : cases) EXPECT_EQ(host::isAllowedAddress(url), ok) << url;
}

namespace {

// Runs the queue until the callback has been delivered (the launcher runs on a worker thread).
void drain(platform::TaskQueue& q, const std::atomic<bool>& done) {
  // Gives up after 500 rounds of 2 ms, about a second, without reporting it, so callers must check
  // that the callback really ran.
  for (int i = 0; i < 500 && !done; ++i) {
    q.runPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace

TEST(OpenAddress, RefusedAddressNeverReachesTheSystemAndCompletesWithAnError) {
  platform::ManualClock clock;
  platform::TaskQueue q(clock);
  // Atomic because the launcher would count on a worker thread while the test reads on its own.
  std::atomic<int> launched{0};
  AddressOpener opener(q, [&](const std::string&) {
    ++launched;
    return std::string();
  });
  std::atomic<bool> done{false};
  std::string error;
  opener.open("file:///C:/Windows/System32/calc.exe", [&](const std::string& e) {
    error = e;
    done = true;
  });
  // Nothing has run the queue yet, so a callback seen here would have been made from inside
  // open().
  EXPECT_FALSE(done) << "the result must arrive later, on the interface thread";
  drain(q, done);
  EXPECT_TRUE(done);
  EXPECT_FALSE(error.empty());
  // Checked after the callback has arrived, when a launch would already have been counted.
  EXPECT_EQ(launched, 0);
}

TEST(OpenAddress, AllowedAddressIsHandedOverAndSystemErrorsComeBack) {
  platform::ManualClock clock;
  platform::TaskQueue q(clock);
  std::string seen;
  AddressOpener ok(q, [&](const std::string& url) {
    seen = url;
    return std::string();
  });
  std::atomic<bool> done{false};
  // Starts with a non-empty text, so that the empty string below proves the callback ran and
  // reported success.
  std::string error = "unset";
  ok.open("https://lumora.app/skidlark/", [&](const std::string& e) {
    error = e;
    done = true;
  });
  drain(q, done);
  EXPECT_EQ(seen, "https://lumora.app/skidlark/");
  EXPECT_EQ(error, "");

  AddressOpener failing(q, [](const std::string&) { return std::string("no browser"); });
  // Without this reset drain() would return at once, and the check would see the first opener's
  // result.
  done = false;
  failing.open("mailto:team@lumora.app", [&](const std::string& e) {
    error = e;
    done = true;
  });
  drain(q, done);
  EXPECT_EQ(error, "no browser");
}
