// The packed content the build generates (see tools/content_pack.cpp): entries sorted by path.
#pragma once

#include <cstddef>
#include <string_view>

namespace host::detail {

struct PackedEntry {
  std::string_view path;      // "/models/treeSmall.glb"
  const unsigned char* data;  // Brotli stream
  std::size_t packedSize;
  std::size_t size;  // decompressed size
};

const PackedEntry* packedEntries();
std::size_t packedEntryCount();

}  // namespace host::detail
