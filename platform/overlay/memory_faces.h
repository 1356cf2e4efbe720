// Built-in font faces that FreeType reads from memory. Fontconfig and FreeType take file names
// in the system's narrow encoding, which cannot spell every folder (a user name in Cyrillic on
// Windows), so the built-in fonts never reach them as files: each distinct font is opened once
// from its bytes and described to fontconfig by a pattern that carries the open face, which the
// Cairo font backend draws with. The faces stay open for the life of the process, since Cairo's
// font caches may outlive every text engine that used them.
#pragma once

#include <cstdint>
#include <span>

// The libraries' own struct tags, declared here so that users need not include the libraries.
// NOLINTBEGIN(bugprone-reserved-identifier)
typedef struct _FcPattern FcPattern;
// NOLINTEND(bugprone-reserved-identifier)

namespace overlay {

class MemoryFaces {
 public:
  // A new pattern (the caller destroys it) for the first face of the plain TrueType or OpenType
  // `bytes`, holding the open face; null when FreeType cannot read them.
  static FcPattern* describe(std::span<const std::uint8_t> bytes);
};

}  // namespace overlay
