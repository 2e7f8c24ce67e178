#pragma once
// The process's two clocks: the wall clock (seconds since 1970) and the steady clock
// (milliseconds from an arbitrary start). Both may be read from any thread. Tests replace
// them with their own sources; replace them only while no other thread is reading.

#include <cstdint>
#include <functional>

namespace platform {

class Clock {
 public:
  static double wallSeconds();
  static std::int64_t steadyMillis();

  // An empty function restores the system clock.
  static void setWallSource(std::function<double()> source);
  static void setSteadySource(std::function<std::int64_t()> source);
  static void useSystemClocks();
};

}  // namespace platform
