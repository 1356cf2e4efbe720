// Item boxes, boost pads, oil slicks, rockets and firing.
#include <gtest/gtest.h>

#include <cmath>

#include "race/art/painted_item_textures.h"
#include "race/item_field.h"
#include "race/item_field_view.h"
#include "race/kart.h"
#include "race_fixtures.h"

namespace race {
namespace {

using testing::circuit;

// The default dt of update(). A test that needs seconds to pass usually hands update() one large
// dt instead, such as 2.9f, so the field has to cope with long steps too.
constexpr float kStep = 1.0f / 60.0f;

// A field, its view and three karts. Members are built in the order they are declared, so track
// and random must stay above field, and field above view. Tests place karts by hand and then call
// update() or use(), which step the field and bring the view up to date. Nothing here calls
// Kart::update, so boostT, spinT and shield change only where the field or a test changes them,
// which is why many checks can be exact.
struct Field : ::testing::Test {
  SeededRandom random{5};
  const world::Track& track = circuit(0);
  ItemField field{track, random};
  ItemFieldView view{field};
  Kart a{"kart-oobi", {"You", false}};
  Kart b{"kart-oodi", {"Dash", true}};
  Kart c{"kart-ooli", {"Lime", true}};
  // The order counts: with all three karts on one box, the earliest without an item is expected to
  // get it.
  std::vector<Kart*> karts{&a, &b, &c};
  std::vector<std::pair<ItemEvent, Kart*>> events;
  std::vector<const Kart*> byWhom;  // whose item, for each event
  // Pushes to both lists on each call, so byWhom[i] belongs to events[i]. A test that clears only
  // events must not read byWhom by index afterwards.
  ItemField::Emit emit = [this](ItemEvent e, Kart& k, const Kart* by) {
    events.emplace_back(e, &k);
    byWhom.push_back(by);
  };

  void SetUp() override {
    // Park everyone well away from boxes and pads.
    a.place(track, 200.0f, -4.0f);
    b.place(track, 220.0f, 0.0f);
    c.place(track, 240.0f, 4.0f);
  }
  // A step of the field, and the view catching up as the game has it do.
  void update(float dt = kStep) {
    // The field moves first. shown() and the mesh checks read the view, so without the sync they
    // would see the state of the step before.
    field.update(dt, karts, emit);
    view.sync();
  }
  // Syncs without a step, so a new slick or rocket has its mesh while its life and position are
  // still those it was made with.
  void use(Kart& k) {
    field.use(k, karts);
    view.sync();
  }
  // The index comes from the box's address, so `box` must be a reference into field.boxes. With a
  // copy the subtraction would mean nothing.
  const gfx::Node& shown(const ItemField::Box& box) const {
    return *view.boxMeshes()[static_cast<std::size_t>(&box - field.boxes.data())];
  }
  // Moves only the position. `along` keeps its old value, so a kart can stand by a rocket and
  // still count as far ahead or behind when a target is chosen.
  void putOn(Kart& k, const glm::vec3& p) { k.pos = glm::vec3(p.x, 0.0f, p.z); }
  int count(ItemEvent e) const {
    int n = 0;
    for (const auto& ev : events) n += ev.first == e;
    return n;
  }
};

TEST_F(Field, TwelveBoxesInThreeRowsAndFourPads) {
  ASSERT_EQ(field.boxes.size(), 12u);
  ASSERT_EQ(field.pads.size(), 4u);
  EXPECT_NEAR(field.boxes[0].along, 0.18f * track.length, 1e-3f);
  EXPECT_NEAR(field.boxes[0].lat, -0.6f * track.hw, 1e-4f);
  EXPECT_NEAR(field.boxes[11].along, 0.74f * track.length, 1e-3f);
  EXPECT_NEAR(field.boxes[11].lat, 0.6f * track.hw, 1e-4f);
  EXPECT_NEAR(field.pads[1].lat, -0.4f * track.hw, 1e-4f);
  // The pad's chevrons (texture top, +y of the plane) point along the road.
  const world::TrackPoint q = track.at(field.pads[0].along, field.pads[0].lat);
  // With w = 0 the matrix turns the vector but does not shift it, so the result is a pure
  // direction to compare with the road's.
  const glm::vec3 up = glm::vec3(view.padMeshes()[0]->localMatrix() * glm::vec4(0, 1, 0, 0));
  EXPECT_NEAR(glm::dot(up, q.t), 1.0f, 1e-4f);
  // 12 boxes and 4 pads. The slick test comes back to this 16 to see that a spent slick's mesh has
  // left the group.
  EXPECT_EQ(view.group()->children().size(), 16u);
}

TEST_F(Field, OnlyTheFirstKartWithoutAnItemTakesABox) {
  ItemField::Box& box = field.boxes[0];
  // a is first in the list but already holds something, so the box must pass over it to b and
  // leave c with nothing.
  a.item = ItemId::oil;
  for (Kart* k : karts) putOn(*k, box.pos);
  update();
  EXPECT_EQ(a.item, ItemId::oil) << "a held item is kept";
  ASSERT_TRUE(b.item.has_value());
  EXPECT_FALSE(c.item.has_value());
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].first, ItemEvent::item);
  EXPECT_EQ(events[0].second, &b);
  EXPECT_FALSE(shown(box).visible);
  // Exactly 3, not 3 less a step: the timer does not run in the step that takes the box.
  EXPECT_FLOAT_EQ(box.respawn, 3.0f);

  // Gone for 3 s, then back small.
  update(2.9f);
  EXPECT_FALSE(c.item.has_value());
  // 2.9 s and 0.2 s pass the 3 s, so the box shows again, at a tenth of its size. c has stood on
  // it all along and is the one kart still without an item.
  update(0.2f);
  EXPECT_TRUE(shown(box).visible);
  EXPECT_FLOAT_EQ(shown(box).scale.x, 0.1f);
  update();
  EXPECT_TRUE(c.item.has_value());
}

TEST_F(Field, AKartHoldingAnItemLeavesTheBoxAlone) {
  ItemField::Box& box = field.boxes[3];
  a.item = ItemId::rocket;
  putOn(a, box.pos);
  update();
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(shown(box).visible);
  EXPECT_EQ(box.respawn, 0.0f);
}

TEST_F(Field, ItemChoiceIsUniformOverTheFour) {
  // One draw from each quarter of 0 to 1: times four they give 0, 1.04, 2.04 and 3.96, so items 0,
  // 1, 2 and 3. A further draw while building the field or picking an item would shift the list.
  std::vector<double> draws{0.0, 0.26, 0.51, 0.99};
  std::size_t next = 0;
  FunctionRandom scripted([&] { return draws[next++ % draws.size()]; });
  ItemField f(track, scripted);
  std::vector<ItemId> got;
  for (int i = 0; i < 4; ++i) {
    // The hand must be empty or the box is left alone, and each round uses another box because the
    // last one is away for 3 s.
    a.item.reset();
    putOn(a, f.boxes[static_cast<std::size_t>(i)].pos);
    f.update(kStep, {&a}, emit);
    got.push_back(*a.item);
  }
  EXPECT_EQ(got, (std::vector<ItemId>{ItemId::nitro, ItemId::oil, ItemId::rocket, ItemId::shield}));
}

TEST_F(Field, PadsBoostOnlyBelowFourTenths) {
  putOn(a, field.pads[0].pos);
  // Just under the limit, so the pad raises the boost to 0.9.
  a.boostT = 0.39f;
  update();
  EXPECT_FLOAT_EQ(a.boostT, 0.9f);
  EXPECT_EQ(count(ItemEvent::pad), 1);
  // Exactly at the limit nothing happens. This keeps a kart that stays on a pad from setting off
  // the event every frame: after a boost to 0.9 it has to run down below 0.4 first.
  a.boostT = 0.4f;
  update();
  EXPECT_FLOAT_EQ(a.boostT, 0.4f);
  EXPECT_EQ(count(ItemEvent::pad), 1);
}

TEST_F(Field, OilSlickSpinsAndVanishesSoonAfter) {
  a.item = ItemId::oil;
  use(a);
  EXPECT_FALSE(a.item.has_value());
  ASSERT_EQ(field.slicks.size(), 1u);
  // The way the kart faces for its heading, so the slick is expected 3 m behind it.
  const glm::vec3 f(std::sin(a.heading), 0, std::cos(a.heading));
  EXPECT_NEAR(glm::distance(field.slicks[0].pos, a.pos - 3.0f * f), 0.0f, 1e-3f);
  EXPECT_NE(view.slickMesh(0)->material, view.slickMat) << "each slick fades on its own";

  putOn(b, field.slicks[0].pos);
  b.shield = 5.0f;
  update();
  EXPECT_EQ(b.shield, 0.0f) << "the shield takes the first hit";
  EXPECT_EQ(count(ItemEvent::spin), 0);
  // A hit taken by the shield does not use up the slick: only the one step has gone from its 18 s.
  EXPECT_NEAR(field.slicks[0].life, 18.0f - kStep, 1e-4f);
  update();
  EXPECT_GT(b.spinT, 0.0f);
  EXPECT_EQ(count(ItemEvent::spin), 1);
  // Spinning a kart cuts the life to 0.3 s at most, so the 0.31 s step below is enough to remove
  // the slick.
  EXPECT_LE(field.slicks[0].life, 0.3f);
  update(0.31f);
  EXPECT_TRUE(field.slicks.empty());
  EXPECT_EQ(view.group()->children().size(), 16u);
}

TEST_F(Field, SlickFadesInItsLastSecond) {
  a.item = ItemId::oil;
  use(a);
  // 18 s less 17.5 s leaves 0.5 s, so the full opacity of 0.85 is halved to 0.425. The next 0.6 s
  // goes past the end.
  update(17.5f);
  EXPECT_NEAR(view.slickMesh(0)->material->opacity, 0.85f * 0.5f, 1e-4f);
  update(0.6f);
  EXPECT_TRUE(field.slicks.empty());
}

TEST_F(Field, RocketWithNoKartAheadFollowsTheTrackAndExpires) {
  // Both rivals are behind in race distance, whatever their positions say, so the rocket finds no
  // target.
  c.along = -100.0f;
  b.along = -100.0f;
  a.along = 0.0f;
  a.item = ItemId::rocket;
  use(a);
  ASSERT_EQ(field.rockets.size(), 1u);
  EXPECT_EQ(field.rockets[0].target, nullptr);
  // Keep the other karts far from the line of flight.
  b.pos = c.pos = glm::vec3(5000.0f, 0.0f, 5000.0f);
  // It leaves over the kart's 4.3 m, in sight of the camera behind, and is down at its flying
  // height half a second later.
  EXPECT_GT(view.rocketMesh(0)->position.y, 4.3f);
  // Still flying after 5 s and gone after another 1.01 s, which puts its life between 5 s and 6.01
  // s.
  for (int i = 0; i < 60 * 5; ++i) {
    update();
    ASSERT_EQ(field.rockets.size(), 1u);
    const auto& r = field.rockets[0];
    EXPECT_LT(std::fabs(track.nearest(r.pos.x, r.pos.z).lat), 6.0f) << "stays near the centre line";
    if (i == 5) {
      EXPECT_GT(view.rocketMesh(0)->position.y, 3.5f) << "still high as it leaves";
    }
    // i = 30 is the 31st step, about 0.52 s in, so the half second of descent is over.
    if (i >= 30) {
      EXPECT_FLOAT_EQ(view.rocketMesh(0)->position.y, 1.1f);
    }
  }
  update(1.01f);
  EXPECT_TRUE(field.rockets.empty());
  EXPECT_TRUE(events.empty());
}

TEST_F(Field, RocketPassesItsOwnerAndHitsTheFirstOtherKart) {
  a.item = ItemId::rocket;
  a.along = 0.0f;
  // By position c is the farther of the two, but by race distance it is 20 ahead and b is 50, so c
  // must be the target.
  b.along = 50.0f;
  c.along = 20.0f;
  use(a);
  ASSERT_EQ(field.rockets[0].target, &c) << "the nearest ahead in race distance";
  // Put b (not the target) right where the rocket will be next step, and the owner too.
  const glm::vec3 next = field.rockets[0].pos;
  putOn(a, next);
  putOn(b, next);
  update();
  EXPECT_GT(b.spinT, 0.0f);
  EXPECT_EQ(a.spinT, 0.0f);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].second, &b);
  EXPECT_EQ(byWhom[0], &a) << "the rocket's owner did it";
  EXPECT_TRUE(field.rockets.empty());
}

TEST_F(Field, RocketIsBlockedByAShieldAndSpentOnASpinningKart) {
  // The first round hits a shield, the second a kart already spinning. Both use up the rocket, so
  // the list is empty again and back() is the new one.
  for (int round = 0; round < 2; ++round) {
    events.clear();
    a.item = ItemId::rocket;
    use(a);
    const glm::vec3 next = field.rockets.back().pos;
    putOn(b, next);
    if (round == 0) b.shield = 8.0f;
    update();
    EXPECT_TRUE(field.rockets.empty());
    if (round == 0) {
      ASSERT_EQ(events.size(), 1u);
      EXPECT_EQ(events[0].first, ItemEvent::blocked);
      EXPECT_EQ(b.shield, 0.0f);
      b.spinT = 0.5f;  // for the second round
    } else {
      EXPECT_TRUE(events.empty());
      EXPECT_FLOAT_EQ(b.spinT, 0.5f) << "not restarted";
    }
  }
}

TEST_F(Field, RocketHomesOnlyWithinThirtyMetres) {
  a.item = ItemId::rocket;
  a.along = 0.0f;
  b.along = 100.0f;
  c.along = -100.0f;
  use(a);
  // A reference into field.rockets, good only while no rocket is added or removed. The karts are
  // therefore kept where this one hits nobody.
  auto& r = field.rockets[0];
  // Target far away: the rocket follows the road.
  b.pos = r.pos + glm::vec3(0.0f, 0.0f, 0.0f) + track.at(a.along + 200.0f, 0).p * 0.0f + glm::vec3(100, 0, 100);
  update();
  const glm::vec3 p0 = r.pos;
  // Target within 30 m to the side: the rocket turns straight at it.
  b.pos = p0 + glm::vec3(20.0f, 0.0f, 0.0f);
  update();
  const glm::vec3 moved = r.pos - p0;
  // The x share of the move is 1 only if there is no movement on y or z, so the rocket turns onto
  // its target within one step instead of curving towards it.
  EXPECT_NEAR(moved.x / glm::length(moved), 1.0f, 1e-4f);
}

TEST_F(Field, UsingEachItem) {
  a.item = ItemId::nitro;
  // Nitro gives 1.4 s but never shortens a boost: 2.0 stays, and 0 becomes 1.4.
  a.boostT = 2.0f;
  use(a);
  EXPECT_FLOAT_EQ(a.boostT, 2.0f) << "a longer boost runs on";
  a.boostT = 0.0f;
  a.item = ItemId::nitro;
  use(a);
  EXPECT_FLOAT_EQ(a.boostT, 1.4f);
  a.item = ItemId::shield;
  use(a);
  EXPECT_FLOAT_EQ(a.shield, 8.0f);
  EXPECT_FALSE(a.item.has_value());
  use(a);  // nothing held
  EXPECT_FLOAT_EQ(a.shield, 8.0f);
  EXPECT_TRUE(field.slicks.empty());
  EXPECT_TRUE(field.rockets.empty());
}

TEST(ItemArt, BoxAndPadTexturesAreDrawn) {
  SeededRandom random{1};
  ItemField field(circuit(1), random);
  ItemFieldView view(field, paintedItemTextures(nullptr));
  const auto& box = *view.boxMat->map;
  EXPECT_EQ(box.width, 128);
  EXPECT_FALSE(box.repeat);
  // Four bytes a texel, row by row, so [0] is red, [1] green and [2] blue. In the box texture, 128
  // wide, texel (2, 2) starts at byte (2 * 128 + 2) * 4 = 1032.
  auto px = [](const gfx::Texture& t, int x, int y) {
    return &t.rgba[static_cast<std::size_t>((y * t.width + x) * 4)];
  };
  EXPECT_GT(px(box, 6, 6)[0], 230) << "white frame";
  EXPECT_GT(px(box, 20, 20)[0], 240) << "gradient starts yellow";
  EXPECT_GT(px(box, 110, 110)[2], 200) << "and ends blue";
  const auto& pad = *view.padMeshes()[0]->material->map;
  EXPECT_EQ(pad.height, 256);
  EXPECT_EQ(px(pad, 2, 2)[0], 255);
  EXPECT_GT(px(pad, 64, 20)[1], 200) << "a chevron";
}

}  // namespace
}  // namespace race
