// Reading each setting on its own, and writing them back with the fields of newer versions.
#include "race/game_settings.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

namespace race {

namespace {

using nlohmann::json;

// The enum value is the index into these arrays, so their order must follow the enumerators. The
// texts are also the stored form: renaming one makes records that hold the old text fall back to
// the default.
constexpr const char* kQualityNames[] = {"auto", "high", "medium", "low"};
constexpr const char* kMotionNames[] = {"system", "reduced", "full"};
constexpr const char* kCameraNames[] = {"chase", "high"};

// The fields this version reads; everything else in a stored record is kept as it is.
constexpr const char* kKnown[] = {
    "master", "effects",        "music",          "quality",  "vsync",       "frameCap", "hudScale", "motion",
    "camera", "autoAccelerate", "steeringAssist", "deadzone", "sensitivity", "rumble",   "keys",     "pad"};

std::optional<int> readInt(const json& obj, const char* key, int lo, int hi) {
  const auto it = obj.find(key);
  if (it == obj.end() || !it->is_number()) return std::nullopt;
  const double v = it->get<double>();
  // The range is tested before rounding, which keeps the conversion to int within bounds. With a
  // range of 0 to 100, 99.6 is read as 100 but 100.4 is refused.
  if (!std::isfinite(v) || v < lo || v > hi) return std::nullopt;
  return static_cast<int>(std::lround(v));
}

std::optional<bool> readBool(const json& obj, const char* key) {
  const auto it = obj.find(key);
  if (it == obj.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

// Turns a stored text into the enumerator at the same position in `names`. This holds only while E
// counts up from 0 without gaps, in the order of the array; N comes from the array itself.
template <typename E, std::size_t N>
std::optional<E> readChoice(const json& obj, const char* key, const char* const (&names)[N]) {
  const auto it = obj.find(key);
  if (it == obj.end() || !it->is_string()) return std::nullopt;
  const std::string text = it->get<std::string>();
  for (std::size_t i = 0; i < N; ++i)
    if (text == names[i]) return static_cast<E>(i);
  return std::nullopt;
}

// One device's table: an object of action names to lists of names. Any fault leaves the
// defaults for that device; actions it does not name keep theirs. Actions of a newer version
// are kept aside whatever else the table holds.
void readBindings(const json& obj, const char* key, Device device, GameSettings& into) {
  const auto it = obj.find(key);
  if (it == obj.end() || !it->is_object()) return;
  // This pass runs before any list is checked, because the loop below returns at the first bad one
  // and would otherwise lose the unknown actions that follow it.
  for (const auto& item : it->items())
    if (!actionNamed(item.key()))
      into.unknownActions[static_cast<std::size_t>(device)][item.key()] = item.value().dump();
  // The lists are gathered in a local table and handed over only at the end, so a bad entry
  // halfway through cannot leave the device with a mix of stored and default bindings.
  auto table = into.bindings.table(device);
  for (const auto& [name, list] : it->items()) {
    const auto action = actionNamed(name);
    if (!action) continue;
    if (!list.is_array()) return;
    InputBindings::List names;
    for (const json& n : list) {
      if (!n.is_string()) return;
      names.push_back(n.get<std::string>());
    }
    table[static_cast<std::size_t>(*action)] = std::move(names);
  }
  into.bindings.assign(device, table);
}

// Fields kept as JSON text back into an object; a text that no longer parses is left out.
void restore(const GameSettings::Unknown& fields, json& into) {
  for (const auto& [name, text] : fields) {
    // With exceptions turned off, a parse failure comes back as a discarded value, which the next
    // line tests for.
    json value = json::parse(text, nullptr, false);
    if (!value.is_discarded()) into[name] = std::move(value);
  }
}

json writeBindings(const GameSettings& s, Device device) {
  json out = json::object();
  // Unknown actions go in first, so if a name is in both places the binding of a known action
  // overwrites the kept text.
  restore(s.unknownActions[static_cast<std::size_t>(device)], out);
  for (Action a : kActions) out[std::string(actionName(a))] = s.bindings.of(device, a);
  return out;
}

int nearestCap(int fps) {
  // Starts from 0, the uncapped choice, and moves only to a strictly closer cap, so a tie keeps
  // the earlier entry: 45 gives 30, 15 gives 0 and 100 gives 120. A negative rate also ends at 0.
  int best = 0;
  for (int cap : GameSettings::kFrameCaps)
    if (std::abs(cap - fps) < std::abs(best - fps)) best = cap;
  return best;
}

}  // namespace

// These three index without a bounds check, so the argument must be one of the declared
// enumerators.
const char* qualityName(QualityChoice q) { return kQualityNames[static_cast<int>(q)]; }
const char* motionName(MotionChoice m) { return kMotionNames[static_cast<int>(m)]; }
const char* cameraName(CameraView c) { return kCameraNames[static_cast<int>(c)]; }

// Levels run against the order of the enumerators: high is 2 and low is 0. The automatic choice
// leaves the switch and takes the -1 at the end.
int GameSettings::fixedQuality() const {
  switch (quality) {
    case QualityChoice::high: return 2;
    case QualityChoice::medium: return 1;
    case QualityChoice::low: return 0;
    case QualityChoice::automatic: break;
  }
  return -1;
}

GameSettings GameSettings::clamped() const {
  GameSettings s = *this;
  s.masterVolume = std::clamp(s.masterVolume, 0, 100);
  s.effectsVolume = std::clamp(s.effectsVolume, 0, 100);
  s.musicVolume = std::clamp(s.musicVolume, 0, 100);
  // The allowed caps have gaps between them, so the value snaps to the nearest entry where the
  // other fields are limited to a range.
  s.frameCap = nearestCap(s.frameCap);
  s.hudScale = std::clamp(s.hudScale, kMinHudScale, kMaxHudScale);
  s.deadzone = std::clamp(s.deadzone, 0, kMaxDeadzone);
  s.sensitivity = std::clamp(s.sensitivity, kMinSensitivity, kMaxSensitivity);
  return s;
}

GameSettings GameSettings::parse(const std::string& text) {
  GameSettings s;
  const json obj = json::parse(text, nullptr, false);
  // Malformed text yields a discarded value, which is not an object either, so this one test
  // covers both bad syntax and a different kind of JSON.
  if (!obj.is_object()) return s;
  // `s` still holds the defaults here, so each value_or falls back to the default of its own field
  // and one bad field does not affect the next.
  s.masterVolume = readInt(obj, "master", 0, 100).value_or(s.masterVolume);
  s.effectsVolume = readInt(obj, "effects", 0, 100).value_or(s.effectsVolume);
  s.musicVolume = readInt(obj, "music", 0, 100).value_or(s.musicVolume);
  s.quality = readChoice<QualityChoice>(obj, "quality", kQualityNames).value_or(s.quality);
  s.vsync = readBool(obj, "vsync").value_or(s.vsync);
  // A stored cap must equal a listed one after rounding. A stored 50 leaves the default in place,
  // whereas `clamped` would move it to 60.
  if (const auto cap = readInt(obj, "frameCap", 0, 1000);
      cap && std::find(std::begin(kFrameCaps), std::end(kFrameCaps), *cap) != std::end(kFrameCaps))
    s.frameCap = *cap;
  s.hudScale = readInt(obj, "hudScale", kMinHudScale, kMaxHudScale).value_or(s.hudScale);
  s.motion = readChoice<MotionChoice>(obj, "motion", kMotionNames).value_or(s.motion);
  s.camera = readChoice<CameraView>(obj, "camera", kCameraNames).value_or(s.camera);
  s.autoAccelerate = readBool(obj, "autoAccelerate").value_or(s.autoAccelerate);
  s.steeringAssist = readBool(obj, "steeringAssist").value_or(s.steeringAssist);
  s.deadzone = readInt(obj, "deadzone", 0, kMaxDeadzone).value_or(s.deadzone);
  s.sensitivity = readInt(obj, "sensitivity", kMinSensitivity, kMaxSensitivity).value_or(s.sensitivity);
  s.rumble = readBool(obj, "rumble").value_or(s.rumble);
  readBindings(obj, "keys", Device::keyboard, s);
  readBindings(obj, "pad", Device::pad, s);
  for (const auto& item : obj.items()) {
    // A named key rather than a structured binding, which clang before 16 cannot capture.
    const std::string& name = item.key();
    // Whatever is not in kKnown is kept as text, so a new setting must be added there as well as
    // read above. A field left off the list would be both read and stored as unknown.
    if (std::find_if(std::begin(kKnown), std::end(kKnown), [&](const char* k) { return name == k; }) ==
        std::end(kKnown))
      s.unknown[name] = item.value().dump();
  }
  return s;
}

std::string GameSettings::toJson() const {
  json out = json::object();
  // The kept fields are restored before the known ones are written, so on a shared name the
  // current value wins.
  restore(unknown, out);
  out["master"] = masterVolume;
  out["effects"] = effectsVolume;
  out["music"] = musicVolume;
  out["quality"] = qualityName(quality);
  out["vsync"] = vsync;
  out["frameCap"] = frameCap;
  out["hudScale"] = hudScale;
  out["motion"] = motionName(motion);
  out["camera"] = cameraName(camera);
  out["autoAccelerate"] = autoAccelerate;
  out["steeringAssist"] = steeringAssist;
  out["deadzone"] = deadzone;
  out["sensitivity"] = sensitivity;
  out["rumble"] = rumble;
  // Both tables are written in full, default bindings included, so a later change of the defaults
  // does not alter a record already saved.
  out["keys"] = writeBindings(*this, Device::keyboard);
  out["pad"] = writeBindings(*this, Device::pad);
  return out.dump();
}

}  // namespace race
