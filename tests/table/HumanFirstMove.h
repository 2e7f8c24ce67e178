#pragma once
// The human's move in table tests: the first legal move of the seat to move, made through
// the table's buttons (the pass button for a pass, else the selection and the play button).

#include <vector>

#include "table/GamePlayScene.h"

inline void playFirstLegalMove(GamePlayScene& scene) {
  const std::vector<int> move = scene.gameState.getRandomMoveForCurrentPlayer();
  if (move.empty()) {
    scene.passButtonCallback();
    return;
  }
  scene.selectedCards = move;
  scene.playCardButonCallback();
}
