// The small documents of the content table that are not game assets: the main entry (a page
// about the game, which content lookups fall back to), its style sheet, and the web manifest
// that names the icons.
#pragma once

#include <string>
#include <string_view>

namespace content {

std::string indexHtml();
std::string indexCss();
std::string webManifest(std::string_view appId);

}  // namespace content
