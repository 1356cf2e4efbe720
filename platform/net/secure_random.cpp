// Secure random bytes through libsodium, initialised once on first use.
#include "platform/net/secure_random.h"

#include <sodium.h>

#include <cstdlib>

namespace platform {

namespace {

void ensureSodium() {
  // sodium_init is thread-safe and idempotent; it returns -1 only when the library cannot work.
  static const bool ready = sodium_init() >= 0;
  if (!ready) std::abort();
}

}  // namespace

std::string secureRandomBytes(std::size_t n) {
  ensureSodium();
  std::string out(n, '\0');
  if (n > 0) randombytes_buf(out.data(), n);
  return out;
}

}  // namespace platform
