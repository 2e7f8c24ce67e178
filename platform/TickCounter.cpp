/*
 * Keeps the tick number in one atomic; relaxed order suffices because the number publishes no
 * other data between threads.
 */
#include "platform/TickCounter.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<std::uint64_t> tickNumber{0};
}

std::uint64_t TickCounter::current() { return tickNumber.load(std::memory_order_relaxed); }
void TickCounter::advance() { tickNumber.fetch_add(1, std::memory_order_relaxed); }
void TickCounter::reset() { tickNumber.store(0, std::memory_order_relaxed); }

}  // namespace platform
