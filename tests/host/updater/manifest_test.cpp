// Reading the update manifest and choosing this platform's package.
#include <gtest/gtest.h>

#include <array>

#include "host/updater/update_manifest.h"

namespace host {
namespace {

// The order is the preference: the first key with an entry in the manifest decides.
constexpr std::array<std::string_view, 2> kKeys{"windows-x86_64-nsis", "windows-x86_64"};

TEST(UpdateManifest, ReadsEveryField) {
  std::string error;
  const std::string json = R"({"version":"v0.1.2","notes":"Faster karts","pub_date":"2026-03-01T12:00:00Z",
    "platforms":{"windows-x86_64":{"url":"https://x/p.exe","signature":"c2ln"}}})";
  // The leading `v` is dropped from `versionText`, while `rawJson` must keep the input exactly,
  // line break included.
  const auto m = UpdateManifest::parse(json, error);
  ASSERT_TRUE(m) << error;
  EXPECT_EQ(m->versionText, "0.1.2");
  EXPECT_EQ(m->notes, "Faster karts");
  EXPECT_EQ(m->pubDate, "2026-03-01T12:00:00Z");
  EXPECT_EQ(m->rawJson, json);
  // A null `notes` and an absent `pub_date` both read as no value, unlike the wrong types refused
  // in the next test.
  const auto optional = UpdateManifest::parse(R"({"version":"1.0.0","notes":null})", error);
  ASSERT_TRUE(optional);
  EXPECT_FALSE(optional->notes);
  EXPECT_FALSE(optional->pubDate);
}

TEST(UpdateManifest, RefusesInvalidDocuments) {
  const struct {
    const char* json;
    const char* error;
  } cases[] = {
      {"", "not JSON"},
      {"{\"version\":\"0.1.2\"", "not JSON"},
      {"[1,2]", "not a JSON object"},
      {"{}", "`version` is missing"},
      {R"({"version":12})", "`version` is not a text"},
      {R"({"version":"0.1"})", "is not a semantic version"},
      {R"({"version":"0.1.2","pub_date":"yesterday"})", "`pub_date`"},
      {R"({"version":"0.1.2","pub_date":5})", "`pub_date` is not a text"},
      {R"({"version":"0.1.2","notes":[]})", "`notes` is not a text"},
      {R"({"version":"0.1.2","platforms":[]})", "`platforms` is not an object"},
      {R"({"version":"0.1.2","url":{}})", "`url` is not a text"},
  };
  // `error` is new for each case, so a message from an earlier one cannot satisfy the search. The
  // table holds fragments, which leaves the rest of the wording free to change. The version `0.1`
  // is refused because a semantic version needs three numbers.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(UpdateManifest::parse(c.json, error)) << c.json;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " -> " << error;
  }
}

TEST(UpdateManifest, ChoosesThePackageByPlatformKeyOrder) {
  const struct {
    const char* json;
    const char* url;  // nullptr: no package
  } cases[] = {
      {R"({"version":"1.0.0","platforms":{"windows-x86_64":{"url":"b","signature":"s"},
          "windows-x86_64-nsis":{"url":"a","signature":"s"}}})",
       "a"},
      {R"({"version":"1.0.0","platforms":{"windows-x86_64":{"url":"b","signature":"s"}}})", "b"},
      {R"({"version":"1.0.0","platforms":{"darwin-aarch64":{"url":"c","signature":"s"}}})", nullptr},
      {R"({"version":"1.0.0","platforms":{}})", nullptr},
      {R"({"version":"1.0.0","platforms":{"windows-x86_64-nsis":{"url":"a"}}})", nullptr},
      {R"({"version":"1.0.0","url":"top","signature":"s"})", "top"},
      {R"({"version":"1.0.0","url":"top"})", nullptr},
      {R"({"version":"1.0.0","signature":"s"})", nullptr},
      {R"({"version":"1.0.0","platforms":{"windows-x86_64":{"url":"b","signature":"s"}},"url":"top","signature":"s"})",
       "b"},
  };
  // The first case lists the general key before the nsis one and still expects `a`, so `kKeys`
  // decides and not the order in the document. The top-level `url` serves a manifest without
  // `platforms`; when both could match, the platform entry wins.
  for (const auto& c : cases) {
    std::string error;
    const auto m = UpdateManifest::parse(c.json, error);
    // A manifest without a usable package still parses. A missing `url` or `signature` only shows
    // when a package is selected.
    ASSERT_TRUE(m) << c.json;
    const auto package = m->selectPackage(kKeys, error);
    if (c.url) {
      ASSERT_TRUE(package) << c.json << " -> " << error;
      EXPECT_EQ(package->url, c.url);
    } else {
      // Finding no package must also leave a reason in `error`.
      EXPECT_FALSE(package) << c.json;
      EXPECT_FALSE(error.empty());
    }
  }
}

}  // namespace
}  // namespace host
