#pragma once

// The shortest playout lines that the searching seat won in the current search, one per
// first move. One process-wide instance, created at load and never destroyed; cleared by
// the search driver before each tree is built. Used only by the search's worker thread
// (at most one search runs at a time); unguarded.

#include <vector>

#include "foundation/Turn.h"

class GameHistories {
 public:
  static constexpr int kEmptyBestLength = 32767;

  GameHistories();
  ~GameHistories();
  GameHistories(const GameHistories&) = delete;
  GameHistories& operator=(const GameHistories&) = delete;

  static GameHistories* sharedGameHistories();

  // Forgets every kept line.
  void clear();
  // Offers a won line from the search root to the end of the hand: a shorter line than the
  // kept ones replaces them, a line of their length joins them, a longer one is ignored.
  void checkBestHistories(const std::vector<Turn>& line);
  // Keeps a copy of the line unless a kept line starts with the same cards (the seat is
  // not compared). An empty line is never kept.
  void addHistories(const std::vector<Turn>& line);
  std::vector<std::vector<Turn>> getBestWinHistories() const { return histories; }
  // Length of every kept line; kEmptyBestLength while none is kept.
  int getBestLength() const { return bestLength; }
  // Debug print of the kept lines to standard output.
  void show() const;

 private:
  static GameHistories* _instance;

  int bestLength = kEmptyBestLength;
  std::vector<std::vector<Turn>> histories;
};
