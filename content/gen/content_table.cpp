#include "content/gen/content_table.h"

namespace content {

const std::vector<std::string_view>& contentTable() {
  static const std::vector<std::string_view> table = {
      "/models/kart-oobi.glb", "/models/kart-oodi.glb", "/models/kart-ooli.glb", "/models/kart-oopi.glb",
      "/models/kart-oozi.glb",
      "/models/bannerTowerGreen.glb", "/models/bannerTowerRed.glb", "/models/barrierRed.glb",
      "/models/barrierWhite.glb", "/models/billboard.glb", "/models/fenceStraight.glb", "/models/flagCheckers.glb",
      "/models/flagGreen.glb", "/models/flagRed.glb", "/models/grandStand.glb", "/models/grandStandCovered.glb",
      "/models/lightPostLarge.glb", "/models/overheadLights.glb", "/models/pitsGarage.glb", "/models/pylon.glb",
      "/models/tent.glb", "/models/tentLong.glb", "/models/treeLarge.glb", "/models/treeSmall.glb",
      "/models/Textures/colormap.png",
      "/karts/kart-oobi.webp", "/karts/kart-oodi.webp", "/karts/kart-ooli.webp", "/karts/kart-oopi.webp",
      "/karts/kart-oozi.webp",
      "/assets/fredoka-latin-600-normal-C4zohCW5.woff2", "/assets/fredoka-latin-600-normal-CcrEjrB4.woff",
      "/assets/fredoka-latin-700-normal-BOIZVyIN.woff2", "/assets/fredoka-latin-700-normal-C8FeHd3X.woff",
      "/lumora-logo.svg",
      // The main entry (a page about the game, also what an unknown path yields), its styles, the
      // font licence beside the fonts, and the web manifest naming the icons.
      "/index.html", "/assets/index.css", "/assets/fredoka-OFL.txt", "/manifest.webmanifest",
      "/favicon.svg", "/icon-192.png", "/icon-512.png", "/lumora-mark.svg",
      // Home-screen icons of the phone and web editions.
      "/apple-touch-icon.png", "/icon-maskable-512.png",
  };
  return table;
}

const std::vector<FontFile>& fontFiles() {
  static const std::vector<FontFile> files = {
      {"fredoka-latin-600-normal-C4zohCW5.woff2", "fredoka-latin-600-normal.woff2"},
      {"fredoka-latin-600-normal-CcrEjrB4.woff", "fredoka-latin-600-normal.woff"},
      {"fredoka-latin-700-normal-BOIZVyIN.woff2", "fredoka-latin-700-normal.woff2"},
      {"fredoka-latin-700-normal-C8FeHd3X.woff", "fredoka-latin-700-normal.woff"},
  };
  return files;
}

}  // namespace content
