#include "platform/overlay/memory_faces.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fontconfig/fontconfig.h>

#include <fontconfig/fcfreetype.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace overlay {

namespace {

struct OpenFace {
  std::vector<std::uint8_t> bytes;  // FreeType reads the face from these for as long as it is open
  FT_Face face = nullptr;
  FcPattern* pattern = nullptr;  // fontconfig's description, read once while no one draws with it
};

// Every face opened so far. Deliberately never freed: a face may be drawn with until the process
// ends, from font caches no engine owns.
struct Registry {
  std::mutex mutex;
  FT_Library library = nullptr;
  bool tried = false;
  std::vector<std::unique_ptr<OpenFace>> faces;
};

Registry& registry() {
  static Registry* const instance = new Registry;
  return *instance;
}

bool sameBytes(const OpenFace& face, std::span<const std::uint8_t> bytes) {
  return face.bytes.size() == bytes.size() && std::equal(bytes.begin(), bytes.end(), face.bytes.begin());
}

}  // namespace

FcPattern* MemoryFaces::describe(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return nullptr;
  Registry& r = registry();
  const std::lock_guard lock(r.mutex);
  if (!r.tried) {
    r.tried = true;
    if (FT_Init_FreeType(&r.library) != 0) r.library = nullptr;
  }
  if (!r.library) return nullptr;
  for (const auto& known : r.faces)
    if (sameBytes(*known, bytes)) return FcPatternDuplicate(known->pattern);

  auto open = std::make_unique<OpenFace>();
  open->bytes.assign(bytes.begin(), bytes.end());
  if (FT_New_Memory_Face(r.library, open->bytes.data(), static_cast<FT_Long>(open->bytes.size()), 0, &open->face) != 0)
    return nullptr;
  // The file name is a placeholder each engine replaces with the copy its shaper reads.
  open->pattern = FcFreeTypeQueryFace(open->face, reinterpret_cast<const FcChar8*>("memory"), 0, nullptr);
  if (!open->pattern || !FcPatternAddFTFace(open->pattern, FC_FT_FACE, open->face)) {
    if (open->pattern) FcPatternDestroy(open->pattern);
    FT_Done_Face(open->face);
    return nullptr;
  }
  FcPattern* copy = FcPatternDuplicate(open->pattern);
  r.faces.push_back(std::move(open));
  return copy;
}

}  // namespace overlay
