#include <gtest/gtest.h>

#include "foundation/GameSettings.h"
#include "menus/MainMenuScene.h"
#include "platform/AudioEngine.h"
#include "platform/Director.h"
#include "tests/table/TableHands.h"
#include "tests/table/TablePlayFixture.h"

namespace {

using gamefixtures::HandSetup;
using tablehands::humanGoesOutWith;
using tablehands::humanGoesOutWithABombOnATwo;

class GamePlaySceneHandEndThreaded : public TablePlayFixture {
 protected:
  BigInt jackpotNow() { return GameSettings::TotalGameJackpots[GameSettings::SelectedGameLevel]; }

  // The back key: the table fades to the main menu; the settings are read back as a kill
  // at this point would find them.
  void leaveTheTable() {
    scene->backButtonCallback();
    stepSeconds(0.5);
    scene = nullptr;
    GameSettings::LoadGame();
  }
  // The main menu builds and adds what the table left unsettled: the wallet holds money.
  void expectTheMenuToSettle(const BigInt& money) {
    stepSeconds(3.0);
    EXPECT_EQ(GameSettings::TotalHumanChip, money);
    EXPECT_EQ(GameSettings::MissingMoney, BigInt(0));
  }
  // A new table, held still as the fixture's first one.
  void openAnotherTable() {
    openTable();
    scene->tablePhase = 0;
    stepSeconds(0.6);
  }
};

TEST_F(GamePlaySceneHandEndThreaded, AHandWonByTheHumanRunsItsTimelineAndPaysTheWalletOnce) {
  const BigInt wallet = GameSettings::TotalHumanChip;
  const BigInt pot = jackpotNow();
  const int hands = GameSettings::Total100Hand;
  playHand(humanGoesOutWith({0}));
  touchCards({0});
  ASSERT_TRUE(scene->playButton->isEnabled());
  scene->playCardButonCallback();

  ASSERT_TRUE(scene->gameState.isGameEnd());
  EXPECT_EQ(GameSettings::MissingMoney, BigInt(15000));  // three seats with 5 cards left each
  EXPECT_EQ(GameSettings::Total100Hand, hands + 1);
  stepSeconds(1.1);
  EXPECT_TRUE(scene->resultWinSprite->isVisible());  // the first-place picture after 1 s
  stepSeconds(1.0);
  EXPECT_EQ(scene->tablePhase, 5);
  EXPECT_TRUE(scene->resultChips[0]->isShowRunning());
  EXPECT_EQ(jackpotNow(), pot + BigInt(15000 / 4));

  stepSeconds(6.0);
  EXPECT_EQ(GameSettings::TotalHumanChip, wallet + BigInt(15000));
  EXPECT_EQ(GameSettings::MissingMoney, BigInt(0));
  // No penalty cards: the reset follows the death-card step by 1 s, the next deal 3.25 s later.
  stepSeconds(3.0);
  EXPECT_TRUE(scene->beforeHandStart);
  EXPECT_EQ(scene->tablePhase, 5);
  stepSeconds(3.3);
  EXPECT_EQ(scene->tablePhase, 1);
  EXPECT_EQ(platform::AudioEngine::shared().effectCount("Sounds/fight_begin.wav"), 1u);
  EXPECT_EQ(GameSettings::TotalHumanChip, wallet + BigInt(15000));
  scene->tablePhase = 0;
}

// The bomb that ends a hand scores on top of the hand's result; a table stopped before the
// chips moved keeps both in MissingMoney.
TEST_F(GamePlaySceneHandEndThreaded, ABombClosingTheHandAddsToTheHandsResult) {
  const BigInt wallet = GameSettings::TotalHumanChip;
  HandSetup setup = humanGoesOutWith({0, 1, 2, 3});
  setup.hands[1] = {5, 10, 15};
  setup.table = {51};  // seat 1's 2 of hearts, beaten by the human's four 3s
  setup.turns = {Turn{{51}, 1}};
  setup.bombs = {Turn{{51}, 1}};
  playHand(setup);
  scene->selectedCards = {0, 1, 2, 3};
  scene->playCardButonCallback();

  ASSERT_TRUE(scene->gameState.isGameEnd());
  // 3 + 5 + 5 cards left, and the red 2 beaten by the bomb is worth 2 points.
  const BigInt result(13000 + 2000);
  EXPECT_EQ(GameSettings::MissingMoney, result);
  GameSettings::LoadGame();
  EXPECT_EQ(humanMoney(), wallet + result);

  stepSeconds(20.0);
  EXPECT_EQ(GameSettings::TotalHumanChip, wallet + result);
  EXPECT_EQ(GameSettings::MissingMoney, BigInt(0));
  scene->tablePhase = 0;
}

// Placement scoring: a seat goes out first while the human and seat 2 still hold 13 cards,
// which freezes both and ends the hand. The human's loss is announced at the freeze and not
// again at the hand end.
HandSetup humanFrozen() {
  HandSetup setup;
  setup.gameMode = 1;
  setup.hands = {{{0, 2, 5, 10, 13, 15, 20, 25, 29, 30, 35, 40, 45},
                  {8},
                  {3, 7, 9, 12, 14, 16, 19, 22, 24, 31, 36, 41, 46},
                  {17, 18, 23, 27, 28}}};
  setup.currentSeat = 1;
  return setup;
}

TEST_F(GamePlaySceneHandEndThreaded, AFrozenHumanLosesTheHandOnce) {
  const BigInt wallet = GameSettings::TotalHumanChip;
  playHand(humanFrozen());
  scene->gameState.realGameMove({8});
  ASSERT_TRUE(scene->gameState.isGameEnd());
  EXPECT_EQ(GameSettings::MissingMoney, BigInt(-4000));
  stepSeconds(20.0);
  EXPECT_EQ(GameSettings::TotalHumanChip, wallet - BigInt(4000));
  EXPECT_EQ(GameSettings::MissingMoney, BigInt(0));
  scene->tablePhase = 0;
}

TEST_F(GamePlaySceneHandEndThreaded, AHumanBrokeAtTheResetLeavesForTheMainMenuWithNoChips) {
  GameSettings::TotalHumanChip = 3000;
  playHand(humanFrozen());
  scene->gameState.realGameMove({8});
  for (int i = 0; i < 250 && !scene->leaving; ++i) stepSeconds(0.1);
  EXPECT_TRUE(scene->leaving);
  EXPECT_TRUE(scene->tableLeft);
  EXPECT_EQ(GameSettings::TotalHumanChip, BigInt(0));
  EXPECT_EQ(GameSettings::MissingMoney, BigInt(0));
  EXPECT_EQ(store().getString("game_human_total_chip"), "0");
  stepSeconds(0.5);
  auto* menu = dynamic_cast<MainMenuScene*>(platform::Director::shared().runningScene());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->tag(), MainMenuScene::kBrokeTag);
}

TEST_F(GamePlaySceneHandEndThreaded, TheJackpotTakesItsShareOfABombTruncated) {
  struct Case {
    int bet;
    int divisor;
    int share;
  };
  for (const Case& c : {Case{1000, 4, 500}, Case{1000, 8, 250}, Case{3, 4, 1}, Case{1, 4, 0}}) {
    SCOPED_TRACE(c.bet * 10 + c.divisor);
    GameSettings::SelectedBetLimit = c.bet;
    scene->jackpotDivisor = c.divisor;
    const BigInt pot = jackpotNow();
    scene->onBombScoreEvent(BombScore{1, 2, 3});
    EXPECT_EQ(jackpotNow(), pot + BigInt(c.share));
    stepSeconds(6.0);
  }
}

TEST_F(GamePlaySceneHandEndThreaded, TheHumansInstantWinEmptiesTheJackpotIntoTheWallet) {
  GameSettings::TotalGameJackpots[GameSettings::SelectedGameLevel] = 50000;
  GameSettings::DoubleChipCount = 0;
  GameSettings::FirstJackpotForHuman = false;
  const BigInt wallet = GameSettings::TotalHumanChip;
  const BigInt total = wallet + jackpotNow();
  const std::vector<int> hand = scene->gameState.getPlayerCards(0);
  scene->onLuckyWinEvent(0, {hand.begin(), hand.begin() + 6});

  EXPECT_TRUE(scene->gameState.isGameEnd());
  EXPECT_TRUE(GameSettings::FirstJackpotForHuman);
  EXPECT_EQ(GameSettings::DoubleChipCount, 1);  // the doubled hand is still to come
  EXPECT_TRUE(scene->jackpotSprite->isVisible());
  for (int step = 0; step < 40; ++step) {
    stepSeconds(0.05);
    EXPECT_EQ(humanMoney() + jackpotNow(), total);
  }
  EXPECT_EQ(platform::AudioEngine::shared().effectCount("Sounds/jackpot_win.wav"), 1u);
  EXPECT_EQ(GameSettings::TotalHumanChip, wallet + BigInt(50000));
  EXPECT_EQ(jackpotNow(), BigInt(0));
  stepSeconds(8.0);
  EXPECT_EQ(GameSettings::DoubleChipCount, 0);  // the reset: the next hand is the doubled one
  scene->tablePhase = 0;
}

// The instant win is settled when it fires, the jackpot leaving the pot and entering the
// winner's money in one save; only the show waits a second. Leaving in that second keeps
// the win: the store already holds it, and the main menu completes the wallet.
TEST_F(GamePlaySceneHandEndThreaded, LeavingInTheInstantWinsFirstSecondKeepsTheWin) {
  struct Case {
    const char* name;
    int seat;
    double leaveAfter;
  };
  for (const Case& c : {Case{"the human at once", 0, 0.0}, Case{"the human after 0.9 s", 0, 0.9},
                        Case{"a computer after 0.5 s", 2, 0.5}}) {
    SCOPED_TRACE(c.name);
    GameSettings::TotalGameJackpots[GameSettings::SelectedGameLevel] = 50000;
    GameSettings::FirstJackpotForHuman = false;
    GameSettings::SaveGame();
    const BigInt wallet = GameSettings::TotalHumanChip;
    const BigInt won(c.seat == 0 ? 50000 : 0);
    const std::vector<int> hand = scene->gameState.getPlayerCards(c.seat);
    scene->onLuckyWinEvent(c.seat, {hand.begin(), hand.begin() + 6});
    EXPECT_EQ(humanMoney(), wallet + won);
    EXPECT_EQ(jackpotNow(), BigInt(0));

    stepSeconds(c.leaveAfter);
    leaveTheTable();
    EXPECT_EQ(humanMoney(), wallet + won);
    EXPECT_EQ(jackpotNow(), BigInt(0));
    EXPECT_EQ(GameSettings::FirstJackpotForHuman, c.seat == 0);
    EXPECT_FALSE(store().getBool("game_key_have_save_data", true));
    expectTheMenuToSettle(wallet + won);

    openAnotherTable();
  }
}

}  // namespace

namespace {

// Whatever repeats, the human's money (wallet plus MissingMoney) only moves by the hand's
// result, and the reset between hands brings the wallet itself to it.
TEST_F(GamePlaySceneHandEndThreaded, RepeatedReportsOfAResultMoveNoMoneyTwice) {
  const BigInt wallet = GameSettings::TotalHumanChip;
  playHand(humanGoesOutWith({0}));
  scene->selectedCards = {0};
  scene->playCardButonCallback();
  ASSERT_TRUE(scene->gameState.isGameEnd());
  scene->onHandFinished();  // the hand's end reported a second time
  EXPECT_EQ(humanMoney(), wallet + BigInt(15000));
  stepSeconds(6.0);
  scene->onFlyCoinHitTargetEventCallback(0, BigInt(5000));  // a coin flight reporting twice
  EXPECT_EQ(humanMoney(), wallet + BigInt(15000));
  stepSeconds(6.0);  // past the reset
  EXPECT_EQ(GameSettings::TotalHumanChip, wallet + BigInt(15000));
  EXPECT_EQ(GameSettings::MissingMoney, BigInt(0));
  scene->tablePhase = 0;
}

}  // namespace

namespace {

TEST_F(GamePlaySceneHandEndThreaded, PenaltyCardsAreShownAndPaidEightSecondsAfterTheResults) {
  const BigInt wallet = GameSettings::TotalHumanChip;
  HandSetup setup = humanGoesOutWith({0});
  setup.hands[1] = {5, 10, 15, 20, 48};  // the 2 of spades costs seat 1 a point
  playHand(setup);
  scene->selectedCards = {0};
  scene->playCardButonCallback();
  ASSERT_TRUE(scene->gameState.isGameEnd());
  EXPECT_EQ(GameSettings::MissingMoney, BigInt(16000));

  stepSeconds(9.9);
  EXPECT_EQ(GameSettings::TotalHumanChip, wallet + BigInt(15000));  // the result chips
  EXPECT_FALSE(scene->resultChips[1]->isShowRunning());
  stepSeconds(0.3);
  EXPECT_TRUE(scene->resultChips[1]->isShowRunning());  // seat 1's penalty chip
  EXPECT_EQ(scene->resultChips[1]->amount(), BigInt(-1000));
  stepSeconds(7.6);
  EXPECT_EQ(GameSettings::TotalHumanChip, wallet + BigInt(16000));
  EXPECT_FALSE(scene->beforeHandStart);
  stepSeconds(0.3);
  EXPECT_TRUE(scene->beforeHandStart);  // the reset, 8 s after the penalty cards
  EXPECT_EQ(GameSettings::MissingMoney, BigInt(0));
  scene->tablePhase = 0;
}

}  // namespace

namespace {

// The bomb's round is closed by a computer seat after the human's last save; the table
// saves again after that move, so Continue finds the round closed and pays the bomb once.
TEST_F(GamePlaySceneHandEndThreaded, AResumeAfterAComputerClosedABombRoundPaysTheBombOnce) {
  const BigInt wallet = GameSettings::TotalHumanChip;
  BigInt bombs;
  const auto countBombs = [&bombs](GameState& state) {
    auto bound = state.bombScoreEvent;
    state.bombScoreEvent = [&bombs, bound](BombScore score) {
      if (score.bomberSeat == 0) bombs += GameSettings::SelectedBetLimit * BigInt(score.points);
      if (score.bombedSeat == 0) bombs -= GameSettings::SelectedBetLimit * BigInt(score.points);
      bound(score);
    };
  };
  countBombs(scene->gameState);
  playHand(humanGoesOutWithABombOnATwo());
  scene->selectedCards = {0, 1, 2, 3};
  scene->playCardButonCallback();
  ASSERT_TRUE(stepUntil([&] { return bombs != BigInt(0); }, 600));
  ASSERT_FALSE(scene->gameState.isGameEnd());
  EXPECT_EQ(humanMoney(), wallet + bombs);

  // The process ends here; the next one continues the saved hand.
  scene->GameEnd();
  scene = nullptr;
  GameSettings::LoadGame();
  ASSERT_TRUE(store().getBool("game_key_have_save_data", false));
  runScene(GamePlayScene::kResumeTag);
  countBombs(scene->gameState);  // before the resumed table asks for a move
  runSetUp();
  const BigInt paid = bombs;
  ASSERT_TRUE(stepUntil([&] { return scene->gameState.isGameEnd(); }, 3000));
  EXPECT_EQ(bombs, paid) << "the resumed hand scored the bomb again";
  const BigInt result =
      GameSettings::SelectedBetLimit * BigInt(scene->gameState.getPlayerEndGamePoint(0) +
                                              scene->gameState.getPlayerDeathCardPoint(0));
  EXPECT_EQ(humanMoney(), wallet + bombs + result);
  scene->tablePhase = 0;
}

}  // namespace

namespace {

// Placement scoring: seat 1 goes out first while the human still holds 13 cards, which
// freezes the human alone; seats 2 and 3 play on, and seat 3's four 4s beat seat 2's 2.
TEST_F(GamePlaySceneHandEndThreaded, AFrozenHumansHandIsNotSavedAgainByALaterBomb) {
  HandSetup setup;
  setup.gameMode = 1;
  setup.hands = {
      {{1, 2, 3, 13, 14, 15, 20, 25, 29, 30, 35, 40, 45}, {8}, {9, 48}, {4, 5, 6, 7, 10}}};
  setup.currentSeat = 1;
  playHand(setup);
  BigInt bombs;
  scene->gameState.bombScoreEvent = [&bombs,
                                     bound = scene->gameState.bombScoreEvent](BombScore score) {
    bombs += BigInt(score.points);
    bound(score);
  };
  for (const std::vector<int>& move : {std::vector<int>{8}, {48}, {4, 5, 6, 7}, {}}) {
    scene->gameState.realGameMove(move);
    stepFrames(1, kFrame);
  }
  ASSERT_EQ(scene->gameState.getAllPlayers()[0].playerState, PlayerState::Death);
  ASSERT_GT(bombs, BigInt(0));
  ASSERT_FALSE(scene->gameState.isGameEnd());
  EXPECT_FALSE(store().getBool("game_key_have_save_data", true));
  scene->tablePhase = 0;
}

}  // namespace

namespace {

// A doubled hand pays every transfer to the human twice, and the bonus is part of the
// hand's result: it is announced with the result, so a table left before the result chips
// close, or before their coins land, keeps it; played on, the coins bring it.
TEST_F(GamePlaySceneHandEndThreaded, ADoubledHandsResultIsAnnouncedWithItsBonus) {
  // Three seats with 5 cards left pay 15000, seat 1's 2 of spades 1000 more; doubled.
  const BigInt doubledResult(2 * 16000);
  struct Case {
    const char* name;
    double leaveAfter;  // seconds after the hand's end; below 0 the table plays on
  };
  for (const Case& c : {Case{"left before the results", 1.0}, Case{"left with the chips open", 4.0},
                        Case{"left with the coins in flight", 5.3}, Case{"played on", -1}}) {
    SCOPED_TRACE(c.name);
    GameSettings::SelectedBetLimit = 1000;  // the main menu's slider may have chosen another
    GameSettings::DoubleChipCount = 0;
    const BigInt wallet = GameSettings::TotalHumanChip;
    HandSetup setup = humanGoesOutWith({0});
    setup.hands[1] = {5, 10, 15, 20, 48};
    playHand(setup);
    scene->selectedCards = {0};
    scene->playCardButonCallback();
    ASSERT_TRUE(scene->gameState.isGameEnd());
    EXPECT_EQ(GameSettings::MissingMoney, doubledResult);

    if (c.leaveAfter < 0) {
      stepSeconds(17.9);  // past the penalty chips' coins, before the reset
      EXPECT_EQ(GameSettings::TotalHumanChip, wallet + doubledResult);
      EXPECT_EQ(GameSettings::MissingMoney, BigInt(0));
      scene->tablePhase = 0;
      continue;
    }
    stepSeconds(c.leaveAfter);
    leaveTheTable();
    EXPECT_EQ(humanMoney(), wallet + doubledResult);
    expectTheMenuToSettle(wallet + doubledResult);

    openAnotherTable();
  }
}

}  // namespace

namespace {

// The hand's share of the jackpot is fed with the hand's result and saved with it; the
// jackpot's label still counts it when the results show. Leaving before then keeps it.
TEST_F(GamePlaySceneHandEndThreaded, TheHandsJackpotShareIsSavedWithItsResult) {
  const BigInt share(15000 / 4);  // three seats with 5 cards left, at four seats
  for (const double leaveAfter : {0.0, 1.9}) {
    SCOPED_TRACE(leaveAfter);
    GameSettings::SelectedBetLimit = 1000;  // the main menu's slider may have chosen another
    const BigInt pot = jackpotNow();
    playHand(humanGoesOutWith({0}));
    scene->selectedCards = {0};
    scene->playCardButonCallback();
    ASSERT_TRUE(scene->gameState.isGameEnd());
    EXPECT_EQ(jackpotNow(), pot + share);
    stepSeconds(leaveAfter);
    EXPECT_EQ(scene->jackpot->amountLabel()->shownTotal(), pot) << "counted by the results";

    leaveTheTable();
    EXPECT_EQ(jackpotNow(), pot + share);

    openAnotherTable();
  }
}

}  // namespace

namespace {

// The human's result is the last transfer a doubled hand pays the human, so it uses the
// doubling up in its own save: a table left or stopped before the reset between hands does
// not double another hand with it. The table still shows the badge until that reset and
// offers no new doubling during the doubled hand's results.
TEST_F(GamePlaySceneHandEndThreaded, ADoubledHandsResultUsesItsDoublingUp) {
  struct Case {
    const char* name;
    HandSetup hand;
    std::vector<int> move;  // of the seat to move, after which the human's result is known
    bool handEnds;
  };
  for (const Case& c : {Case{"the human goes out", humanGoesOutWith({0}), {0}, true},
                        Case{"the human frozen while the hand goes on",
                             tablehands::humanFrozenWhileTheHandGoesOn(),
                             {49},
                             false}}) {
    SCOPED_TRACE(c.name);
    GameSettings::DoubleChipCount = 0;
    GameSettings::IsRewardedVideoAdLoaded = true;  // a video to offer, were the offer open
    GameSettings::RewardedAdsDelayTime = 0;
    playHand(c.hand);
    scene->ActiveDoubleChip();
    scene->gameState.realGameMove(c.move);
    EXPECT_EQ(GameSettings::DoubleChipCount, -1);
    GameSettings::LoadGame();  // what a kill at this point would find
    EXPECT_EQ(GameSettings::DoubleChipCount, -1);
    scene->GameEnd();  // no computer move from here on: the hand stays as it is

    stepSeconds(2.5);
    EXPECT_TRUE(scene->doubleChipBadge->isVisible());
    if (c.handEnds) {
      ASSERT_EQ(scene->tablePhase, 5);
      EXPECT_FALSE(scene->doubleChipButton->isVisible()) << "offered during the doubled results";
    }
    GameSettings::IsRewardedVideoAdLoaded = false;
    openAnotherTable();
  }
}

}  // namespace
