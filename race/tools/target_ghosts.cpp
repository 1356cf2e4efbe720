// Writes the target ghosts: the game's own driver at Hard skill drives three laps of each circuit,
// each way round, in a time trial, and each run is stored as ghost text in
// race/target_ghost_data.cpp.
//   target_ghosts <output .cpp>
// Run it again (build/tools/target_ghosts race/target_ghost_data.cpp) after a change to the
// driving model or the driver, so the targets stay within reach.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "race/ghost_codec.h"
#include "race/kart_table.h"
#include "race/target_run.h"
#include "world/circuit_id.h"
#include "world/track.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: target_ghosts <output .cpp>\n";
    return 2;
  }
  std::string out =
      "// The target ghost of each circuit and way round: the game's own driver at Hard skill, three\n"
      "// laps of a time trial. Written by race/tools/target_ghosts.cpp; do not edit.\n"
      "#include \"race/target_ghosts.h\"\n\n"
      "namespace race {\n\n"
      "namespace {\n\n"
      "constexpr TargetGhostText kTargets[] = {\n";
  for (const world::TrackDef& def : world::trackDefs()) {
    for (const world::TrackVariant variant : world::kTrackVariants) {
      const world::Track track(def, variant);
      const std::string id = world::circuitId(def, variant);
      const auto run =
          race::driveRecordedRun(track, std::string(race::kKartTable[0].id), race::kTargetSkill, 3, race::kTargetSeed);
      if (!run) {
        std::cerr << id << ": the driver did not finish\n";
        return 1;
      }
      const std::string text = race::encodeGhost(*run);
      std::fprintf(stderr, "%s: %.2f s, %zu samples, %zu bytes\n", id.c_str(), run->time, run->samples.size(),
                   text.size());
      out += "    {\"" + id + "\",\n";
      for (std::size_t i = 0; i < text.size(); i += 96) {
        out += "     \"" + text.substr(i, 96) + "\"";
        out += i + 96 < text.size() ? "\n" : "},\n";
      }
    }
  }
  out +=
      "};\n\n"
      "}  // namespace\n\n"
      "std::span<const TargetGhostText> targetGhostTexts() { return kTargets; }\n\n"
      "}  // namespace race\n";
  std::ofstream file(argv[1], std::ios::binary);
  file << out;
  return file ? 0 : 1;
}
