/*
 * Converts the variant record to and from JSON and supplies the merge rule for its fields. Loading
 * and merged writing go through the shared record helpers, given this record's type and store
 * keys. Choices are merged against a base, while times are merged by value alone.
 */
#include "race/variant_save.h"

#include <nlohmann/json.hpp>

#include "platform/store/kv_store.h"
#include "race/saved_record.h"

namespace race {

using nlohmann::json;

world::TrackVariant VariantSave::chosen() const {
  if (!variant) return world::TrackVariant::normal;
  // The field is public and can hold a string that parse() never checked, so an unknown slug is
  // handled here too.
  return world::variantFromSlug(*variant).value_or(world::TrackVariant::normal);
}

// This uses the same test as parse(), so a text that is not readable is one for which parse()
// returns an empty record.
bool VariantSave::readable(const std::string& text) { return jsonObject(text).has_value(); }

VariantSave VariantSave::parse(const std::string& text) {
  VariantSave s;
  const std::optional<json> read = jsonObject(text);
  if (!read) return s;
  const json& obj = *read;
  s.variant = readField<std::string>(obj, "variant", &json::is_string);
  // The read above only ensures a string; a slug that names no variant is dropped here, so it is
  // not written back later.
  if (s.variant && !world::variantFromSlug(*s.variant)) s.variant.reset();
  s.mirrorCup = readField<bool>(obj, "mirrorCup", &json::is_boolean);
  s.best = readTimes(obj, "best");
  s.bestLap = readTimes(obj, "bestLap");
  return s;
}

std::string VariantSave::toJson() const {
  json obj = json::object();
  if (variant) obj["variant"] = *variant;
  if (mirrorCup) obj["mirrorCup"] = *mirrorCup;
  if (!best.empty()) obj["best"] = best;
  if (!bestLap.empty()) obj["bestLap"] = bestLap;
  return obj.dump();
}

VariantSave VariantSave::merge(const VariantSave& stored, const VariantSave& mine, const VariantSave& base) {
  VariantSave out;
  // The base is needed because two differing choices alone do not show which side changed.
  out.variant = pick(stored.variant, mine.variant, base.variant);
  out.mirrorCup = pick(stored.mirrorCup, mine.mirrorCup, base.mirrorCup);
  out.best = stored.best;
  keepBetter(out.best, mine.best);
  out.bestLap = stored.bestLap;
  keepBetter(out.bestLap, mine.bestLap);
  return out;
}

VariantSave VariantSave::load(platform::KeyValueStore* store) {
  return loadRecord<VariantSave>(store, kVariantSaveKey);
}

VariantSave VariantSave::writeMerged(platform::KeyValueStore& store) const {
  return writeMergedRecord(*this, store, kVariantSaveKey, kUnreadableVariantSaveKey);
}

bool operator==(const VariantSave& a, const VariantSave& b) {
  // The base is left out, so records with equal contents match whatever they were last read from.
  return a.variant == b.variant && a.mirrorCup == b.mirrorCup && a.best == b.best && a.bestLap == b.bestLap;
}

}  // namespace race
