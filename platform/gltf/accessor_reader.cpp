/*
 * Decodes glTF accessors into float vectors and 32-bit indices. One template checks an accessor's
 * range, then passes each component as a double to a visitor, and the public readers differ only
 * in what their visitor stores. A failed read returns false with a short bracketed reason in the
 * problem text, ready to be appended to a warning. Rewriting strips and fans as triangle lists is
 * a separate step that works on indices already read.
 */
#include "platform/gltf/accessor_reader.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace gltf {

namespace {

// Calls `visit(element, component, value)` for every component of every element, after
// checking that the accessor's whole range lies inside its buffer.
template <class Visit>
bool forEachComponent(const tinygltf::Model& m, int index, std::string& problem, Visit visit) {
  // Callers pass -1 for an attribute the primitive lacks, which ends here too.
  if (index < 0 || index >= static_cast<int>(m.accessors.size())) {
    problem = "(no such accessor)";
    return false;
  }
  const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(index)];
  if (a.sparse.isSparse) {
    problem = "(sparse accessors are not read)";
    return false;
  }
  const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
  const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
  if (components <= 0 || size <= 0) {
    problem = "(unknown component type)";
    return false;
  }
  // An empty accessor succeeds even without a buffer view. Leaving here also keeps the count - 1
  // below from wrapping round.
  if (a.count == 0) return true;
  if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) {
    problem = "(no buffer view)";
    return false;
  }
  const tinygltf::BufferView& view = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(m.buffers.size())) {
    problem = "(no buffer)";
    return false;
  }
  const std::vector<unsigned char>& data = m.buffers[static_cast<std::size_t>(view.buffer)].data;
  const std::size_t element = static_cast<std::size_t>(components) * static_cast<std::size_t>(size);
  // A stride of 0 means the elements are tightly packed.
  const std::size_t stride = view.byteStride ? view.byteStride : element;
  const std::size_t viewEnd = view.byteOffset + view.byteLength;
  const std::size_t start = view.byteOffset + a.byteOffset;
  // The last element needs no padding after it: three elements of 12 bytes at stride 16 take 16 *
  // 2 + 12 = 44 bytes. The test on the count comes before the multiplication, because it limits
  // stride * (count - 1) to the buffer's size and so keeps that product from overflowing.
  if (viewEnd > data.size() || stride < element || a.count > (data.size() / stride) + 1 ||
      start + stride * (a.count - 1) + element > viewEnd) {
    problem = "(outside its buffer)";
    return false;
  }
  for (std::size_t e = 0; e < a.count; ++e) {
    const unsigned char* p = data.data() + start + stride * e;
    for (int c = 0; c < components; ++c, p += size) {
      double v = 0.0;
      switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
          float f;
          // Copied rather than cast, because the offset and stride may leave the value unaligned.
          std::memcpy(&f, p, 4);
          v = f;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = *p; break;
        case TINYGLTF_COMPONENT_TYPE_BYTE: v = static_cast<signed char>(*p); break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          std::uint16_t s;
          std::memcpy(&s, p, 2);
          v = s;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
          std::int16_t s;
          std::memcpy(&s, p, 2);
          v = s;
          break;
        }
        // A double holds every 32-bit unsigned value exactly, so large indices survive the trip
        // through the visitor.
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
          std::uint32_t u;
          std::memcpy(&u, p, 4);
          v = u;
          break;
        }
        default: problem = "(unsupported component type)"; return false;
      }
      // Maps the integer range to 0..1, or -1..1 when signed. Signed types have one value more
      // below zero, so -128 / 127 would fall just under -1 and is clamped.
      if (a.normalized) {
        switch (a.componentType) {
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v /= 255.0; break;
          case TINYGLTF_COMPONENT_TYPE_BYTE: v = std::max(v / 127.0, -1.0); break;
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: v /= 65535.0; break;
          case TINYGLTF_COMPONENT_TYPE_SHORT: v = std::max(v / 32767.0, -1.0); break;
          default: break;
        }
      }
      visit(e, c, v);
    }
  }
  return true;
}

// Sizes the output first, filled with zeros, so the visitor can write by position. Components
// beyond N are dropped, as with the alpha of a four-part colour read as vec3, and ones the
// accessor lacks stay 0. After a failure the output is empty, so callers can carry on as if the
// attribute were absent.
template <int N>
bool readVectors(const tinygltf::Model& m, int index, std::vector<glm::vec<N, float>>& out, std::string& problem) {
  out.clear();
  if (index >= 0 && index < static_cast<int>(m.accessors.size()))
    out.resize(m.accessors[static_cast<std::size_t>(index)].count, glm::vec<N, float>(0.0f));
  const bool ok = forEachComponent(m, index, problem, [&](std::size_t e, int c, double v) {
    if (c < N) out[e][c] = static_cast<float>(v);
  });
  if (!ok) out.clear();
  return ok;
}

}  // namespace

bool readVec3(const tinygltf::Model& m, int index, std::vector<glm::vec3>& out, std::string& problem) {
  return readVectors<3>(m, index, out, problem);
}

bool readVec2(const tinygltf::Model& m, int index, std::vector<glm::vec2>& out, std::string& problem) {
  return readVectors<2>(m, index, out, problem);
}

bool readIndices(const tinygltf::Model& m, int index, std::vector<std::uint32_t>& out, std::string& problem) {
  out.clear();
  if (index >= 0 && index < static_cast<int>(m.accessors.size())) {
    const auto& a = m.accessors[static_cast<std::size_t>(index)];
    // A scalar gives one number per element, so each visit appends one whole index and the
    // reserved count fits.
    if (a.type != TINYGLTF_TYPE_SCALAR || a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) {
      problem = "(indices must be unsigned integers)";
      return false;
    }
    out.reserve(a.count);
  }
  return forEachComponent(m, index, problem,
                          [&](std::size_t, int, double v) { out.push_back(static_cast<std::uint32_t>(v)); });
}

// Mode -1 stands for a primitive that names no mode, which glTF treats as triangles. Triangle
// lists pass through untouched, even with no indices.
bool toTriangleList(int mode, std::size_t vertexCount, std::vector<std::uint32_t>& indices) {
  if (mode == -1 || mode == TINYGLTF_MODE_TRIANGLES) return true;
  if (mode != TINYGLTF_MODE_TRIANGLE_STRIP && mode != TINYGLTF_MODE_TRIANGLE_FAN) return false;
  // A strip or fan without indices uses its vertices in order, so 0, 1, 2 and so on are written
  // out first.
  if (indices.empty()) {
    indices.resize(vertexCount);
    std::iota(indices.begin(), indices.end(), 0u);
  }
  std::vector<std::uint32_t> list;
  // Each index from the third on closes one triangle. Fan 0 1 2 3 gives 0 1 2 and 0 2 3. Strip 0 1
  // 2 3 gives 0 1 2 and 2 1 3: odd steps swap the first two corners, or every second triangle
  // would face the other way.
  for (std::size_t i = 2; i < indices.size(); ++i) {
    if (mode == TINYGLTF_MODE_TRIANGLE_FAN)
      list.insert(list.end(), {indices[0], indices[i - 1], indices[i]});
    else if (i % 2 == 0)
      list.insert(list.end(), {indices[i - 2], indices[i - 1], indices[i]});
    else
      list.insert(list.end(), {indices[i - 1], indices[i - 2], indices[i]});
  }
  indices.swap(list);
  return true;
}

}  // namespace gltf
