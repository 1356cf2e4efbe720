// The whole update as the game runs it: runUpdateCheck asks the updater, which fetches the
// manifest, compares versions, shows the notice, downloads, verifies on its worker thread,
// writes the package to the temporary folder and hands the command to the launcher. The HTTP
// answers come from a served table delivered through the task queue, as the real client does.
#include <gtest/gtest.h>

#include <map>

#include "host/app_identity.h"
#include "host/updater/updater.h"
#include "update_run.h"

namespace host {
namespace {

using updater_test::minisignSignature;

constexpr const char* kEndpoint = "https://updates.test/updates/skidlark/windows.json";
constexpr const char* kPackageUrl = "https://updates.test/updates/skidlark/skidlark-setup.exe";

// The answer is looked up when send is called, but the callback runs only when the queue is
// pumped, so done never runs inside send. Changing the table after a request was sent does not
// alter its answer.
class ServedHttpClient final : public platform::HttpClient {
 public:
  explicit ServedHttpClient(platform::TaskQueue& tasks) : tasks_(tasks) {}
  void send(platform::HttpRequest request, Callback done) override {
    requests.push_back(request);
    platform::HttpResponse response;
    if (const auto it = served.find(request.url); it != served.end()) {
      response = it->second;
    } else {
      // A URL without an entry acts as a failed connection: the error text is set and no status is
      // given, unlike a served 404 or 500.
      response.error = "Could not connect to server";
    }
    tasks_.post([done = std::move(done), response = std::move(response)]() mutable { done(std::move(response)); });
  }

  std::map<std::string, platform::HttpResponse> served;
  std::vector<platform::HttpRequest> requests;

 private:
  platform::TaskQueue& tasks_;
};

// Leaves the error field untouched, so even a 404 built here is an answer from a server and not a
// failed transfer.
platform::HttpResponse answer(int status, std::string body,
                              std::vector<std::pair<std::string, std::string>> headers = {}) {
  platform::HttpResponse r;
  r.status = status;
  r.body = std::move(body);
  r.headers = std::move(headers);
  return r;
}

// Joins the text without JSON escaping, so version and signature must hold no quotes or
// backslashes. The package is listed under windows-x86_64, the second of the two names the updater
// looks for, which makes each offer here rely on that fallback.
std::string manifest(const std::string& version, const std::string& signature) {
  return R"({"version":")" + version + R"(","notes":"New tracks","pub_date":"2026-03-01T12:00:00Z",)" +
         R"("platforms":{"windows-x86_64":{"url":")" + kPackageUrl + R"(","signature":")" + signature + R"("}}})";
}

class UpdateFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.endpoints = {kEndpoint};
    settings.publicKey = updater_test::testPublicKey();
    // A fixed version keeps the expected comparisons valid when the program's own version changes.
    settings.currentVersion = "0.1.1";
  }

  std::string run() { return r.run(http, settings); }

  // Replaces the answers for both URLs and keeps other entries. Tests that need a broken download
  // call this first and then overwrite the package's entry.
  void serve(const std::string& version, const std::string& package, const std::string& signature) {
    http.served[kEndpoint] = answer(200, manifest(version, signature));
    http.served[kPackageUrl] =
        answer(200, package,
               {{"content-length", std::to_string(package.size())}, {"content-type", "application/octet-stream"}});
  }

  // Must be declared before http and the references below: members are initialised in order, and
  // all of these bind to parts of r.
  updater_test::UpdateRun r;
  ServedHttpClient http{r.tasks};
  UpdaterSettings settings;
  updater_test::RecordingLauncher& launcher = r.launcher;
  const updater_test::ScratchFolder& temp = r.temp;
  std::vector<std::string>& notices = r.notices;
  std::vector<DownloadEvent>& events = r.events;
  int& ended = r.ended;
};

// Starts with MZ so that it counts as an installer program. Its size is 2 + 20,000 + 9 = 20,011
// bytes.
const std::string kPackage = "MZ" + std::string(20'000, '\x01') + "installer";

// A pre-release ranks below its release, so 0.1.1-rc.1 is not offered over 0.1.1 while 0.1.2-beta
// is. Build metadata breaks the tie between equal versions: 0.1.1+1 is newer than 0.1.1, but
// 0.0.9+5 stays older. Leading v letters are ignored, even two of them.
TEST_F(UpdateFlow, OffersOnlyNewerVersions) {
  // One signature serves all cases, because it covers the package bytes and its trusted comment is
  // minisign's default, which names no version to compare with the offer.
  const std::string signature = minisignSignature(kPackage);
  const struct {
    const char* version;
    bool offered;
  } cases[] = {
      {"0.1.1", false},          {"0.1.0", false},      {"0.1.2", true},   {"v0.1.2", true},
      {"0.1.2-beta", true},      {"0.1.1-rc.1", false}, {"0.1.1+1", true}, {"0.0.9+5", false},
      {"0.1.1-alpha.10", false}, {"1.0.0-0", true},     {"vv0.2.0", true},
  };
  for (const auto& c : cases) {
    // Notices and the recorded command outlive a run, so without clearing them a case that offers
    // nothing would see those of the case before.
    notices.clear();
    launcher.opened.reset();
    serve(c.version, kPackage, signature);
    const std::string status = run();
    if (c.offered) {
      EXPECT_EQ(status, "installing") << c.version;
      ASSERT_EQ(notices.size(), 1u) << c.version;
      // Uses the program's own withoutLeadingV, so this checks that the notice shows the shortened
      // version, not how the shortening works.
      const std::string shown = std::string(withoutLeadingV(c.version));
      EXPECT_EQ(notices[0], "Updating skidlark to version " + shown + "\u2026");
      EXPECT_TRUE(launcher.opened) << c.version;
    } else {
      EXPECT_EQ(status, "current") << c.version;
      EXPECT_TRUE(notices.empty()) << c.version;
      EXPECT_FALSE(launcher.opened) << c.version;
    }
  }
}

TEST_F(UpdateFlow, VerifiedPackageIsWrittenAndStarted) {
  // The trusted comment names the version that is offered, so the version check passes. The case
  // signed for 0.1.3 in the next test shows the refusal.
  serve("0.1.2", kPackage, minisignSignature(kPackage, updater_test::withComment("timestamp:1\tversion:0.1.2")));
  EXPECT_EQ(run(), "installing");
  EXPECT_EQ(notices, std::vector<std::string>{"Updating skidlark to version 0.1.2\u2026"});
  // The manifest is fetched first and the package second, each with its own Accept header. The
  // package request also carries the size limit from the settings.
  ASSERT_EQ(http.requests.size(), 2u);
  EXPECT_EQ(http.requests[0].headers,
            (std::vector<std::pair<std::string, std::string>>{{"Accept", "application/json"}}));
  EXPECT_EQ(http.requests[1].url, kPackageUrl);
  EXPECT_EQ(http.requests[1].headers,
            (std::vector<std::pair<std::string, std::string>>{{"Accept", "application/octet-stream"}}));
  EXPECT_EQ(http.requests[1].maxBytes, settings.maxPackageBytes);
  ASSERT_TRUE(launcher.opened);
  const std::filesystem::path written = launcher.opened->program;
  EXPECT_EQ(written.parent_path(), temp.path());
  EXPECT_EQ(written.extension(), ".exe");
  EXPECT_EQ(std::filesystem::file_size(written), kPackage.size());
  EXPECT_EQ(launcher.opened->parameters, "/P /UPDATE /R /ARGS");
  EXPECT_EQ(ended, 1);
  // The test client hands over the body in one piece, so there is a single Progress event whose
  // chunk equals the full length. A client that delivers in parts may report more.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, DownloadEvent::Kind::Started);
  EXPECT_EQ(events[0].contentLength, kPackage.size());
  EXPECT_EQ(events[1].kind, DownloadEvent::Kind::Progress);
  EXPECT_EQ(events[1].chunkLength, kPackage.size());
  EXPECT_EQ(events[2].kind, DownloadEvent::Kind::Finished);
}

TEST_F(UpdateFlow, FailuresAfterTheNoticeWriteNothing) {
  const std::string signature = minisignSignature(kPackage, updater_test::withComment("version:0.1.2"));
  std::string tampered = kPackage;
  // Flips a bit in the filler, so the size and the leading MZ stay right and only the signature
  // can reveal the change.
  tampered[1000] ^= 1;
  updater_test::ScratchFolder otherKey;
  updater_test::generateKeyPair(otherKey.path());
  // Each manifest is valid and newer, so the notice appears and the failure comes later. The plain
  // text package is signed correctly, which shows that the kind is checked even after the
  // signature has passed.
  const struct {
    const char* name;
    std::string version, package, signature;
    std::string status;
  } cases[] = {
      {"tampered package", "0.1.2", tampered, signature, "error: The signature verification failed"},
      {"other key", "0.1.2", kPackage, minisignSignature(kPackage, updater_test::withKey(otherKey.path())),
       "error: The signature was created with a different key than the one provided"},
      {"signed for another version", "0.1.2", kPackage,
       minisignSignature(kPackage, updater_test::withComment("version:0.1.3")),
       "error: The signed version 0.1.3 does not match the offered version 0.1.2"},
      {"signature not base64", "0.1.2", kPackage, "@@@", "error: Invalid encoding in minisign data"},
      {"not an installer", "0.1.2", "plain text", minisignSignature("plain text"),
       "error: invalid updater binary format"},
  };
  for (const auto& c : cases) {
    notices.clear();
    launcher.opened.reset();
    serve(c.version, c.package, c.signature);
    // Also checked before the run, so that a file left by an earlier case or by the signing is not
    // taken for one the updater wrote.
    EXPECT_EQ(temp.entryCount(), 0u) << c.name;
    EXPECT_EQ(run(), c.status) << c.name;
    EXPECT_EQ(notices.size(), 1u) << c.name;
    EXPECT_FALSE(launcher.opened) << c.name;
    EXPECT_EQ(temp.entryCount(), 0u) << c.name;
  }
  // Never reset in the loop, so this covers all the cases at once.
  EXPECT_EQ(ended, 0);
}

TEST_F(UpdateFlow, DownloadFailures) {
  const std::string signature = minisignSignature(kPackage);
  serve("0.1.2", kPackage, signature);
  // Overwrites only the package's answer; the manifest stays good and the run gets as far as the
  // download.
  http.served[kPackageUrl] = answer(404, "not here");
  EXPECT_EQ(run(), "error: Download request failed with status: 404");
  platform::HttpResponse stalled;
  stalled.error = "Operation timed out after 900000 milliseconds with 1000 bytes received";
  http.served[kPackageUrl] = stalled;
  // A transfer error reaches the status in the client's own words, whereas an HTTP status is
  // worded by the updater.
  EXPECT_EQ(run(), "error: " + stalled.error);
  // One notice from each of the two runs, as nothing clears the list between them.
  EXPECT_EQ(notices.size(), 2u);
  EXPECT_EQ(temp.entryCount(), 0u);
}

// The order of the checks shows in the cases: 0.1.0 without a package is simply current, so
// versions are compared before a package is looked for, and a newer version without a package for
// this platform fails before any notice. A refused connection and a 500 give the same status text.
TEST_F(UpdateFlow, CheckOutcomesWithoutNotice) {
  const struct {
    const char* name;
    std::optional<platform::HttpResponse> response;  // nullopt: nothing answers
    std::string status;
  } cases[] = {
      {"no content", answer(204, "this body is never read"), "current"},
      {"server error", answer(500, "{}"), "error: Could not fetch a valid release JSON from the remote"},
      {"unreachable", std::nullopt, "error: Could not fetch a valid release JSON from the remote"},
      {"not json", answer(200, "<html>"), "error: invalid update manifest: the answer is not JSON"},
      {"bad date", answer(200, R"({"version":"0.2.0","pub_date":"soon","url":"https://x","signature":"s"})"),
       "error: invalid update manifest: `pub_date` \"soon\" is not an RFC 3339 date-time"},
      {"other platform only",
       answer(200, R"({"version":"0.2.0","platforms":{"linux-x86_64":{"url":"https://x","signature":"s"}}})"),
       "error: the update manifest offers no package for this platform (looked for `windows-x86_64-nsis`, "
       "`windows-x86_64`)"},
      {"older without package", answer(200, R"({"version":"0.1.0"})"), "current"},
  };
  for (const auto& c : cases) {
    // Needed for the unreachable case, which would otherwise get the answer of the case before it.
    http.served.clear();
    if (c.response) http.served[kEndpoint] = *c.response;
    EXPECT_EQ(run(), c.status) << c.name;
  }
  // The list is not cleared in the loop, so an unwanted notice from any case fails here.
  EXPECT_TRUE(notices.empty());
  EXPECT_FALSE(launcher.opened);
}

TEST_F(UpdateFlow, PlainHttpEndpointIsRefusedUnasked) {
  settings.endpoints = {"http://updates.test/updates/skidlark/windows.json"};
  EXPECT_EQ(run(), "error: The configured updater endpoint must use a secure protocol like `https`.");
  // The address is refused before anything is sent, not after an answer arrives.
  EXPECT_TRUE(http.requests.empty());
}

TEST(UpdaterSettings, ProgramDefaults) {
  const auto settings = defaultUpdaterSettings();
  ASSERT_EQ(settings.endpoints.size(), 1u);
  EXPECT_TRUE(isSecureEndpoint(settings.endpoints[0]));
  EXPECT_TRUE(settings.endpoints[0].ends_with("/updates/skidlark/windows.json"));
  EXPECT_EQ(settings.currentVersion, host::kVersionText);
  EXPECT_EQ(settings.installer.mode, InstallMode::Passive);
  EXPECT_FALSE(settings.allowDowngrades);
  // The scheme matches in any letter case, but it must be https and a host has to follow it.
  EXPECT_TRUE(isSecureEndpoint("HTTPS://x.test"));
  EXPECT_FALSE(isSecureEndpoint("https://"));
  EXPECT_FALSE(isSecureEndpoint("ftp://x.test"));
}

}  // namespace
}  // namespace host
