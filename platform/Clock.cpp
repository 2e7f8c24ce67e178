/*
 * Reads the system clocks unless a replacement source is set. Each clock has an atomic flag that
 * readers check first, and a function that is touched only under the shared mutex.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <utility>

namespace platform {
namespace {

// The system clocks are read without a lock; only a replaced source takes the mutex, so
// the search's frequent time checks stay cheap.
struct ClockSources {
  std::mutex mutex;
  std::atomic<bool> wallReplaced{false};
  std::atomic<bool> steadyReplaced{false};
  std::function<double()> wall;
  std::function<std::int64_t()> steady;
};

ClockSources& sources() {
  static ClockSources instance;
  return instance;
}

}  // namespace

double Clock::wallSeconds() {
  ClockSources& s = sources();
  if (s.wallReplaced.load(std::memory_order_acquire)) {
    // The lock is held while the source runs, so a source must not read a replaced clock or call a
    // setter: the mutex is not recursive.
    std::lock_guard lock(s.mutex);
    // The source may have been removed between the flag check and the lock; the system clock then
    // answers.
    if (s.wall) return s.wall();
  }
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::int64_t Clock::steadyMillis() {
  ClockSources& s = sources();
  if (s.steadyReplaced.load(std::memory_order_acquire)) {
    std::lock_guard lock(s.mutex);
    if (s.steady) return s.steady();
  }
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void Clock::setWallSource(std::function<double()> source) {
  ClockSources& s = sources();
  std::lock_guard lock(s.mutex);
  // The flag must be taken from source before the move below, which leaves source unspecified.
  s.wallReplaced.store(static_cast<bool>(source), std::memory_order_release);
  s.wall = std::move(source);
}

void Clock::setSteadySource(std::function<std::int64_t()> source) {
  ClockSources& s = sources();
  std::lock_guard lock(s.mutex);
  s.steadyReplaced.store(static_cast<bool>(source), std::memory_order_release);
  s.steady = std::move(source);
}

void Clock::useSystemClocks() {
  setWallSource(nullptr);
  setSteadySource(nullptr);
}

}  // namespace platform
