// The stored form of a ghost: what survives a round trip, and every kind of damage refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "race/ghost.h"
#include "race/ghost_code.h"
#include "race/ghost_codec.h"

namespace race {
namespace {

// A run of `seconds` around a circle of 60 m, two laps, sampled as the recorder does.
Ghost circleRun(double seconds = 30.0) {
  Ghost g;
  g.kart = "kart-oobi";
  g.paint = "#ff5fd2";
  g.time = seconds;
  g.lapTimes = {seconds * 0.52, seconds * 0.48};
  const auto n = static_cast<int>(std::floor(seconds * kGhostRate));
  for (int i = 0; i <= n + 1; ++i) {
    const double t = std::min(seconds, i / kGhostRate);
    const double a = t * 0.4;
    GhostSample s;
    s.t = static_cast<float>(t);
    s.x = static_cast<float>(60.0 * std::sin(a));
    s.z = static_cast<float>(60.0 * std::cos(a));
    s.heading = static_cast<float>(a + 1.5708);
    s.speed = 24.0f;
    s.slide = static_cast<float>(0.2 * std::sin(t));
    s.driftDir = static_cast<std::int8_t>(i % 3 - 1);
    s.charge = static_cast<std::uint8_t>(i % 4);
    s.boost = i % 5 == 0;
    g.samples.push_back(s);
    if (t >= seconds) break;
  }
  return g;
}

TEST(GhostCodec, RoundTripKeepsTheRunWithinItsFixedPoint) {
  const Ghost g = circleRun();
  GhostFault fault = GhostFault::value;
  const auto back = decodeGhost(encodeGhost(g), &fault);
  ASSERT_TRUE(back) << ghostFaultName(fault);
  EXPECT_EQ(fault, GhostFault::none);
  EXPECT_EQ(back->kart, g.kart);
  EXPECT_EQ(back->paint, g.paint);
  EXPECT_EQ(back->trail, "");
  EXPECT_EQ(back->time, g.time);
  EXPECT_EQ(back->lapTimes, g.lapTimes);
  ASSERT_EQ(back->samples.size(), g.samples.size());
  for (std::size_t i = 0; i < g.samples.size(); ++i) {
    const GhostSample& a = g.samples[i];
    const GhostSample& b = back->samples[i];
    EXPECT_NEAR(a.t, b.t, 0.0006);
    EXPECT_NEAR(a.x, b.x, 0.0006);
    EXPECT_NEAR(a.z, b.z, 0.0006);
    EXPECT_NEAR(a.heading, b.heading, 0.0001);
    EXPECT_NEAR(a.speed, b.speed, 0.006);
    EXPECT_EQ(a.driftDir, b.driftDir);
    EXPECT_EQ(a.charge, b.charge);
    EXPECT_EQ(a.boost, b.boost);
  }
  EXPECT_EQ(back->samples.back().t, static_cast<float>(g.time));
}

TEST(GhostCodec, AMinuteOfDrivingStoresInAFewKilobytes) {
  const std::string text = encodeGhost(circleRun(60.0));
  EXPECT_LT(text.size(), 16u * 1024u);
  EXPECT_GT(text.size(), 100u);
}

// Damage done to the bytes before compression, and the fault it must be refused with.
struct Damage {
  const char* name;
  std::function<void(Ghost&)> ghost;      // changes the run before it is written
  std::function<void(std::string&)> raw;  // changes the written bytes
  GhostFault fault;
};

void setDouble(std::string& raw, std::size_t at, double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, 8);
  for (int i = 0; i < 8; ++i) raw[at + static_cast<std::size_t>(i)] = static_cast<char>((bits >> (8 * i)) & 0xff);
}

// Offset of the run's time: magic, then three texts of one length byte each.
std::size_t timeOffset(const Ghost& g) { return 4 + 3 + g.kart.size() + g.paint.size() + g.trail.size(); }

TEST(GhostCodec, RefusesEachKindOfDamage) {
  const Ghost base = circleRun(10.0);
  const std::vector<Damage> cases{
      {"empty", {}, [](std::string& r) { r.clear(); }, GhostFault::truncated},
      {"cut short", {}, [](std::string& r) { r.resize(r.size() - 7); }, GhostFault::truncated},
      {"cut in the header", {}, [](std::string& r) { r.resize(12); }, GhostFault::truncated},
      {"left-over bytes", {}, [](std::string& r) { r += "xx"; }, GhostFault::truncated},
      {"wrong magic", {}, [](std::string& r) { r[0] = 'Q'; }, GhostFault::header},
      {"newer version", {}, [](std::string& r) { r[3] = 2; }, GhostFault::header},
      {"kart id with a slash", [](Ghost& g) { g.kart = "../x"; }, {}, GhostFault::header},
      {"paint not a colour", [](Ghost& g) { g.paint = "red"; }, {}, GhostFault::header},
      {"no laps", [](Ghost& g) { g.lapTimes.clear(); }, {}, GhostFault::header},
      {"laps short of the time", [](Ghost& g) { g.lapTimes[1] -= 0.5; }, {}, GhostFault::timeMismatch},
      {"time past the last sample",
       [](Ghost& g) { g.time += 0.3, g.lapTimes[1] += 0.3; },
       {},
       GhostFault::timeMismatch},
      {"time before the last sample",
       [](Ghost& g) { g.time -= 0.02, g.lapTimes[1] -= 0.02; },
       {},
       GhostFault::timeMismatch},
      {"time not a number",
       {},
       [&](std::string& r) { setDouble(r, timeOffset(base), std::nan("")); },
       GhostFault::value},
      {"negative time", {}, [&](std::string& r) { setDouble(r, timeOffset(base), -10.0); }, GhostFault::value},
      {"samples out of order", [](Ghost& g) { std::swap(g.samples[5].t, g.samples[6].t); }, {}, GhostFault::outOfOrder},
      {"two samples at one time", [](Ghost& g) { g.samples[8].t = g.samples[7].t; }, {}, GhostFault::outOfOrder},
      {"first sample after the start", [](Ghost& g) { g.samples[0].t = 0.01f; }, {}, GhostFault::outOfOrder},
      {"kart far off the circuit", [](Ghost& g) { g.samples[3].x = 5.0e6f; }, {}, GhostFault::value},
      {"one sample only", [](Ghost& g) { g.samples.resize(1); }, {}, GhostFault::value},
  };
  for (const Damage& d : cases) {
    Ghost g = base;
    if (d.ghost) d.ghost(g);
    std::string raw = ghostBytes(g);
    if (d.raw) d.raw(raw);
    GhostFault fault = GhostFault::none;
    EXPECT_FALSE(parseGhostBytes(raw, &fault)) << d.name;
    EXPECT_EQ(fault, d.fault) << d.name << ": " << ghostFaultName(fault);
  }
}

TEST(GhostCodec, RefusesTextThatIsNotAStoredGhost) {
  const std::string good = encodeGhost(circleRun(5.0));
  std::string flipped = good;
  flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
  for (const std::string& text : {std::string(), std::string("not base64 at all!"), std::string("QUJDRA=="),
                                  good.substr(0, good.size() - 8), flipped, std::string(kMaxGhostText + 4, 'A')}) {
    GhostFault fault = GhostFault::none;
    EXPECT_FALSE(decodeGhost(text, &fault)) << text.substr(0, 40);
    EXPECT_NE(fault, GhostFault::none);
  }
}

TEST(GhostPlayback, InterpolatesBetweenSamplesAndHoldsAtTheEnds) {
  Ghost g;
  g.kart = "kart-oobi";
  g.time = 0.1;
  g.lapTimes = {0.1};
  GhostSample a, b, c;
  b.t = 0.05f, b.x = 1.0f, b.heading = 0.5f, b.driftDir = 1;
  c.t = 0.1f, c.x = 3.0f, c.z = 2.0f, c.heading = 1.5f, c.boost = true;
  g.samples = {a, b, c};
  std::size_t hint = 0;
  EXPECT_FLOAT_EQ(g.at(-1.0, hint).x, 0.0f);
  EXPECT_FLOAT_EQ(g.at(0.025, hint).x, 0.5f);
  const GhostSample late = g.at(0.0875, hint);
  EXPECT_FLOAT_EQ(late.x, 2.5f);
  EXPECT_FLOAT_EQ(late.z, 1.5f);
  EXPECT_FLOAT_EQ(late.heading, 1.25f);
  EXPECT_TRUE(late.boost);  // from the nearer sample
  EXPECT_EQ(late.driftDir, 0);
  // Backwards (a restart of the clock) finds its place again.
  EXPECT_FLOAT_EQ(g.at(0.06, hint).x, 1.4f);
  EXPECT_FLOAT_EQ(g.at(0.01, hint).x, 0.2f);
  EXPECT_FLOAT_EQ(g.at(5.0, hint).x, 3.0f);
}

TEST(GhostPlayback, LapLinesAreTheRunsOwnLapTimes) {
  Ghost g = circleRun(30.0);
  EXPECT_DOUBLE_EQ(g.lapLineTime(1), 30.0 * 0.52);
  EXPECT_DOUBLE_EQ(g.lapLineTime(2), 30.0);
  EXPECT_LT(g.lapLineTime(3), 0.0);
  EXPECT_LT(g.lapLineTime(0), 0.0);
}

TEST(GhostCode, PrintsAndReadsBackButGivesNothingOfTheKeyAway) {
  const std::string code = ghostCodeOf("lk_0123456789abcdefghjk");
  ASSERT_EQ(code.size(), kGhostCodeLength);
  EXPECT_EQ(ghostCodeOf("lk_0123456789abcdefghjk"), code) << "the same player, the same code";
  EXPECT_NE(ghostCodeOf("lk_0123456789abcdefghjm"), code);
  EXPECT_EQ(code.find("0123456789"), std::string::npos);
  const std::string printed = printGhostCode(code);
  EXPECT_EQ(printed.size(), 16u);
  EXPECT_TRUE(printed.starts_with("RIDE-"));
  std::string lower = printed;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const std::string& typed : {printed, lower, printed.substr(5), std::string("ride ") + code, "  " + lower + " "})
    EXPECT_EQ(parseGhostCode(typed), code) << typed;
  // o, i and l read as 0, 1 and 1, as on the player code.
  EXPECT_EQ(parseGhostCode("RIDE-OIL00-11111"),
            "01100"
            "11111");
  for (const char* bad :
       {"", "RIDE-", "RIDE-ABCDE-FGHI", "RIDE-ABCDE-FGHIJK", "RIDE-ABCDE-FGHIU", "LUM-ABCDE-FGHJK", "../../etc/x"})
    EXPECT_FALSE(parseGhostCode(bad)) << bad;
}

}  // namespace
}  // namespace race
