// Fuzz target: the minisign decoders and the verifier. The input is split at its first NUL byte:
// before it the signature (base64 of a signature file), after it the package. The same bytes are
// also read as a signature file and as a public-key file directly.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "host/updater/minisign_public_key.h"
#include "host/updater/minisign_signature.h"
#include "host/updater/package_verifier.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  (void)host::MinisignSignature::decodeFile(text, error);
  (void)host::MinisignSignature::decodeBase64(text, error);
  (void)host::MinisignPublicKey::decodeFile(text, error);
  (void)host::MinisignPublicKey::decodeSetting(text, error);
  (void)host::checkSignedVersion(text, "0.1.2");

  const auto split = text.find('\0');
  const std::string_view signature = text.substr(0, split);
  const std::span<const std::uint8_t> package =
      split == std::string_view::npos ? std::span<const std::uint8_t>() : std::span(data + split + 1, size - split - 1);
  host::MinisignPublicKey key;  // the signature's own key id is tried too, to reach the checks
  if (const auto sig = host::MinisignSignature::decodeBase64(signature, error)) key.keyId = sig->keyId;
  (void)host::verifyPackage(package, key, signature, "0.1.2");
  return 0;
}
