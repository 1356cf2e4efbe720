// Where the content tests find the generated content and the tools around it.
#pragma once

#include <filesystem>
#include <string>

namespace content_test {

inline std::filesystem::path contentDir() { return SKIDLARK_CONTENT_DIR; }
inline std::filesystem::path modelPath(const std::string& name) { return contentDir() / "models" / (name + ".glb"); }

inline const char* const kKartIds[] = {"kart-oobi", "kart-oodi", "kart-ooli", "kart-oopi", "kart-oozi"};

}  // namespace content_test
