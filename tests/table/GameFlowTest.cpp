// The whole game as a user meets it, across the menus and the table: start-up to the first
// menu, a table started from the options panel and played through whole hands, a table left
// in the middle of a hand and the hand taken up again or given up from the menu, and a
// broke human sent back to a menu that refills the wallet. Every step goes through the real
// scenes, by taps or by the callbacks that the buttons call; the computer seats search a
// few iterations on a clock that jumps ahead, and the worker is waited for deterministically.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/BigInt.h"
#include "foundation/GameApplication.h"
#include "foundation/GameSettings.h"
#include "game/BombScore.h"
#include "menus/FirstTimeScene.h"
#include "menus/LoadingFirstLayer.h"
#include "menus/MainMenuScene.h"
#include "menus/MoreChipScene.h"
#include "menus/OptionLayer.h"
#include "menus/UnfinishedScene.h"
#include "platform/Director.h"
#include "platform/InputDispatcher.h"
#include "platform/MainThread.h"
#include "platform/SpriteFrameCache.h"
#include "tests/menus/MainMenuFixture.h"
#include "tests/support/SceneProbe.h"
#include "tests/table/HumanFirstMove.h"
#include "tests/table/TablePlayFixture.h"
#include "tests/table/TableSceneTest.h"
#include "widgets/ChipLabel.h"

namespace {

using platform::Director;

constexpr char kPlay[] = "mainmenu/button-play.png";
constexpr char kStart[] = "options/btn_start_active_vi.png";
constexpr char kContinue[] = "savegame/ms_btn_yescontinue_active_vi.png";
constexpr char kGiveUp[] = "savegame/ms_btn_nogiveup_active.png";

// What the human won or lost in one hand, at the table's bet: the placement and penalty
// points of the hand and the bombs the human threw or took.
struct HandOutcome {
  BigInt result;
  bool instantWin = false;
};

class GameFlowThreaded : public TableSceneTest {
 protected:
  GameFlowThreaded() {
    menus_testing::resetSettingsGlobals();
    GameSettings::Total100Hand = 1;
    GameSettings::FirstTimeCount = 2;
    GameSettings::MissingMoney = 0;
    GameSettings::DoubleChipCount = -1;
    GameSettings::TotalHumanChip = 100000;
  }
  ~GameFlowThreaded() override {
    EXPECT_EQ(platform::Log::count("missing asset"), 0u);
    menus_testing::resetSettingsGlobals();
  }

  static MainMenuScene* runningMenu() {
    return dynamic_cast<MainMenuScene*>(Director::shared().runningScene());
  }
  static GamePlayScene* runningTable() {
    return dynamic_cast<GamePlayScene*>(Director::shared().runningScene());
  }

  // A returning player's first menu, as start-up leaves it.
  MainMenuScene* startImmediateMenu() {
    platform::RefPtr<MainMenuScene> menu = MainMenuScene::createScene();
    menu->setTag(MainMenuScene::kImmediateBuildTag);
    Director::shared().runWithScene(menu);
    stepFrames(1, kFrame);
    return menu.get();
  }
  // Steps a menu reached from the table through its staged build.
  void stepUntilMenuBuilt(MainMenuScene* menu) {
    for (int i = 0; i < 240 && !menu->isBuildFinished(); ++i) stepFrames(1, kFrame);
    ASSERT_TRUE(menu->isBuildFinished());
  }

  // Lets the menu's chip label finish its counts; it then shows the wallet.
  void expectMenuShowsTheWallet(MainMenuScene* menu) {
    ChipLabel* label = menu->chipDisplay();
    for (int i = 0; i < 600 && (label->isCounting() || label->pendingCount() > 0); ++i)
      stepFrames(1, kFrame);
    EXPECT_EQ(label->shownTotal(), GameSettings::TotalHumanChip);
  }

  void pressPlay() {
    ASSERT_TRUE(platform::testing::tapPicture(kPlay));
    stepFrames(40, kFrame);
  }

  // The table that a tap of the menu started: its search limited like every table of the
  // tests, its fade run and its staged set-up built.
  void takeStartedTable(int expectedTag) {
    stepFrames(1, 0.001);
    scene = runningTable();
    ASSERT_TRUE(scene) << "the table does not run";
    limitSearch(*scene);
    EXPECT_EQ(scene->tag(), expectedTag);
    EXPECT_NE(Director::shared().outgoingScene(), nullptr) << "no fade from the menu";
    runSetUp();
    EXPECT_EQ(Director::shared().outgoingScene(), nullptr);
  }

  // Play -> options panel -> Start.
  void startTableFromMenu(MainMenuScene* menu) {
    pressPlay();
    ASSERT_TRUE(menu->optionsPanel()->isVisible());
    ASSERT_TRUE(platform::testing::tapPicture(kStart));
    takeStartedTable(platform::Node::kNoTag);
  }

  bool humanToMove() const { return scene->isHumanTurn(); }

  // Plays the dealt hand to its end, the human always taking the first legal move.
  HandOutcome playHandToItsEnd() {
    HandOutcome outcome;
    BigInt bombs;
    const auto bound = scene->gameState.bombScoreEvent;
    scene->gameState.bombScoreEvent = [&bombs, bound](BombScore score) {
      if (score.bomberSeat == 0) bombs += GameSettings::SelectedBetLimit * BigInt(score.points);
      if (score.bombedSeat == 0) bombs -= GameSettings::SelectedBetLimit * BigInt(score.points);
      bound(score);
    };
    EXPECT_TRUE(stepUntil([&] { return scene->tablePhase == 4 || scene->gameState.isGameEnd(); }));
    while (!scene->gameState.isGameEnd()) {
      if (!stepUntil([&] { return humanToMove() || scene->gameState.isGameEnd(); }, 3000)) break;
      if (!scene->gameState.isGameEnd() && !playFirstLegalMove(*scene)) {
        ADD_FAILURE() << "the human's legal move was refused";
        break;
      }
    }
    EXPECT_TRUE(scene->gameState.isGameEnd());
    scene->gameState.bombScoreEvent = bound;
    outcome.instantWin = scene->tablePhase == 2;
    outcome.result =
        GameSettings::SelectedBetLimit * BigInt(scene->gameState.getPlayerEndGamePoint(0) +
                                                scene->gameState.getPlayerDeathCardPoint(0)) +
        bombs;
    return outcome;
  }

  // Steps from the end of a hand to the next deal.
  void stepToNextDeal() {
    ASSERT_TRUE(stepUntil([&] { return scene->tablePhase == 1; }, 60 * 25));
  }

  // Plays until the human is to move with a few moves of the hand made.
  void playUntilHumanToMoveAfter(std::size_t moves) {
    ASSERT_TRUE(stepUntil([&] { return scene->tablePhase == 4; }));
    while (scene->gameState.turnHistories.size() < moves || !humanToMove()) {
      ASSERT_FALSE(scene->gameState.isGameEnd());
      ASSERT_TRUE(stepUntil([&] { return humanToMove(); }, 3000));
      if (scene->gameState.turnHistories.size() < moves) {
        ASSERT_TRUE(playFirstLegalMove(*scene));
      }
    }
    // The save posted at the start of the human's turn runs at the next tick.
    stepFrames(1, kFrame);
  }

  // The human's money: the wallet and what is still on its way into it.
  static BigInt humanMoney() { return GameSettings::TotalHumanChip + GameSettings::MissingMoney; }
};

// Start-up: the loader fills the sprite cache one sheet a frame and hands over to a menu
// built at once, with its buttons on and the wallet shown.
TEST_F(GameFlowThreaded, StartUpLoadsTheSheetsAndShowsTheFirstMenuBuiltAtOnce) {
  platform::SpriteFrameCache::shared().removeSpriteFrames();
  GameSettings::SaveGame();
  GameApplication app(
      [] { return platform::RefPtr<platform::Scene>(LoadingFirstLayer::createScene()); });
  ASSERT_TRUE(app.launch());
  ASSERT_EQ(Director::shared().runningScene()->typeName(), "LoadingFirstLayer");

  stepFrames(37 + 15 + 8, kFrame);
  MainMenuScene* menu = runningMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->tag(), MainMenuScene::kImmediateBuildTag);
  EXPECT_TRUE(menu->isBuildFinished());
  EXPECT_EQ(menu->loadingOverlay(), nullptr);
  EXPECT_FALSE(menu->settingsPanel()->isVisible()) << "a returning player";
  EXPECT_TRUE(menu->menu()->isEnabled());
  EXPECT_EQ(GameSettings::TotalHumanChip, BigInt(100000));
  EXPECT_TRUE(platform::testing::centreOfPicture(kPlay).has_value());

  // From here the user can reach a table.
  startTableFromMenu(menu);
  EXPECT_EQ(scene->tablePhase, 1);
}

// A new player: the first menu opens the settings panel; the first table opens the first-run
// panel over disabled table menus; once it is closed, the hand is played as any other.
TEST_F(GameFlowThreaded, ANewPlayerGetsThroughTheFirstRunPanelsToAWholeHand) {
  GameSettings::Total100Hand = 0;
  GameSettings::FirstTimeCount = 0;
  GameSettings::SaveGame();
  GameApplication app(
      [] { return platform::RefPtr<platform::Scene>(LoadingFirstLayer::createScene()); });
  ASSERT_TRUE(app.launch());
  stepFrames(37 + 15 + 8, kFrame);
  MainMenuScene* menu = runningMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GameSettings::FirstTimeCount, 1);
  ASSERT_TRUE(menu->settingsPanel()->isVisible());
  EXPECT_FALSE(menu->menu()->isEnabled());
  menu->settingsPanel()->closeButtonCallback();
  stepFrames(30, kFrame);
  EXPECT_TRUE(menu->menu()->isEnabled());

  startTableFromMenu(menu);
  ASSERT_NE(scene->firstRunPanel, nullptr);
  EXPECT_TRUE(scene->firstRunPanel->isVisible());
  EXPECT_FALSE(scene->buttonMenu->isEnabled());
  EXPECT_FALSE(scene->sideMenu->isEnabled());
  EXPECT_EQ(GameSettings::FirstTimeCount, 2);
  ASSERT_TRUE(platform::testing::tapPicture("mainmenu/btn_ok_active.png"));
  stepFrames(30, kFrame);
  EXPECT_FALSE(scene->firstRunPanel->isVisible());
  EXPECT_TRUE(scene->buttonMenu->isEnabled());
  EXPECT_TRUE(scene->sideMenu->isEnabled());

  const BigInt start = humanMoney();
  const HandOutcome outcome = playHandToItsEnd();
  if (outcome.instantWin) return;  // the help of the first hundred hands may deal one
  EXPECT_EQ(humanMoney(), start + outcome.result);
  stepToNextDeal();
  EXPECT_EQ(GameSettings::TotalHumanChip, start + outcome.result);
  EXPECT_EQ(GameSettings::Total100Hand, 1);
}

// Menu -> Play -> options -> Start -> whole hands: the wallet moves by exactly the human's
// result of every hand, at the bet the options panel chose.
TEST_F(GameFlowThreaded, HandsStartedFromTheMenuMoveTheWalletByTheHumansResults) {
  MainMenuScene* menu = startImmediateMenu();
  startTableFromMenu(menu);
  EXPECT_EQ(GameSettings::FavoriteGameMode, 2);
  EXPECT_EQ(GameSettings::SelectedBetLimit, BigInt(5000));
  EXPECT_EQ(scene->gameMode, 3);

  BigInt expected = humanMoney();
  EXPECT_EQ(expected, BigInt(100000));
  for (int hand = 0; hand < 2; ++hand) {
    SCOPED_TRACE(hand);
    const HandOutcome outcome = playHandToItsEnd();
    ASSERT_FALSE(outcome.instantWin) << "the seeded deal has no instant win";
    expected += outcome.result;
    EXPECT_EQ(humanMoney(), expected);
    stepToNextDeal();
    EXPECT_EQ(GameSettings::TotalHumanChip, expected);
    EXPECT_EQ(GameSettings::MissingMoney, BigInt(0));
    EXPECT_EQ(BigInt(store().getString("game_human_total_chip")), expected);
  }
}

class GameFlowLeaveThreaded : public GameFlowThreaded {
 protected:
  // A table started from the menu, left by the back key with the human to move (and, when
  // wallet is given, that much in the wallet); returns the menu it went back to, built.
  MainMenuScene* leaveInTheMiddleOfAHand(std::optional<BigInt> wallet = std::nullopt) {
    startTableFromMenu(startImmediateMenu());
    playUntilHumanToMoveAfter(6);
    if (wallet) GameSettings::TotalHumanChip = *wallet - GameSettings::MissingMoney;
    left = scene->gameState;
    betAtLeaving = GameSettings::SelectedBetLimit;
    moneyAtLeaving = humanMoney();
    EXPECT_TRUE(store().getBool("game_key_have_save_data", false));

    platform::InputDispatcher::shared().backKey();
    // The side column slides open for 0.25 s, then the fade of 0.25 s.
    stepFrames(16, kFrame);
    MainMenuScene* menu = runningMenu();
    EXPECT_NE(menu, nullptr);
    if (!menu) return nullptr;
    EXPECT_EQ(menu->tag(), platform::Node::kNoTag);
    stepFrames(16, kFrame);
    EXPECT_EQ(Director::shared().outgoingScene(), nullptr);
    EXPECT_FALSE(scene->running.load()) << "the left table's worker is stopped";
    stepUntilMenuBuilt(menu);
    EXPECT_EQ(GameSettings::TotalHumanChip, moneyAtLeaving);
    EXPECT_EQ(GameSettings::MissingMoney, BigInt(0));
    expectMenuShowsTheWallet(menu);
    return menu;
  }

  GameState left;
  BigInt betAtLeaving;
  BigInt moneyAtLeaving;
};

TEST_F(GameFlowLeaveThreaded, ContinuingResumesTheSameHandWithTheSameSeatToMove) {
  MainMenuScene* menu = leaveInTheMiddleOfAHand();
  ASSERT_NE(menu, nullptr);
  pressPlay();
  ASSERT_TRUE(menu->unfinishedPopup()->isVisible());
  EXPECT_FALSE(menu->optionsPanel()->isVisible());

  ASSERT_TRUE(platform::testing::tapPicture(kContinue));
  takeStartedTable(GamePlayScene::kResumeTag);
  EXPECT_EQ(scene->tablePhase, 4);
  EXPECT_EQ(scene->gameState.getAllPlayers(), left.getAllPlayers());
  EXPECT_EQ(scene->gameState.getCurrentPlayerTurn(), left.getCurrentPlayerTurn());
  EXPECT_EQ(scene->gameState.getCurrentTableCards(), left.getCurrentTableCards());
  EXPECT_EQ(scene->gameState.getTurnHistoriesStr(), left.getTurnHistoriesStr());
  EXPECT_EQ(scene->tableCards, left.getCurrentTableCards());
  EXPECT_EQ(GameSettings::SelectedBetLimit, BigInt(5000));
  EXPECT_EQ(GameSettings::TotalHumanChip, moneyAtLeaving) << "resuming costs nothing";

  // The resumed hand plays on to its end, settles like any other and clears the save.
  const BigInt before = humanMoney();
  ASSERT_TRUE(humanToMove());
  const HandOutcome outcome = playHandToItsEnd();
  EXPECT_EQ(humanMoney(), before + outcome.result);
  stepFrames(2, kFrame);
  EXPECT_FALSE(store().getBool("game_key_have_save_data", true));
  stepToNextDeal();
  EXPECT_EQ(GameSettings::TotalHumanChip, before + outcome.result);
  EXPECT_EQ(GameSettings::MissingMoney, BigInt(0));
}

TEST_F(GameFlowLeaveThreaded, GivingUpChargesTheSavedAmountOnce) {
  MainMenuScene* menu = leaveInTheMiddleOfAHand();
  ASSERT_NE(menu, nullptr);
  const BigInt saved = BigInt(left.getGiveUpPoint(0)) * betAtLeaving;
  EXPECT_EQ(BigInt(store().getString("game_key_give_up_money")), saved);
  pressPlay();
  ASSERT_TRUE(menu->unfinishedPopup()->isVisible());
  EXPECT_EQ(menu->unfinishedPopup()->giveUpLabel()->string(),
            "Xử tôi thua!(" + saved.toChipFormat() + "$)");

  const platform::Vec2 giveUp = *platform::testing::centreOfPicture(kGiveUp);
  platform::InputDispatcher::shared().tap(giveUp);
  platform::InputDispatcher::shared().tap(giveUp);
  stepFrames(120, kFrame);
  EXPECT_EQ(GameSettings::TotalHumanChip, moneyAtLeaving + saved);
  EXPECT_EQ(BigInt(store().getString("game_human_total_chip")), moneyAtLeaving + saved);
  expectMenuShowsTheWallet(menu);
  EXPECT_FALSE(store().getBool("game_key_have_save_data", true));

  // With the hand given up, Play offers a new table.
  pressPlay();
  EXPECT_TRUE(menu->optionsPanel()->isVisible());
  EXPECT_FALSE(menu->unfinishedPopup()->isVisible());
}

// Pressing back again while the table is already leaving makes no second menu.
TEST_F(GameFlowLeaveThreaded, RepeatedBackKeysLeaveTheTableOnce) {
  startTableFromMenu(startImmediateMenu());
  playUntilHumanToMoveAfter(2);
  platform::InputDispatcher::shared().backKey();
  stepFrames(1, kFrame);
  platform::InputDispatcher::shared().backKey();
  stepFrames(15, kFrame);
  platform::InputDispatcher::shared().backKey();
  MainMenuScene* menu = runningMenu();
  ASSERT_NE(menu, nullptr);
  stepUntilMenuBuilt(menu);
  EXPECT_EQ(runningMenu(), menu);
  EXPECT_FALSE(Director::shared().isSceneChangePending());
  EXPECT_EQ(Director::shared().outgoingScene(), nullptr);
  EXPECT_TRUE(store().getBool("game_key_have_save_data", false));
}

// The application sent to the background and brought back (settings saved, then loaded
// again) in the middle of a hand and while its results are paid: the hand goes on at its
// bet and the wallet still ends at the human's result exactly.
TEST_F(GameFlowThreaded, APauseInTheMiddleOfAHandChangesNothing) {
  GameSettings::SaveGame();
  GameApplication app(
      [] { return platform::RefPtr<platform::Scene>(LoadingFirstLayer::createScene()); });
  ASSERT_TRUE(app.launch());
  stepFrames(37 + 15 + 8, kFrame);
  ASSERT_NE(runningMenu(), nullptr);
  startTableFromMenu(runningMenu());
  const BigInt bet = GameSettings::SelectedBetLimit;
  const BigInt start = humanMoney();
  playUntilHumanToMoveAfter(4);
  app.applicationDidEnterBackground();
  app.applicationWillEnterForeground();
  EXPECT_EQ(GameSettings::SelectedBetLimit, bet);
  EXPECT_EQ(humanMoney(), start);

  const HandOutcome outcome = playHandToItsEnd();
  ASSERT_FALSE(outcome.instantWin);
  stepUntil([] { return false; }, 160);  // the result chips are paying
  app.applicationDidEnterBackground();
  app.applicationWillEnterForeground();
  EXPECT_EQ(humanMoney(), start + outcome.result);
  stepToNextDeal();
  EXPECT_EQ(GameSettings::TotalHumanChip, start + outcome.result);
  EXPECT_EQ(GameSettings::MissingMoney, BigInt(0));
  EXPECT_EQ(GameSettings::SelectedBetLimit, bet);
}

// Leaving while the hand's results are still being shown or paid: whatever of the human's
// result has not reached the wallet is added by the menu, so the wallet ends at the result
// exactly, wherever the settlement was when the table was left.
TEST_F(GameFlowThreaded, LeavingDuringTheResultsKeepsTheHumansResultExactly) {
  // Seconds after the hand's end: before the results, while the result chips pay, while
  // the death cards show, after the reset.
  for (double wait : {0.0, 2.6, 4.0, 12.0, 19.0}) {
    SCOPED_TRACE(wait);
    MainMenuScene* first = startImmediateMenu();
    startTableFromMenu(first);
    const BigInt start = humanMoney();
    const HandOutcome outcome = playHandToItsEnd();
    ASSERT_FALSE(outcome.instantWin);
    stepUntil([] { return false; }, static_cast<int>(wait * 60));
    platform::InputDispatcher::shared().backKey();
    ASSERT_TRUE(stepUntil([] { return runningMenu() != nullptr; }, 60));
    MainMenuScene* menu = runningMenu();
    stepUntilMenuBuilt(menu);
    EXPECT_EQ(GameSettings::TotalHumanChip, start + outcome.result);
    EXPECT_EQ(GameSettings::MissingMoney, BigInt(0));
    EXPECT_EQ(BigInt(store().getString("game_human_total_chip")), start + outcome.result);
    expectMenuShowsTheWallet(menu);
    EXPECT_FALSE(store().getBool("game_key_have_save_data", true) && wait < 12.0)
        << "the finished hand is not offered again";
    scene->GameEnd();
  }
}

// At the reset a human with nothing left goes back to a menu tagged broke, whose build
// refills the wallet with the more-chips popup; a single chip plays on.
TEST_F(GameFlowThreaded, ABrokeHumanReturnsToAMenuThatRefillsTheWallet) {
  struct Case {
    const char* what;
    int left;  // the human's money once the hand is settled
    bool broke;
  };
  const Case cases[] = {
      {"nothing left", 0, true},
      {"a debt", -1, true},
      {"one chip", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startTableFromMenu(startImmediateMenu());
    const HandOutcome outcome = playHandToItsEnd();
    ASSERT_FALSE(outcome.instantWin);
    // Whatever the hand brought, the wallet holds c.left once it is settled.
    GameSettings::TotalHumanChip += BigInt(c.left) - humanMoney();
    ASSERT_TRUE(
        stepUntil([&] { return runningMenu() != nullptr || scene->tablePhase == 1; }, 60 * 25));
    MainMenuScene* menu = runningMenu();
    if (!c.broke) {
      EXPECT_EQ(menu, nullptr) << "a human with a chip left the table";
      EXPECT_EQ(GameSettings::TotalHumanChip, BigInt(c.left));
      ASSERT_TRUE(stepUntil([&] { return scene->tablePhase == 2; }, 60 * 5));
      EXPECT_EQ(runningTable(), scene.get());
      scene->GameEnd();
      continue;
    }
    ASSERT_NE(menu, nullptr) << "the table dealt a new hand to a broke human";
    EXPECT_EQ(menu->tag(), MainMenuScene::kBrokeTag);
    EXPECT_EQ(GameSettings::TotalHumanChip, BigInt(0));
    EXPECT_FALSE(store().getBool("game_key_have_save_data", true))
        << "the finished hand is cleared";

    stepUntilMenuBuilt(menu);
    EXPECT_EQ(GameSettings::TotalHumanChip, BigInt(10000));
    EXPECT_EQ(BigInt(store().getString("game_human_total_chip")), BigInt(10000));
    EXPECT_TRUE(menu->moreChipPopup()->isVisible());
    EXPECT_FALSE(menu->menu()->isEnabled());
    expectMenuShowsTheWallet(menu);
    scene->GameEnd();
  }
}

// Giving up more than the wallet holds on the menu the table went back to: the wallet goes
// below 0 until the label has counted, then it is refilled once with the more-chips popup.
TEST_F(GameFlowLeaveThreaded, GivingUpMoreThanTheWalletRefillsItOnce) {
  MainMenuScene* menu = leaveInTheMiddleOfAHand(BigInt(1000));
  ASSERT_NE(menu, nullptr);
  const BigInt saved = BigInt(store().getString("game_key_give_up_money"));
  ASSERT_LT(BigInt(1000) + saved, BigInt(0));
  pressPlay();
  ASSERT_TRUE(platform::testing::tapPicture(kGiveUp));
  stepFrames(1, kFrame);
  EXPECT_EQ(GameSettings::TotalHumanChip, BigInt(1000) + saved);
  // The count of 1 s, the second before the refill, and the refill's own counts.
  stepFrames(60 * 5, kFrame);
  EXPECT_EQ(GameSettings::TotalHumanChip, BigInt(10000));
  EXPECT_EQ(BigInt(store().getString("game_human_total_chip")), BigInt(10000));
  EXPECT_TRUE(menu->moreChipPopup()->isVisible());
  EXPECT_FALSE(store().getBool("game_key_have_save_data", true));
  expectMenuShowsTheWallet(menu);
  stepFrames(60 * 3, kFrame);
  EXPECT_EQ(GameSettings::TotalHumanChip, BigInt(10000)) << "refilled once";
}

// A round's clean-up waits up to a second for its last play to land. A first play of the
// next round laid within that second (a quick lead by the human, or a computer's in the
// fast end of a hand) stays on the table: it is what the next seat must beat, and the human's
// play button judges the selection against it.
class GameFlowRoundThreaded : public TablePlayFixture {};

TEST_F(GameFlowRoundThreaded, TheNextRoundsFirstPlayOutlivesTheEndedRoundsCleanUp) {
  scene->DoInterfaceMoveCard(1, {20});  // lands and runs its effect 0.2 s later
  scene->onGameNewTurn();               // the passes close the round before that
  scene->DoInterfaceMoveCard(2, {46});  // the round's winner leads at once
  stepSeconds(1.5);
  EXPECT_EQ(scene->tableCards, std::vector<int>{46});
  EXPECT_TRUE(scene->previousTableCards.empty());
  EXPECT_TRUE(scene->cardViews[46]->isVisible());
  EXPECT_EQ(scene->cardViews[46]->opacity(), 255);
  EXPECT_EQ(scene->cardViews[20]->opacity(), 0) << "the ended round's play is cleared";
}

}  // namespace
