#pragma once
// Hands in progress that table tests put in place of the dealt one (TablePlayFixture).

#include <cstddef>
#include <utility>
#include <vector>

#include "tests/support/GameStateFixtures.h"

namespace tablehands {

// Card-count hands (code 3) where the human, to move, goes out with the play of a test:
// seats 1 to 3 keep cards without 2s or bombs, so their losses are their cards left.
inline gamefixtures::HandSetup humanGoesOutWith(std::vector<int> humanHand) {
  gamefixtures::HandSetup setup;
  setup.gameMode = 3;
  setup.hands = {
      std::move(humanHand), {5, 10, 15, 20, 25}, {6, 11, 16, 21, 26}, {7, 12, 17, 22, 27}};
  return setup;
}

// The human goes out with four 3s on seat 1's 2 of hearts; seats 2 and 3 have passed on the
// 2 and nobody can answer the bomb. In placement scoring (code 1) the round closes on seat
// 1's pass and scores the bomb; in card counting (code 3) the human's play ends the hand.
// Every seat's 13 cards are accounted for by its hand and its plays, as in a hand played
// from its deal.
inline gamefixtures::HandSetup humanGoesOutWithABombOnATwo(int gameMode = 1) {
  gamefixtures::HandSetup setup;
  setup.gameMode = gameMode;
  setup.hands = {{{0, 1, 2, 3}, {5, 9, 13}, {6, 10, 14}, {7, 11, 15}}};
  const std::vector<std::vector<int>> played = {{4, 8, 12, 16, 20, 24, 28, 32, 36},
                                                {17, 21, 25, 29, 33, 37, 41, 45, 49},
                                                {18, 22, 26, 30, 34, 38, 42, 46, 50, 40},
                                                {19, 23, 27, 31, 35, 39, 43, 47, 44, 48}};
  for (std::size_t i = 0; i < 10; ++i)
    for (int seat = 0; seat < 4; ++seat)
      if (i < played[seat].size()) setup.turns.push_back(Turn{{played[seat][i]}, seat});
  setup.turns.insert(setup.turns.end(), {Turn{{51}, 1}, Turn{{}, 2}, Turn{{}, 3}});
  setup.bombs = {Turn{{51}, 1}};
  setup.table = {51};
  setup.states = {PlayerState::Playing, PlayerState::Playing, PlayerState::Passed,
                  PlayerState::Passed};
  return setup;
}

// Placement scoring: seat 1 leads its last card, a 2, while the human still holds all 13
// cards, which freezes the human alone; seats 2 and 3 play on, seat 3 with four 5s. Every
// seat's 13 cards are accounted for by its hand and its plays.
inline gamefixtures::HandSetup humanFrozenWhileTheHandGoesOn() {
  gamefixtures::HandSetup setup;
  setup.gameMode = 1;
  setup.hands = {{{0, 4, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 50},
                  {49},
                  {1, 5, 13, 21, 29},
                  {2, 6, 8, 9, 10, 11}}};
  const std::vector<std::vector<int>> played = {{},
                                                {3, 7, 14, 15, 17, 18, 19, 22, 23, 25, 26, 27},
                                                {30, 31, 33, 34, 35, 37, 38, 39},
                                                {41, 42, 43, 45, 46, 47, 51}};
  for (std::size_t i = 0; i < 12; ++i)
    for (int seat = 1; seat < 4; ++seat)
      if (i < played[seat].size()) setup.turns.push_back(Turn{{played[seat][i]}, seat});
  setup.currentSeat = 1;
  return setup;
}

}  // namespace tablehands
