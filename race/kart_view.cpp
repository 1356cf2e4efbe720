// The kart's scene nodes: model attachment, paint, boost flame, spark and smoke clouds, and the
// per-frame step that places them from the driving state.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/gfx/color.h"
#include "race/angles.h"
#include "race/kart_view.h"
#include "race/mesh_shapes.h"
#include "world/prop_placement.h"

namespace race {

namespace {

bool startsWith(const std::string& s, std::string_view prefix) {
  return s.size() >= prefix.size() && std::string_view(s).substr(0, prefix.size()) == prefix;
}

// The soft dots have depth writes off, so overlapping particles of one cloud do not cut square
// holes in each other.
std::shared_ptr<gfx::Material> particleMaterial(const char* color, float size, float opacity, gfx::Blending blending) {
  auto m = std::make_shared<gfx::Material>();
  m->kind = gfx::MaterialKind::Unlit;
  m->color = gfx::linearFromHex(color);
  m->size = size;
  m->sizeAttenuation = true;
  m->map = KartView::dotTex();
  m->transparent = true;
  m->opacity = opacity;
  m->depthWrite = false;
  m->blending = blending;
  return m;
}

// Reads "#rrggbb" two digits at a time: "#ffb02e" gives 255, 176, 46. A string of another length
// or without the leading # returns false and leaves `out` untouched.
bool rgbOf(const std::string& hex, std::array<std::uint8_t, 3>& out) {
  if (hex.size() != 7 || hex[0] != '#') return false;
  for (std::size_t i = 0; i < 3; ++i) {
    const auto byte = std::strtoul(hex.substr(1 + 2 * i, 2).c_str(), nullptr, 16);
    out[i] = static_cast<std::uint8_t>(byte);
  }
  return true;
}

// A copy of `source` in which every texel of one of the `from` colours has the matching `to`
// colour instead (a colour that does not parse is left alone).
std::shared_ptr<gfx::Texture> recoloured(const gfx::Texture& source, const LookPalette& from, const LookPalette& to) {
  auto copy = std::make_shared<gfx::Texture>(source);
  copy->version = 1;
  std::vector<std::pair<std::array<std::uint8_t, 3>, std::array<std::uint8_t, 3>>> swaps;
  for (const auto& [a, b] : {std::pair{&from.base, &to.base}, std::pair{&from.deep, &to.deep},
                             std::pair{&from.light, &to.light}, std::pair{&from.accent, &to.accent}}) {
    std::array<std::uint8_t, 3> f{}, t{};
    if (rgbOf(*a, f) && rgbOf(*b, t)) swaps.emplace_back(f, t);
  }
  // Steps over whole RGBA texels; the bound skips an incomplete one at the end. Only three bytes
  // are written, so alpha stays as it was.
  for (std::size_t i = 0; i + 3 < copy->rgba.size(); i += 4) {
    std::uint8_t* px = &copy->rgba[i];
    for (const auto& [f, t] : swaps) {
      if (px[0] == f[0] && px[1] == f[1] && px[2] == f[2]) {
        std::copy(t.begin(), t.end(), px);
        // The first match ends the search. Without this, a texel just changed to one swap's target
        // could match a later swap's source and change again.
        break;
      }
    }
  }
  return copy;
}

double luminance(const std::string& hex) {
  const glm::vec3 c = gfx::linearFromHex(hex);
  return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
}

// Gives every body mesh its own material copy; wheels and the driver keep the shared ones.
void copyBodyMaterials(gfx::Node& node, bool underWheelOrDriver, std::vector<std::shared_ptr<gfx::Material>>& out) {
  // The exclusion is handed down, so a mesh with an unrelated name below a wheel or character node
  // also keeps its shared material.
  const bool excluded = underWheelOrDriver || startsWith(node.name, "wheel") || startsWith(node.name, "character");
  if (node.kind == gfx::NodeKind::Mesh && node.material && !excluded) {
    node.material = node.material->clone();
    out.push_back(node.material);
  }
  for (const auto& child : node.children()) copyBodyMaterials(*child, excluded, out);
}

// One step of a fixed particle buffer: a live particle ages and rises; a free slot may be born
// (`spawn` places it and returns its life, or 0 to stay free); the rest park out of sight.
template <typename Spawn>
void stepParticles(float* lives, int count, gfx::Geometry& geometry, float dt, float rise, Spawn&& spawn) {
  // Within one step a slot does one thing only. A particle whose life runs out here keeps its
  // place until the next step, when it is reborn or parked at y = -50. With a rise of 2.5 and a
  // life of 0.25 s, a spark climbs about 0.6 before it ends.
  for (int i = 0; i < count; ++i) {
    float& life = lives[i];
    glm::vec3& p = geometry.positions[static_cast<std::size_t>(i)];
    if (life > 0.0f) {
      life -= dt;
      p.y += rise * dt;
    } else if (const float born = spawn(i, p); born > 0.0f) {
      life = born;
    } else {
      p.y = -50.0f;
    }
  }
  geometry.touch();
}

}  // namespace

std::shared_ptr<gfx::Texture> KartView::dotTex() {
  // Made once, never changed afterwards: alpha 1 at the centre, 0.8 at 0.35 of the radius, 0 at
  // the edge, linear between.
  static const std::shared_ptr<gfx::Texture> tex = [] {
    auto t = std::make_shared<gfx::Texture>();
    t->width = 64;
    t->height = 64;
    t->rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        // Measured from texel centres: the four middle texels have r of about 0.022, which gives
        // alpha 252, not quite 255.
        const float dx = static_cast<float>(x) + 0.5f - 32.0f;
        const float dy = static_cast<float>(y) + 0.5f - 32.0f;
        const float r = std::sqrt(dx * dx + dy * dy) / 32.0f;
        float a = 0.0f;
        if (r < 0.35f) {
          a = 1.0f - 0.2f * (r / 0.35f);
        } else if (r < 1.0f) {
          a = 0.8f * (1.0f - (r - 0.35f) / 0.65f);
        }
        std::uint8_t* px = &t->rgba[(static_cast<std::size_t>(y) * 64 + static_cast<std::size_t>(x)) * 4];
        // White even where alpha is 0, so the material's colour alone sets the hue and filtering
        // brings in no dark fringe.
        px[0] = px[1] = px[2] = 255;
        px[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
      }
    }
    return t;
  }();
  return tex;
}

// Smoke and flame are not made here but in attachModel, because the flame's place depends on the
// model. Until then both are null, which is why the other methods test them.
KartView::KartView(const Kart& kart, RandomSource& random) : kart_(kart), random_(&random) {
  root = gfx::Node::group("kart:" + kart.id);
  body = gfx::Node::group("body");
  root->add(body);
  makeSparks();
  makeShield();
}

void KartView::makeShield() {
  auto m = std::make_shared<gfx::Material>();
  m->kind = gfx::MaterialKind::Unlit;
  m->color = gfx::linearFromHex(kShieldColor);
  m->transparent = true;
  m->opacity = 0.28f;
  m->blending = gfx::Blending::Additive;
  m->depthWrite = false;
  shieldBubble = gfx::Node::mesh(shapes::sphere(kShieldRadius, 10, 16), m, "shield");
  shieldBubble->position = glm::vec3(0.0f, 1.9f, 0.0f);
  shieldBubble->scale = glm::vec3(1.0f, 0.8f, 1.15f);  // round the kart's length, not its height
  shieldBubble->castShadow = false;
  shieldBubble->visible = false;
  // Hung on `root`, not `body`, so the bubble turns with the heading but not with the slide, the
  // roll or the spin-out.
  root->add(shieldBubble);
}

void KartView::makeSparks() {
  sparkMat = particleMaterial(kSparkColors[0], 0.7f, 0.95f, gfx::Blending::Additive);
  sparks = gfx::Node::points(shapes::pointCloud(kSparkCount), sparkMat, "sparks");
  // The points are rewritten in world coordinates every step, so the cloud is kept out of frustum
  // culling.
  sparks->frustumCulled = false;
  sparks->visible = false;
  // Drawn after the smoke that leaves from the same spot, so the charge colour shows through.
  sparks->renderOrder = 1;
}

constexpr float kFlameLength = 1.6f;

void KartView::makeSmokeAndFlame() {
  smokeMat = particleMaterial("#dddddd", 1.6f, 0.45f, gfx::Blending::Normal);
  smoke = gfx::Node::points(shapes::pointCloud(kSmokeCount), smokeMat, "smoke");
  smoke->frustumCulled = false;

  auto flameMat = std::make_shared<gfx::Material>();
  flameMat->kind = gfx::MaterialKind::Unlit;
  flameMat->color = gfx::linearFromHex(kFlameColor);
  flameMat->transparent = true;
  flameMat->opacity = 0.85f;
  flameMat->blending = gfx::Blending::Additive;
  flameMat->depthWrite = false;
  flame = gfx::Node::mesh(shapes::cone(0.32f, kFlameLength, 10, true), flameMat, "flame");
  flame->rotation = glm::vec3(-kPi / 2.0f, 0.0f, 0.0f);  // tip backwards (-z)
  flame->position = glm::vec3(0.0f, 0.75f, -1.55f);
  // The built-in karts reach back to about -2.3 m, which would bury that cone in the body: the
  // flame then starts at the model's tail instead, its wide end just inside the bodywork.
  glm::vec3 min, max;
  if (model && world::modelBounds(*model, min, max)) {
    const float tail = min.z;  // the bounds include the model's own scale
    // The cone is centred on its position, so at -1.55 its wide end sits at -0.75. A tail at -2.3
    // lies behind that and moves the centre to -2.95: the wide end is then at -2.15 and the tip at
    // -3.75.
    if (tail < -1.55f + kFlameLength / 2.0f) flame->position.z = tail + 0.15f - kFlameLength / 2.0f;
  }
  flame->visible = false;
  body->add(flame);
}

// A null copy passes through attachModel without effect and reaches `done` as false. The callback
// holds a bare `this`.
void KartView::load(world::ModelSource& models, std::function<void(bool ok)> done) {
  models.copy(kart_.id, [this, done = std::move(done)](const gfx::NodePtr& copy) {
    const bool ok = copy != nullptr;
    attachModel(copy);
    if (done) done(ok);
  });
}

void KartView::attachModel(const gfx::NodePtr& copy) {
  // The first model stays: a second copy is ignored, so the wheel lists and body materials are
  // never filled twice.
  if (!copy || model) return;
  model = copy;
  model->scale = glm::vec3(kModelScale);
  model->rotation = glm::vec3(0.0f);
  body->add(model);
  model->traverse([this](gfx::Node& n) {
    if (!startsWith(n.name, "wheel")) return;
    // Plain pointers into the model's tree; they stay valid because `model` keeps the tree alive
    // and is not replaced.
    wheels.push_back(&n);
    if (n.name.find("front") != std::string::npos) front.push_back(&n);
  });
  // Starts at the children so that the top node's own name cannot exclude the whole model. A top
  // node that is itself a mesh is handled just below.
  for (const auto& child : model->children()) copyBodyMaterials(*child, false, bodyMats);
  if (model->kind == gfx::NodeKind::Mesh && model->material) {
    model->material = model->material->clone();
    bodyMats.push_back(model->material);
  }
  // Taken before any look is applied: paintLook recolours from these maps and goes back to them,
  // and it relies on both lists having the same order.
  for (const auto& m : bodyMats) bodyMaps_.push_back(m->map);
  // Must come after `model` is scaled, since the flame is placed from the model's bounds.
  makeSmokeAndFlame();
}

// Works from the saved maps each time, so looks replace one another and do not pile up. Before a
// model is attached there are no body materials and the call changes nothing, so a look has to be
// applied after attachModel.
void KartView::paintLook(std::optional<LookPalette> look) {
  const bool swap = look && ownPaint_;
  std::shared_ptr<gfx::Texture> from, to;  // the last map recoloured, and its copy
  for (std::size_t i = 0; i < bodyMats.size(); ++i) {
    gfx::Material& m = *bodyMats[i];
    const std::shared_ptr<gfx::Texture>& own = bodyMaps_[i];
    if (swap && own && !own->rgba.empty()) {
      // Neighbouring materials with the same map share one recoloured copy: maps A, A, B cost two
      // copies, while A, B, A cost three.
      if (own != from) to = recoloured(*own, *ownPaint_, *look), from = own;
      m.map = to;
      m.color = glm::vec3(1.0f);
    } else {
      m.map = own;
      // Nothing to repaint texel by texel: the body is tinted with the look's base instead, the
      // colour taken 35 % of the way toward white as it multiplies the model's own.
      m.color = look ? glm::mix(gfx::linearFromHex(look->base), glm::vec3(1.0f), 0.35f) : glm::vec3(1.0f);
    }
    m.touch();
  }
}

void KartView::setOpacity(float opacity) {
  // Without a model the value is not stored, so the same opacity can still be applied once the
  // model is there.
  if (opacity == opacity_ || !model) return;
  opacity_ = opacity;
  if (!ownMaterials_) {
    ownMaterials_ = true;
    model->traverse([this](gfx::Node& n) {
      if (n.kind != gfx::NodeKind::Mesh || !n.material) return;
      // The body materials were already copied in attachModel and must stay the objects listed in
      // bodyMats, or paintLook would no longer reach the meshes.
      if (std::find(bodyMats.begin(), bodyMats.end(), n.material) == bodyMats.end()) n.material = n.material->clone();
    });
  }
  const bool solid = opacity >= 1.0f;
  model->traverse([&](gfx::Node& n) {
    if (n.kind != gfx::NodeKind::Mesh || !n.material) return;
    gfx::Material& m = *n.material;
    m.transparent = !solid;
    m.opacity = solid ? 1.0f : opacity;
    // A faded kart writes no depth, so what lies behind it can still be drawn through it. The
    // flame and the shield hang outside `model` and do not fade.
    m.depthWrite = solid;
    m.touch();
  });
}

void KartView::paint(std::optional<std::string> color) {
  if (!color) return paintLook(std::nullopt);
  // With the own paint known, deep, light and accent map to themselves and only the base changes.
  // Without it, paintLook uses just the base as a tint.
  LookPalette look = ownPaint_.value_or(LookPalette{});
  look.base = *color;
  paintLook(look);
}

std::string KartView::trailColour(const LookPalette& look) {
  constexpr double kDarkest = 0.05;  // linear luminance
  // Example: linear (0, 0, 0.5) has a luminance of 0.036, below 0.05, so the light colour is
  // taken; if that is empty, the base stays.
  return luminance(look.base) < kDarkest && !look.light.empty() ? look.light : look.base;
}

void KartView::setTrail(std::optional<std::string> color) {
  // There is no flame before attachModel, and the colour is not remembered, so set the trail after
  // the model is attached.
  if (!flame) return;
  flame->material->color = gfx::linearFromHex(color ? *color : kFlameColor);
  flame->material->touch();
}

void KartView::follow(float dt) {
  const Kart& k = kart_;
  clockMs_ += static_cast<double>(dt) * 1000.0;
  // Half a sine wave: 0 at the start, 0.6 at half of kHopTime, back to 0 at the end. The cap keeps
  // a larger `hop` from pushing the kart below the ground.
  const float lift = kHopHeight * std::sin(std::min(1.0f, k.hop / Kart::kHopTime) * kPi);
  root->position = glm::vec3(k.pos.x, lift, k.pos.z);
  root->rotation = glm::vec3(0.0f, k.heading, 0.0f);

  float yaw = k.slide;
  // The turn grows as spinT falls below kSpinTime: 0.5 below gives 5.5 radians on top of the
  // slide. It affects `body` only, so the heading is untouched.
  if (k.spinT > 0.0) yaw += static_cast<float>(Kart::kSpinTime - k.spinT) * 11.0f;
  float roll = 0.15f * k.slide;
  if (k.offroad) roll += 0.02f * static_cast<float>(std::sin(clockMs_ / 40.0));
  body->rotation = glm::vec3(0.0f, yaw, roll);

  shieldBubble->visible = k.shield > 0.0;

  if (flame) {
    flame->visible = k.boostT > 0.0;
    if (flame->visible) {
      const float flicker = 0.8f + 0.5f * static_cast<float>(random_->uniform());
      // The cone's length is its local y, so the flicker changes length and one width. Draws from
      // 0 to 1 give factors of 0.8 to 1.3.
      flame->scale = glm::vec3(flicker, flicker, 1.0f);
    }
  }

  // 1.6 radians per unit travelled suits a wheel of radius 0.625. A negative speed rolls the
  // wheels backwards.
  spin_ += k.speed * dt * 1.6f;
  for (gfx::Node* w : wheels) w->rotation.x = spin_;
  for (gfx::Node* w : front) {
    // With YXZ the steering turn is applied outside the roll, so the wheel rolls about its steered
    // axle and does not wobble.
    w->rotationOrder = gfx::RotationOrder::YXZ;
    // Steers against the slide: at a slide of 0.5 the body yaws 0.5 and the wheels -0.4, leaving
    // them 0.1 off the heading.
    w->rotation.y = -0.8f * k.slide;
  }

  // Heading 0 faces +z, with `side` along +x. Both follow the heading, not the body's yaw, so a
  // sliding body does not swing the particle source.
  const glm::vec3 forward(std::sin(k.heading), 0.0f, std::cos(k.heading));
  const glm::vec3 back = k.pos - forward * 1.3f;
  const glm::vec3 side(std::cos(k.heading), 0.0f, -std::sin(k.heading));
  followSparks(dt, back, side);
  if (smoke) followSmoke(dt, back, side);
}

void KartView::addTo(gfx::Node& parent, bool withSmoke) const {
  parent.add(root);
  parent.add(sparks);
  // Smoke exists only once a model is attached; a view added earlier goes in without it.
  if (smoke && withSmoke) parent.add(smoke);
}

void KartView::removeFrom(gfx::Node& parent) const {
  parent.remove(root);
  parent.remove(sparks);
  if (smoke) parent.remove(smoke);
}

void KartView::followSparks(float dt, const glm::vec3& back, const glm::vec3& side) {
  const int c = kart_.charge();
  const int level = std::max(1, c);
  if (level != sparkLevel_) {
    sparkLevel_ = level;
    // One material colours the whole cloud, so live sparks change too. The table has three
    // colours, so charge() must not exceed 3.
    sparkMat->color = gfx::linearFromHex(kSparkColors[static_cast<std::size_t>(level - 1)]);
    sparkMat->touch();
  }
  bool alive = false;
  stepParticles(sparkLife.data(), kSparkCount, *sparks->geometry, dt, 2.5f, [&](int s, glm::vec3& p) {
    // Without charge the test ends before a random number is drawn. Odd and even slots feed
    // opposite sides of the kart.
    if (c <= 0 || random_->uniform() >= 0.5) return 0.0f;
    const float jx = static_cast<float>(random_->uniform() - 0.5) * 0.6f;
    const float jz = static_cast<float>(random_->uniform() - 0.5) * 0.6f;
    p = back + side * (s % 2 == 1 ? 0.9f : -0.9f) + glm::vec3(jx, 0.0f, jz);
    p.y = 0.25f;
    return 0.25f;
  });
  for (float life : sparkLife) alive = alive || life > 0.0f;
  // Sparks already in the air play out after the charge has gone, before the cloud is hidden.
  sparks->visible = c > 0 || alive;
}

void KartView::followSmoke(float dt, const glm::vec3& back, const glm::vec3& side) {
  const Kart& k = kart_;
  // Off the road, smoke needs more than 6 of speed in either direction; a spin-out stops new puffs
  // while old ones live on.
  const bool emitting = (k.drifting || (k.offroad && std::fabs(k.speed) > 6.0f)) && k.spinT <= 0.0;
  const int tone = k.offroad ? 1 : 0;
  // The initial tone of -1 matches neither value, so the first call sets the colour.
  if (tone != smokeTone_) {
    smokeTone_ = tone;
    smokeMat->color = gfx::linearFromHex(k.offroad ? "#b89a62" : "#e6e6e6");
    smokeMat->touch();
  }
  stepParticles(smokeLife.data(), kSmokeCount, *smoke->geometry, dt, 1.2f, [&](int i, glm::vec3& p) {
    if (!emitting || random_->uniform() >= 0.35) return 0.0f;
    p = back + side * (i % 2 == 1 ? 0.8f : -0.8f);
    p.y = 0.4f;
    return 0.6f;
  });
}

}  // namespace race
