/*
 * Both lambdas read this object's atomics through a captured this, so the destructor must put the
 * system clocks back before those members are gone.
 */
#include "tests/support/ManualClock.h"

#include <cmath>

#include "platform/Clock.h"

namespace platform::testing {

ManualClock::ManualClock(double wallSeconds, std::int64_t steadyMillis)
    : wall_(wallSeconds), steady_(steadyMillis) {
  Clock::setWallSource([this] { return wall_.load(); });
  Clock::setSteadySource([this] { return steady_.load(); });
}

ManualClock::~ManualClock() { Clock::useSystemClocks(); }

void ManualClock::advanceSeconds(double seconds) {
  wall_.store(wall_.load() + seconds);
  // Rounded to whole milliseconds: 1/60 s adds 17 here.
  steady_.fetch_add(static_cast<std::int64_t>(std::llround(seconds * 1000.0)));
}

void ManualClock::advanceMillis(std::int64_t millis) {
  wall_.store(wall_.load() + static_cast<double>(millis) / 1000.0);
  steady_.fetch_add(millis);
}

}  // namespace platform::testing
