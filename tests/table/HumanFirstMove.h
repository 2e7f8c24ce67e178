#pragma once
// The human's move in table tests: the first legal move of the seat to move, made through
// the table's buttons (the pass button for a pass, else the selection and the play button).
// True when the table took it.

#include <cstddef>
#include <vector>

#include "table/GamePlayScene.h"

inline bool playFirstLegalMove(GamePlayScene& scene) {
  const std::size_t moves = scene.gameState.turnHistories.size();
  const std::vector<int> move = scene.gameState.getRandomMoveForCurrentPlayer();
  if (move.empty()) {
    scene.passButtonCallback();
  } else {
    scene.selectedCards = move;
    scene.playCardButonCallback();
  }
  return scene.gameState.turnHistories.size() == moves + 1;
}
