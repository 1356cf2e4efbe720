// Fuzz target: the ZIP reader an update package may be unpacked with (directory, entries, names).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "host/updater/zip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto archive = host::ZipArchive::open(std::span(data, size), error);
  if (!archive) return 0;
  std::string bytes;
  for (const auto& entry : archive->entries()) {
    (void)host::isSafeEntryName(entry.name);
    if (entry.size <= (1u << 20)) (void)archive->read(entry, bytes, error);
  }
  return 0;
}
