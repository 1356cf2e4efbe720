// The content folder holds exactly the 49 entries of the built-in table, the generator makes the
// same bytes every time, and the main entry only points at entries that exist.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <unistd.h>

#include "tests/content/content_paths.h"

namespace fs = std::filesystem;
using content_test::contentDir;
using content_test::kTable;

namespace {

// Builds names in the form kTable uses: a leading slash, then the path below `root` with forward
// slashes on every platform. Directories are left out, so an empty folder goes unnoticed.
std::set<std::string> filesUnder(const fs::path& root) {
  std::set<std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) out.insert("/" + fs::relative(entry.path(), root).generic_string());
  }
  return out;
}

// A file that cannot be opened reads as an empty string rather than failing, so a missing file
// shows up as a content mismatch in the caller.
std::string readAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << file.rdbuf();
  return buffer.str();
}

TEST(ContentTable, FolderHoldsExactlyTheFortyNineEntries) {
  // kTable is a set, so a name listed twice would collapse into one entry; the count catches that.
  // Twelve entries are written out in the table and the other 37 come from the name lists.
  ASSERT_EQ(kTable.size(), 49u);
  EXPECT_EQ(filesUnder(contentDir()), kTable);
  for (const std::string& path : kTable) {
    // The leading slash must go: joining a folder with an absolute path would discard the folder
    // and look in the file system's root.
    EXPECT_GT(fs::file_size(contentDir() / path.substr(1)), 0u) << path;
  }
}

TEST(ContentTable, FontFilesAreWoffAndWoff2WithTheirLicence) {
  for (const content::FontFile& font : content::kFontFiles) {
    const std::string name(font.tableName);
    EXPECT_EQ(readAll(contentDir() / "assets" / name).substr(0, 4), font.woff2 ? "wOF2" : "wOFF") << name;
  }
  EXPECT_NE(readAll(contentDir() / "assets/fredoka-OFL.txt").find("SIL Open Font License"), std::string::npos);
  // The glyph fonts are plain TrueType, each with its licence.
  for (std::string_view font : content::kGlyphFontFiles)
    EXPECT_EQ(readAll(contentDir() / font).substr(0, 4), std::string("\0\1\0\0", 4)) << font;
  // Licences are picked by position, so the order of kGlyphFontLicences matters here.
  EXPECT_NE(readAll(contentDir() / content::kGlyphFontLicences[0]).find("Bitstream Vera"), std::string::npos);
  EXPECT_NE(readAll(contentDir() / content::kGlyphFontLicences[1]).find("SIL Open Font License"), std::string::npos);
}

TEST(ContentTable, MainEntryAndStylesOnlyReferToEntriesThatExist) {
  // Group 1 catches src and href attributes, group 2 a quoted url(). Only targets that start with
  // a slash count, so relative and external links are passed over. The raw string needs its own
  // delimiter because the pattern itself contains a parenthesis followed by a quote.
  const std::regex link(R"re((?:src|href)="(/[^"]*)"|url\("(/[^"]*)"\))re");
  int links = 0;
  for (const char* document : {"index.html", "assets/index.css", "manifest.webmanifest"}) {
    const std::string text = readAll(contentDir() / document);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), link); it != std::sregex_iterator(); ++it) {
      const std::string target = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
      EXPECT_TRUE(kTable.count(target)) << document << " refers to " << target;
      ++links;
    }
    // The manifest is JSON, where a quote and a colon follow src, so the pattern above does not
    // match its icons.
    const std::regex manifestIcon(R"re("src": "(/[^"]*)")re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), manifestIcon); it != std::sregex_iterator(); ++it) {
      EXPECT_TRUE(kTable.count((*it)[1].str())) << document << " names " << (*it)[1].str();
      ++links;
    }
  }
  // Guards against a pattern that matches nothing, with which the loops above would pass without
  // checking a single link.
  EXPECT_GT(links, 15);
}

// Running the generator again gives the same bytes for every file.
TEST(ContentTable, GeneratorIsDeterministic) {
  // The process id keeps test runs at the same time out of each other's folders. The icon file and
  // icon folder get names beside this folder, not inside it, hence the three removals at the end.
  const fs::path again = fs::temp_directory_path() / ("skidlark-content-again-" + std::to_string(::getpid()));
  const fs::path ico = again.string() + ".ico";
  const fs::path icons = again.string() + "-icons";
  const std::string fonts = std::string(SKIDLARK_CONTENT_SOURCES) + "/node_modules/@fontsource/fredoka/files";
  // Arguments in order: output folder, font folder, font licence, icon file, icon folder,
  // application id, glyph sources. The paths are quoted for the shell; the last two are not, so
  // the shell splits them at spaces.
  const std::string command = std::string("\"") + SKIDLARK_CONTENT_GENERATOR + "\" \"" + again.string() + "\" \"" +
                              fonts + "\" \"" + SKIDLARK_CONTENT_SOURCES + "/OFL-fredoka.txt\" \"" + ico.string() +
                              "\" \"" + icons.string() + "\" " + SKIDLARK_APP_ID + " " + SKIDLARK_GLYPH_SOURCES;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const std::string& path : kTable) {
    EXPECT_EQ(readAll(again / path.substr(1)), readAll(contentDir() / path.substr(1))) << path << " differs";
  }
  EXPECT_EQ(readAll(ico), readAll(SKIDLARK_ICON_FILE));
  // The desktop's icons: every size of the hicolor theme a launcher asks for, the same each time.
  for (const char* size : {"48x48", "64x64", "128x128", "256x256"}) {
    const fs::path png = fs::path("hicolor") / size / "apps" / (std::string(SKIDLARK_APP_ID) + ".png");
    // Two missing files would both read as empty and compare equal, so an empty result is ruled
    // out first.
    EXPECT_FALSE(readAll(icons / png).empty()) << png;
    EXPECT_EQ(readAll(icons / png), readAll(fs::path(SKIDLARK_ICON_THEME_DIR) / png)) << png << " differs";
  }
  const fs::path svg = fs::path("hicolor/scalable/apps") / (std::string(SKIDLARK_APP_ID) + ".svg");
  EXPECT_EQ(readAll(icons / svg), readAll(fs::path(SKIDLARK_ICON_THEME_DIR) / svg));
  fs::remove_all(again);
  fs::remove(ico);
  fs::remove_all(icons);
}

TEST(ContentTable, GeneratorFailsClearlyWithoutItsFonts) {
  // The generator gets a font folder and a licence that do not exist and must report this through
  // its exit status. Its error text is expected, so the command drops it.
  const fs::path out = fs::temp_directory_path() / ("skidlark-content-nofonts-" + std::to_string(::getpid()));
  const std::string command = std::string("\"") + SKIDLARK_CONTENT_GENERATOR + "\" \"" + out.string() +
                              "\" /nonexistent-fonts /nonexistent-licence \"" + out.string() + ".ico\" \"" +
                              out.string() + "-icons\" " + SKIDLARK_APP_ID + " " + SKIDLARK_GLYPH_SOURCES +
                              " 2>/dev/null";
  EXPECT_NE(std::system(command.c_str()), 0);
  // remove_all accepts a path that does not exist, so this works whether or not the folder was
  // made before the failure.
  fs::remove_all(out);
}

}  // namespace
