/*
 * Serves the packed, Brotli-compressed content by path. Requests are reduced to one leading slash
 * and no trailing one, then found by binary search and decompressed anew on each call, with no
 * cache. Only lookup falls back to the main entry; contains and source report a miss as it is.
 */
#include "host/content_table.h"

#include <brotli/decode.h>

#include <algorithm>

#include "host/content_data.h"

namespace host {

namespace {

const detail::PackedEntry* find(std::string_view key) {
  const auto* begin = detail::packedEntries();
  const auto* end = begin + detail::packedEntryCount();
  // The binary search needs the entries sorted by path in string_view order; otherwise existing
  // entries could be missed.
  const auto* it =
      std::lower_bound(begin, end, key, [](const detail::PackedEntry& e, std::string_view k) { return e.path < k; });
  return (it != end && it->path == key) ? it : nullptr;
}

std::optional<std::vector<std::uint8_t>> decompress(const detail::PackedEntry& e) {
  std::vector<std::uint8_t> out(e.size);
  std::size_t size = e.size;
  const auto rc = BrotliDecoderDecompress(e.packedSize, e.data, &size, out.data());
  // A stream that decodes to fewer bytes than the entry states is rejected too, so callers never
  // get a zero-filled tail.
  if (rc != BROTLI_DECODER_RESULT_SUCCESS || size != e.size) return std::nullopt;
  return out;
}

}  // namespace

std::string trimSlashes(std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  return std::string(path);
}

std::string contentTypeFor(std::string_view path) {
  const auto dot = path.rfind('.');
  const auto slash = path.rfind('/');
  // A dot before the last slash belongs to a directory, so "a.b/c" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return "application/octet-stream";
  std::string ext(path.substr(dot + 1));
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static const std::pair<const char*, const char*> kTypes[] = {
      {"glb", "model/gltf-binary"},
      {"png", "image/png"},
      {"webp", "image/webp"},
      {"woff2", "font/woff2"},
      {"woff", "font/woff"},
      {"svg", "image/svg+xml"},
      {"html", "text/html"},
      {"js", "text/javascript"},
      {"css", "text/css"},
      {"json", "application/json"},
      {"ico", "image/x-icon"},
      {"txt", "text/plain"},
      {"webmanifest", "application/manifest+json"},
  };
  for (const auto& [e, type] : kTypes)
    if (ext == e) return type;
  return "application/octet-stream";
}

std::optional<ContentEntry> ContentTable::lookup(std::string_view path) {
  const std::string key = "/" + trimSlashes(path);
  const detail::PackedEntry* e = find(key);
  if (!e) e = find(kMainEntryPath);
  if (!e) return std::nullopt;
  auto bytes = decompress(*e);
  if (!bytes) return std::nullopt;
  // The path and type come from the entry found, so after a fallback they describe the main entry
  // and not the requested path.
  return ContentEntry{std::string(e->path), contentTypeFor(e->path), std::move(*bytes)};
}

bool ContentTable::contains(std::string_view path) { return find("/" + trimSlashes(path)) != nullptr; }

std::vector<std::string> ContentTable::paths() {
  std::vector<std::string> out;
  const auto* begin = detail::packedEntries();
  for (std::size_t i = 0; i < detail::packedEntryCount(); ++i) out.emplace_back(begin[i].path);
  return out;
}

// The returned function captures nothing, so it does not depend on the lifetime of a ContentTable.
// It gives nullopt both for an unknown path and for failed decompression.
platform::ContentSource ContentTable::source() {
  return [](std::string_view path) -> std::optional<platform::Bytes> {
    const detail::PackedEntry* e = find("/" + trimSlashes(path));
    if (!e) return std::nullopt;
    return decompress(*e);
  };
}

}  // namespace host
