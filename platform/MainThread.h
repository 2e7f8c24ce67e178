#pragma once
// Hands work to the main thread: any thread may post a function; the director runs the
// posted functions first thing in every tick, oldest first. The queue exists from library
// load on, so host callbacks that arrive before the first scene are kept, and it keeps
// them while the frame loop is stopped.

#include <cstddef>
#include <functional>

namespace platform {

class MainThread {
 public:
  // Thread-safe. The function runs on the main thread during the next tick.
  static void post(std::function<void()> fn);

  // Main thread (the director's tick). Runs the functions posted before this call, in
  // posting order; functions they post wait for the next call. Returns how many ran.
  static std::size_t runPosted();

  static std::size_t pendingCount();
  // Drops every waiting function without running it (tests and shutdown).
  static void discardPending();
};

}  // namespace platform
