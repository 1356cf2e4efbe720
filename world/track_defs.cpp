// The built-in circuits, in menu and cup order.
#include "world/track.h"

namespace world {

// Built once, on the first call, and kept until the program ends, so callers may hold references
// into it. TrackLoader::load uses the position in this vector as the circuit index.
const std::vector<TrackDef>& trackDefs() {
  static const std::vector<TrackDef> defs = [] {
    // Sized before the references below are taken; growing v after that would leave them dangling.
    // A further circuit needs a larger count here.
    std::vector<TrackDef> v(3);

    TrackDef& sunny = v[0];
    sunny.name = "Sunny Circuit";
    sunny.width = 16;
    sunny.grass = "#5aa83a";
    sunny.sky = {"#6fc3ff", "#d9f1ff"};
    sunny.sun = "#fff3dc";
    sunny.sunI = 2.4f;
    sunny.hemi = {"#dff1ff", "#4f7a35", 1.15f};
    sunny.fog = {160, 620};
    // The curve closes the loop itself, so the first point is not repeated at the end. The start
    // line lies on that first point.
    sunny.points = {{0, 0},    {70, -8},   {130, 10},  {160, 60},  {140, 115}, {90, 120}, {60, 90},
                    {20, 100}, {-30, 140}, {-90, 120}, {-120, 70}, {-100, 20}, {-60, 5}};

    TrackDef& sunset = v[1];
    sunset.name = "Sunset Speedway";
    sunset.width = 17;
    sunset.grass = "#9a9a3e";
    sunset.sky = {"#ff8a5c", "#ffd9a0"};
    sunset.sun = "#ffb070";
    sunset.sunI = 2.2f;
    sunset.hemi = {"#ffd2b0", "#6a5a2a", 1.0f};
    sunset.fog = {140, 560};
    sunset.sand = "#e0b070";
    sunset.points = {{0, 0},    {90, 0},    {150, 30},  {170, 90},  {130, 130}, {70, 110},  {40, 150}, {80, 200},
                     {20, 240}, {-60, 220}, {-80, 160}, {-40, 120}, {-110, 90}, {-130, 30}, {-70, -10}};

    TrackDef& night = v[2];
    night.name = "Night Ring";
    night.width = 15;
    night.grass = "#2f5a3a";
    night.sky = {"#0b1030", "#3a3f7a"};
    night.sun = "#a8c0ff";
    night.sunI = 1.2f;
    night.hemi = {"#6a7cff", "#1a2a20", 0.75f};
    night.fog = {90, 420};
    // Turns on the light posts, hides the clouds and selects the night colour and size of the sun
    // disc.
    night.night = true;
    night.road = "#3a3d48";
    night.points = {{0, 0},   {60, -20},  {120, -10},  {150, 40},  {110, 80},  {150, 130}, {100, 170}, {30, 150},
                    {0, 100}, {-50, 140}, {-110, 110}, {-100, 50}, {-140, 10}, {-90, -30}, {-40, -20}};
    return v;
  }();
  return defs;
}

}  // namespace world
