/*
 * Mirrors an item field into scene nodes under one group. The constructor makes a mesh for each
 * box and pad the field holds at that moment, so boxes must be in place first; afterwards they are
 * matched by index. Each sync poses the boxes, then has follow bring the slick and rocket meshes
 * in line with the field's lists before it sets their opacity, position and heading by that shared
 * index. The view keeps a reference to the field, which must outlive it.
 */
#include "race/item_field_view.h"

#include <algorithm>

#include "race/angles.h"
#include "race/item_art.h"
#include "race/mesh_shapes.h"

namespace race {

ItemFieldView::ItemFieldView(const ItemField& field, const ItemTextures& textures)
    : field_(field), group_(gfx::Node::group("items")) {
  boxGeo_ = shapes::box(1.6f);
  boxMat = item_art::boxMaterial(textures);
  slickMat = item_art::slickMaterial();
  slickGeo_ = shapes::circle(1.9f, 20);
  for (const ItemField::Box& box : field.boxes) {
    auto mesh = gfx::Node::mesh(boxGeo_, boxMat, "item-box");
    mesh->position = glm::vec3(box.pos.x, ItemField::kBoxHeight, box.pos.z);
    mesh->castShadow = true;
    group_->add(mesh);
    boxes_.push_back(std::move(mesh));
  }
  const auto padGeo = shapes::plane(4.0f, 7.0f);
  const auto padMat = item_art::padMaterial(textures);
  for (const ItemField::Pad& pad : field.pads) {
    auto mesh = gfx::Node::mesh(padGeo, padMat, "boost-pad");
    // Laid flat, then turned in its plane so the chevrons point the way the karts drive.
    mesh->rotation = glm::vec3(-kPi / 2.0f, 0.0f, pad.heading + kPi);
    mesh->position = glm::vec3(pad.pos.x, 0.05f, pad.pos.z);
    mesh->receiveShadow = true;
    group_->add(mesh);
    pads_.push_back(std::move(mesh));
  }
}

gfx::NodePtr ItemFieldView::slickMeshFor(const ItemField::Slick& slick) const {
  // The clone gives this slick an opacity of its own; on a shared material all slicks would fade
  // together.
  auto mesh = gfx::Node::mesh(slickGeo_, slickMat->clone(), "oil-slick");
  mesh->rotation.x = -kPi / 2.0f;
  mesh->position = glm::vec3(slick.pos.x, 0.06f, slick.pos.z);
  mesh->receiveShadow = true;
  return mesh;
}

gfx::NodePtr ItemFieldView::rocketMeshFor(const ItemField::Rocket&) { return item_art::rocketModel(); }

// Matches by id in one pass, relying on both lists having the same order. With 3, 5, 7 shown and
// 5, 7, 9 in the field, 3 is taken out, 5 and 7 keep their nodes and 9 gets a new one.
template <typename T, typename Make>
void ItemFieldView::follow(const std::vector<T>& list, std::vector<Shown>& shown, Make make) {
  std::size_t k = 0;
  for (const T& entry : list) {
    // What the field has dropped since the last sync comes before this entry.
    while (k < shown.size() && shown[k].id != entry.id) {
      group_->remove(shown[k].node);
      shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(k));
    }
    if (k == shown.size()) {
      shown.push_back({entry.id, make(entry)});
      group_->add(shown.back().node);
    }
    ++k;
  }
  // Leftovers past the field's last entry are gone too; they must leave the group before resize
  // drops their pointers.
  for (std::size_t i = k; i < shown.size(); ++i) group_->remove(shown[i].node);
  shown.resize(k);
}

void ItemFieldView::sync() {
  group_->visible = field_.inPlay;
  const glm::vec3 turn = field_.boxTurn();
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    const ItemField::Box& box = field_.boxes[i];
    gfx::Node& mesh = *boxes_[i];
    mesh.visible = box.respawn <= 0.0;
    if (!mesh.visible) continue;
    mesh.rotation = turn;
    mesh.position = field_.boxCentre(box);
    mesh.scale = glm::vec3(box.grow);
  }

  follow(field_.slicks, slicks_, [this](const ItemField::Slick& s) { return slickMeshFor(s); });
  for (std::size_t i = 0; i < slicks_.size(); ++i) {
    gfx::Material& m = *slicks_[i].node->material;
    // The slick's own opacity, fading out over its last second.
    const float opacity = slickMat->opacity * static_cast<float>(std::clamp(field_.slicks[i].life, 0.0, 1.0));
    // Until the last second the clamp gives 1, so the material needs no touch; a slick cut to 0.3
    // s by a hit drops straight to 30 percent.
    if (m.opacity == opacity) continue;
    m.opacity = opacity;
    m.touch();
  }

  follow(field_.rockets, rockets_, rocketMeshFor);
  for (std::size_t i = 0; i < rockets_.size(); ++i) {
    const ItemField::Rocket& r = field_.rockets[i];
    gfx::Node& mesh = *rockets_[i].node;
    mesh.position = glm::vec3(r.pos.x, ItemField::rocketHeight(r), r.pos.z);
    mesh.rotation = glm::vec3(0.0f, r.heading, 0.0f);
  }
}

}  // namespace race
