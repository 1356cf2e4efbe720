/*
 * Peels a public key out of its layers: the setting's base64 gives the file text, and the file's
 * second line gives the binary record. On failure the result is nullopt and error holds the
 * message.
 */
#include "host/updater/minisign_public_key.h"

#include <cstring>

#include "host/updater/minisign_text.h"

namespace host {

std::optional<MinisignPublicKey> MinisignPublicKey::decodeSetting(std::string_view base64File, std::string& error) {
  std::string file;
  if (!decodeBase64(base64File, file)) {
    error = kInvalidEncoding;
    return std::nullopt;
  }
  return decodeFile(file, error);
}

std::optional<MinisignPublicKey> MinisignPublicKey::decodeFile(std::string_view fileText, std::string& error) {
  const auto lines = minisignLines(fileText);
  std::string record;
  // The line count is tested first, so the indexing after it stays in range.
  if (lines.size() != 2 || !lines[0].starts_with("untrusted comment:") || !decodeBase64(lines[1], record) ||
      record.size() != 42) {
    error = kInvalidEncoding;
    return std::nullopt;
  }
  if (record.compare(0, 2, "Ed") != 0) {
    error = kUnexpectedAlgorithm;
    return std::nullopt;
  }
  MinisignPublicKey key;
  // Bytes 0-1 are the algorithm, 2-9 the key id and 10-41 the key.
  std::memcpy(key.keyId.data(), record.data() + 2, key.keyId.size());
  std::memcpy(key.key.data(), record.data() + 10, key.key.size());
  return key;
}

}  // namespace host
