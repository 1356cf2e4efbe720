// The store on Windows: SQLite takes UTF-8 file names, Windows paths are UTF-16, and a player's
// user folder may carry any name.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/store/sqlite_store.h"

namespace fs = std::filesystem;

TEST(WindowsStore, StoreKeepsItsValuesInAFolderWithANonAsciiName) {
  const fs::path dir = fs::temp_directory_path() / fs::path(u8"skidlark Spieler \u00dc\u00e9\u6f22");
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    platform::SqliteStore store(dir / "store.sqlite3");
    store.set("skidlark.save.v1", "{\"name\":\"\u00c5sa\"}");
  }
  {
    platform::SqliteStore again(dir / "store.sqlite3");
    EXPECT_EQ(again.get("skidlark.save.v1"), std::optional<std::string>("{\"name\":\"\u00c5sa\"}"));
  }
  EXPECT_TRUE(fs::exists(dir / "store.sqlite3"));
  fs::remove_all(dir);
}
