// Small pieces shared by the minisign decoders: strict base64 and the lines of a minisign file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

inline constexpr std::string_view kInvalidEncoding = "Invalid encoding in minisign data";
inline constexpr std::string_view kUnexpectedAlgorithm = "Unexpected signature algorithm";

// Standard base64 with padding; line breaks and spaces around the text are ignored. False when
// anything else is not base64.
bool decodeBase64(std::string_view text, std::string& out);

// The file's lines without their line ends (a "\r" before "\n" is dropped too); empty lines at the
// end are left out.
std::vector<std::string_view> minisignLines(std::string_view text);

}  // namespace host
