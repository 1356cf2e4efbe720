/*
 * Decodes a signature file into its fields, with the outer base64 layer peeled first when the text
 * comes from a manifest. Layout is checked before the algorithm, so a malformed file reports bad
 * encoding even if its algorithm is unknown too. The signatures are only copied out here, not
 * verified.
 */
#include "host/updater/minisign_signature.h"

#include <cstring>

#include "host/updater/minisign_text.h"

namespace host {

namespace {

constexpr std::string_view kTrustedPrefix = "trusted comment: ";

}  // namespace

std::optional<MinisignSignature> MinisignSignature::decodeBase64(std::string_view base64File, std::string& error) {
  std::string file;
  // The host:: prefix is needed because the member of the same name hides the free function.
  if (!host::decodeBase64(base64File, file)) {
    error = kInvalidEncoding;
    return std::nullopt;
  }
  return decodeFile(file, error);
}

std::optional<MinisignSignature> MinisignSignature::decodeFile(std::string_view fileText, std::string& error) {
  const auto lines = minisignLines(fileText);
  std::string record, global;
  // The record is 2 + 8 + 64 = 74 bytes: algorithm, key id, signature.
  if (lines.size() != 4 || !lines[0].starts_with("untrusted comment:") || !host::decodeBase64(lines[1], record) ||
      record.size() != 74 || !lines[2].starts_with(kTrustedPrefix) || !host::decodeBase64(lines[3], global) ||
      global.size() != 64) {
    error = kInvalidEncoding;
    return std::nullopt;
  }
  MinisignSignature sig;
  // Only letter case separates the two algorithms, so the comparison must stay case-sensitive.
  if (record.compare(0, 2, "Ed") == 0) {
    sig.algorithm = Algorithm::Plain;
  } else if (record.compare(0, 2, "ED") == 0) {
    sig.algorithm = Algorithm::Prehashed;
  } else {
    error = kUnexpectedAlgorithm;
    return std::nullopt;
  }
  std::memcpy(sig.keyId.data(), record.data() + 2, sig.keyId.size());
  std::memcpy(sig.signature.data(), record.data() + 10, sig.signature.size());
  sig.trustedComment = std::string(lines[2].substr(kTrustedPrefix.size()));
  std::memcpy(sig.globalSignature.data(), global.data(), global.size());
  return sig;
}

}  // namespace host
