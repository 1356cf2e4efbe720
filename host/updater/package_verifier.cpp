/*
 * Checks a package in two signature steps and then ties it to the offered version. verifyPackage
 * stops at the first failing check and returns its reason; only when both signatures hold does it
 * pass the trusted comment to checkSignedVersion, whose answer becomes its own.
 */
#include "host/updater/package_verifier.h"

#include <sodium.h>

#include <vector>

#include "host/updater/minisign_signature.h"
#include "host/updater/semantic_version.h"

namespace host {

namespace {

bool sameVersion(std::string_view signedText, std::string_view offered) {
  const auto a = SemanticVersion::parse(signedText);
  const auto b = SemanticVersion::parse(offered);
  if (a && b) return *a == *b;
  return signedText == offered;
}

}  // namespace

std::string checkSignedVersion(std::string_view trustedComment, std::string_view offeredVersion) {
  constexpr std::string_view kField = "version:";
  const auto offered = withoutLeadingV(offeredVersion);
  // Walks the tab-separated fields without stopping at a match, so a second version field that
  // disagrees is still caught. A comment with no such field gives an empty result.
  while (true) {
    const auto tab = trustedComment.find('\t');
    const auto field = trustedComment.substr(0, tab);
    if (field.starts_with(kField)) {
      const auto signedVersion = withoutLeadingV(field.substr(kField.size()));
      if (!sameVersion(signedVersion, offered))
        return "The signed version " + std::string(signedVersion) + " does not match the offered version " +
               std::string(offered);
    }
    if (tab == std::string_view::npos) return {};
    trustedComment.remove_prefix(tab + 1);
  }
}

std::string verifyPackage(std::span<const std::uint8_t> package, const MinisignPublicKey& key,
                          std::string_view signatureBase64, std::string_view offeredVersion) {
  // sodium_init returns 1 when the library is already initialised, so only a negative result is a
  // failure.
  if (sodium_init() < 0) return "The signature verifier could not start";
  std::string error;
  const auto sig = MinisignSignature::decodeBase64(signatureBase64, error);
  if (!sig) return error;
  if (sig->keyId != key.keyId) return std::string(kDifferentKey);

  int verified;
  if (sig->algorithm == MinisignSignature::Algorithm::Prehashed) {
    unsigned char digest[crypto_generichash_BYTES_MAX];
    crypto_generichash(digest, sizeof digest, package.data(), package.size(), nullptr, 0);
    verified = crypto_sign_verify_detached(sig->signature.data(), digest, sizeof digest, key.key.data());
  } else {
    verified = crypto_sign_verify_detached(sig->signature.data(), package.data(), package.size(), key.key.data());
  }
  if (verified != 0) return std::string(kVerificationFailed);

  // The global signature covers the signature followed by the trusted comment's text.
  std::vector<std::uint8_t> signedComment(sig->signature.begin(), sig->signature.end());
  signedComment.insert(signedComment.end(), sig->trustedComment.begin(), sig->trustedComment.end());
  // This has to pass before the comment is read for a version, because the package signature does
  // not cover that text.
  if (crypto_sign_verify_detached(sig->globalSignature.data(), signedComment.data(), signedComment.size(),
                                  key.key.data()) != 0)
    return std::string(kVerificationFailed);

  return checkSignedVersion(sig->trustedComment, offeredVersion);
}

}  // namespace host
