/*
 * Builds the brand's pictures as SVG text and returns them as strings, without writing a file. One
 * set of shapes in a 64-unit box is placed at different scales in the mark, the tile, the maskable
 * icon and the logo. The logo's word is laid out by Pango and turned into path commands through
 * Cairo, so showing it needs no font. A separate function puts a PNG into an SVG that already
 * exists. The logo and that function return an empty string when they have no outline or no
 * picture to work with.
 */
#include "content/gen/brand_art.h"

#include <glib.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace content {
namespace {

// Fixed two-decimal numbers keep the files stable and small.
std::string num(double v) {
  char buffer[32];
  // Values that would round to zero become plain 0, so -0.004 does not come out as "-0.00".
  std::snprintf(buffer, sizeof buffer, "%.2f", std::abs(v) < 0.005 ? 0.0 : v);
  std::string s = buffer;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The point goes last: "3.00" loses its zeros and then the point, and "2.50" becomes "2.5".
  // Stripping stops at the point, so "100.00" keeps the zeros of its whole part.
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// One SVG path command with its `points` points: "M1 2", "L3 4", "C1 2 3 4 5 6".
void appendCommand(std::string& out, char command, const cairo_path_data_t* d, int points) {
  out.push_back(command);
  // d[0] is Cairo's header, so the points start at d[1].
  for (int k = 1; k <= points; ++k) {
    if (k > 1) out.push_back(' ');
    out.append(num(d[k].point.x));
    out.push_back(' ');
    out.append(num(d[k].point.y));
  }
}

// The spark and orbit inside a 64 × 64 box; shared by the mark, the tile and the logo.
std::string markShapes(const std::string& prefix) {
  // The prefix goes in front of the gradient ids, so that several of these pictures in one page
  // don't pick up each other's gradients.
  return "<defs>"
         "<radialGradient id=\"" +
         prefix +
         "glow\" cx=\"32\" cy=\"32\" r=\"30\" gradientUnits=\"userSpaceOnUse\">"
         "<stop offset=\"0\" stop-color=\"#ffe9a3\" stop-opacity=\"0.55\"/>"
         "<stop offset=\"1\" stop-color=\"#ffd23a\" stop-opacity=\"0\"/></radialGradient>"
         "<linearGradient id=\"" +
         prefix +
         "spark\" x1=\"16\" y1=\"8\" x2=\"48\" y2=\"56\" gradientUnits=\"userSpaceOnUse\">"
         "<stop offset=\"0\" stop-color=\"#fff3c4\"/><stop offset=\"0.55\" stop-color=\"#ffd23a\"/>"
         "<stop offset=\"1\" stop-color=\"#ff9a3c\"/></linearGradient>"
         "</defs>"
         "<circle cx=\"32\" cy=\"32\" r=\"30\" fill=\"url(#" +
         prefix +
         "glow)\"/>"
         "<path d=\"M13.5 41.5A21 11 -28 1 1 50.5 22.5\" fill=\"none\" stroke=\"#5cbde0\" stroke-width=\"4\" "
         "stroke-linecap=\"round\"/>"
         "<path d=\"M32 7C33.6 23.4 40.6 30.4 57 32C40.6 33.6 33.6 40.6 32 57C30.4 40.6 23.4 33.6 7 32"
         "C23.4 30.4 30.4 23.4 32 7Z\" fill=\"url(#" +
         prefix +
         "spark)\"/>"
         "<circle cx=\"50.5\" cy=\"22.5\" r=\"3.6\" fill=\"#9be3ff\"/>";
}

}  // namespace

std::string markSvg() {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 64\" width=\"64\" height=\"64\">"
         "<title>lumora</title>" +
         markShapes("m-") + "</svg>\n";
}

// A scale of 0.8 makes the mark's box 51.2 units wide, and (64 - 51.2) / 2 gives the 6.4 offset
// that centres it, so the two numbers must change together.
std::string tileSvg() {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 64\" width=\"64\" height=\"64\">"
         "<title>lumora</title>"
         "<defs><linearGradient id=\"t-bg\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"64\" gradientUnits=\"userSpaceOnUse\">"
         "<stop offset=\"0\" stop-color=\"#26314f\"/><stop offset=\"1\" stop-color=\"#131824\"/>"
         "</linearGradient></defs>"
         "<rect x=\"1\" y=\"1\" width=\"62\" height=\"62\" rx=\"14\" fill=\"url(#t-bg)\"/>"
         "<g transform=\"translate(6.4 6.4) scale(0.8)\">" +
         markShapes("t-") + "</g></svg>\n";
}

// Platforms may crop a maskable icon to their own shape, so the background fills the square
// without rounded corners and the mark is smaller: 0.6 leaves 12.8 units on each side, and the
// glow ends 18 units from the centre.
std::string maskableSvg() {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 64\" width=\"64\" height=\"64\">"
         "<title>lumora</title>"
         "<rect width=\"64\" height=\"64\" fill=\"#131824\"/>"
         "<g transform=\"translate(12.8 12.8) scale(0.6)\">" +
         markShapes("k-") + "</g></svg>\n";
}

TextOutline textOutline(FontRegistry& fonts, const std::string& text, const std::string& font) {
  TextOutline out;
  // Cairo needs a surface for a context, but only a path is taken from it, so 8 x 8 pixels do for
  // text of any length.
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_A8, 8, 8), &cairo_surface_destroy);
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), &cairo_destroy);
  PangoContext* context = pango_font_map_create_context(fonts.fontMap());
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* description = pango_font_description_from_string(font.c_str());
  pango_layout_set_font_description(layout, description);
  pango_layout_set_text(layout, text.c_str(), -1);
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  out.x = ink.x;
  out.y = ink.y;
  out.width = ink.width;
  out.height = ink.height;
  pango_cairo_layout_path(cr.get(), layout);
  cairo_path_t* path = cairo_copy_path(cr.get());
  // Each header is followed by its points and its length covers both, so a curve advances the
  // index by 4 and a close by 1.
  for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
    const cairo_path_data_t* d = &path->data[i];
    switch (d->header.type) {
      case CAIRO_PATH_MOVE_TO: appendCommand(out.pathData, 'M', d, 1); break;
      case CAIRO_PATH_LINE_TO: appendCommand(out.pathData, 'L', d, 1); break;
      case CAIRO_PATH_CURVE_TO: appendCommand(out.pathData, 'C', d, 3); break;
      case CAIRO_PATH_CLOSE_PATH: out.pathData += "Z"; break;
    }
  }
  cairo_path_destroy(path);
  pango_font_description_free(description);
  g_object_unref(layout);
  g_object_unref(context);
  return out;
}

std::string logoSvg(FontRegistry& fonts) {
  const TextOutline word = textOutline(fonts, "lumora", "Fredoka Bold 100px");
  if (word.pathData.empty()) return {};
  // Mark at 120 units high on the left, the word to its right, centred on the same line.
  const double markSize = 124, gap = 18, height = 132;
  // Used only in the layout sums below. The word's transform is a plain translation, so the
  // letters are drawn at the size of the 100px outline.
  const double wordScale = 1.0;
  // Taking off the ink's own offset makes the letters start right after the gap: with word.x at 5
  // the shift is 137, and the ink begins at 142.
  const double wordX = markSize + gap - word.x * wordScale;
  // With an ink height of 72 and word.y at 30 this gives 30 - 30 + 4 = 4, which puts the ink's top
  // at 34, four units below exact centring.
  const double wordY = (height - word.height * wordScale) / 2 - word.y * wordScale + 4;
  const double width = markSize + gap + word.width * wordScale + 6;
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + num(width) + " " + num(height) + "\" width=\"" +
         num(width) + "\" height=\"" + num(height) +
         "\">"
         "<title>lumora</title>"
         "<defs><linearGradient id=\"l-word\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
         "<stop offset=\"0\" stop-color=\"#ffffff\"/><stop offset=\"1\" stop-color=\"#dfe9f5\"/>"
         "</linearGradient></defs>"
         "<g transform=\"translate(0 " +
         num((height - markSize) / 2) + ") scale(" + num(markSize / 64) + ")\">" + markShapes("l-") +
         "</g>"
         "<path transform=\"translate(" +
         num(wordX) + " " + num(wordY) + ")\" fill=\"url(#l-word)\" d=\"" + word.pathData + "\"/></svg>\n";
}

std::string withEmbeddedPicture(std::string_view svg, std::span<const std::uint8_t> png, int width, int height) {
  // The last closing tag belongs to the root element, so the picture ends up inside it.
  const auto close = svg.rfind("</svg>");
  if (close == std::string_view::npos || png.empty()) return {};
  gchar* encoded = g_base64_encode(png.data(), png.size());
  std::string out(svg.substr(0, close));
  // Inside defs the picture is not drawn by itself; it shows only where something refers to its
  // id.
  out += "<defs><image id=\"picture\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
         "\" href=\"data:image/png;base64,";
  out += encoded;
  out += "\"/></defs>";
  out += svg.substr(close);
  g_free(encoded);
  return out;
}

}  // namespace content
