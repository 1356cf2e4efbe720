// Materials and meshes of the items; the painted faces come in as ItemTextures.
#include "race/item_art.h"

#include <cmath>

#include "platform/gfx/color.h"
#include "race/angles.h"
#include "race/mesh_shapes.h"

namespace race::item_art {

namespace {

// Each call makes a new material, so a caller can alter its copy, as the slick and the exhaust do,
// without recolouring other parts.
std::shared_ptr<gfx::Material> lambert(const char* color) {
  auto m = std::make_shared<gfx::Material>();
  m->color = gfx::linearFromHex(color);
  return m;
}

}  // namespace

std::shared_ptr<gfx::Material> boxMaterial(const ItemTextures& textures) {
  auto m = std::make_shared<gfx::Material>();
  m->name = "item-box";
  // Without its painted face the box keeps the face's middle colour.
  if (!textures.boxFace) m->color = gfx::linearFromHex("#ff7ad9");
  m->map = textures.boxFace;
  // The face is also the glow map, and the white emissive colour leaves its hues unchanged, so the
  // box glows in its own picture.
  m->emissiveMap = m->map;
  m->emissive = glm::vec3(1.0f);
  m->emissiveIntensity = 0.35f;
  m->transparent = true;
  m->opacity = 0.92f;
  return m;
}

std::shared_ptr<gfx::Material> padMaterial(const ItemTextures& textures) {
  auto m = std::make_shared<gfx::Material>();
  m->name = "boost-pad";
  if (!textures.pad) m->color = gfx::linearFromHex("#ff8a1a");
  m->map = textures.pad;
  m->emissiveMap = m->map;
  m->emissive = gfx::linearFromHex("#ff7a00");
  m->emissiveIntensity = 0.6f;
  return m;
}

std::shared_ptr<gfx::Material> slickMaterial() {
  auto m = lambert("#141018");
  m->name = "oil-slick";
  m->transparent = true;
  // ItemField::updateSlicks starts its fade from this same 0.85; with different values a slick
  // would jump in opacity when the fade begins.
  m->opacity = 0.85f;
  return m;
}

gfx::NodePtr rocketModel() {
  auto rocket = gfx::Node::group("rocket");
  auto bodyMesh = gfx::Node::mesh(shapes::cylinder(0.25f, 0.3f, 1.4f, 10), lambert("#e8e8ee"));
  bodyMesh->rotation.x = kPi / 2.0f;  // the cylinder's +y becomes +z
  auto nose = gfx::Node::mesh(shapes::cone(0.25f, 0.5f, 10), lambert("#e5323e"));
  nose->rotation.x = kPi / 2.0f;
  // The body is 1.4 long and ends at z 0.7. The nose is 0.5 long, so its centre sits at 0.7 + 0.25
  // = 0.95.
  nose->position.z = 0.95f;
  auto exhaustMat = lambert("#ffb02e");
  exhaustMat->kind = gfx::MaterialKind::Unlit;
  auto exhaust = gfx::Node::mesh(shapes::cone(0.22f, 0.8f, 8), exhaustMat);
  // Turned the other way from the nose, so the flame tapers backwards. Its 0.8 length spans z -1.5
  // to -0.7 and meets the tail.
  exhaust->rotation.x = -kPi / 2.0f;
  exhaust->position.z = -1.1f;
  rocket->add(bodyMesh);
  rocket->add(nose);
  rocket->add(exhaust);
  // Runs after the parts are added, since it walks the children.
  for (const auto& part : rocket->children()) part->castShadow = true;
  return rocket;
}

}  // namespace race::item_art
