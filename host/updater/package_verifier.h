// Verifies a downloaded package against its minisign signature before anything else sees it.
//
// Checks, in order: the signature file's encoding and algorithm, that it was made with the
// trusted key, the signature over the package (of the bytes themselves for "Ed", of their
// BLAKE2b-512 digest for "ED"), the global signature over the trusted comment, and, when the
// trusted comment names a version ("version:..." among its tab-separated fields), that it is the
// version the manifest offers.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "host/updater/minisign_public_key.h"

namespace host {

inline constexpr std::string_view kDifferentKey =
    "The signature was created with a different key than the one provided";
inline constexpr std::string_view kVerificationFailed = "The signature verification failed";

// Returns "" when the package is genuine, otherwise the reason.
std::string verifyPackage(std::span<const std::uint8_t> package, const MinisignPublicKey& key,
                          std::string_view signatureBase64, std::string_view offeredVersion);

// The version binding alone: "" when every "version:" field of the trusted comment names the
// offered version, otherwise the reason.
std::string checkSignedVersion(std::string_view trustedComment, std::string_view offeredVersion);

}  // namespace host
