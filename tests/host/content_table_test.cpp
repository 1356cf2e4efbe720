// The built-in content table: what it holds, and how paths are looked up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "host/content_table.h"
#include "tests/content/content_paths.h"

namespace fs = std::filesystem;
using host::ContentTable;

namespace {

// Reads in binary mode so the bytes arrive unchanged. A file that cannot be opened gives an empty
// vector, so a missing generated file shows up as a byte mismatch in the comparison, not as a read
// error.
std::vector<std::uint8_t> readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(ContentTable, HoldsTheFortyNineFilesOfTheGame) {
  const auto paths = ContentTable::paths();
  const std::set<std::string> have(paths.begin(), paths.end());
  EXPECT_EQ(have, content_test::kTable);
  // The set above merges repeated paths; counting the raw list also catches a path listed twice.
  EXPECT_EQ(paths.size(), 49u);
}

TEST(ContentTable, EveryEntryDecompressesToTheGeneratedFile) {
  const fs::path root = SKIDLARK_CONTENT_DIR;
  const auto paths = ContentTable::paths();
  // With an empty list the loop would check nothing and the test would pass.
  ASSERT_FALSE(paths.empty());
  for (const auto& p : paths) {
    const auto entry = ContentTable::lookup(p);
    ASSERT_TRUE(entry.has_value()) << p;
    EXPECT_EQ(entry->path, p);
    // Table paths begin with a slash, and joining an absolute path to `root` would discard `root`;
    // substr(1) makes it relative.
    EXPECT_EQ(entry->bytes, readFile(root / p.substr(1))) << p;
  }
}

TEST(ContentTable, LookupTrimsSlashesAndFallsBackToTheMainEntry) {
  ASSERT_TRUE(ContentTable::contains(host::kMainEntryPath));
  const auto tree = ContentTable::lookup("/models/treeSmall.glb");
  ASSERT_TRUE(tree.has_value());
  EXPECT_EQ(tree->contentType, "model/gltf-binary");
  EXPECT_EQ(std::string(tree->bytes.begin(), tree->bytes.begin() + 4), "glTF");
  for (const char* spelling : {"models/treeSmall.glb", "//models/treeSmall.glb//", "/models/treeSmall.glb/"}) {
    const auto e = ContentTable::lookup(spelling);
    ASSERT_TRUE(e.has_value()) << spelling;
    EXPECT_EQ(e->path, "/models/treeSmall.glb") << spelling;
    EXPECT_EQ(e->bytes, tree->bytes);
  }
  // A miss still returns a value, so has_value() cannot tell a caller that the path was unknown;
  // the returned path can. Matching is case-sensitive: /MODELS/ is a miss.
  for (const char* unknown : {"/models/missing.glb", "", "/", "../../etc/passwd", "/MODELS/treeSmall.glb"}) {
    const auto e = ContentTable::lookup(unknown);
    ASSERT_TRUE(e.has_value()) << unknown;
    EXPECT_EQ(e->path, host::kMainEntryPath) << unknown;
    EXPECT_EQ(e->contentType, "text/html");
  }
  // The game's own loaders want a clear miss instead of the fallback.
  EXPECT_FALSE(ContentTable::source()("models/missing.glb").has_value());
  // A known path must still be found, so the miss above cannot come from a source that finds
  // nothing.
  EXPECT_TRUE(ContentTable::source()("/karts/kart-oobi.webp").has_value());
}

TEST(ContentTable, ContentTypesFollowTheExtension) {
  // The extension is matched without regard to case, and a dot counts only in the last path
  // segment: /dir.d/file has no extension.
  const std::pair<const char*, const char*> cases[] = {
      {"/a.glb", "model/gltf-binary"},
      {"/a.png", "image/png"},
      {"/a.webp", "image/webp"},
      {"/a.woff2", "font/woff2"},
      {"/a.woff", "font/woff"},
      {"/a.svg", "image/svg+xml"},
      {"/a.PNG", "image/png"},
      {"/noext", "application/octet-stream"},
      {"/dir.d/file", "application/octet-stream"},
      {"/a.bin", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(host::contentTypeFor(path), type) << path;
}
