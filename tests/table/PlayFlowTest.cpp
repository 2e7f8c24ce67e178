// The Play button's two ways to the table, through the main menu as the user taps it: the
// unfinished-hand popup when a hand is saved, the options panel otherwise.

#include <gtest/gtest.h>

#include <string>

#include "foundation/GameSettings.h"
#include "menus/MainMenuScene.h"
#include "menus/OptionLayer.h"
#include "menus/UnfinishedScene.h"
#include "platform/Director.h"
#include "platform/InputDispatcher.h"
#include "table/GamePlayScene.h"
#include "tests/menus/MainMenuFixture.h"
#include "tests/support/GameStateFixtures.h"
#include "tests/support/SceneProbe.h"

namespace {

using platform::Vec2;

constexpr char kPlay[] = "mainmenu/button-play.png";
constexpr char kGiveUp[] = "savegame/ms_btn_nogiveup_active.png";

class PlayFlowTest : public menus_testing::MainMenuFixture {
 protected:
  // Taps Play and lets its bounce and the popup's or panel's opening run.
  void pressPlay() {
    ASSERT_TRUE(platform::testing::tapPicture(kPlay));
    stepFrames(40, kFrame);
  }
  // A table saves a freshly dealt card-count hand at a bet of 2000, as it does when the
  // human's turn starts, and is left; returns the amount it stored for giving up.
  BigInt saveDealtHand() {
    GameSettings::SelectedBetLimit = 2000;
    GameSettings::FavoriteGameMode = 2;
    GameSettings::FavoriteTableMode = 0;
    GameSettings::SelectedGameLevel = 0;
    platform::RefPtr<GamePlayScene> table = GamePlayScene::createScene();
    table->gameState = gamefixtures::dealHand(3, 7);
    table->saveGameStateCallback();
    return BigInt(table->gameState.getGiveUpPoint(0)) * BigInt(2000);
  }
  static bool tableIsRunning() {
    const platform::Scene* running = platform::Director::shared().runningScene();
    return running && running->typeName() == "GamePlayScene";
  }
};

TEST_F(PlayFlowTest, GivingUpMovesExactlyTheShownAmountOnceHoweverOftenItIsTapped) {
  struct Case {
    const char* what;
    const char* stored;
    const char* label;
    int walletAfter;
  };
  const Case cases[] = {
      {"26 points lost at a bet of 1000", "-26000", "Xử tôi thua!(-26.000$)", 74000},
      {"nothing at stake", "0", "Xử tôi thua!(0$)", 100000},
      {"a gain in a damaged store pays nothing", "26000", "Xử tôi thua!(0$)", 100000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameSettings::TotalHumanChip = 100000;
    saveHand(c.stored);
    MainMenuScene* menu = startImmediateMenu();
    stepFrames(1, kFrame);
    pressPlay();
    UnfinishedScene* popup = menu->unfinishedPopup();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_FALSE(menu->menu()->isEnabled());
    EXPECT_EQ(popup->giveUpLabel()->string(), c.label);

    const Vec2 giveUp = *platform::testing::centreOfPicture(kGiveUp);
    platform::InputDispatcher::shared().tap(giveUp);
    platform::InputDispatcher::shared().tap(giveUp);
    stepFrames(3, kFrame);
    platform::InputDispatcher::shared().tap(giveUp);
    stepFrames(120, kFrame);
    EXPECT_EQ(GameSettings::TotalHumanChip, BigInt(c.walletAfter));
    EXPECT_EQ(BigInt(store().getString("game_human_total_chip")), BigInt(c.walletAfter));
    EXPECT_FALSE(store().getBool("game_key_have_save_data", true));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(menu->menu()->isEnabled());

    // With the hand gone, Play offers the options panel.
    pressPlay();
    EXPECT_TRUE(menu->optionsPanel()->isVisible());
    EXPECT_FALSE(popup->isVisible());
  }
}

TEST_F(PlayFlowTest, PopupOffersTheHandTheTableSavedAndGivingItUpChargesItsAmount) {
  GameSettings::TotalHumanChip = 1000000;
  const BigInt amount = saveDealtHand();
  ASSERT_LT(amount, BigInt(0));
  MainMenuScene* menu = startImmediateMenu();
  stepFrames(1, kFrame);
  pressPlay();
  ASSERT_TRUE(menu->unfinishedPopup()->isVisible());
  EXPECT_EQ(menu->unfinishedPopup()->giveUpLabel()->string(),
            "Xử tôi thua!(" + amount.toChipFormat() + "$)");
  EXPECT_EQ(GameSettings::GiveUpMoney, amount);

  ASSERT_TRUE(platform::testing::tapPicture(kGiveUp));
  stepFrames(120, kFrame);
  EXPECT_EQ(GameSettings::TotalHumanChip, BigInt(1000000) + amount);
  EXPECT_FALSE(store().getBool("game_key_have_save_data", true));
}

TEST_F(PlayFlowTest, ContinueResumesTheHandTheTableSaved) {
  saveDealtHand();
  startImmediateMenu();
  stepFrames(1, kFrame);
  pressPlay();
  const BigInt wallet = GameSettings::TotalHumanChip;
  ASSERT_TRUE(platform::testing::tapPicture("savegame/ms_btn_yescontinue_active_vi.png"));
  stepFrames(1, kFrame);
  ASSERT_TRUE(tableIsRunning());
  EXPECT_EQ(GameSettings::TotalHumanChip, wallet);
  // The table keeps the resume tag only when it restored the saved hand.
  EXPECT_EQ(platform::Director::shared().runningScene()->tag(), GamePlayScene::kResumeTag);
}

TEST_F(PlayFlowTest, OptionsPanelStartsANewTableWhenTheWalletHoldsTenBets) {
  GameSettings::TotalHumanChip = 100000;
  MainMenuScene* menu = startImmediateMenu();
  stepFrames(1, kFrame);
  pressPlay();
  OptionLayer* panel = menu->optionsPanel();
  ASSERT_TRUE(panel->isVisible());
  // Four bets are within 100000 / 10 (the stored mode is 0); 10 of 10K fit, so 5K.
  EXPECT_EQ(GameSettings::SelectedBetLimit, BigInt(5000));

  ASSERT_TRUE(platform::testing::tapPicture("options/btn_close_active.png"));
  EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(menu->menu()->isEnabled());

  pressPlay();
  ASSERT_TRUE(platform::testing::tapPicture("options/btn_start_active_vi.png"));
  stepFrames(1, kFrame);
  EXPECT_TRUE(tableIsRunning());
  EXPECT_EQ(GameSettings::FavoriteGameMode, 2);
}

}  // namespace
