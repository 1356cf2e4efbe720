// Package signatures made by the real minisign tool, checked by the updater's verifier: both
// algorithms, the trusted comment and its version binding, a foreign key, and single damaged
// bytes in the package, the signature and the trusted comment.
#include <gtest/gtest.h>

#include <span>

#include "host/updater/minisign_public_key.h"
#include "host/updater/minisign_text.h"
#include "host/updater/package_verifier.h"
#include "host/updater/updater_settings.h"
#include "signing_fixture.h"

namespace host {
namespace {

using updater_test::minisignSignature;
using updater_test::SignatureParts;
using updater_test::SignOptions;

// 100,005 bytes in all. The middle byte, which a later test changes, is one of the x characters.
const std::string kPackage = "MZ" + std::string(100'000, 'x') + "end";

// The ASSERT macros cannot be used in a function that returns a value. A bad key is therefore
// reported with EXPECT, and a default key lets the test run on to its own failures.
MinisignPublicKey testKey() {
  std::string error;
  const auto key = MinisignPublicKey::decodeSetting(updater_test::testPublicKey(), error);
  EXPECT_TRUE(key) << error;
  return key.value_or(MinisignPublicKey{});
}

// An empty result means the package was accepted; otherwise it is the error text. The default
// version is the one most signed comments here carry.
std::string verify(const std::string& package, const std::string& signature, std::string_view version = "0.1.2") {
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(package.data()), package.size());
  return verifyPackage(bytes, testKey(), signature, version);
}

TEST(PackageSignature, BothAlgorithmsAndTrustedComments) {
  const struct {
    const char* name;
    SignOptions options;
    std::string expected;
  } cases[] = {
      {"prehashed, default comment", {}, ""},
      {"legacy", updater_test::legacySigning(), ""},
      {"version field", updater_test::withComment("timestamp:1\tfile:setup.exe\tversion:0.1.2"), ""},
      {"version with v", updater_test::withComment("version:v0.1.2\tfile:setup.exe"), ""},
      {"legacy with version", updater_test::legacySigning("version:0.1.2"), ""},
      {"other version", updater_test::withComment("timestamp:1\tversion:0.1.3"),
       "The signed version 0.1.3 does not match the offered version 0.1.2"},
      {"version as text", updater_test::withComment("version:latest"), "The signed version latest does not match"},
      {"no version field", updater_test::withComment("signed by the release machine"), ""},
  };
  // The version field counts wherever it stands among the tab-separated fields, and a leading `v`
  // is ignored. A comment without the field is accepted for any offered version, but a field that
  // is no version, such as `latest`, is a mismatch.
  for (const auto& c : cases) {
    const std::string error = verify(kPackage, minisignSignature(kPackage, c.options));
    // Success needs its own exact comparison. An empty prefix matches every error text, so the
    // prefix check alone would pass on any failure.
    if (c.expected.empty())
      EXPECT_EQ(error, "") << c.name;
    else
      EXPECT_EQ(error.substr(0, c.expected.size()), c.expected) << c.name << ": " << error;
  }
}

TEST(PackageSignature, AlgorithmMarkFollowsTheMode) {
  // The algorithm mark is the first two bytes of the decoded record.
  EXPECT_EQ(SignatureParts::fromBase64(minisignSignature(kPackage)).record.substr(0, 2), "ED");
  EXPECT_EQ(SignatureParts::fromBase64(minisignSignature(kPackage, updater_test::legacySigning())).record.substr(0, 2),
            "Ed");
}

TEST(PackageSignature, ForeignKeyIsNamed) {
  updater_test::ScratchFolder dir;
  updater_test::generateKeyPair(dir.path());
  // This signature is valid under its own key. Checking it with the test key must therefore name
  // the key as the cause instead of reporting a plain verification failure.
  const auto signature = minisignSignature(kPackage, updater_test::withKey(dir.path()));
  EXPECT_EQ(verify(kPackage, signature), kDifferentKey);
}

TEST(PackageSignature, ASingleDamagedByteFailsVerification) {
  for (const bool legacy : {false, true}) {
    // Both modes sign the version explicitly, so the trusted comment ends in the digit that is
    // changed below.
    const auto signature = minisignSignature(
        kPackage, legacy ? updater_test::legacySigning("version:0.1.2") : updater_test::withComment("version:0.1.2"));
    std::string package = kPackage;
    package[package.size() / 2] ^= 1;
    EXPECT_EQ(verify(package, signature), kVerificationFailed) << "package, legacy " << legacy;
    EXPECT_EQ(verify(kPackage + "!", signature), kVerificationFailed) << "appended byte, legacy " << legacy;

    auto parts = SignatureParts::fromBase64(signature);
    // A minisign record holds 2 algorithm bytes, 8 key id bytes and 64 signature bytes, so byte 40
    // lies in the signature. Damage in bytes 2 to 9 would change the key id instead.
    parts.record[40] ^= 0x20;
    EXPECT_EQ(verify(kPackage, parts.toBase64()), kVerificationFailed) << "signature, legacy " << legacy;

    // The parts are read again before each change, so only one field is damaged at a time.
    parts = SignatureParts::fromBase64(signature);
    parts.trusted.back() = '3';  // version:0.1.3 without re-signing
    // The expected error is the failed verification and not the version mismatch: a comment that
    // was not signed must be refused before its version counts.
    EXPECT_EQ(verify(kPackage, parts.toBase64()), kVerificationFailed) << "trusted comment, legacy " << legacy;

    parts = SignatureParts::fromBase64(signature);
    // The global signature covers the record's signature and the trusted comment, so damage to it
    // must fail even though the package itself still matches.
    parts.global[5] ^= 1;
    EXPECT_EQ(verify(kPackage, parts.toBase64()), kVerificationFailed) << "global signature, legacy " << legacy;
  }
}

TEST(PackageSignature, MalformedSignaturesAreRefusedByKind) {
  const auto signature = minisignSignature(kPackage);
  const auto parts = SignatureParts::fromBase64(signature);
  const std::string file = updater_test::unbase64(signature);
  auto otherAlgorithm = parts;
  // The record keeps its length, so only the mark, now EX, can cause the refusal.
  otherAlgorithm.record[1] = 'X';
  auto shortRecord = parts;
  shortRecord.record.pop_back();
  auto noTrustedPrefix = parts;
  noTrustedPrefix.trusted = "comment: version:0.1.2";
  auto shortGlobal = parts;
  // One byte short of the 64 that an Ed25519 signature needs.
  shortGlobal.global.resize(63);
  const struct {
    const char* name;
    std::string signature;
    std::string_view error;
  } cases[] = {
      {"not base64", "%%%not base64%%%", kInvalidEncoding},
      {"empty", "", kInvalidEncoding},
      {"truncated file", updater_test::base64(file.substr(0, file.size() / 2)), kInvalidEncoding},
      {"extra line", updater_test::base64(file + "more\n"), kInvalidEncoding},
      {"bad base64 line", updater_test::base64("untrusted comment: x\n!!!!\ntrusted comment: t\nAAAA\n"),
       kInvalidEncoding},
      {"record too short", shortRecord.toBase64(), kInvalidEncoding},
      {"no trusted comment", noTrustedPrefix.toBase64(), kInvalidEncoding},
      {"global too short", shortGlobal.toBase64(), kInvalidEncoding},
      {"unknown algorithm", otherAlgorithm.toBase64(), kUnexpectedAlgorithm},
      {"huge", std::string(4 << 20, 'A'), kInvalidEncoding},
  };
  // Faults in the layout all give the encoding error, from the outer base64 down to the length of
  // each field. Only a well-formed record with an unknown mark gives the algorithm error. The huge
  // case is valid base64 of 4 MiB, so its characters alone do not rule it out.
  for (const auto& c : cases) EXPECT_EQ(verify(kPackage, c.signature), c.error) << c.name;
  // Line ends written the Windows way are read the same.
  std::string crlf;
  for (const char ch : file) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  // Success means the carriage return is not counted as part of the trusted comment, since the
  // global signature was made without it.
  EXPECT_EQ(verify(kPackage, updater_test::base64(crlf)), "");
}

TEST(PublicKey, SettingFormat) {
  std::string error;
  EXPECT_EQ(compiledPublicKey().size(), 152u);
  EXPECT_TRUE(MinisignPublicKey::decodeSetting(compiledPublicKey(), error)) << error;
  const std::string file = updater_test::unbase64(updater_test::testPublicKey());
  EXPECT_FALSE(MinisignPublicKey::decodeSetting("not a key", error));
  EXPECT_EQ(error, kInvalidEncoding);
  // The outer base64 is valid here, but the key file inside it is cut short.
  EXPECT_FALSE(MinisignPublicKey::decodeSetting(updater_test::base64(file.substr(0, 80)), error));
  EXPECT_EQ(error, kInvalidEncoding);
  const auto line = file.substr(file.find('\n') + 1);
  std::string record = updater_test::unbase64(line.substr(0, line.find('\n')));
  // The record now starts with ED, a mark that signatures use but public keys do not.
  record[1] = 'D';
  const std::string otherAlgorithm = "untrusted comment: k\n" + updater_test::base64(record) + "\n";
  // `decodeFile` takes the plain text of the key file, without the outer base64 layer that
  // `decodeSetting` expects.
  EXPECT_FALSE(MinisignPublicKey::decodeFile(otherAlgorithm, error));
  EXPECT_EQ(error, kUnexpectedAlgorithm);
}

}  // namespace
}  // namespace host
