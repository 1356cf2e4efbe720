// The program's executable as Windows sees it: its version, icon and manifest resources, its
// subsystem and its main thread's stack. The file is the one this build made, or the one named by
// SKIDLARK_PROGRAM_UNDER_TEST (scripts/windows points it at the installed copy).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "wide_text.h"

namespace fs = std::filesystem;
using windows_test::widen;

namespace {
// A variable that is set but empty counts as unset, so the path compiled in as SKIDLARK_EXE is
// used then.
std::string programUnderTest() {
  const char* named = std::getenv("SKIDLARK_PROGRAM_UNDER_TEST");
  return named && *named ? named : SKIDLARK_EXE;
}

// Looks in one fixed string block, so a value filed under another block comes back as an empty
// string, just like a missing one, and the caller's comparison fails.
std::string versionString(const std::vector<char>& info, const wchar_t* name) {
  const std::wstring key = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
  wchar_t* text = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&text), &length) || !text) return {};
  std::string out;
  // The text lives inside `info`, so it is copied out. The cast keeps only the low byte of a
  // character, which is enough for ASCII values like those compared here.
  for (const wchar_t* c = text; *c; ++c) out += static_cast<char>(*c);
  return out;
}
}  // namespace

TEST(WindowsProgram, ExecutableCarriesItsVersionIconAndManifest) {
  const std::wstring exe = widen(programUnderTest());
  DWORD ignored = 0;
  // Windows returns 0 when the file cannot be read or has no version resource, so this check comes
  // before the buffer is sized.
  const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
  ASSERT_GT(size, 0u) << programUnderTest();
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, info.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // `fixed` points into `info` and is valid only as long as that buffer is.
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  const std::string dotted =
      std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
      std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionLS));
  EXPECT_EQ(dotted, std::string(SKIDLARK_VERSION) + ".0");
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
  EXPECT_EQ(versionString(info, L"FileVersion"), SKIDLARK_VERSION);
  EXPECT_EQ(versionString(info, L"ProductVersion"), SKIDLARK_VERSION);
  EXPECT_EQ(versionString(info, L"FileDescription"), "skidlark");
  EXPECT_EQ(versionString(info, L"ProductName"), "skidlark");

  // Mapped for its resources only; none of the program's code runs. The resource pointers below
  // stay valid until FreeLibrary.
  HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(module, nullptr);
  HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(32512), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  ASSERT_NE(group, nullptr);
  // The icon directory: a 6-byte header (count at offset 4), then 14-byte entries whose first
  // byte is the width (0 meaning 256) and whose bit count is at offset 6.
  const auto* dir = static_cast<const unsigned char*>(LockResource(LoadResource(module, group)));
  ASSERT_NE(dir, nullptr);
  // Little-endian: for the seven images expected below, the bytes are 7 and 0.
  const int count = dir[4] | (dir[5] << 8);
  std::vector<int> sizes;
  for (int i = 0; i < count; ++i) {
    // With i = 2 the entry starts at 6 + 28 = 34.
    const unsigned char* e = dir + 6 + 14 * i;
    sizes.push_back(e[0] == 0 ? 256 : e[0]);
    EXPECT_EQ(e[6] | (e[7] << 8), 32) << "bits of image " << i;
  }
  // Comparing whole vectors fixes the order of the images as well as their sizes.
  EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 128, 256}));
  HRSRC manifest = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  ASSERT_NE(manifest, nullptr);
  // A resource has no terminating zero, so the length comes from SizeofResource.
  const std::string text(static_cast<const char*>(LockResource(LoadResource(module, manifest))),
                         SizeofResource(module, manifest));
  EXPECT_NE(text.find("Microsoft.Windows.Common-Controls"), std::string::npos);
  EXPECT_NE(text.find("version=\"6.0.0.0\""), std::string::npos);
  FreeLibrary(module);
}

TEST(WindowsProgram, ExecutableIsAGraphicalProgramWithAOneMegabyteMainStack) {
  // Reads the headers from the file's own bytes, without loading it as a module.
  std::ifstream in(fs::path(widen(programUnderTest())), std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A file that cannot be opened leaves the vector empty and stops the test here, before the DOS
  // header is copied.
  ASSERT_GT(bytes.size(), 0x400u);
  IMAGE_DOS_HEADER dos;
  std::memcpy(&dos, bytes.data(), sizeof(dos));
  ASSERT_EQ(dos.e_magic, IMAGE_DOS_SIGNATURE);
  IMAGE_NT_HEADERS64 nt;
  // The DOS header's e_lfanew holds the file offset of the NT headers; copying them out avoids
  // reading through a misaligned pointer.
  std::memcpy(&nt, bytes.data() + dos.e_lfanew, sizeof(nt));
  ASSERT_EQ(nt.Signature, static_cast<DWORD>(IMAGE_NT_SIGNATURE));
  EXPECT_EQ(nt.OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
  EXPECT_EQ(nt.OptionalHeader.SizeOfStackReserve, 1u << 20);
}
