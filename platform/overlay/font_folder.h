// A private folder for built-in font files. Fontconfig and HarfBuzz read fonts from files only, so
// font bytes are written out to a folder of this process's own under the temporary folder, and
// the folder is removed with this object. A process that is killed or crashes cannot remove its
// folder, so the folder's name records the process id, and making a new folder first removes the
// folders of processes that no longer run, and those bearing this process's own id that it does
// not hold (left by an earlier process that had the same id).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace overlay {

class FontFolder {
 public:
  // `base` is where the folders live (the system's temporary folder).
  explicit FontFolder(std::filesystem::path base = {});
  ~FontFolder();
  FontFolder(const FontFolder&) = delete;
  FontFolder& operator=(const FontFolder&) = delete;

  // Writes `bytes` to a new file in the folder (made on first use) and returns its path; empty
  // when the folder or the file cannot be written.
  std::filesystem::path write(std::span<const std::uint8_t> bytes, std::string_view extension = {});
  // Forgets a file that turned out unusable.
  void discard(const std::filesystem::path& file);

  static constexpr std::string_view kPrefix = "skidlark-fonts-";

 private:
  std::filesystem::path base_;
  std::filesystem::path folder_;
  int files_ = 0;
};

}  // namespace overlay
