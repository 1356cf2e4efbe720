// The fixed objects of the 3D world, made once at start-up: the scene, the camera, the hemisphere
// and sun lights, the ring of clouds, the sun disc and the glowing disc under the kart in the
// menu, their textures painted by the SkyTextures handed in. `applyLook` sets the sky, fog, lights and the day or night
// look of a circuit; the track loader calls it on every change of circuit. The game loop moves the sun, clouds, sun
// disc and menu disc with the player's kart.
#pragma once

#include <memory>

#include "platform/gfx/scene.h"
#include "world/render_settings.h"
#include "world/sky_textures.h"
#include "world/track.h"

namespace world {

inline constexpr int kCloudCount = 14;
inline constexpr float kSunDayScale = 130.0f;
inline constexpr float kSunNightScale = 60.0f;
inline constexpr const char* kNightSunColor = "#9fb4ff";

class WorldScene {
 public:
  WorldScene(bool coarsePointer, float displayScale, SkyTextures paint = {});

  // Sky background, fog, light colours and intensities, clouds and sun disc of a circuit; a
  // reflected variant reflects the ring of clouds with it (the sun follows the kart: CameraRig).
  void applyLook(const TrackDef& def, TrackVariant variant = TrackVariant::normal);

  RenderSettings render;
  gfx::Scene scene;
  gfx::Camera camera;
  gfx::NodePtr hemi;       // hemisphere light
  gfx::NodePtr sun;        // directional light; its target is `sun->directional.target`
  gfx::NodePtr clouds;     // group of kCloudCount sprites
  gfx::NodePtr sunSprite;  // camera-facing glow
  gfx::NodePtr menuDisc;   // flat glow under the kart in the menu

 private:
  std::shared_ptr<gfx::Texture> glow(const char* inner, const char* outer) const;

  SkyTextures paint_;
};

}  // namespace world
