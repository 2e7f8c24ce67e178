#pragma once
// Fixture for the human's play and the settlement at the table: a new player's settings at
// a bet of 1000 with a wallet of 1,000,000, every sprite sheet loaded, and one table scene
// built by its staged set-up and then held still (no deal, no turn), whose hand a test may
// replace with a position of its own. The search runs a few iterations on a clock that
// jumps ahead at every read. Every table scene starts a worker thread, so the suites using
// this are "...Threaded".

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>

#include "foundation/GameSettings.h"
#include "platform/Director.h"
#include "table/GamePlayScene.h"
#include "tests/support/GameStateFixtures.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/TableAssets.h"

class TablePlayFixture : public platform::testing::PlatformTest {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr int kWallet = 1000000;

  TablePlayFixture() {
    GameSettings::LoadGame();
    GameSettings::SelectedBetLimit = 1000;
    GameSettings::SelectedGameLevel = 0;
    GameSettings::TotalHumanChip = kWallet;
    GameSettings::MissingMoney = 0;
    GameSettings::DoubleChipCount = -1;
    GameSettings::EnableEffects = true;
    GameSettings::SaveGame();
    platform::testing::loadAllSpriteSheets();
    openTable();
    scene->tablePhase = 0;
    stepSeconds(0.6);  // the loading overlay fades out
  }
  ~TablePlayFixture() override {
    scene->GameEnd();
    GameSettings::SelectedBetLimit = 1000;
    GameSettings::DoubleChipCount = -1;
  }

  // Puts a hand of the test in place of the dealt one (the scene's event bindings kept),
  // fans the human's cards face up and starts play.
  void playHand(const gamefixtures::HandSetup& setup) {
    GameState hand = gamefixtures::makeHand(setup);
    GameState& live = scene->gameState;
    hand.gameNewTurnEvent = live.gameNewTurnEvent;
    hand.handFinishedEvent = live.handFinishedEvent;
    hand.winEvent = live.winEvent;
    hand.firstWinEvent = live.firstWinEvent;
    hand.secondWinEvent = live.secondWinEvent;
    hand.thirdWinEvent = live.thirdWinEvent;
    hand.lastWinEvent = live.lastWinEvent;
    hand.playerDeathEvent = live.playerDeathEvent;
    hand.bombScoreEvent = live.bombScoreEvent;
    hand.luckyWinEvent = live.luckyWinEvent;
    live = hand;
    scene->gameMode = setup.gameMode;
    scene->tableCards = setup.table;
    scene->previousTableCards.clear();
    scene->selectedCards.clear();
    for (const auto& view : scene->cardViews) {
      view->stopAllActions();
      view->setVisible(false);
    }
    scene->tablePhase = 4;
    scene->updateHumanCardsInterface(true);
    for (int card : setup.table) scene->cardViews[card]->setVisible(true);
    for (int card : scene->humanCards) {
      scene->cardViews[card]->setVisible(true);
      scene->cardViews[card]->setCardState(FaceUp);
    }
    stepSeconds(0.2);
  }

  // A new table scene in place of the running one, built by its staged set-up.
  void openTable() {
    scene = GamePlayScene::createScene();
    scene->search.setIterationLimit(20);
    scene->search.setClock([] {
      static std::atomic<std::int64_t> millis{0};
      return millis += 60000;
    });
    scene->search.setSleep([](std::int64_t) {});
    platform::Director::shared().runWithScene(scene);
    for (int i = 0; i < 600 && scene->loadStage <= GamePlayScene::kLoadStageCount; ++i)
      stepFrames(1, kFrame);
  }

  void stepSeconds(double seconds) { stepFrames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }

  // The human's cards in order, touched one after the other.
  void touchCards(std::initializer_list<int> cards) {
    for (int card : cards)
      scene->onTouchCallback(platform::Touch(0, scene->cardViews[card]->position()));
  }

  // The human's money: the wallet and what is still on its way into it.
  static BigInt humanMoney() { return GameSettings::TotalHumanChip + GameSettings::MissingMoney; }

  platform::RefPtr<GamePlayScene> scene;
};
