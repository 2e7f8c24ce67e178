#pragma once

// One logged move of a hand: the cards a seat played, or a pass. A plain record held in
// the logs of `GameState` and written to the save texts by `GameUtils`.

#include <vector>

struct Turn {
  std::vector<int> cards;  // the cards played, ascending; empty for a pass
  int seatIndex = 0;       // the seat that moved

  bool operator==(const Turn&) const = default;
};
