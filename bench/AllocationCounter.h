#pragma once

// Counts the heap allocations of a benchmark program: include it in exactly one source
// file of the program, which replaces the global operator new and delete.

#include <atomic>
#include <cstdlib>
#include <new>

namespace benchalloc {

inline std::atomic<long> allocations{0};

inline long count() { return allocations.load(std::memory_order_relaxed); }

}  // namespace benchalloc

// GCC, seeing malloc inside operator new after inlining, warns about the matching free;
// the pair is consistent.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  benchalloc::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
