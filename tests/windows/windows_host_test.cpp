// What only the Windows program has: the data folder from the known-folder call, the 8 MiB
// configuration thread, and the executable's version, icon and manifest resources and headers.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/app_identity.h"
#include "host/data_folder.h"
#include "host/stack_thread.h"

namespace fs = std::filesystem;

TEST(WindowsHost, DataFolderIsTheKnownLocalAppDataFolderWhateverTheEnvironmentSays) {
  const auto pinned = host::dataFolder([](const char*) -> std::optional<std::string> { return "Q:\\elsewhere"; });
  ASSERT_TRUE(pinned.has_value());
  EXPECT_EQ(pinned->filename(), fs::path("com.lumora.skidlark"));
  EXPECT_TRUE(fs::is_directory(pinned->parent_path())) << pinned->string();
  EXPECT_EQ(pinned->parent_path().filename(), fs::path("Local")) << pinned->string();
  EXPECT_EQ(host::dataFolder(), pinned);
}

namespace {
// Touches about `bytes` of stack, one kilobyte frame at a time.
int deep(std::size_t bytes) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(bytes & 0x7f);
  if (bytes <= sizeof(frame)) return frame[0];
  return deep(bytes - sizeof(frame)) + frame[0];
}
}  // namespace

TEST(WindowsHost, ConfigurationThreadHasRoomForMoreThanTheMainThreadsMegabyte) {
  int result = -1;
  ASSERT_TRUE(host::runOnThreadWithStack(8u << 20, [&] { result = deep(6u << 20); }));
  EXPECT_GE(result, 0);
}

namespace {
std::wstring widen(const std::string& s) {
  std::wstring out(MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, nullptr, 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, out.data(), static_cast<int>(out.size()));
  out.resize(out.size() - 1);
  return out;
}

std::string versionString(const std::vector<char>& info, const wchar_t* name) {
  const std::wstring key = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
  wchar_t* text = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&text), &length) || !text) return {};
  std::string out;
  for (const wchar_t* c = text; *c; ++c) out += static_cast<char>(*c);
  return out;
}
}  // namespace

TEST(WindowsHost, ExecutableCarriesItsVersionIconAndManifest) {
  const std::wstring exe = widen(SKIDLARK_EXE);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
  ASSERT_GT(size, 0u) << SKIDLARK_EXE;
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, info.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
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

  HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(module, nullptr);
  HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(32512), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  ASSERT_NE(group, nullptr);
  // The icon directory: a 6-byte header (count at offset 4), then 14-byte entries whose first
  // byte is the width (0 meaning 256) and whose bit count is at offset 6.
  const auto* dir = static_cast<const unsigned char*>(LockResource(LoadResource(module, group)));
  ASSERT_NE(dir, nullptr);
  const int count = dir[4] | (dir[5] << 8);
  std::vector<int> sizes;
  for (int i = 0; i < count; ++i) {
    const unsigned char* e = dir + 6 + 14 * i;
    sizes.push_back(e[0] == 0 ? 256 : e[0]);
    EXPECT_EQ(e[6] | (e[7] << 8), 32) << "bits of image " << i;
  }
  EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 128, 256}));
  HRSRC manifest = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  ASSERT_NE(manifest, nullptr);
  const std::string text(static_cast<const char*>(LockResource(LoadResource(module, manifest))),
                         SizeofResource(module, manifest));
  EXPECT_NE(text.find("Microsoft.Windows.Common-Controls"), std::string::npos);
  EXPECT_NE(text.find("version=\"6.0.0.0\""), std::string::npos);
  FreeLibrary(module);
}

TEST(WindowsHost, ExecutableIsAGraphicalProgramWithAOneMegabyteMainStack) {
  std::ifstream in(fs::path(widen(SKIDLARK_EXE)), std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_GT(bytes.size(), 0x400u);
  IMAGE_DOS_HEADER dos;
  std::memcpy(&dos, bytes.data(), sizeof(dos));
  ASSERT_EQ(dos.e_magic, IMAGE_DOS_SIGNATURE);
  IMAGE_NT_HEADERS64 nt;
  std::memcpy(&nt, bytes.data() + dos.e_lfanew, sizeof(nt));
  ASSERT_EQ(nt.Signature, IMAGE_NT_SIGNATURE);
  EXPECT_EQ(nt.OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
  EXPECT_EQ(nt.OptionalHeader.SizeOfStackReserve, 1u << 20);
}
