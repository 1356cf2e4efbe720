// A 2D drawing surface in the manner of an HTML canvas context, drawn with Cairo and Pango:
// rectangles, paths, arcs, ellipses, quadratic and cubic Bezier curves, linear and radial
// gradients, text in a named font, global opacity, drawing one surface onto another and the
// non-zero and even-odd fill rules. The origin is the top left, y points down, one unit is one
// pixel until a transform says otherwise. Colours are colour text ("#rrggbb", "rgba(...)").
//
// Used for the generated textures of the world, the minimap, swatches and the particle overlay.
// Pixels read back with `rgba()` are straight (not premultiplied) RGBA bytes, row 0 at the top.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas/gradient.h"

// The libraries' own struct tags, declared here so that users need not include the libraries.
// NOLINTBEGIN(bugprone-reserved-identifier)
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _PangoFontMap PangoFontMap;
// NOLINTEND(bugprone-reserved-identifier)

namespace canvas {

enum class FillRule { NonZero, EvenOdd };
enum class LineJoin { Miter, Round, Bevel };
enum class LineCap { Butt, Round, Square };
enum class TextAlign { Left, Center, Right };
enum class TextBaseline { Alphabetic, Top, Middle, Bottom };

struct TextMetrics {
  double width = 0.0;
  double ascent = 0.0;
  double descent = 0.0;
};

class Canvas {
 public:
  // A transparent surface of width x height pixels (sizes below 1 become 1).
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Resizes and clears the surface; drawing state goes back to its defaults.
  void resize(int width, int height);

  // Drawing state, kept on a stack by save/restore (with the transform and the clip).
  void save();
  void restore();
  void setFillStyle(std::string_view color);
  void setFillStyle(const Gradient& gradient);
  // A solid fill from channels in 0..1, for generated noise where text would only cost time.
  void setFillRgba(double r, double g, double b, double a);
  void setStrokeStyle(std::string_view color);
  void setStrokeStyle(const Gradient& gradient);
  void setGlobalAlpha(double alpha);  // 0..1; values outside are ignored, as a canvas does
  double globalAlpha() const;
  void setLineWidth(double width);
  void setLineJoin(LineJoin join);
  void setLineCap(LineCap cap);
  // CSS font shorthand: "[italic] [weight] <size>px <family>[, fallback...]", e.g.
  // "700 86px Fredoka, sans-serif".
  void setFont(std::string_view font);
  void setTextAlign(TextAlign align);
  // The fonts text is looked up in: the program's font map with the built-in fonts, or nullptr
  // (the default) for the system's fonts. The map must outlive the canvas's text calls.
  void setFontMap(PangoFontMap* fontMap) { fontMap_ = fontMap; }
  void setTextBaseline(TextBaseline baseline);

  // Transform.
  void translate(double x, double y);
  void rotate(double radians);
  void scale(double sx, double sy);
  void setTransform(double a, double b, double c, double d, double e, double f);
  void resetTransform();

  // Rectangles, drawn at once without touching the current path.
  void fillRect(double x, double y, double w, double h);
  void strokeRect(double x, double y, double w, double h);
  void clearRect(double x, double y, double w, double h);

  // Paths.
  void beginPath();
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void quadraticCurveTo(double cpx, double cpy, double x, double y);
  void bezierCurveTo(double cp1x, double cp1y, double cp2x, double cp2y, double x, double y);
  void arc(double x, double y, double radius, double startAngle, double endAngle, bool counterClockwise = false);
  void ellipse(double x, double y, double rx, double ry, double rotation, double startAngle, double endAngle,
               bool counterClockwise = false);
  void rect(double x, double y, double w, double h);
  void roundRect(double x, double y, double w, double h, double radius);
  void closePath();
  void fill(FillRule rule = FillRule::NonZero);
  void stroke();
  void clip(FillRule rule = FillRule::NonZero);

  // Text, positioned by the text align and baseline in force.
  void fillText(std::string_view text, double x, double y);
  void strokeText(std::string_view text, double x, double y);
  TextMetrics measureText(std::string_view text);

  // Draws another surface with its top left at (dx, dy), optionally scaled to dw x dh.
  void drawImage(const Canvas& source, double dx, double dy);
  void drawImage(const Canvas& source, double dx, double dy, double dw, double dh);

  // Straight RGBA bytes, width * height * 4, row 0 at the top.
  std::vector<std::uint8_t> rgba() const;
  // Straight RGBA of one pixel (transparent black outside the surface).
  std::uint32_t pixel(int x, int y) const;  // 0xRRGGBBAA

  // The underlying Cairo objects, for code that paints with Cairo directly (the overlay).
  cairo_t* cairo() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }

 private:
  struct State;
  void applySource(bool forStroke);
  void paintWithAlpha();
  void layoutText(std::string_view text, double x, double y, bool strokeIt);
  bool blendSolidRect(double x, double y, double w, double h);
  // Runs `draw` on a fresh path and puts the current path back afterwards, as the rectangle and
  // text calls of a 2D canvas leave the path alone.
  template <typename Draw>
  void onOwnPath(Draw draw);

  int width_ = 1;
  int height_ = 1;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  std::vector<State> states_;
  PangoFontMap* fontMap_ = nullptr;
};

}  // namespace canvas
