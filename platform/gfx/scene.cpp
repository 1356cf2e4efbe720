/*
 * Implements the scene tree: bounds of geometry, nodes with their links and transforms, and the
 * camera's matrices. A node holds its children by shared pointer and its parent by raw pointer, so
 * the methods that add or remove keep both sides in step. Matrices are computed from position,
 * rotation and scale on each call and not cached, so a changed field counts from the next query
 * on.
 */
#include "platform/gfx/scene.h"

#include <algorithm>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

namespace gfx {

// Starts at the largest float so that the first position replaces it; empty geometry yields the
// origin instead of that start value.
glm::vec3 Geometry::boundsMin() const {
  glm::vec3 m(std::numeric_limits<float>::max());
  for (const auto& p : positions) m = glm::min(m, p);
  return positions.empty() ? glm::vec3(0.0f) : m;
}

glm::vec3 Geometry::boundsMax() const {
  // lowest() and not min(), which for floats is the smallest positive value and would hide
  // negative maxima.
  glm::vec3 m(std::numeric_limits<float>::lowest());
  for (const auto& p : positions) m = glm::max(m, p);
  return positions.empty() ? glm::vec3(0.0f) : m;
}

Node::Node(NodeKind k, std::string n) : kind(k), name(std::move(n)) {}

NodePtr Node::group(std::string name) { return std::make_shared<Node>(NodeKind::Group, std::move(name)); }

NodePtr Node::mesh(std::shared_ptr<Geometry> geometry, std::shared_ptr<Material> material, std::string name) {
  auto n = std::make_shared<Node>(NodeKind::Mesh, std::move(name));
  n->geometry = std::move(geometry);
  n->material = std::move(material);
  return n;
}

// Has no geometry of its own; the renderer draws sprites with a shared quad.
NodePtr Node::sprite(std::shared_ptr<Material> material, std::string name) {
  auto n = std::make_shared<Node>(NodeKind::Sprite, std::move(name));
  n->material = std::move(material);
  return n;
}

NodePtr Node::points(std::shared_ptr<Geometry> geometry, std::shared_ptr<Material> material, std::string name) {
  auto n = std::make_shared<Node>(NodeKind::Points, std::move(name));
  n->geometry = std::move(geometry);
  n->material = std::move(material);
  n->frustumCulled = false;
  return n;
}

NodePtr Node::instanced(std::shared_ptr<Geometry> geometry, std::shared_ptr<Material> material, std::size_t count,
                        std::string name) {
  auto n = std::make_shared<Node>(NodeKind::InstancedMesh, std::move(name));
  n->geometry = std::move(geometry);
  n->material = std::move(material);
  // Copies begin as identity matrices, all in the same place until the caller sets them.
  n->instanceMatrices.assign(count, glm::mat4(1.0f));
  return n;
}

// Null and the node itself are ignored. A child with another parent is moved, and one already here
// goes to the end. An ancestor must not be added, since worldMatrix would then follow parent links
// in a ring.
void Node::add(const NodePtr& child) {
  if (!child || child.get() == this) return;
  if (child->parent_) child->parent_->remove(child);
  child->parent_ = this;
  children_.push_back(child);
}

void Node::remove(const NodePtr& child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  (*it)->parent_ = nullptr;
  children_.erase(it);
}

void Node::removeFromParent() {
  if (!parent_) return;
  Node* p = parent_;
  for (auto it = p->children_.begin(); it != p->children_.end(); ++it) {
    if (it->get() == this) {
      // The parent link is cleared before the erase, which may release the last reference and
      // destroy this node; nothing here may touch members after it.
      parent_ = nullptr;
      p->children_.erase(it);
      return;
    }
  }
}

void Node::clear() {
  // Children still held elsewhere would otherwise keep pointing at this node.
  for (auto& c : children_) c->parent_ = nullptr;
  children_.clear();
}

Node* Node::find(const std::string& n) {
  if (name == n) return this;
  for (auto& c : children_)
    if (Node* hit = c->find(n)) return hit;
  return nullptr;
}

// Unlike find, does not test the node itself, because shared pointers are at hand only for its
// children.
NodePtr Node::findShared(const std::string& n) {
  for (auto& c : children_) {
    if (c->name == n) return c;
    if (auto hit = c->findShared(n)) return hit;
  }
  return nullptr;
}

// Visits a parent before its children. The callback must not change the child list of an ancestor
// of the node it receives, since that list is being iterated.
void Node::traverse(const std::function<void(Node&)>& fn) {
  fn(*this);
  for (auto& c : children_) c->traverse(fn);
}

void Node::traverse(const std::function<void(const Node&)>& fn) const {
  fn(*this);
  for (const auto& c : children_) static_cast<const Node&>(*c).traverse(fn);
}

// Child nodes and lods are copied deeply, but geometry and material stay shared, so editing a
// material shows in both trees. The copy has no parent.
NodePtr Node::clone() const {
  auto copy = std::make_shared<Node>(kind, name);
  copy->position = position;
  copy->rotation = rotation;
  copy->rotationOrder = rotationOrder;
  copy->scale = scale;
  copy->visible = visible;
  copy->castShadow = castShadow;
  copy->receiveShadow = receiveShadow;
  copy->frustumCulled = frustumCulled;
  copy->renderOrder = renderOrder;
  copy->geometry = geometry;
  copy->material = material;
  copy->instanceMatrices = instanceMatrices;
  copy->drawFrom = drawFrom;
  copy->drawTo = drawTo;
  copy->hemisphere = hemisphere;
  copy->directional = directional;
  for (const auto& lod : lods) copy->lods.push_back(lod->clone());
  for (const auto& c : children_) copy->add(c->clone());
  return copy;
}

static glm::mat4 eulerMatrix(const glm::vec3& r, RotationOrder order) {
  const glm::mat4 X = glm::rotate(glm::mat4(1.0f), r.x, glm::vec3(1, 0, 0));
  const glm::mat4 Y = glm::rotate(glm::mat4(1.0f), r.y, glm::vec3(0, 1, 0));
  const glm::mat4 Z = glm::rotate(glm::mat4(1.0f), r.z, glm::vec3(0, 0, 1));
  // The order names the intrinsic rotations: XYZ applies X first as the outermost factor.
  switch (order) {
    case RotationOrder::XYZ: return X * Y * Z;
    case RotationOrder::YXZ: return Y * X * Z;
    case RotationOrder::ZXY: return Z * X * Y;
    case RotationOrder::ZYX: return Z * Y * X;
    case RotationOrder::YZX: return Y * Z * X;
    case RotationOrder::XZY: return X * Z * Y;
  }
  return X * Y * Z;
}

// Scales first, then rotates, then moves: with scale 2, a quarter turn about z and position (5, 0,
// 0), the point (1, 0, 0) ends at (5, 2, 0).
glm::mat4 Node::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  if (rotation != glm::vec3(0.0f)) m *= eulerMatrix(rotation, rotationOrder);
  return glm::scale(m, scale);
}

glm::mat4 Node::worldMatrix() const {
  glm::mat4 m = localMatrix();
  for (const Node* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  return m;
}

glm::vec3 Node::worldPosition() const { return glm::vec3(worldMatrix()[3]); }

// Turns the local +z axis towards a target given in the parent's space, replacing any rotation
// order set before. YXZ makes the pitch act before the yaw.
void Node::lookAt(const glm::vec3& target) {
  const glm::vec3 d = target - position;
  const float h = std::sqrt(d.x * d.x + d.z * d.z);
  rotationOrder = RotationOrder::YXZ;
  rotation = glm::vec3(-std::atan2(d.y, h), std::atan2(d.x, d.z), 0.0f);
}

void Camera::lookAt(const glm::vec3& target) {
  glm::vec3 dir = target - position;
  if (glm::dot(dir, dir) < 1e-12f) return;
  dir = glm::normalize(dir);
  glm::vec3 up(0, 1, 0);
  // Within about 0.8 degrees of vertical the usual up vector is nearly parallel to the view and
  // fixes no sideways axis, so z takes its place.
  if (std::abs(glm::dot(dir, up)) > 0.9999f) up = glm::vec3(0, 0, 1);
  // A camera looks down its local -z.
  orientation = glm::quatLookAtRH(dir, up);
}

glm::mat4 Camera::viewMatrix() const {
  glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(orientation);
  return glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix() const { return glm::perspective(glm::radians(fov), aspect, near, far); }

glm::vec3 Camera::forward() const { return orientation * glm::vec3(0, 0, -1); }

}  // namespace gfx
