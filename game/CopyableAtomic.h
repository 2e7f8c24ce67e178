#pragma once

// An atomic value that can be copied: a copy takes the value the source holds at that
// moment. `GameState` keeps its time budgets in it, so the search can copy the live state
// while the main thread rewrites them, and the state's own copies stay memberwise.

#include <atomic>

template <typename T>
class CopyableAtomic {
 public:
  CopyableAtomic(T value = T{}) noexcept : value_(value) {}
  CopyableAtomic(const CopyableAtomic& other) noexcept : value_(other.load()) {}
  CopyableAtomic& operator=(const CopyableAtomic& other) noexcept {
    store(other.load());
    return *this;
  }
  CopyableAtomic& operator=(T value) noexcept {
    store(value);
    return *this;
  }

  // Relaxed: the value is read on its own and publishes nothing else.
  T load() const noexcept { return value_.load(std::memory_order_relaxed); }
  void store(T value) noexcept { value_.store(value, std::memory_order_relaxed); }
  operator T() const noexcept { return load(); }

 private:
  std::atomic<T> value_;
};
