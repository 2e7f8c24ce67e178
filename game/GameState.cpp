#include "game/GameState.h"

std::random_device GameState::rd("/dev/urandom");
std::mt19937 GameState::g(GameState::rd());

std::vector<int> GameState::getSimulatePlayerCards() const {
  if (!isSeat(simulatePlayer)) return {};
  return players[simulatePlayer].cards;
}
