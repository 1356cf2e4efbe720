// Reading and writing season calendars. A downloaded or cached calendar must pass the shape test
// and stay within sane counts; fields beyond the tested ones read as empty when mistyped.
#include "meta/model/calendar_json.h"

#include <cctype>

#include "platform/net/bounded_json.h"

namespace meta {
namespace {

// Too many seasons or dates reject the whole calendar, while a text that is too long only empties
// its own field.
constexpr std::size_t kMaxSeasons = 64;
constexpr std::size_t kMaxDates = 64;
constexpr std::size_t kMaxText = 256;

// The type is tested first because `get_ref` needs a string. "eid" passes; "Eid" fails on its
// capital and "x" on its length.
bool validId(const Json& id) {
  if (!id.is_string()) return false;
  const auto& text = id.get_ref<const std::string&>();
  if (text.size() < 2 || text.size() > 24) return false;
  for (char c : text)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  return true;
}

bool validColour(const Json& colour) {
  if (!colour.is_string()) return false;
  const auto& text = colour.get_ref<const std::string&>();
  if (text.size() != 7 || text[0] != '#') return false;
  // isxdigit is undefined for negative values, which a plain char can hold for bytes above 127,
  // hence the cast.
  for (std::size_t i = 1; i < 7; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

// Missing, mistyped and overlong fields all read as empty, so a caller cannot tell them apart. The
// length is counted in bytes.
std::string textOf(const Json& record, const char* name) {
  const auto it = record.find(name);
  if (it == record.end() || !it->is_string()) return {};
  const auto& text = it->get_ref<const std::string&>();
  return text.size() <= kMaxText ? text : std::string{};
}

// Expects a record that has passed `calendarValid`: `at` below throws when the palette is missing.
SeasonDef readSeason(const Json& record) {
  SeasonDef def;
  def.id = textOf(record, "id");
  def.name = textOf(record, "name");
  def.kind = textOf(record, "kind");
  def.from = textOf(record, "from");
  def.to = textOf(record, "to");
  def.motif = textOf(record, "motif");
  def.particles = textOf(record, "particles");
  def.tagline = textOf(record, "tagline");
  const Json& palette = record.at("palette");
  // Only the base colour has been tested as a colour; the other four may be empty or hold other
  // text.
  def.palette = {textOf(palette, "base"), textOf(palette, "deep"), textOf(palette, "light"), textOf(palette, "accent"),
                 textOf(palette, "glow")};
  const auto dates = record.find("dates");
  if (dates != record.end() && dates->is_array()) {
    for (const auto& pair : *dates) {
      // A malformed pair is dropped by itself and the others are kept. The dates are taken as
      // plain text, neither parsed nor put in order.
      if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string() &&
          pair[0].get_ref<const std::string&>().size() <= kMaxText &&
          pair[1].get_ref<const std::string&>().size() <= kMaxText)
        def.dates.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
    }
  }
  return def;
}

}  // namespace

// Tests only what reading relies on. An empty season list passes, and repeated ids are not looked
// for.
bool calendarValid(const Json& value) {
  if (!value.is_object()) return false;
  const auto v = value.find("v");
  // The test for a missing field must come first, since the iterator may not be read at the end.
  if (v == value.end() || readAmount(*v) != 1) return false;
  const auto seasons = value.find("seasons");
  if (seasons == value.end() || !seasons->is_array()) return false;
  for (const auto& season : *seasons) {
    if (!season.is_object()) return false;
    const auto id = season.find("id");
    const auto name = season.find("name");
    const auto palette = season.find("palette");
    if (id == season.end() || !validId(*id)) return false;
    if (name == season.end() || !name->is_string()) return false;
    if (palette == season.end() || !palette->is_object()) return false;
    const auto base = palette->find("base");
    if (base == palette->end() || !validColour(*base)) return false;
  }
  return true;
}

std::optional<SeasonCalendar> parseCalendar(const std::string& text) {
  const auto parsed = platform::parseBoundedJson(text);
  // The shape test has to pass before `at` and `readSeason` are used, as both count on the fields
  // being there.
  if (!parsed || !calendarValid(*parsed)) return std::nullopt;
  const Json& seasons = parsed->at("seasons");
  if (seasons.size() > kMaxSeasons) return std::nullopt;
  // The format number is not copied from the text, since the test above lets only 1 through.
  SeasonCalendar calendar;
  calendar.updated = textOf(*parsed, "updated");
  for (const auto& season : seasons) {
    const auto dates = season.find("dates");
    // Counts the raw list, before malformed pairs are dropped: 65 entries reject the calendar even
    // if some of them would have been skipped.
    if (dates != season.end() && dates->is_array() && dates->size() > kMaxDates) return std::nullopt;
    calendar.seasons.push_back(readSeason(season));
  }
  return calendar;
}

// Leaves out empty `from`, `to` and `dates`; `readSeason` reads missing fields as empty, so they
// come back the same.
Json toJson(const SeasonCalendar& calendar) {
  Json seasons = Json::array();
  for (const auto& def : calendar.seasons) {
    Json season = {{"id", def.id}, {"name", def.name}, {"kind", def.kind}};
    if (!def.from.empty()) season["from"] = def.from;
    if (!def.to.empty()) season["to"] = def.to;
    if (!def.dates.empty()) {
      season["dates"] = Json::array();
      for (const auto& [start, end] : def.dates) season["dates"].push_back(Json::array({start, end}));
    }
    season["motif"] = def.motif;
    season["particles"] = def.particles;
    season["tagline"] = def.tagline;
    season["palette"] = {{"base", def.palette.base},
                         {"deep", def.palette.deep},
                         {"light", def.palette.light},
                         {"accent", def.palette.accent},
                         {"glow", def.palette.glow}};
    seasons.push_back(std::move(season));
  }
  return {{"v", calendar.v}, {"updated", calendar.updated}, {"seasons", std::move(seasons)}};
}

}  // namespace meta
