#include <mutex>

#include "foundation/GameSettings.h"
#include "table/GamePlayScene.h"

namespace {

constexpr float kNormalCardMoveSeconds = 0.2f;
constexpr float kNormalMinThinkSeconds = 1.0f;
constexpr float kFastCardMoveSeconds = 0.125f;
constexpr float kFastThinkSeconds = 0.3f;

float thinkTimeOfLevel(int level) {
  switch (level) {
    case 1:
      return 4.0f;
    case 2:
      return 6.0f;
    default:
      return 2.0f;
  }
}

}  // namespace

void GamePlayScene::startMove(GameState&) {
  {
    std::lock_guard<std::mutex> lock(thinkMutex);
    thinkRequested = true;
    moveReady = false;
  }
  thinkWaitTime = 0;
  thinkCondition.notify_one();
}

void GamePlayScene::thinkMove() {
  while (running) {
    std::unique_lock<std::mutex> lock(thinkMutex);
    thinkCondition.wait(lock, [this] { return thinkRequested || !running; });
    if (!running) return;
    thinkRequested = false;
    thinking = true;
    // The lock stays held through the search: the fallback can then never withdraw a
    // request that is being answered.
    std::vector<int> result = search.findBestMoveFor(&gameState);
    thinking = false;
    // A table being left publishes nothing more: the hand stays as the user left it.
    if (!running) return;
    if (!gameState.isAccurateMove(result)) result = gameState.getRandomMoveForCurrentPlayer();
    thinkResult = std::move(result);
    moveReady = true;
  }
}

void GamePlayScene::tryFallbackMove() {
  std::unique_lock<std::mutex> lock(thinkMutex, std::try_to_lock);
  if (!lock.owns_lock()) return;
  // Holding the lock with no move ready means no search is answering: either the worker
  // never took the request, or there is no request at all. Either way the seat would
  // wait for ever, so the main thread answers.
  if (moveReady) return;
  thinkRequested = false;
  thinkResult = gameState.getRandomMoveForCurrentPlayer();
  thinking = false;
  moveReady = true;
  thinkWaitTime = 0;
}

void GamePlayScene::GameEnd() {
  // The search re-reads both budgets at every check: at 0 it ends at its next one, so the
  // wait for the lock below lasts one iteration and the final choice, not the think time.
  gameState.thinkTime = 0.0f;
  gameState.minThinkTime = 0.0f;
  running = false;
  { std::lock_guard<std::mutex> lock(thinkMutex); }
  thinkCondition.notify_one();
  if (thinkThread.joinable()) thinkThread.join();
}

void GamePlayScene::resetThinkForNewHand() {
  levelThinkTime = thinkTimeOfLevel(GameSettings::SelectedGameLevel);
  gameState.thinkTime = levelThinkTime;
  std::lock_guard<std::mutex> lock(thinkMutex);
  moveReady = false;
  thinking = false;
  running = true;
  thinkRequested = false;
}

void GamePlayScene::setNormalGameSpeed() {
  gameState.thinkTime = levelThinkTime;
  cardMoveTime = kNormalCardMoveSeconds;
  gameState.minThinkTime = kNormalMinThinkSeconds;
}

void GamePlayScene::scrollGameFast() {
  cardMoveTime = kFastCardMoveSeconds;
  gameState.thinkTime = kFastThinkSeconds;
  gameState.minThinkTime = 0.0f;
}
