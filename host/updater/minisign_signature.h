// A minisign signature file, decoded: the algorithm ("Ed" signs the file itself, "ED" its
// BLAKE2b-512 digest), the signer's key id, the signature, the trusted comment and the global
// signature that binds the trusted comment to the signature.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

struct MinisignSignature {
  enum class Algorithm { Plain, Prehashed };

  Algorithm algorithm = Algorithm::Prehashed;
  std::array<std::uint8_t, 8> keyId{};
  std::array<std::uint8_t, 64> signature{};
  std::string trustedComment;  // the text after "trusted comment: "
  std::array<std::uint8_t, 64> globalSignature{};

  // From a manifest's `signature`: the base64 encoding of the signature file.
  static std::optional<MinisignSignature> decodeBase64(std::string_view base64File, std::string& error);
  // From the text of a signature file.
  static std::optional<MinisignSignature> decodeFile(std::string_view fileText, std::string& error);
};

}  // namespace host
