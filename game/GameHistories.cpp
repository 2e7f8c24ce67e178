/*
 * Filters offered lines in two stages, first length against bestLength, then a linear scan for the
 * same opening cards, so among equally long lines the one offered first stays.
 */
#include "game/GameHistories.h"

#include <cstdio>

GameHistories* GameHistories::_instance = new GameHistories();

GameHistories::GameHistories() = default;

GameHistories::~GameHistories() = default;

GameHistories* GameHistories::sharedGameHistories() { return _instance; }

void GameHistories::clear() {
  bestLength = kEmptyBestLength;
  histories.clear();
}

void GameHistories::checkBestHistories(const std::vector<Turn>& line) {
  if (line.empty()) return;
  const int length = static_cast<int>(line.size());
  // After clear() the bound is 32767, so a first line of 9 moves is kept; one of 7 then replaces
  // it, and a later one of 8 is ignored.
  if (length < bestLength) {
    histories.clear();
    bestLength = length;
    addHistories(line);
  } else if (length == bestLength) {
    addHistories(line);
  }
}

void GameHistories::addHistories(const std::vector<Turn>& line) {
  if (line.empty()) return;
  for (const std::vector<Turn>& kept : histories) {
    // front() is defined here because empty lines never enter histories.
    if (kept.front().cards == line.front().cards) return;
  }
  histories.push_back(line);
}

void GameHistories::show() const {
  std::printf("GameHistories: %zu lines of %d moves\n", histories.size(), bestLength);
  for (const std::vector<Turn>& line : histories) {
    for (const Turn& turn : line) {
      std::printf(" %d:[", turn.seatIndex);
      for (std::size_t i = 0; i < turn.cards.size(); ++i) {
        std::printf(i == 0 ? "%d" : " %d", turn.cards[i]);
      }
      std::printf("]");
    }
    std::printf("\n");
  }
}
