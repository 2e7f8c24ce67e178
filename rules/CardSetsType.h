#pragma once

// The vocabulary of the card rules: a card id is 0..51 (rank = id / 4 with 0 the 3 and
// 12 the 2, suit = id % 4: spades, clubs, diamonds, hearts), a card set is a vector of
// card ids in ascending order, a move is the card set of one turn (empty = pass) and a
// move list a vector of moves. `CardSetsType` is the set type of a card set.

#include <vector>

using CardSet = std::vector<int>;
using MoveList = std::vector<CardSet>;

// Codes are stable: the game state and the table compare and store them. Types 4 to 6 are
// the bombs.
enum class CardSetsType : int {
  Single = 0,
  Pair = 1,
  Runs = 2,
  ThreeKinds = 3,
  FourKinds = 4,
  ThreeSequencePairs = 5,
  FourSequencePairs = 6,
  Invalid = 7,
};
