#pragma once
// The engine's shared random engine: a 32-bit Mersenne Twister with fixed mappings of its
// raw output to ranges, so a seed gives the same results with every compiler and library.
// A scripted mode hands out queued results first, for tests. One shared instance, used on
// the main thread only; other threads make their own engines.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace platform {

class RandomEngine {
 public:
  static constexpr std::uint32_t kDefaultSeed = 5489u;

  explicit RandomEngine(std::uint32_t seed = kDefaultSeed) : mt_(seed) {}

  void seed(std::uint32_t value) { mt_.seed(value); }
  std::uint32_t nextRaw() { return static_cast<std::uint32_t>(mt_()); }

  // Uniform in [low, high], both included (the bounds are swapped when low > high).
  int uniformInt(int low, int high);
  // Uniform in [0, 1).
  double uniformReal();
  // Uniform in [low, high) (bounds swapped when low > high); low itself when low == high.
  // One raw draw each, whatever the range, so the sequence does not depend on the bounds.
  double uniformReal(double low, double high);
  float uniformFloat(float low, float high);
  // The same from two raw draws, the first one the low 32 bits of a 64-bit fraction: for
  // doubles that need more than 32 bits of resolution.
  double uniformRealWide(double low, double high);

  // Scripted mode: each draw takes the next queued value as its result (clamped into the
  // draw's range, truncated for integers) until the queue is empty.
  void script(const std::vector<double>& values);
  void clearScript() { scripted_.clear(); }
  std::size_t scriptedLeft() const { return scripted_.size(); }

  static RandomEngine& shared();

 private:
  bool takeScripted(double& value);

  std::mt19937 mt_;
  std::deque<double> scripted_;
};

}  // namespace platform
