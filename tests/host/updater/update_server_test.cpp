// End to end over HTTPS: the reference game server on a loopback port serves the manifest and
// the package from its updates folder, the game's HTTPS client fetches them, and the updater
// verifies, writes and hands the installer's command to the launcher, or refuses and writes
// nothing.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

#include "game_server_fixture.h"
#include "platform/net/curl_http_client.h"
#include "update_run.h"

namespace host {
namespace {

using updater_test::minisignSignature;

const std::string kPackage = "MZ" + std::string(3 << 20, '\x07') + "signed installer";

class UpdateFromServer : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::GameServerSetup setup;
    setup.updatesFolder = updates.path();
    server = std::make_unique<testsupport::GameServerProcess>(setup);
    ASSERT_TRUE(server->running()) << server->failure();
    // The server's own files are in place; from here the temporary folder is the updater's.
    run_.emplace();
    settings.endpoints = {server->baseUrl() + std::string(kUpdatePath)};
    settings.publicKey = updater_test::testPublicKey();
    settings.currentVersion = "0.1.1";
  }

  // Puts a manifest offering `version` and the package bytes into the server's folder.
  void publish(const std::string& version, const std::string& served, const std::string& signature) {
    std::ofstream(updates.path() / "skidlark-setup.exe", std::ios::binary) << served;
    std::ofstream(updates.path() / "windows.json")
        << R"({"version":")" << version << R"(","pub_date":"2026-03-01T12:00:00+01:00","platforms":{)"
        << R"("windows-x86_64-nsis":{"url":")" << server->baseUrl()
        << R"(/updates/skidlark/skidlark-setup.exe","signature":")" << signature << R"("}}})";
  }

  std::string run() {
    platform::CurlHttpClientOptions options;
    options.extraCaFile = testsupport::GameServerProcess::testCaFile().string();
    platform::CurlHttpClient http(run_->tasks, options);
    return run_->run(http, settings);
  }

  updater_test::ScratchFolder updates;
  std::unique_ptr<testsupport::GameServerProcess> server;
  std::optional<updater_test::UpdateRun> run_;
  updater_test::UpdateRun& r() { return *run_; }
  UpdaterSettings settings;
};

TEST_F(UpdateFromServer, NewerSignedPackageIsVerifiedWrittenAndStarted) {
  publish("0.1.2", kPackage, minisignSignature(kPackage, updater_test::withComment("timestamp:1\tversion:0.1.2")));
  EXPECT_EQ(r().temp.entryCount(), 0u);
  EXPECT_EQ(run(), "installing");
  EXPECT_EQ(r().notices, std::vector<std::string>{"Updating skidlark to version 0.1.2\u2026"});
  ASSERT_TRUE(r().launcher.opened);
  const std::filesystem::path installer = r().launcher.opened->program;
  EXPECT_EQ(installer.parent_path(), r().temp.path());
  EXPECT_TRUE(installer.filename().string().starts_with("skidlark-update-"));
  EXPECT_EQ(installer.extension(), ".exe");
  EXPECT_EQ(r().launcher.opened->parameters, "/P /UPDATE /R /ARGS");
  EXPECT_EQ(updater_test::readFile(installer), kPackage);
  EXPECT_EQ(r().temp.entryCount(), 1u);
  EXPECT_EQ(r().ended, 1);
  ASSERT_FALSE(r().events.empty());
  EXPECT_EQ(r().events.front().contentLength, kPackage.size());
}

TEST_F(UpdateFromServer, TamperedPackageIsRefusedAndNothingWritten) {
  std::string tampered = kPackage;
  tampered[tampered.size() - 3] = 'X';
  publish("0.1.2", tampered, minisignSignature(kPackage));
  EXPECT_EQ(run(), "error: The signature verification failed");
  EXPECT_EQ(r().notices.size(), 1u);
  EXPECT_FALSE(r().launcher.opened);
  EXPECT_EQ(r().temp.entryCount(), 0u);
  EXPECT_EQ(r().ended, 0);
}

TEST_F(UpdateFromServer, MissingPackageAndCurrentVersion) {
  publish("0.1.2", kPackage, minisignSignature(kPackage));
  std::filesystem::remove(updates.path() / "skidlark-setup.exe");
  EXPECT_EQ(run(), "error: Download request failed with status: 404");
  publish("0.1.1", kPackage, minisignSignature(kPackage));
  EXPECT_EQ(run(), "current");
  std::filesystem::remove(updates.path() / "windows.json");
  EXPECT_EQ(run(), "error: Could not fetch a valid release JSON from the remote");
  EXPECT_EQ(r().temp.entryCount(), 0u);
}

// A server that takes the connection and then says nothing: the download ends with the
// client's timeout as the error, and nothing is written.
TEST_F(UpdateFromServer, StalledDownloadTimesOut) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string stalled = "https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/setup.exe";

  std::ofstream(updates.path() / "windows.json")
      << R"({"version":"0.1.2","url":")" << stalled << R"(","signature":")" << minisignSignature(kPackage) << R"("})";
  settings.downloadTimeoutMs = 1500;
  const std::string status = run();
  close(listener);
  EXPECT_TRUE(status.starts_with("error: ")) << status;
  // The client words it by the stage it was in: "Operation timed out ..." once connected, or
  // "SSL connection timeout" while the silent server still owes its half of the handshake.
  EXPECT_TRUE(status.find("timed out") != std::string::npos || status.find("timeout") != std::string::npos) << status;
  EXPECT_EQ(r().notices.size(), 1u);
  EXPECT_EQ(r().temp.entryCount(), 0u);
}

}  // namespace
}  // namespace host
