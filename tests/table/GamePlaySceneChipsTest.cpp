#include <gtest/gtest.h>

#include "foundation/GameSettings.h"
#include "platform/Director.h"
#include "platform/Scene.h"
#include "tests/table/TablePlayFixture.h"

namespace {

// A bomb's result chips open 0.15 s after the event, hold and close at 3.15 s, when the
// payer is charged and its coins start; the first coin lands well within 2 s after that.
constexpr double kChipsClose = 3.2;
constexpr double kCoinsLanded = 5.5;

class GamePlaySceneChipsThreaded : public TablePlayFixture {
 protected:
  BigInt chipsOf(int seat) { return scene->seatPanels[seat]->getChips(); }
  int flightsInUse() {
    int busy = 0;
    for (const auto& flight : scene->flyCoinPool) busy += flight->IsInUse() ? 1 : 0;
    return busy;
  }
};

TEST_F(GamePlaySceneChipsThreaded, TheHumanPaidByAnotherSeatIsCreditedWhenTheFirstCoinLands) {
  struct Case {
    const char* name;
    int doubleChipCount;
    int walletGain;  // 2 points at a bet of 1000, twice in a doubled hand
    int flights;
  };
  for (const Case& c : {Case{"plain hand", -1, 2000, 1}, Case{"doubled hand", 0, 4000, 2}}) {
    SCOPED_TRACE(c.name);
    GameSettings::DoubleChipCount = c.doubleChipCount;
    const BigInt wallet = GameSettings::TotalHumanChip;
    scene->onBombScoreEvent(BombScore{0, 2, 2});
    const BigInt payer = chipsOf(2);  // after the answer it may have bought
    // The x2 bonus is part of the result: announced with it, before any coin flies.
    EXPECT_EQ(GameSettings::MissingMoney, BigInt(c.walletGain));

    stepSeconds(kChipsClose);
    EXPECT_EQ(chipsOf(2), payer - BigInt(2000));  // debited at once when its chip closes
    EXPECT_EQ(GameSettings::TotalHumanChip, wallet);
    EXPECT_EQ(flightsInUse(), c.flights);
    EXPECT_EQ(humanMoney(), wallet + BigInt(c.walletGain));

    stepSeconds(kCoinsLanded);
    EXPECT_EQ(GameSettings::TotalHumanChip, wallet + BigInt(c.walletGain));
    EXPECT_EQ(GameSettings::MissingMoney, BigInt(0));
    EXPECT_EQ(flightsInUse(), 0);
  }
}

TEST_F(GamePlaySceneChipsThreaded, TheHumanPayingIsDebitedOnceWithoutABonusFlight) {
  GameSettings::DoubleChipCount = 0;
  const BigInt wallet = GameSettings::TotalHumanChip;
  const BigInt receiver = chipsOf(1);
  scene->onBombScoreEvent(BombScore{1, 3, 0});
  EXPECT_EQ(GameSettings::MissingMoney, BigInt(-3000));
  stepSeconds(kChipsClose);
  EXPECT_EQ(GameSettings::TotalHumanChip, wallet - BigInt(3000));
  EXPECT_EQ(GameSettings::MissingMoney, BigInt(0));
  EXPECT_EQ(flightsInUse(), 1);
  stepSeconds(kCoinsLanded);
  EXPECT_EQ(chipsOf(1), receiver + BigInt(3000));
  EXPECT_EQ(GameSettings::TotalHumanChip, wallet - BigInt(3000));
}

// Chips ended early settle their own seats without the coins of the transfer. A doubled
// hand's bonus was announced with the bomb and is the human's whether or not the chips
// close: it still comes from the x2 badge, so the wallet never shows less than the human has.
TEST_F(GamePlaySceneChipsThreaded, ChipsEndedEarlySettleTheirOwnSeatsOnce) {
  struct Case {
    const char* name;
    int doubleChipCount;
    double endAfter;  // seconds after the bomb
    int walletGain;   // 2 points at a bet of 1000, twice in a doubled hand
    int flights;      // in use once the chips are ended
  };
  for (const Case& c : {Case{"plain hand", -1, 1.0, 2000, 0}, Case{"doubled hand", 0, 1.0, 4000, 1},
                        // Closing, the chip has handed its loss and the bonus to the coins.
                        Case{"doubled hand, the loss closing", 0, kChipsClose, 4000, 2}}) {
    SCOPED_TRACE(c.name);
    GameSettings::DoubleChipCount = c.doubleChipCount;
    const BigInt wallet = GameSettings::TotalHumanChip;
    scene->onBombScoreEvent(BombScore{0, 2, 3});
    const BigInt payer = chipsOf(3);
    stepSeconds(c.endAfter);
    scene->endRunningResultChips();
    EXPECT_EQ(flightsInUse(), c.flights);
    stepSeconds(1.5);  // the chips fly to their counters in 1 s
    EXPECT_EQ(GameSettings::TotalHumanChip, wallet + BigInt(c.walletGain));
    EXPECT_EQ(chipsOf(3), payer - BigInt(2000));
    EXPECT_EQ(GameSettings::MissingMoney, BigInt(0));

    stepSeconds(kCoinsLanded);
    EXPECT_EQ(GameSettings::TotalHumanChip, wallet + BigInt(c.walletGain));
    EXPECT_EQ(chipsOf(3), payer - BigInt(2000));
  }
}

TEST_F(GamePlaySceneChipsThreaded, ASecondResultForABusyChipSettlesTheFirstBeforeItStarts) {
  const BigInt wallet = GameSettings::TotalHumanChip;
  scene->onBombScoreEvent(BombScore{2, 2, 0});  // the human owes 2000
  stepSeconds(1.0);
  scene->onBombScoreEvent(BombScore{0, 3, 1});  // and wins 3000 while that chip still shows
  stepSeconds(kChipsClose + kCoinsLanded);
  EXPECT_EQ(GameSettings::TotalHumanChip, wallet + BigInt(1000));
  EXPECT_EQ(GameSettings::MissingMoney, BigInt(0));
}

// A bomb lands on a seat whose chip still shows an earlier bomb while the bomber's chip is
// free: the running chips are ended before the new pair starts, so the bomber's new chip is
// not ended early as well (which would pay it once directly and again by the coins).
TEST_F(GamePlaySceneChipsThreaded, ABombOnABusySeatPaysTheBomberOnce) {
  struct Case {
    const char* name;
    int bomber;
  };
  for (const Case& c : {Case{"a computer bomber", 2}, Case{"the human bomber", 0}}) {
    SCOPED_TRACE(c.name);
    const BigInt wallet = GameSettings::TotalHumanChip;
    scene->onBombScoreEvent(BombScore{3, 2, 1});  // seat 1 owes seat 3 2000
    stepSeconds(1.0);
    const BigInt bomberChips = chipsOf(c.bomber);
    scene->onBombScoreEvent(BombScore{c.bomber, 3, 1});  // and owes the bomber 3000
    stepSeconds(kChipsClose + kCoinsLanded);

    if (c.bomber == 0) {
      EXPECT_EQ(GameSettings::TotalHumanChip, wallet + BigInt(3000));
      EXPECT_EQ(GameSettings::MissingMoney, BigInt(0));
    } else {
      EXPECT_EQ(chipsOf(c.bomber), bomberChips + BigInt(3000));
      EXPECT_EQ(GameSettings::TotalHumanChip, wallet);
    }
  }
}

TEST_F(GamePlaySceneChipsThreaded, BusyFlightsAreNotHandedOutAgainAndThePoolGrows) {
  FlyCoinAnimation* first = scene->getFlyCoinNotInUse();
  first->SetAnimationPos({100, 100}, {600, 100});
  first->TargetPlayer(1, 2, BigInt(-1000));
  first->StartAnimation();
  FlyCoinAnimation* second = scene->getFlyCoinNotInUse();
  EXPECT_NE(second, first);
  second->SetAnimationPos({100, 100}, {600, 100});
  second->TargetPlayer(3, 2, BigInt(-1000));
  second->StartAnimation();
  FlyCoinAnimation* third = scene->getFlyCoinNotInUse();
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);
  EXPECT_EQ(scene->flyCoinPool.size(), 3u);

  stepSeconds(kCoinsLanded);
  EXPECT_EQ(scene->getFlyCoinNotInUse(), first);  // free again, and the pool kept its size
  EXPECT_EQ(scene->flyCoinPool.size(), 3u);
}

// Leaving the table at any moment of a settlement keeps the human's money whole: what has
// not reached the wallet stays saved in MissingMoney, and the next table adds it once. The
// x2 bonus of the doubled hand is announced with the bomb, as the wallet has it once the
// coins have landed, so leaving while the chips are still open keeps it too.
TEST_F(GamePlaySceneChipsThreaded, AResultLeftUnsettledByAStopIsAppliedOnceByTheNextTable) {
  const BigInt gain(2 * 2000);  // 2 points at a bet of 1000, doubled
  struct Case {
    const char* name;
    double leaveAfter;  // seconds after the bomb
  };
  for (const Case& c : {Case{"chips still open", 1.0}, Case{"coins in flight", kChipsClose + 0.1},
                        Case{"settled", kChipsClose + kCoinsLanded}}) {
    SCOPED_TRACE(c.name);
    GameSettings::DoubleChipCount = 0;
    const BigInt wallet = GameSettings::TotalHumanChip;
    scene->onBombScoreEvent(BombScore{0, 2, 1});
    stepSeconds(c.leaveAfter);

    scene->GameEnd();
    platform::Director::shared().replaceScene(platform::Scene::create(), 0);
    scene = nullptr;
    stepSeconds(kCoinsLanded);  // the old table's flights never land
    GameSettings::LoadGame();
    EXPECT_EQ(humanMoney(), wallet + gain);

    openTable();
    scene->tablePhase = 0;
    stepSeconds(2.0);
    GameSettings::LoadGame();
    EXPECT_EQ(GameSettings::TotalHumanChip, wallet + gain);
    EXPECT_EQ(GameSettings::MissingMoney, BigInt(0));
  }
}

}  // namespace

namespace {

TEST_F(GamePlaySceneChipsThreaded, AWeaponBoughtWhileAResultIsOnItsWayKeepsBothAmounts) {
  const BigInt wallet = GameSettings::TotalHumanChip;
  scene->onBombScoreEvent(BombScore{0, 2, 1});
  stepSeconds(kChipsClose + 0.1);  // the coins to the human are in flight
  scene->onGrenadeFormHumanToPlayer(2);
  EXPECT_EQ(humanMoney(), wallet + BigInt(2000 - 10000));
  stepSeconds(kCoinsLanded);
  scene->settleHumanUnsettled();  // the reset between hands
  EXPECT_EQ(GameSettings::TotalHumanChip, wallet + BigInt(2000 - 10000));
  EXPECT_EQ(GameSettings::MissingMoney, BigInt(0));
}

}  // namespace
