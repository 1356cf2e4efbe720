// What the scene shows of an item field: a spinning, bobbing box for each box that is there (it
// pops back in after a respawn), the boost pads flat on the road with their chevrons the way the
// karts drive, a fading slick for each oil slick and a rocket model for each rocket. `sync`
// copies the field's state into the meshes; the field itself never sees them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/scene.h"
#include "race/item_field.h"
#include "race/item_textures.h"

namespace race {

class ItemFieldView {
 public:
  // `textures` (when painted) are the box and pad faces; without them both are plain colours.
  explicit ItemFieldView(const ItemField& field, const ItemTextures& textures = {});

  // Shows the field as it is now: boxes, slicks and rockets in place, new ones added and gone
  // ones taken out of the group, and the whole group hidden while the field is out of play.
  void sync();

  gfx::NodePtr group() const { return group_; }
  // One mesh per box and per pad, in the field's order.
  const std::vector<gfx::NodePtr>& boxMeshes() const { return boxes_; }
  const std::vector<gfx::NodePtr>& padMeshes() const { return pads_; }
  // The mesh of the field's i-th slick or rocket as of the last `sync`.
  const gfx::NodePtr& slickMesh(std::size_t i) const { return slicks_.at(i).node; }
  const gfx::NodePtr& rocketMesh(std::size_t i) const { return rockets_.at(i).node; }

  std::shared_ptr<gfx::Material> boxMat;
  std::shared_ptr<gfx::Material> slickMat;  // each slick fades a copy of its own

 private:
  struct Shown {
    std::uint32_t id = 0;
    gfx::NodePtr node;
  };
  gfx::NodePtr slickMeshFor(const ItemField::Slick& slick) const;
  static gfx::NodePtr rocketMeshFor(const ItemField::Rocket& rocket);
  // Keeps `shown` in step with the field's `list` (same order; entries only ever appended or
  // taken out), making a mesh for each new entry.
  template <typename T, typename Make>
  void follow(const std::vector<T>& list, std::vector<Shown>& shown, Make make);

  const ItemField& field_;
  gfx::NodePtr group_;
  std::shared_ptr<gfx::Geometry> boxGeo_;
  std::shared_ptr<gfx::Geometry> slickGeo_;
  std::vector<gfx::NodePtr> boxes_;
  std::vector<gfx::NodePtr> pads_;
  std::vector<Shown> slicks_;
  std::vector<Shown> rockets_;
};

}  // namespace race
