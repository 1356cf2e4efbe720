#include "platform/overlay/text_engine.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/overlay/memory_faces.h"
#include "platform/overlay/woff.h"

namespace overlay {

namespace {

// Family names are pasted into an XML snippet in `addFont`; an unescaped '&' or '<' in a name
// would break its parsing.
std::string xmlEscape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

// A rule for requests of the family `from`: with `mode` "assign" they ask for `to` instead; with
// "append" the families `to` follow it, and with "prepend_first" they lead the whole request, all
// bound strongly, so ahead of the system's fallbacks.
bool addFamilyRule(FcConfig* config, std::string_view from, const char* mode, std::span<const std::string> to) {
  std::string xml = "<?xml version=\"1.0\"?><fontconfig><match target=\"pattern\"><test name=\"family\"><string>" +
                    xmlEscape(from) + "</string></test><edit name=\"family\" mode=\"" + mode + "\" binding=\"strong\">";
  for (const std::string& family : to) xml += "<string>" + xmlEscape(family) + "</string>";
  xml += "</edit></match></fontconfig>";
  return FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcFalse);
}

bool addFamilyRule(FcConfig* config, std::string_view from, const char* mode, const std::string& to) {
  return addFamilyRule(config, from, mode, std::span<const std::string>(&to, 1));
}

// A rule that scales the bitmaps of the font family `family` (colour emoji are drawn at one size)
// to the size asked for, as the rule of that name in the usual system configuration does; it
// steps aside where such a rule has scaled them already, so they are never scaled twice.
bool addBitmapScaleRule(FcConfig* config, std::string_view family) {
  const std::string xml =
      "<?xml version=\"1.0\"?><fontconfig><match target=\"font\"><test name=\"family\"><string>" + xmlEscape(family) +
      "</string></test><test name=\"outline\"><bool>false</bool></test>"
      "<test name=\"pixelsizefixupfactor\" qual=\"all\" compare=\"eq\"><double>-1</double></test>"
      "<edit name=\"pixelsizefixupfactor\" mode=\"assign\"><divide><name target=\"pattern\">pixelsize</name>"
      "<name target=\"font\">pixelsize</name></divide></edit>"
      "<edit name=\"matrix\" mode=\"assign\"><times><name>matrix</name><matrix><name>pixelsizefixupfactor</name>"
      "<double>0</double><double>0</double><name>pixelsizefixupfactor</name></matrix></times></edit>"
      "<edit name=\"size\" mode=\"assign\"><divide><name>size</name><name>pixelsizefixupfactor</name></divide></edit>"
      "</match></fontconfig>";
  return FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcFalse);
}

// TrueType (1.0 or "true") or OpenType ("OTTO") tables, or a collection ("ttcf").
bool isPlainFont(std::span<const std::uint8_t> b) {
  if (b.size() < 12) return false;
  const std::string_view head(reinterpret_cast<const char*>(b.data()), 4);
  // The explicit length of 4 is needed because the first tag starts with a zero byte, which would
  // otherwise end the literal at once.
  return head == std::string_view("\0\1\0\0", 4) || head == "true" || head == "OTTO" || head == "ttcf";
}

// The caller owns the result and must free it. The size is absolute, in pixels rather than points:
// 16 px becomes 16 * 1024 = 16384 Pango units.
PangoFontDescription* describe(std::string_view family, float sizePx, int weight) {
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, std::string(family).c_str());
  pango_font_description_set_absolute_size(desc, sizePx * PANGO_SCALE);
  pango_font_description_set_weight(desc, static_cast<PangoWeight>(weight));
  return desc;
}

// Upper-casing can change the byte length ("ß" becomes "SS"), so byte offsets into the original
// text do not carry over to the result.
std::string transformed(const std::string& text, bool upper) {
  if (!upper) return text;
  gchar* up = g_utf8_strup(text.c_str(), static_cast<gssize>(text.size()));
  std::string out(up);
  g_free(up);
  return out;
}

// Maps 0..1 onto Pango's 16-bit colour range: 1 gives 65535, and 0.5 gives 32767.5, rounded to
// 32768. Clamping first keeps the cast from wrapping.
std::uint16_t channel16(float v) { return static_cast<std::uint16_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535)); }

}  // namespace

// The cache owns the one reference that `pango_layout_new` returned in `measure`; copying is
// disabled so it is released once.
TextLayoutCache::~TextLayoutCache() { g_object_unref(layout_); }

TextEngine::TextEngine() {
  // The system's configuration and fonts give fallback glyphs and colour emoji; the built-in
  // fonts are added to this private copy only, never to the process-wide one.
  config_ = FcInitLoadConfigAndFonts();
  fontMap_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  if (config_ && fontMap_) pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_), config_);
  // Glyphs are drawn as the options below say on every machine, whatever its own font rules say
  // or, with none (the Windows program's configuration has no rules), what fontconfig assumes.
  if (config_) {
    static constexpr char kRenderRule[] =
        "<?xml version=\"1.0\"?><fontconfig><match target=\"font\">"
        "<edit name=\"antialias\" mode=\"assign\"><bool>true</bool></edit>"
        "<edit name=\"hinting\" mode=\"assign\"><bool>true</bool></edit>"
        "<edit name=\"hintstyle\" mode=\"assign\"><const>hintslight</const></edit>"
        "<edit name=\"rgba\" mode=\"assign\"><const>none</const></edit>"
        "</match></fontconfig>";
    FcConfigParseAndLoadFromMemory(config_, reinterpret_cast<const FcChar8*>(kRenderRule), FcFalse);
  }
  context_ = pango_font_map_create_context(fontMap_);
  cairo_font_options_t* options = cairo_font_options_create();
  // Unhinted metrics keep measurements the same at every display scale.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context_, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context_, FALSE);
  // Cairo on Windows sets up its locks when it first draws; text measured before anything was
  // drawn (a layout worked out ahead of its first paint) would otherwise wait on a lock forever.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(scratch);
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
}

TextEngine::~TextEngine() {
  g_object_unref(context_);
  g_object_unref(fontMap_);
  if (config_) FcConfigDestroy(config_);
}

std::optional<std::string> TextEngine::addFace(std::span<const std::uint8_t> bytes, const std::string& rename,
                                               bool* outlines) {
  if (!config_ || bytes.empty()) return std::nullopt;
  // The shaper reads plain font tables only, so WOFF files are unpacked first.
  std::optional<std::vector<std::uint8_t>> unwrapped;
  if (isWoff(bytes)) {
    unwrapped = unwrapWoff(bytes);
    if (!unwrapped) return std::nullopt;
    bytes = *unwrapped;
  }
  if (!isPlainFont(bytes)) return std::nullopt;
  // Fontconfig and the renderer read the face from memory; the shaper reads a copy of the file,
  // named to it in UTF-8, which it opens by wide name on Windows.
  FcPattern* font = MemoryFaces::describe(bytes);
  if (!font) return std::nullopt;
  const auto file = fontFiles_.write(bytes);
  const std::u8string fileName = file.u8string();
  if (file.empty() || !FcPatternDel(font, FC_FILE) ||
      !FcPatternAddString(font, FC_FILE, reinterpret_cast<const FcChar8*>(fileName.c_str()))) {
    FcPatternDestroy(font);
    return std::nullopt;
  }
  if (!rename.empty()) {
    FcPatternDel(font, FC_FAMILY);
    FcPatternDel(font, FC_FAMILYLANG);
    FcPatternAddString(font, FC_FAMILY, reinterpret_cast<const FcChar8*>(rename.c_str()));
  }
  FcChar8* actual = nullptr;
  std::string actualFamily;
  if (FcPatternGetString(font, FC_FAMILY, 0, &actual) == FcResultMatch) actualFamily = reinterpret_cast<char*>(actual);
  FcBool outline = FcTrue;
  if (outlines) *outlines = FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || outline;
  FcConfigSubstitute(config_, font, FcMatchScan);
  // The configuration is this engine's own, so its set of system fonts may take the face.
  FcFontSet* fonts = FcConfigGetFonts(config_, FcSetSystem);
  if (!fonts || !FcFontSetAdd(fonts, font)) {
    FcPatternDestroy(font);
    return std::nullopt;
  }
  return actualFamily;
}

bool TextEngine::addFont(std::span<const std::uint8_t> bytes, std::string_view family) {
  const std::optional<std::string> actualFamily = addFace(bytes, {}, nullptr);
  if (!actualFamily) return false;
  // Font files often carry a family name other than the one the game asks for; make the
  // requested name lead to the file's own.
  if (!actualFamily->empty() && *actualFamily != family) addFamilyRule(config_, family, "assign", *actualFamily);
  if (!actualFamily->empty() && std::find(named_.begin(), named_.end(), *actualFamily) == named_.end()) {
    named_.push_back(*actualFamily);
    // Rules apply in the order they were made: this family takes every glyph font at once.
    if (!glyphFamilies_.empty()) addFamilyRule(config_, *actualFamily, "append", glyphFamilies_);
  }
  if (!emojiFallback_ && !actualFamily->empty()) emojiFallback_ = fallBackFromEmojiTo(*actualFamily);
  pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap_));
  return true;
}

bool TextEngine::addGlyphFont(std::span<const std::uint8_t> bytes) {
  // A family name of the engine's own, so that a system font of the same name (the source the
  // glyphs were cut from) never stands in for it.
  const std::string family = "skidlark glyphs " + std::to_string(glyphFamilies_.size() + 1);
  bool outlines = true;
  if (!addFace(bytes, family, &outlines)) return false;
  if (!outlines) addBitmapScaleRule(config_, family);
  // The families named so far take it after the glyph fonts before it; it follows the last of
  // those, so families named later, which take them all in one rule, keep the same order.
  if (glyphFamilies_.empty()) {
    for (const std::string& named : named_) addFamilyRule(config_, named, "append", family);
  } else {
    addFamilyRule(config_, glyphFamilies_.back(), "append", family);
  }
  // Pango asks for the family "emoji" for runs of emoji, which the system's configuration leads
  // to its own colour font: the glyph fonts come before everything there. Each character is in
  // one glyph font only, so their order among themselves does not matter.
  addFamilyRule(config_, "emoji", "prepend_first", family);
  // Pango measures a font against a line of sample text in the user's language, which a glyph
  // font lacks: that line falls back to the interface font, loaded anyway, instead of loading a
  // whole system font that nothing on screen is drawn in.
  if (!named_.empty()) addFamilyRule(config_, family, "append", named_.front());
  glyphFamilies_.push_back(family);
  pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap_));
  return true;
}

bool TextEngine::fallBackFromEmojiTo(const std::string& family) {
  // Pango measures every font it uses against a line of sample text in the user's language. The
  // colour emoji font has no letters, so for an emoji that line falls back to the system's
  // sans-serif and loads a whole system font (a megabyte) that nothing on screen is drawn in.
  // Falling back to the built-in font instead, which is loaded anyway, changes no shaped text:
  // what the emoji font covers it still draws, and the letters come from the built-in font.
  FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>("emoji"));
  if (!want) return false;
  FcConfigSubstitute(config_, want, FcMatchPattern);
  FcDefaultSubstitute(want);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(config_, want, &result);
  FcPatternDestroy(want);
  if (!found) return false;
  FcChar8* name = nullptr;
  FcBool color = FcFalse;
  std::string emojiFamily;
  if (FcPatternGetString(found, FC_FAMILY, 0, &name) == FcResultMatch &&
      FcPatternGetBool(found, FC_COLOR, 0, &color) == FcResultMatch && color)
    emojiFamily = reinterpret_cast<char*>(name);
  FcPatternDestroy(found);
  if (emojiFamily.empty()) return false;
  return addFamilyRule(config_, emojiFamily, "append", family);
}

// Loads the font the way layout would and asks the result for its name. The 16 pixel size only
// completes the request. Returns an empty string if no font loads.
std::string TextEngine::resolvedFamily(std::string_view family, int weight) const {
  PangoFontDescription* desc = describe(family, 16, weight);
  PangoFont* font = pango_font_map_load_font(fontMap_, context_, desc);
  pango_font_description_free(desc);
  if (!font) return {};
  PangoFontDescription* got = pango_font_describe(font);
  std::string out = pango_font_description_get_family(got) ? pango_font_description_get_family(got) : "";
  pango_font_description_free(got);
  g_object_unref(font);
  return out;
}

TextMetrics TextEngine::measure(Element& element, std::unique_ptr<TextLayoutCache>& cache, float maxWidth) const {
  const ComputedStyle& s = element.computed();
  // -1 stands for no wrapping. A negative or infinite limit, or a style that forbids wrapping,
  // ends up there.
  float wrapWidth = s.textWrap && maxWidth >= 0 && std::isfinite(maxWidth) ? maxWidth : -1;
  // The key covers everything that changes the shaped text, packed as raw bytes.
  std::string key = s.fontFamily;
  auto pack = [&key](const auto& v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
  pack(s.fontSize);
  pack(s.fontWeight);
  pack(s.letterSpacingEm);
  pack(s.lineHeight);
  pack(s.uppercase);
  pack(s.tabularNums);
  pack(s.textAlign);
  for (const TextSpan& span : element.spans()) {
    // The length goes in front of the text so that span boundaries count: "ab" + "c" and "a" +
    // "bc" would otherwise give the same text bytes.
    pack(span.text.size());
    key += span.text;
    pack(span.weight);
    pack(span.color);
  }
  if (!cache) cache = std::make_unique<TextLayoutCache>(pango_layout_new(context_));
  PangoLayout* layout = cache->layout_;
  // A fresh cache has an empty key, while `key` holds at least the packed numbers, so the first
  // call always builds.
  const bool rebuilt = cache->key_ != key;
  if (rebuilt) {
    cache->key_ = std::move(key);
    std::string text;
    PangoAttrList* attrs = pango_attr_list_new();
    for (const TextSpan& span : element.spans()) {
      const std::string part = transformed(span.text, s.uppercase);
      // Pango attribute ranges are byte offsets into the final text, so they are taken from the
      // transformed string as it grows, not from the span's own length.
      const auto start = static_cast<guint>(text.size());
      text += part;
      const auto end = static_cast<guint>(text.size());
      // A weight of 0 adds no attribute, so the span inherits the element's weight from the font
      // description.
      if (span.weight > 0) {
        PangoAttribute* a = pango_attr_weight_new(static_cast<PangoWeight>(span.weight));
        a->start_index = start;
        a->end_index = end;
        pango_attr_list_insert(attrs, a);
      }
      // A span with a transparent colour gets no colour attribute and is drawn in the source
      // colour current at `draw`.
      if (span.color.visible()) {
        PangoAttribute* c =
            pango_attr_foreground_new(channel16(span.color.r), channel16(span.color.g), channel16(span.color.b));
        c->start_index = start;
        c->end_index = end;
        pango_attr_list_insert(attrs, c);
        // Pango's foreground attribute carries no alpha, so opacity needs a second attribute over
        // the same range. The list takes ownership of each inserted attribute.
        PangoAttribute* a = pango_attr_foreground_alpha_new(channel16(span.color.a));
        a->start_index = start;
        a->end_index = end;
        pango_attr_list_insert(attrs, a);
      }
    }
    cache->lead_ = cache->trail_ = 0;
    if (s.letterSpacingEm != 0) {
      pango_attr_list_insert(
          attrs, pango_attr_letter_spacing_new(static_cast<int>(s.letterSpacingEm * s.fontSize * PANGO_SCALE)));
      // Spacing follows every letter, the last one too, so spaced text centres as it does on
      // the web; the line itself only spaces between letters.
      cache->trail_ = s.letterSpacingEm * s.fontSize;
    }
    if (s.tabularNums) {
      // Equal-width digits: the font's own tabular figures where it has them, and otherwise
      // spacing that pads every digit to the widest one, centred in its cell.
      pango_attr_list_insert(attrs, pango_attr_font_features_new("tnum"));
      // The advances are measured with "tnum" on, so a font with tabular figures gives ten equal
      // values, `extra` is 0 below and no padding is added.
      const auto& adv = digitAdvances(s);
      const float widest = *std::max_element(adv.begin(), adv.end());
      const float base = s.letterSpacingEm * s.fontSize;
      for (std::size_t i = 0; i < text.size(); ++i) {
        // Scanning bytes works on UTF-8, because the bytes of multi-byte characters are all 0x80
        // or above and cannot look like a digit.
        if (text[i] < '0' || text[i] > '9') continue;
        const float extra = widest - adv[static_cast<std::size_t>(text[i] - '0')];
        if (extra <= 0) continue;
        // This attribute overrides the whole-text letter spacing for its byte, so `base` has to be
        // included again.
        PangoAttribute* a = pango_attr_letter_spacing_new(static_cast<int>((base + extra) * PANGO_SCALE));
        a->start_index = static_cast<guint>(i);
        a->end_index = static_cast<guint>(i + 1);
        pango_attr_list_insert(attrs, a);
        // Spacing is dropped at the ends of a line; give that half back.
        if (i == 0) cache->lead_ = extra / 2;
        // With a widest digit of 10 px and a '1' of 6 px, `extra` is 4, so a final '1' adds 2 px
        // to the trailing room. It adds to any letter spacing already there, where `lead_` is
        // simply set.
        if (i + 1 == text.size()) cache->trail_ += extra / 2;
      }
    }
    if (s.lineHeight > 0)
      pango_attr_list_insert(
          attrs, pango_attr_line_height_new_absolute(static_cast<int>(s.lineHeight * s.fontSize * PANGO_SCALE)));
    PangoFontDescription* desc = describe(s.fontFamily, s.fontSize, s.fontWeight);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
    // Breaks between words where possible and inside a word only when it is too long for a line.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, s.textAlign == TextAlign::Center  ? PANGO_ALIGN_CENTER
                                       : s.textAlign == TextAlign::Right ? PANGO_ALIGN_RIGHT
                                                                         : PANGO_ALIGN_LEFT);
  }
  if (rebuilt) {
    // The first pass measures without a width to learn the unwrapped size. Setting `width_` to -2
    // afterwards matches neither -1 nor a real width, so no earlier measurement passes for
    // current.
    pango_layout_set_width(layout, -1);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    cache->natural_ = static_cast<float>(logical.width) / PANGO_SCALE;
    cache->width_ = -2;
  }
  // Text that fits on one line is never handed a wrapping width, which rounding could break.
  if (wrapWidth >= 0 && wrapWidth + 0.5f >= cache->natural_) wrapWidth = -1;
  // With a natural width of 120.3, a limit of 120 passes the half-pixel tolerance above and stays
  // unwrapped, while 100 wraps. An unchanged key and width skip straight to the stored metrics.
  if (rebuilt || cache->width_ != wrapWidth) {
    cache->width_ = wrapWidth;
    pango_layout_set_width(layout, wrapWidth < 0 ? -1 : static_cast<int>(std::ceil(wrapWidth * PANGO_SCALE)));
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    // With a wrapping width, alignment happens inside that width; report the natural width so
    // shrink-to-fit boxes stay tight.
    int natural = logical.width;
    // Two lines of 180 and 90 px wrapped at 200 report 180, the widest line, not 200.
    if (wrapWidth >= 0) {
      natural = 0;
      for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
        PangoRectangle line;
        pango_layout_line_get_extents(static_cast<PangoLayoutLine*>(l->data), nullptr, &line);
        natural = std::max(natural, line.width);
      }
    }
    cache->metrics_ = {static_cast<float>(natural) / PANGO_SCALE + cache->lead_ + cache->trail_,
                       static_cast<float>(logical.height) / PANGO_SCALE,
                       static_cast<float>(pango_layout_get_baseline(layout)) / PANGO_SCALE};
  }
  return cache->metrics_;
}

// Results are kept per family, size and weight, since `measure` needs them at each rebuild with
// tabular digits. The returned reference stays valid as more fonts are added, because `std::map`
// does not move its entries.
const std::array<float, 10>& TextEngine::digitAdvances(const ComputedStyle& s) const {
  const std::string key = s.fontFamily + '|' + std::to_string(s.fontSize) + '|' + std::to_string(s.fontWeight);
  if (auto it = digits_.find(key); it != digits_.end()) return it->second;
  std::array<float, 10> adv{};
  PangoLayout* scratch = pango_layout_new(context_);
  PangoFontDescription* desc = describe(s.fontFamily, s.fontSize, s.fontWeight);
  pango_layout_set_font_description(scratch, desc);
  pango_font_description_free(desc);
  PangoAttrList* attrs = pango_attr_list_new();
  pango_attr_list_insert(attrs, pango_attr_font_features_new("tnum"));
  pango_layout_set_attributes(scratch, attrs);
  pango_attr_list_unref(attrs);
  for (int d = 0; d < 10; ++d) {
    const char digit = static_cast<char>('0' + d);
    pango_layout_set_text(scratch, &digit, 1);
    PangoRectangle logical;
    pango_layout_get_extents(scratch, nullptr, &logical);
    adv[static_cast<std::size_t>(d)] = static_cast<float>(logical.width) / PANGO_SCALE;
  }
  g_object_unref(scratch);
  return digits_.emplace(key, adv).first->second;
}

// `index` counts bytes of the text after any upper-casing. The leading room is added because
// `draw` shifts the glyphs by the same amount; the two must stay in step.
float TextEngine::caretX(const TextLayoutCache& cache, int index) {
  PangoRectangle pos;
  pango_layout_index_to_pos(cache.layout(), index, &pos);
  return static_cast<float>(pos.x) / PANGO_SCALE + cache.leadingRoom();
}

void TextEngine::draw(cairo_t* cr, const TextLayoutCache& cache, float x, float y) {
  cairo_move_to(cr, x + cache.leadingRoom(), y);
  pango_cairo_show_layout(cr, cache.layout());
}

}  // namespace overlay
