#pragma once
// Fixture for tests of the whole table scene on the stage: the game's scenes registered as at
// start-up, a new player's settings, every sprite sheet loaded, a seeded deal and reveal
// order, and one table scene whose search runs a few iterations on a clock that jumps ahead
// at every read, so a computer move costs no waiting. Every table scene starts a worker
// thread, so the suites using this are "...Threaded".

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "foundation/GameSettings.h"
#include "platform/Director.h"
#include "table/GamePlayScene.h"
#include "table/GameSceneRegistration.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/TableAssets.h"
#include "tests/table/HumanFirstMove.h"

class TableSceneTest : public platform::testing::PlatformTest {
 protected:
  static constexpr int kSearchIterations = 20;
  static constexpr std::uint32_t kDealSeed = 7;
  static constexpr std::uint32_t kPlayoutSeed = 11;
  static constexpr double kFrame = 1.0 / 60.0;

  TableSceneTest() {
    registerGameScenes();
    GameSettings::LoadGame();
    GameSettings::SelectedBetLimit = 1000;
    GameSettings::SelectedGameLevel = 0;
    platform::testing::loadAllSpriteSheets();
    GameState::setShuffleSource([](DeckOfCards& deck) { deck.shuffleDeckOfCards(kDealSeed); });
    GameState::setRevealPickSource([](int count) { return count - 1; });
    // The search's playouts draw from one generator; seeded, every table test plays the
    // same hands on every run.
    GameState::g.seed(kPlayoutSeed);
  }
  ~TableSceneTest() override {
    if (scene) scene->GameEnd();
    GameState::setShuffleSource({});
    GameState::setRevealPickSource({});
    GameSettings::SelectedBetLimit = 1000;
    GameSettings::SelectedGameLevel = 0;
  }

  // Creates the scene (with a scene tag when tag is not -1) and runs it on the director;
  // nothing is built before the first frame's actions.
  void runScene(int tag = platform::Node::kNoTag) {
    scene = GamePlayScene::createScene();
    ASSERT_TRUE(scene);
    limitSearch(*scene);
    if (tag != platform::Node::kNoTag) scene->setTag(tag);
    platform::Director::shared().runWithScene(scene);
  }

  // A few search iterations per computer move, on a clock that jumps ahead at every read.
  static void limitSearch(GamePlayScene& table) {
    table.search.setIterationLimit(kSearchIterations);
    table.search.setClock([] {
      static std::atomic<std::int64_t> millis{0};
      return millis += 60000;
    });
    table.search.setSleep([](std::int64_t) {});
  }

  // Steps whole frames until seconds have passed.
  void stepSeconds(double seconds, double dt = kFrame) {
    const int frames = static_cast<int>(seconds / dt + 0.5);
    stepFrames(frames, dt);
  }

  // Runs the overlay's fade-in and every stage up to and including the finishing one.
  void runSetUp() {
    for (int i = 0; i < 600 && scene->loadStage <= GamePlayScene::kLoadStageCount; ++i)
      stepFrames(1, kFrame);
    ASSERT_GT(scene->loadStage, GamePlayScene::kLoadStageCount);
  }

  // A wallet that covers every bet, with nothing unsettled and no double chip pending.
  static void startWithAWealthyHuman() {
    GameSettings::TotalHumanChip = 1000000;
    GameSettings::MissingMoney = 0;
    GameSettings::DoubleChipCount = -1;
  }

  // From the start of play, the human takes the first legal move at each of its turns
  // until the hand is over.
  void playTheHandOut() {
    ASSERT_TRUE(stepUntil([&] { return scene->tablePhase == 4 || scene->gameState.isGameEnd(); }));
    for (int turn = 0; turn < 400 && !scene->gameState.isGameEnd(); ++turn) {
      // A legal move is taken at once, also the lead right after the human won a round.
      if (scene->isHumanTurn()) {
        ASSERT_TRUE(playFirstLegalMove(*scene)) << "the move was refused";
      }
      stepUntil([&] { return scene->isHumanTurn() || scene->gameState.isGameEnd(); }, 120);
    }
    ASSERT_TRUE(scene->gameState.isGameEnd());
  }

  // Steps frames until done() holds; false after limit frames.
  template <typename Done>
  bool stepUntil(Done done, int limit = 6000, double dt = kFrame) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      // A computer move is searched on the worker: let it publish before the next frame.
      waitForWorker();
      stepFrames(1, dt);
    }
    return done();
  }

  // While a move is requested, spins until the worker has published it; false after a real
  // time bound far above any move's cost.
  bool waitForWorker() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      bool requested;
      {
        std::lock_guard<std::mutex> lock(scene->thinkMutex);
        requested = scene->thinkRequested;
      }
      if ((!requested && !scene->thinking.load()) || scene->moveReady.load()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::yield();
    }
  }

  platform::RefPtr<GamePlayScene> scene;
};
