#pragma once
// Fixture for the human's play and the settlement at the table: the table scene fixture
// with a wallet of 1,000,000 at a bet of 1000, the scene built by its staged set-up and
// then held still (no deal, no turn), and hands that a test puts in place of the dealt one.

#include <gtest/gtest.h>

#include <initializer_list>

#include "foundation/GameSettings.h"
#include "tests/support/GameStateFixtures.h"
#include "tests/table/TableSceneTest.h"

class TablePlayFixture : public TableSceneTest {
 protected:
  static constexpr int kWallet = 1000000;

  TablePlayFixture() {
    GameSettings::TotalHumanChip = kWallet;
    GameSettings::MissingMoney = 0;
    GameSettings::DoubleChipCount = -1;
    GameSettings::EnableEffects = true;
    GameSettings::SaveGame();
    openTable();
    scene->tablePhase = 0;
    stepSeconds(0.6);  // the loading overlay fades out
  }
  ~TablePlayFixture() override { GameSettings::DoubleChipCount = -1; }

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
    runScene();
    runSetUp();
  }

  // The human's cards in order, touched one after the other.
  void touchCards(std::initializer_list<int> cards) {
    for (int card : cards)
      scene->onTouchCallback(platform::Touch(0, scene->cardViews[card]->position()));
  }

  // The human's money: the wallet and what is still on its way into it.
  static BigInt humanMoney() { return GameSettings::TotalHumanChip + GameSettings::MissingMoney; }
};
