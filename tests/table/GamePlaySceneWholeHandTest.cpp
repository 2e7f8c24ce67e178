#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "foundation/GameSettings.h"
#include "tests/support/GameStateFixtures.h"
#include "tests/table/TableSceneTest.h"

namespace {

// Whole hands on a table from its staged set-up: dealt, revealed, played to the end by the
// computer seats and by a human who always takes the first legal move (passing when that
// is a pass), then settled and reset for the next deal.
class GamePlaySceneWholeHandThreaded : public TableSceneTest {
 protected:
  GamePlaySceneWholeHandThreaded() { startWithAWealthyHuman(); }
};

TEST_F(GamePlaySceneWholeHandThreaded, AHandPlayedToItsEndSettlesTheHumansResultOnce) {
  struct Case {
    const char* name;
    int favoriteMode;
    bool instantWin;  // the human is dealt four 3s with the lowest card, a first hand's win
  };
  for (const Case& c : {Case{"placement", 0, false}, Case{"winner takes all", 1, false},
                        Case{"card count", 2, false}, Case{"an instant win", 0, true}}) {
    SCOPED_TRACE(c.name);
    GameSettings::FavoriteGameMode = c.favoriteMode;
    if (c.instantWin) {
      GameSettings::Total100Hand = 100;  // the deal's help would swap the hand away
      gamefixtures::dealEveryHandAs(gamefixtures::fourThreesDeal());
    }
    runScene();
    runSetUp();
    BigInt bombs;
    auto bound = scene->gameState.bombScoreEvent;
    scene->gameState.bombScoreEvent = [&bombs, bound](BombScore score) {
      if (score.bomberSeat == 0) bombs += GameSettings::SelectedBetLimit * BigInt(score.points);
      if (score.bombedSeat == 0) bombs -= GameSettings::SelectedBetLimit * BigInt(score.points);
      bound(score);
    };
    BigInt jackpotWon;  // by the human's instant win
    auto boundLuckyWin = scene->gameState.luckyWinEvent;
    scene->gameState.luckyWinEvent = [&jackpotWon, boundLuckyWin](int seat,
                                                                  std::vector<int> cards) {
      if (seat == 0) jackpotWon = GameSettings::TotalGameJackpots[GameSettings::SelectedGameLevel];
      boundLuckyWin(seat, std::move(cards));
    };
    const BigInt start = GameSettings::TotalHumanChip + GameSettings::MissingMoney;
    ASSERT_NO_FATAL_FAILURE(playTheHandOut());
    const BigInt result =
        GameSettings::SelectedBetLimit * BigInt(scene->gameState.getPlayerEndGamePoint(0) +
                                                scene->gameState.getPlayerDeathCardPoint(0)) +
        bombs + jackpotWon;  // an instant win scores no points
    const BigInt money = GameSettings::TotalHumanChip + GameSettings::MissingMoney;
    EXPECT_EQ(money, start + result);
    EXPECT_EQ(jackpotWon > BigInt(0), c.instantWin);
    ASSERT_TRUE(stepUntil([&] { return scene->tablePhase == 1; }, 60 * 25));
    EXPECT_EQ(GameSettings::TotalHumanChip, start + result);
    EXPECT_EQ(GameSettings::MissingMoney, BigInt(0));
    scene->GameEnd();
  }
}

}  // namespace
