#pragma once
// Number of the frame-loop tick in progress (0 before the first tick). The director
// advances it; recording services stamp their records with it. Readable from any thread.

#include <cstdint>

namespace platform {

class TickCounter {
 public:
  static std::uint64_t current();
  static void advance();  // director only
  static void reset();    // tests
};

}  // namespace platform
