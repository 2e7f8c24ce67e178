#pragma once
// The latest touch event of any finger and its phase. The blade layer writes it on every
// began, moved and ended event; the table reads it each frame and hands copies to the card
// views, which cut along it. A plain value, passed and stored by copy; main thread only.

#include "platform/Touch.h"

struct TouchState {
  static constexpr int kBegan = 0;
  static constexpr int kMoved = 1;
  static constexpr int kEnded = 2;

  platform::Touch touch;  // full copy: id, start, previous and current world locations
  int phase = kEnded;     // 0 began, 1 moved, 2 ended
};
