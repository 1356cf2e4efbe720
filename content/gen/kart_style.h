// The look of one kart: its palette colours and the shape details that set it apart.
#pragma once

#include <string_view>

#include "content/gen/mesh_builder.h"

namespace content {

struct KartStyle {
  std::string_view id;
  std::string_view name;
  std::string_view base;    // body paint
  std::string_view deep;    // pods, spoiler, driver's suit
  std::string_view light;   // highlights
  std::string_view accent;  // stripes, trim
  float noseTaper = 0.7f;   // width of the nose tip against its root
  float noseDrop = 0.06f;   // how far the nose tip sits below its root
  void (*details)(MeshBuilder& body, const KartStyle& style) = nullptr;
};

// Details drawn onto the body of each kart (kart_details.cpp).
void blazeDetails(MeshBuilder& body, const KartStyle& style);
void dashDetails(MeshBuilder& body, const KartStyle& style);
void limeDetails(MeshBuilder& body, const KartStyle& style);
void pixieDetails(MeshBuilder& body, const KartStyle& style);
void zapDetails(MeshBuilder& body, const KartStyle& style);

}  // namespace content
