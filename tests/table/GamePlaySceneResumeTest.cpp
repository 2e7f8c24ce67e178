#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "foundation/GameSettings.h"
#include "platform/MainThread.h"
#include "rules/CardHelper.h"
#include "tests/support/GameStateFixtures.h"
#include "tests/table/HumanFirstMove.h"
#include "tests/table/TableSceneTest.h"

namespace {

// A table told to resume (tag 1004) a hand that an earlier table saved.
class TableResumeThreaded : public TableSceneTest {
 protected:
  ~TableResumeThreaded() override { CardHelper::sharedCardHelper()->resetHistories(); }

  // A hand of code gameMode dealt from seed, played with first legal moves until stop
  // holds; the hand must still be open.
  static GameState handUntil(int gameMode, std::uint32_t seed,
                             const std::function<bool(const GameState&)>& stop) {
    GameState state = gamefixtures::dealHand(gameMode, seed);
    for (int moves = 0; moves < 400 && !state.isGameEnd() && !stop(state); ++moves)
      state.realGameMove(state.getRandomMoveForCurrentPlayer());
    EXPECT_FALSE(state.isGameEnd());
    return state;
  }

  // Saves state the way a table does, from a table that is then dropped.
  static void saveAsATableWould(const GameState& state) {
    platform::RefPtr<GamePlayScene> saving = GamePlayScene::createScene();
    saving->gameState = state;
    saving->saveGameState();
    platform::MainThread::runPosted();
  }

  void resume() {
    runScene(GamePlayScene::kResumeTag);
    runSetUp();
  }
};

TEST_F(TableResumeThreaded, TheHumanToMoveFindsTheSavedHandAndTable) {
  const GameState saved = handUntil(1, 7, [](const GameState& s) {
    return s.getCurrentPlayerTurn() == 0 && !s.IsNewTurnLoop() && s.turnHistories.size() > 3;
  });
  saveAsATableWould(saved);
  resume();

  EXPECT_EQ(scene->tag(), GamePlayScene::kResumeTag);
  EXPECT_EQ(scene->tablePhase, 4);
  EXPECT_EQ(scene->gameState.getAllPlayers(), saved.getAllPlayers());
  EXPECT_EQ(scene->humanCards, saved.getPlayerCards(0));
  for (int card : scene->humanCards) {
    EXPECT_TRUE(scene->cardViews[card]->isVisible()) << card;
    EXPECT_EQ(scene->cardViews[card]->getCardState(), FaceUp) << card;
  }
  EXPECT_EQ(scene->tableCards, saved.getCurrentTableCards());
  for (int card : scene->tableCards) EXPECT_TRUE(scene->cardViews[card]->isVisible()) << card;
  for (int seat = 1; seat < 4; ++seat)
    EXPECT_EQ(scene->seatPanels[seat]->playerRecord(), saved.getAllPlayers()[seat]) << seat;
  EXPECT_TRUE(scene->buttonMenu->isEnabled());
  EXPECT_TRUE(scene->sortButton->isEnabled());
  std::lock_guard<std::mutex> lock(scene->thinkMutex);
  EXPECT_FALSE(scene->thinkRequested) << "nothing is searched while the human is to move";
}

TEST_F(TableResumeThreaded, AComputerToMoveIsAskedForItsMoveAtOnce) {
  const GameState saved = handUntil(1, 9, [](const GameState& s) {
    return s.getCurrentPlayerTurn() != 0 && s.turnHistories.size() > 2;
  });
  saveAsATableWould(saved);
  resume();

  ASSERT_EQ(scene->tablePhase, 4);
  const std::size_t movesSaved = saved.turnHistories.size();
  EXPECT_TRUE(stepUntil([&] { return scene->gameState.turnHistories.size() > movesSaved; }, 600));
}

// The game code, deck, jackpot share and seats follow from the saved settings, not from
// the ones in force when the table was created.
TEST_F(TableResumeThreaded, ATwoSeatHandResumesAtTwoSeats) {
  GameSettings::FavoriteGameMode = 2;
  GameSettings::FavoriteTableMode = 1;
  GameSettings::SelectedBetLimit = 2000;  // a bet the slider offers in this mode
  const GameState saved = handUntil(4, 3, [](const GameState& s) {
    return s.getCurrentPlayerTurn() == 0 && s.turnHistories.size() > 1;
  });
  saveAsATableWould(saved);
  GameSettings::FavoriteGameMode = 0;
  GameSettings::FavoriteTableMode = 0;
  resume();

  EXPECT_EQ(GameSettings::FavoriteGameMode, 2);
  EXPECT_EQ(GameSettings::FavoriteTableMode, 1);
  EXPECT_EQ(scene->gameMode, 4);
  EXPECT_EQ(scene->jackpotDivisor, 8);
  EXPECT_EQ(scene->tablePhase, 4);
  EXPECT_FALSE(scene->seatPanels[1]->isVisible());
  EXPECT_FALSE(scene->seatPanels[3]->isVisible());
  EXPECT_EQ(scene->gameState.getAllPlayers(), saved.getAllPlayers());
}

// A bomb on the table: the play it beat lies greyed in the previous-play row, the bomb
// itself on the table.
TEST_F(TableResumeThreaded, ABombOnTheTableShowsThePlayItBeatBehindIt) {
  const CardHelper& rules = *CardHelper::sharedCardHelper();
  GameState saved;
  bool found = false;
  for (std::uint32_t seed = 1; seed < 400 && !found; ++seed) {
    GameState state = gamefixtures::dealHand(1, seed);
    for (int moves = 0; moves < 200 && !state.isGameEnd(); ++moves) {
      const std::vector<int> table = state.getCurrentTableCards();
      if (state.getCurrentPlayerTurn() == 0 && table.size() > 2 && rules.IsBomb(table) &&
          !state.getPreviousBombCards().empty()) {
        saved = state;
        found = true;
        break;
      }
      state.realGameMove(state.getRandomMoveForCurrentPlayer());
    }
  }
  ASSERT_TRUE(found);
  saveAsATableWould(saved);
  resume();
  ASSERT_EQ(scene->tablePhase, 4);
  stepSeconds(0.5);

  const std::vector<int> beaten = saved.getPreviousBombCards();
  EXPECT_EQ(scene->previousTableCards, beaten);
  EXPECT_EQ(scene->tableCards, saved.getCurrentTableCards());
  for (std::size_t i = 0; i < beaten.size(); ++i) {
    const CutSprite& view = *scene->cardViews[beaten[i]];
    EXPECT_TRUE(view.isVisible()) << beaten[i];
    EXPECT_FLOAT_EQ(view.scale(), 0.6f) << beaten[i];
    EXPECT_EQ(view.localZOrder(), 150 + static_cast<int>(i)) << beaten[i];
  }
  for (int card : scene->tableCards) EXPECT_TRUE(scene->cardViews[card]->isVisible()) << card;
}

// The save at the end of the deal holds a hand that nobody has played yet: the resumed
// table opens it, with the mandatory card of a first hand.
TEST_F(TableResumeThreaded, AHandSavedAtTheEndOfTheDealOpensOnResume) {
  const GameState dealt = gamefixtures::dealHand(1, 3);
  ASSERT_TRUE(dealt.turnHistories.empty());
  saveAsATableWould(dealt);
  resume();
  ASSERT_EQ(scene->tablePhase, 4);
  EXPECT_EQ(scene->gameState.getMandatoryCard(), dealt.getMandatoryCard());
  EXPECT_EQ(scene->gameState.getCurrentPlayerTurn(), dealt.getCurrentPlayerTurn());
  if (scene->isHumanTurn()) playFirstLegalMove(*scene);
  EXPECT_TRUE(stepUntil([&] { return !scene->gameState.turnHistories.empty(); }, 600));
}

TEST_F(TableResumeThreaded, ADoubledHandShowsItsBadgeAgain) {
  GameSettings::DoubleChipCount = 0;
  saveAsATableWould(handUntil(1, 5, [](const GameState& s) {
    return s.getCurrentPlayerTurn() == 0 && s.turnHistories.size() > 1;
  }));
  resume();
  EXPECT_TRUE(scene->doubleChipBadge->isVisible());
}

// The human plays the first legal move at every turn; the table saves at each human turn
// and move while the hand is open, and the end of the hand clears the save.
TEST_F(TableResumeThreaded, AResumedHandPlaysToItsEndAndTheEndClearsTheSave) {
  saveAsATableWould(handUntil(1, 7, [](const GameState& s) {
    return s.getCurrentPlayerTurn() == 0 && s.turnHistories.size() > 3;
  }));
  resume();
  ASSERT_EQ(scene->tablePhase, 4);

  int humanMoves = 0;
  const auto humanToMove = [&] { return scene->gameState.isGameEnd() || scene->isHumanTurn(); };
  while (!scene->gameState.isGameEnd()) {
    ASSERT_TRUE(stepUntil(humanToMove, 3000));
    if (scene->gameState.isGameEnd()) break;
    ASSERT_TRUE(playFirstLegalMove(*scene));
    ++humanMoves;
    platform::MainThread::runPosted();  // what the next tick starts with
    if (!scene->gameState.isGameEnd()) {
      ASSERT_TRUE(store().getBool("game_key_have_save_data", false));
      EXPECT_EQ(store().getString("game_key_save_data_1"), scene->gameState.getTurnHistoriesStr());
    }
  }
  EXPECT_GT(humanMoves, 0);
  stepFrames(2, kFrame);
  EXPECT_FALSE(store().getBool("game_key_have_save_data", true));
  EXPECT_EQ(store().getString("game_key_give_up_money"), "0");
}

TEST_F(TableResumeThreaded, ADamagedSaveDealsANewHand) {
  saveAsATableWould(handUntil(1, 5, [](const GameState& s) { return s.turnHistories.size() > 4; }));
  store().setString("game_key_save_data_1", "0*1*2#0*1*2");
  resume();
  EXPECT_NE(scene->tag(), GamePlayScene::kResumeTag);
  EXPECT_EQ(scene->tablePhase, 1);
  EXPECT_FALSE(store().getBool("game_key_have_save_data", true));
}

}  // namespace

namespace {

// A hand saved at the end of its deal, before its instant-win check, is checked when it is
// resumed, with the rule of its deal: a first hand of a table (its mandatory card still
// set) wins only by a bomb holding that card, a later hand (started by the last winner)
// by the patterns.
TEST_F(TableResumeThreaded, AHandSavedAtTheEndOfItsDealIsCheckedForAnInstantWin) {
  const std::array<std::vector<int>, 4> sixPairsDeal = gamefixtures::sixPairsDeal();
  const std::array<std::vector<int>, 4> fourThreesDeal = gamefixtures::fourThreesDeal();
  struct Case {
    const char* name;
    std::array<std::vector<int>, 4> hands;
    bool firstHand;  // else seat 1 won the last hand and starts this one
    int winner;      // -1: play starts
  };
  const std::array<std::vector<int>, 4> sixPairsAtSeat2 = {
      {sixPairsDeal[2], sixPairsDeal[1], sixPairsDeal[0], sixPairsDeal[3]}};
  for (const Case& c : {Case{"a first hand won by four 3s", fourThreesDeal, true, 0},
                        Case{"a later hand won by six pairs", sixPairsDeal, false, 0},
                        Case{"a later hand won by a computer", sixPairsAtSeat2, false, 2},
                        Case{"a first hand with six pairs plays", sixPairsDeal, true, -1},
                        Case{"a later hand with four 3s plays", fourThreesDeal, false, -1}}) {
    SCOPED_TRACE(c.name);
    startWithAWealthyHuman();
    GameSettings::FirstJackpotForHuman = false;
    GameSettings::TotalGameJackpots[GameSettings::SelectedGameLevel] = 50000;
    gamefixtures::HandSetup setup;
    setup.gameMode = 1;
    setup.hands = c.hands;
    // A first hand is started by the holder of the lowest card, 0, which it must play.
    setup.currentSeat = 1;
    if (c.firstHand) {
      for (int seat = 0; seat < 4; ++seat)
        if (c.hands[seat].front() == 0) setup.currentSeat = seat;
      setup.mandatoryCard = 0;
    }
    saveAsATableWould(gamefixtures::makeHand(setup));
    const BigInt wallet = GameSettings::TotalHumanChip;

    resume();
    stepFrames(2, kFrame);  // the posted record writes
    if (c.winner == -1) {
      EXPECT_EQ(scene->tablePhase, 4);
      EXPECT_FALSE(scene->gameState.isGameEnd());
      EXPECT_TRUE(store().getBool("game_key_have_save_data", false));
      EXPECT_EQ(GameSettings::TotalGameJackpots[GameSettings::SelectedGameLevel], BigInt(50000));
    } else {
      EXPECT_TRUE(scene->gameState.isGameEnd());
      EXPECT_FALSE(store().getBool("game_key_have_save_data", true));
      EXPECT_EQ(GameSettings::TotalGameJackpots[GameSettings::SelectedGameLevel], BigInt(0));
      EXPECT_EQ(GameSettings::TotalHumanChip + GameSettings::MissingMoney,
                wallet + BigInt(c.winner == 0 ? 50000 : 0));
      EXPECT_EQ(GameSettings::FirstJackpotForHuman, c.winner == 0);
      stepSeconds(1.5);  // the win's show has moved it into the wallet, once
      EXPECT_EQ(GameSettings::TotalHumanChip, wallet + BigInt(c.winner == 0 ? 50000 : 0));
      EXPECT_EQ(GameSettings::MissingMoney, BigInt(0));
    }
    scene->GameEnd();
  }
}

}  // namespace
