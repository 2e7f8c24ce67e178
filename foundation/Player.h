#pragma once

// One seat of a hand: its cards and its result. A plain record owned by `GameState`,
// copied freely (the seat panels keep copies) and written to the save texts by
// `GameUtils`. No behaviour of its own; safe to copy on any thread that owns the copy.

#include <vector>

#include "foundation/PlayerState.h"

struct Player {
  int seatIndex = 0;         // the seat, 0..3
  int endGamePointTo = 0;    // seat that receives this seat's end-game points once it lost
  int deathCardPointTo = 0;  // seat that receives this seat's death-card points once it lost
  std::vector<int> cards;    // the hand, ascending card ids; cards leave it as they are played
  int playerState = PlayerState::Playing;  // a PlayerState value
  int endGamePoint = 0;                    // signed placement or cards-left points; 0 until settled
  int deathCardPoint = 0;  // signed points of the 2s and bombs left in a losing hand

  bool operator==(const Player&) const = default;
};
