#pragma once
// Fixture for the table scene's shell: the game's scenes registered as at start-up (leaving
// the table asks for the main menu), a fresh settings load, one table scene (not yet
// run; run without its staged set-up) whose search is held to a few iterations, hands put on it
// without its events, and waits for the worker that fail after a generous real-time bound instead
// of hanging. Every table scene starts a worker thread, so the suites using this are "...Threaded".

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "foundation/GameSettings.h"
#include "platform/Director.h"
#include "table/GamePlayScene.h"
#include "table/GameSceneRegistration.h"
#include "tests/support/GameStateFixtures.h"
#include "tests/support/PlatformTest.h"

class TableShellTest : public platform::testing::PlatformTest {
 protected:
  static constexpr int kSearchIterations = 30;

  TableShellTest() {
    registerGameScenes();
    GameSettings::LoadGame();
    GameSettings::EnableEffects = true;
    scene = GamePlayScene::createScene();
    scene->search.setIterationLimit(kSearchIterations);
  }

  // Runs the scene with its staged set-up held back (the loading overlay's fade-in, which
  // starts it, is stopped), so that the test drives the shell's members alone.
  void runScene() {
    platform::Director::shared().runWithScene(scene);
    scene->loadingLayer->stopAllActions();
  }

  // Puts the hand on the live state. The scene's event handlers are left unbound, so a
  // move applied here shows only in the state.
  void putHand(const gamefixtures::HandSetup& setup) {
    scene->gameState = gamefixtures::makeHand(setup);
    scene->gameState.minThinkTime = 0.0f;
  }

  // Four seats in card-count mode, seat `toMove` leading, three cards each.
  static gamefixtures::HandSetup smallHand(int toMove) {
    gamefixtures::HandSetup setup;
    setup.hands = {{{0, 4, 8}, {1, 5, 30}, {2, 6, 31}, {3, 7, 32}}};
    setup.currentSeat = toMove;
    return setup;
  }

  // Spins until the worker has published a move; false after a bound far above any
  // move's cost (a lost wake-up would otherwise hang the test).
  bool waitForMoveReady() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!scene->moveReady.load()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::yield();
    }
    return true;
  }

  bool requestPending() {
    std::lock_guard<std::mutex> lock(scene->thinkMutex);
    return scene->thinkRequested;
  }

  platform::RefPtr<GamePlayScene> scene;
};
