// The game's one uniform random source in [0, 1). It is not seeded from anything fixed, so
// sparks, item choices and driver decisions differ from race to race; tests inject their own
// source to pin the draws.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>

namespace race {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual double uniform() = 0;  // [0, 1)
};

// A fixed seed, for reproducible runs (tests, benchmarks).
class SeededRandom : public RandomSource {
 public:
  explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
  double uniform() override { return dist_(engine_); }

 private:
  std::mt19937_64 engine_;
  std::uniform_real_distribution<double> dist_{0.0, 1.0};
};

// Seeded once from the system's entropy: the game's everyday source.
class SystemRandom final : public SeededRandom {
 public:
  SystemRandom() : SeededRandom(std::random_device{}()) {}
};

// Draws from a function (a scripted sequence in tests).
class FunctionRandom final : public RandomSource {
 public:
  explicit FunctionRandom(std::function<double()> fn) : fn_(std::move(fn)) {}
  double uniform() override { return fn_(); }

 private:
  std::function<double()> fn_;
};

}  // namespace race
