// Bytes from the operating system's secure random source (through libsodium), for identifiers
// that must not be guessable: player and device ids, nonces.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// `n` bytes of cryptographically secure randomness. Never fails: libsodium aborts the process if
// the system source is unusable, which is the only safe answer for an id generator.
std::string secureRandomBytes(std::size_t n);

}  // namespace platform
