// UTF-8 and Windows' UTF-16 text, back and forth, for the tests that talk to the system's wide
// calls.
#pragma once

#include <windows.h>

#include <string>

namespace windows_test {

inline std::wstring widen(const std::string& s) {
  std::wstring out(MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, nullptr, 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, out.data(), static_cast<int>(out.size()));
  out.resize(out.size() - 1);
  return out;
}

inline std::string narrow(const std::wstring& s) {
  std::string out(WideCharToMultiByte(CP_UTF8, 0, s.c_str(), -1, nullptr, 0, nullptr, nullptr), '\0');
  WideCharToMultiByte(CP_UTF8, 0, s.c_str(), -1, out.data(), static_cast<int>(out.size()), nullptr, nullptr);
  out.resize(out.size() - 1);
  return out;
}

}  // namespace windows_test
