// Signs test packages with the real minisign tool and the build folder's test key, and takes
// signatures apart so tests can damage one field at a time.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace updater_test {

struct SignOptions {
  bool legacy = false;                        // "Ed" over the file instead of "ED" over its digest
  std::optional<std::string> trustedComment;  // minisign's default when absent
  std::filesystem::path keyDir = SKIDLARK_UPDATER_TEST_KEY_DIR;
};

inline SignOptions legacySigning(std::optional<std::string> trustedComment = std::nullopt) {
  SignOptions o;
  o.legacy = true;
  o.trustedComment = std::move(trustedComment);
  return o;
}

inline SignOptions withComment(std::string trustedComment) {
  SignOptions o;
  o.trustedComment = std::move(trustedComment);
  return o;
}

inline SignOptions withKey(std::filesystem::path keyDir) {
  SignOptions o;
  o.keyDir = std::move(keyDir);
  return o;
}

// A private, empty folder that is removed again with the object.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::size_t entryCount() const;

 private:
  std::filesystem::path path_;
};

// The manifest's `signature` for `bytes`: base64 of the .minisig file minisign writes.
std::string minisignSignature(const std::string& bytes, const SignOptions& options = {});

// A fresh key pair in `dir` (test.pub, test.key); returns the public key setting (base64).
std::string generateKeyPair(const std::filesystem::path& dir);

// The test key this build trusts (base64 of its public-key file).
std::string testPublicKey();

std::string base64(const std::string& bytes);
std::string readFile(const std::filesystem::path& path);
std::string unbase64(const std::string& text);

// Signature surgery: the file text of a base64 signature, split into its four lines and back.
struct SignatureParts {
  std::string untrusted, record, trusted, global;  // record and global decoded to bytes
  static SignatureParts fromBase64(const std::string& signature);
  std::string toBase64() const;
};

}  // namespace updater_test
