#pragma once
// A replaceable wall and steady clock for tests: installs itself as the source of
// platform::Clock while it lives and puts the system clocks back when destroyed. Its time
// moves only when the test says so; reads are safe from any thread.

#include <atomic>
#include <cstdint>

namespace platform::testing {

class ManualClock {
 public:
  static constexpr double kDefaultWallStart = 1.7e9;  // a plausible date in seconds since 1970

  explicit ManualClock(double wallSeconds = kDefaultWallStart, std::int64_t steadyMillis = 0);
  ~ManualClock();
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  void setWallSeconds(double seconds) { wall_.store(seconds); }
  void setSteadyMillis(std::int64_t millis) { steady_.store(millis); }
  // Moves both clocks forward together.
  void advanceSeconds(double seconds);
  void advanceMillis(std::int64_t millis);

  double wallSeconds() const { return wall_.load(); }
  std::int64_t steadyMillis() const { return steady_.load(); }

 private:
  std::atomic<double> wall_;
  std::atomic<std::int64_t> steady_;
};

}  // namespace platform::testing
