// Where the content tests find the generated content and the tools around it.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace content_test {

inline std::filesystem::path contentDir() { return SKIDLARK_CONTENT_DIR; }
inline std::filesystem::path modelPath(const std::string& name) { return contentDir() / "models" / (name + ".glb"); }

inline const char* const kKartIds[] = {"kart-oobi", "kart-oodi", "kart-ooli", "kart-oopi", "kart-oozi"};

// The table as the game and the host know it.
inline const std::set<std::string> kTable = {
    "/models/kart-oobi.glb", "/models/kart-oodi.glb", "/models/kart-ooli.glb", "/models/kart-oopi.glb",
    "/models/kart-oozi.glb", "/models/bannerTowerGreen.glb", "/models/bannerTowerRed.glb",
    "/models/barrierRed.glb", "/models/barrierWhite.glb", "/models/billboard.glb", "/models/fenceStraight.glb",
    "/models/flagCheckers.glb", "/models/flagGreen.glb", "/models/flagRed.glb", "/models/grandStand.glb",
    "/models/grandStandCovered.glb", "/models/lightPostLarge.glb", "/models/overheadLights.glb",
    "/models/pitsGarage.glb", "/models/pylon.glb", "/models/tent.glb", "/models/tentLong.glb",
    "/models/treeLarge.glb", "/models/treeSmall.glb", "/models/Textures/colormap.png",
    "/karts/kart-oobi.webp", "/karts/kart-oodi.webp", "/karts/kart-ooli.webp", "/karts/kart-oopi.webp",
    "/karts/kart-oozi.webp", "/assets/fredoka-latin-600-normal-C4zohCW5.woff2",
    "/assets/fredoka-latin-600-normal-CcrEjrB4.woff", "/assets/fredoka-latin-700-normal-BOIZVyIN.woff2",
    "/assets/fredoka-latin-700-normal-C8FeHd3X.woff", "/lumora-logo.svg", "/index.html", "/assets/index.css",
    "/assets/fredoka-OFL.txt", "/manifest.webmanifest", "/favicon.svg", "/icon-192.png", "/icon-512.png",
    "/lumora-mark.svg", "/apple-touch-icon.png", "/icon-maskable-512.png",
};

}  // namespace content_test
