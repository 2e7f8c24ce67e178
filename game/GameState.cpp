/*
 * Copies the searching seat's hand; isSeat also rejects an undealt table.
 */
#include "game/GameState.h"

std::vector<int> GameState::getSimulatePlayerCards() const {
  if (!isSeat(simulatePlayer)) return {};
  return players[simulatePlayer].cards;
}
