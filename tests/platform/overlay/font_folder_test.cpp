// The private font folder: files land in a folder named for this process, the folder goes with
// its owner, and folders left by processes that ended (killed, crashed) are cleared, also when a
// later process is given the same id.
#include "platform/overlay/font_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace overlay {
namespace {

namespace fs = std::filesystem;

class FontFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = fs::temp_directory_path() / ("font-folder-test-" + std::to_string(getpid()));
    fs::remove_all(base_);
    fs::create_directories(base_);
  }
  void TearDown() override { fs::remove_all(base_); }

  fs::path leave(const std::string& name) {
    fs::create_directory(base_ / name);
    std::ofstream(base_ / name / "font-0") << "font";
    return base_ / name;
  }

  fs::path base_;
};

// The id of a process that has ended and been reaped.
pid_t endedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

TEST_F(FontFolderTest, WritesIntoItsOwnFolderAndRemovesItAfterwards) {
  const std::vector<std::uint8_t> bytes = {0, 1, 0, 0, 42};
  fs::path file;
  {
    FontFolder folder(base_);
    file = folder.write(bytes, ".ttf");
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.extension(), ".ttf");
    EXPECT_EQ(file.parent_path().parent_path(), base_);
    EXPECT_EQ(file.parent_path().filename().string().rfind("skidlark-fonts-" + std::to_string(getpid()) + "-", 0), 0u);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}), bytes);
    const fs::path second = folder.write(bytes);
    EXPECT_NE(second, file);
    EXPECT_EQ(second.parent_path(), file.parent_path());
  }
  EXPECT_FALSE(fs::exists(file.parent_path()));
}

TEST_F(FontFolderTest, ClearsOnlyTheFoldersOfProcessesThatEnded) {
  const std::string ended = std::to_string(endedProcess());
  FontFolder held(base_);
  const fs::path heldFile = held.write(std::vector<std::uint8_t>{1});
  ASSERT_FALSE(heldFile.empty());
  const fs::path abandoned = leave("skidlark-fonts-" + ended + "-7");
  // Left by an earlier process that had this one's id, as Wine gives the same ids again.
  const fs::path sameId = leave("skidlark-fonts-" + std::to_string(getpid()) + "-7");
  const fs::path running = leave("skidlark-fonts-" + std::to_string(getppid()) + "-7");
  const fs::path unnamed = leave("skidlark-fonts-" + ended);  // not a name this code makes
  const fs::path other = leave("other-" + ended + "-7");
  FontFolder folder(base_);
  EXPECT_TRUE(fs::exists(abandoned));
  ASSERT_FALSE(folder.write(std::vector<std::uint8_t>{1}).empty());
  EXPECT_FALSE(fs::exists(abandoned));
  EXPECT_FALSE(fs::exists(sameId));
  EXPECT_TRUE(fs::exists(heldFile));
  EXPECT_TRUE(fs::exists(running / "font-0"));
  EXPECT_TRUE(fs::exists(unnamed / "font-0"));
  EXPECT_TRUE(fs::exists(other / "font-0"));
}

TEST_F(FontFolderTest, AnUnwritableBaseGivesNoFile) {
  FontFolder folder(base_ / "missing" / "deeper");
  EXPECT_TRUE(folder.write(std::vector<std::uint8_t>{1}).empty());
}

}  // namespace
}  // namespace overlay
