// A minisign public key: the key id and the Ed25519 key of a minisign public-key file.
//
// The updater's setting holds the whole file base64-encoded (an untrusted comment line, then the
// base64 of the 42-byte record "Ed" + 8-byte key id + 32-byte key). Decoding failures carry the
// updater's messages ("Invalid encoding in minisign data", "Unexpected signature algorithm").
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

struct MinisignPublicKey {
  std::array<std::uint8_t, 8> keyId{};
  std::array<std::uint8_t, 32> key{};

  // From the setting: the base64 encoding of a public-key file.
  static std::optional<MinisignPublicKey> decodeSetting(std::string_view base64File, std::string& error);
  // From the text of a public-key file.
  static std::optional<MinisignPublicKey> decodeFile(std::string_view fileText, std::string& error);
};

}  // namespace host
