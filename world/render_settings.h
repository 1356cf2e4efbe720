// The renderer's settings as plain data: the GL renderer reads them, the world decides them.
// Defaults are those of a desktop with a mouse; `forDisplay` adjusts them for touch screens and
// the display's scale factor.
#pragma once

namespace world {

enum class ToneMapping { None, AcesFilmic };

struct RenderSettings {
  bool antialias = true;
  bool highPerformance = true;  // power preference
  float pixelRatio = 1.0f;
  bool shadows = true;  // shadow maps, percentage-closer filtered
  int shadowMapSize = 2048;
  bool srgbOutput = true;
  ToneMapping toneMapping = ToneMapping::AcesFilmic;
  float exposure = 1.05f;

  // Antialiasing off with a coarse (touch) pointer; pixel ratio min(display scale, or 1 when the
  // display gives none; 1.5 with a coarse pointer, else 2); shadow map 1024 with a coarse pointer.
  static RenderSettings forDisplay(bool coarsePointer, float displayScale);
};

}  // namespace world
