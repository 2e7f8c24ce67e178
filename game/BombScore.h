#pragma once

// The score of a bomb that closed a round or the hand: the penalty points of the chain
// of 2s and bombs it beat, paid by the seat it beat last. A plain value passed to
// `GameState::bombScoreEvent`; the table scene turns the points into chips.

struct BombScore {
  int bomberSeat = -1;  // seat whose bomb closed the round; receives the points
  int points = 0;       // death-card points of the beaten 2s and bombs
  int bombedSeat = -1;  // seat whose play the bomb beat last; pays the points; -1 none

  bool operator==(const BombScore&) const = default;
};
