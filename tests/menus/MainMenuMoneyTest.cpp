// The main menu's wallet changes: whatever the order or repetition of the events, no chip
// is created or destroyed beyond the change each event stands for.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "foundation/GameSettings.h"
#include "foundation/MonetizeHelper.h"
#include "menus/MainMenuScene.h"
#include "menus/MoreChipScene.h"
#include "menus/RateScene.h"
#include "menus/ShareScene.h"
#include "platform/AudioEngine.h"
#include "platform/Director.h"
#include "platform/HostBridge.h"
#include "tests/menus/MainMenuFixture.h"
#include "widgets/ChipLabel.h"

namespace {

using platform::Node;

// The tests push wallet events through the menu's callbacks or the GameSettings globals, step
// frames, then compare three views of one balance: the global, the stored string and the total the
// chip label shows. The wallet changes as soon as an event is handled, while the label counts
// towards it over later frames, so label checks come after settle() or a measured number of
// frames.
class MainMenuMoneyTest : public menus_testing::MainMenuFixture {
 protected:
  // Lets every count of the label and a run-out report that follows it finish.
  void settle() { stepFrames(600, kFrame); }
  static BigInt wallet() { return GameSettings::TotalHumanChip; }
  // Reads the store rather than the global, so it equals wallet() only once the change has also
  // been saved.
  BigInt savedWallet() { return BigInt(store().getString("game_human_total_chip")); }
};

TEST_F(MainMenuMoneyTest, UnsettledResultReachesTheWalletOnceAtTheEndOfEitherBuild) {
  for (const int tag : {MainMenuScene::kImmediateBuildTag, static_cast<int>(Node::kNoTag)}) {
    SCOPED_TRACE(tag);
    GameSettings::TotalHumanChip = 5000;
    GameSettings::MissingMoney = 3000;
    MainMenuScene* menu = startMenu(tag);
    // The immediate build has already paid by the time startMenu returns. The staged one needs
    // frames, and half a second of them is still too early.
    if (tag == Node::kNoTag) {
      stepFrames(30, kFrame);
      EXPECT_EQ(wallet(), BigInt(5000)) << "nothing moves before the build ended";
      stepUntilBuilt(menu);
    }
    // 5000 + 3000. The pending amount must drop to 0 in memory and in the store along with the
    // payment, or the next menu would add it again.
    EXPECT_EQ(wallet(), BigInt(8000));
    EXPECT_EQ(GameSettings::MissingMoney, BigInt(0));
    EXPECT_EQ(savedWallet(), BigInt(8000));
    EXPECT_EQ(store().getString("game_key_forfeit_money"), "0");
    settle();
    EXPECT_EQ(menu->chipDisplay()->shownTotal(), BigInt(8000));
    EXPECT_EQ(wallet(), BigInt(8000));
    EXPECT_EQ(effectCount(kChipSound), 0u) << "the unsettled result plays no chip sound";
    platform::Director::shared().reset();
  }
}

TEST_F(MainMenuMoneyTest, EmptyWalletIsRefilledToTenThousandAtTheEndOfABuild) {
  struct Case {
    const char* what;
    int wallet;
    int missing;
    int expected;
    bool refilled;
  };
  // A wallet at or below 0 is set to 10000, not topped up by it: 1000 - 5000 gives -4000 and ends
  // at 10000, not 6000. A single chip is enough to prevent the refill.
  const Case cases[] = {
      {"exactly 0", 0, 0, 10000, true},
      {"one chip", 1, 0, 1, false},
      {"a result that empties the wallet", 1000, -1000, 10000, true},
      {"a result below zero", 1000, -5000, 10000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameSettings::TotalHumanChip = c.wallet;
    GameSettings::MissingMoney = c.missing;
    // Stores the starting wallet, so the saved amount can be compared even in the case where the
    // menu changes nothing.
    GameSettings::SaveGame();
    MainMenuScene* menu = startImmediateMenu();
    EXPECT_EQ(wallet(), BigInt(c.expected));
    EXPECT_EQ(menu->menu()->isEnabled(), !c.refilled);
    EXPECT_EQ(menu->moreChipPopup()->isVisible(), c.refilled);
    // The popup keeps the menu disabled until it is dismissed, so it is closed here before
    // checking that it does not come back.
    if (c.refilled) menu->moreChipPopup()->laterBtnCallback();
    settle();
    EXPECT_FALSE(menu->moreChipPopup()->isVisible()) << "the popup opens once";
    EXPECT_TRUE(menu->menu()->isEnabled());
    EXPECT_EQ(wallet(), BigInt(c.expected)) << "the label's own run-out report refills nothing";
    EXPECT_EQ(menu->chipDisplay()->shownTotal(), BigInt(c.expected));
    EXPECT_EQ(savedWallet(), BigInt(c.expected));
    platform::Director::shared().reset();
  }
}

TEST_F(MainMenuMoneyTest, GivingUpChargesTheStoredAmountOnceAndClearsTheSave) {
  GameSettings::TotalHumanChip = 100000;
  // The stored amount is signed and is added to the wallet: 100000 + (-30000) = 70000.
  saveHand("-30000");
  MainMenuScene* menu = startImmediateMenu();
  // saveHand writes the same keys, so the log is emptied to leave just the writes of the give-up.
  store().clearWriteLog();
  menu->unfinishedHandGiveUpCallback();
  EXPECT_EQ(wallet(), BigInt(70000));
  EXPECT_EQ(effectCount(kChipSound), 1u);
  std::vector<std::string> keys;
  for (const auto& write : store().writeLog()) {
    // Keeps keys that start with "game_key_" and contain "save", which leaves out the wallet and
    // the give-up amount.
    if (write.key.rfind("game_key_", 0) == 0 && write.key.find("save") != std::string::npos) {
      keys.push_back(write.key);
    }
  }
  // The order matters as well as the set: the flag is cleared before the five parts, so a stop
  // midway cannot leave a hand marked as saved with some of its parts gone.
  EXPECT_EQ(keys, (std::vector<std::string>{"game_key_have_save_data", "game_key_save_data_1",
                                            "game_key_save_data_2", "game_key_save_data_3",
                                            "game_key_save_data_4", "game_key_save_data_5"}));
  // The fallbacks here and on the next line are the opposite of what is expected, so a key that
  // was never written would fail the check.
  EXPECT_FALSE(store().getBool("game_key_have_save_data", true));
  EXPECT_EQ(store().getString("game_key_save_data_3", "?"), "");
  EXPECT_EQ(store().getString("game_key_give_up_money"), "0");

  menu->unfinishedHandGiveUpCallback();
  EXPECT_EQ(wallet(), BigInt(70000)) << "a second give-up has no hand to charge";
  // Puts back an amount without the saved-hand flag, to show that the flag decides whether
  // anything is charged.
  store().setString("game_key_give_up_money", "-5000");
  menu->unfinishedHandGiveUpCallback();
  EXPECT_EQ(wallet(), BigInt(70000)) << "an amount beside no saved hand charges nothing";
  settle();
  EXPECT_EQ(menu->chipDisplay()->shownTotal(), BigInt(70000));
}

TEST_F(MainMenuMoneyTest, GivingUpMoreThanTheWalletRefillsOneSecondAfterTheCount) {
  for (const int tag : {MainMenuScene::kImmediateBuildTag, static_cast<int>(Node::kNoTag)}) {
    SCOPED_TRACE(tag);
    GameSettings::TotalHumanChip = 100000;
    saveHand("-300000");
    MainMenuScene* menu = tag == Node::kNoTag ? startStagedMenu() : startImmediateMenu();
    menu->unfinishedHandGiveUpCallback();
    // Unlike the end of a build, a give-up leaves the debt standing: 100000 - 300000 = -200000.
    // The refill comes later, through the label's run-out report.
    EXPECT_EQ(wallet(), BigInt(-200000));
    stepFrames(60, kFrame);  // the count of 1 s
    // One frame past the count, so that the checks do not sit on its exact end.
    stepFrames(1, kFrame);
    EXPECT_EQ(menu->chipDisplay()->shownTotal(), BigInt(-200000));
    EXPECT_EQ(wallet(), BigInt(-200000)) << "negative until a second after the count";
    EXPECT_TRUE(menu->menu()->isEnabled());
    EXPECT_FALSE(menu->moreChipPopup()->isVisible());
    // Another second brings the report, which sets the wallet to 10000 and opens the popup.
    stepFrames(60, kFrame);
    EXPECT_EQ(wallet(), BigInt(10000));
    EXPECT_FALSE(menu->menu()->isEnabled());
    EXPECT_TRUE(menu->moreChipPopup()->isVisible());
    settle();
    EXPECT_EQ(wallet(), BigInt(10000));
    EXPECT_EQ(menu->chipDisplay()->shownTotal(), BigInt(10000));
    EXPECT_EQ(savedWallet(), BigInt(10000));
    platform::Director::shared().reset();
  }
}

TEST_F(MainMenuMoneyTest, ARewardBetweenTheRunOutAndItsReportIsKept) {
  GameSettings::TotalHumanChip = 1000;
  saveHand("-2000");
  MainMenuScene* menu = startImmediateMenu();
  menu->unfinishedHandGiveUpCallback();
  stepFrames(61, kFrame);  // the count ends at -1000; the report waits a second
  // The reward lands inside the waiting second: -1000 + 1000000 = 999000. The report must look at
  // the wallet as it is when it arrives, or it would replace this with 10000.
  GameSettings::ShareRewardedChip = 1000000;
  stepFrames(1, kFrame);
  EXPECT_EQ(wallet(), BigInt(999000));
  settle();
  EXPECT_EQ(wallet(), BigInt(999000)) << "a wallet back above zero is not reset";
  EXPECT_EQ(menu->chipDisplay()->shownTotal(), BigInt(999000));
}

TEST_F(MainMenuMoneyTest, RewardsWaitForTheEndOfTheStagedBuildAndArePaidOnce) {
  GameSettings::TotalHumanChip = 1000;
  GameSettings::ShareRewardedChip = 500000;
  GameSettings::RewardedChip = 100000;
  MainMenuScene* menu = startMenu(Node::kNoTag);
  stepFrames(60, kFrame);
  EXPECT_EQ(wallet(), BigInt(1000));
  EXPECT_EQ(GameSettings::ShareRewardedChip, BigInt(500000));
  stepUntilBuilt(menu);
  stepFrames(1, kFrame);
  // Both in one frame, the share first.
  EXPECT_EQ(wallet(), BigInt(601000));
  EXPECT_EQ(GameSettings::ShareRewardedChip, BigInt(0));
  EXPECT_EQ(GameSettings::RewardedChip, BigInt(0));
  EXPECT_EQ(effectCount(kChipSound), 2u);
  EXPECT_EQ(savedWallet(), BigInt(601000));
  EXPECT_FALSE(menu->shareButton()->isVisible());
  EXPECT_FALSE(menu->shareButton()->isEnabled());
  // The label counts the payments in the order they were made: when its first count ends,
  // it shows the share reward alone.
  ChipLabel* label = menu->chipDisplay();
  // The share count is running and the other reward is queued behind it.
  ASSERT_EQ(label->pendingCount(), 1u);
  // Stops on the frame where the second count leaves the queue, when the label still shows 1000 +
  // 500000. The limit of 120 frames keeps a stuck label from hanging the test.
  for (int i = 0; i < 120 && label->pendingCount() > 0; ++i) stepFrames(1, kFrame);
  ASSERT_EQ(label->pendingCount(), 0u);
  EXPECT_EQ(label->shownTotal(), BigInt(501000));
  settle();
  EXPECT_EQ(wallet(), BigInt(601000));
  EXPECT_EQ(label->shownTotal(), BigInt(601000));
}

TEST_F(MainMenuMoneyTest, NonPositivePendingRewardsAreNeitherPaidNorCleared) {
  GameSettings::TotalHumanChip = 1000;
  MainMenuScene* menu = startImmediateMenu();
  // Covers both sides of the "greater than 0" rule. The share button staying visible shows that
  // hiding it belongs to a payment, not to the check for one.
  GameSettings::RewardedChip = -5;
  GameSettings::ShareRewardedChip = 0;
  stepFrames(5, kFrame);
  EXPECT_EQ(wallet(), BigInt(1000));
  EXPECT_EQ(GameSettings::RewardedChip, BigInt(-5));
  EXPECT_TRUE(menu->shareButton()->isVisible());
}

TEST_F(MainMenuMoneyTest, WatchAdsButtonShowsOnlyOnAStagedMenuAfterTheDelay) {
  GameSettings::IsRewardedVideoAdLoaded = true;
  GameSettings::RewardedAdsDelayTime = 240;
  MainMenuScene* immediate = startImmediateMenu();
  // Ten steps of 30 s make 300 s, well past the delay of 240 s, so it is not the delay that hides
  // the button.
  stepFrames(10, 30.0);
  EXPECT_FALSE(immediate->watchAdsButton()->isVisible());
  platform::Director::shared().reset();

  GameSettings::RewardedAdsDelayTime = 240;
  MainMenuScene* staged = startMenu(Node::kNoTag);
  stepUntilBuilt(staged);
  stepFrames(1, 1.0);
  EXPECT_FALSE(staged->watchAdsButton()->isVisible()) << "a new video waits out the delay";
  // Read back instead of computed, because the frames of the build may have used up part of the
  // delay. The next two steps then stop 0.01 s before its end and 0.01 s after it.
  const float left = GameSettings::RewardedAdsDelayTime;
  stepFrames(1, left - 0.01);
  EXPECT_FALSE(staged->watchAdsButton()->isVisible());
  stepFrames(1, 0.02);
  EXPECT_TRUE(staged->watchAdsButton()->isVisible());
  EXPECT_TRUE(staged->watchAdsButton()->isEnabled());

  // One press uses up the loaded video: the button hides, the flag drops and the host is asked
  // once.
  staged->adsBtnCallback();
  EXPECT_FALSE(staged->watchAdsButton()->isVisible());
  EXPECT_FALSE(GameSettings::IsRewardedVideoAdLoaded);
  EXPECT_EQ(platform::HostBridge::shared().callCount("ShowRewardedVideoAd"), 1u);
}

TEST_F(MainMenuMoneyTest, LegacyBalanceIsCarriedOverOnceInWholeChips) {
  struct Case {
    const char* what;
    bool present;
    double legacy;
    int added;
  };
  // NaN needs its own case because converting it to an integer is undefined in C++.
  const Case cases[] = {
      {"truncated to whole chips", true, 1234.5, 1234},
      {"absent: adds 0", false, 0, 0},
      {"not a number: adds 0", true, std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameSettings::TotalHumanChip = 100000;
    // A count of 0 marks a first start, which triggers the carry-over. The fixture sets 2, so the
    // other tests skip it.
    GameSettings::FirstTimeCount = 0;
    if (c.present) store().setDouble("total_chips_float", c.legacy);
    startImmediateMenu();
    EXPECT_EQ(wallet(), BigInt(100000 + c.added));
    EXPECT_EQ(GameSettings::FirstTimeCount, 1);
    EXPECT_EQ(store().getInt("game_key_first_time_count", -1), 1);
    platform::Director::shared().reset();

    startImmediateMenu();
    EXPECT_EQ(wallet(), BigInt(100000 + c.added)) << "a second start adds nothing";
    platform::Director::shared().reset();
    // Clears the platform state between cases, so that the legacy value of one case is not there
    // for the next, above all for the absent one.
    platform::testing::resetPlatformServices();
  }
}

TEST_F(MainMenuMoneyTest, ChestPaysOncePerCountdown) {
  GameSettings::TotalHumanChip = 1000;
  GameSettings::BonusChestRemainTime = 0;
  MainMenuScene* menu = startImmediateMenu();
  clock.setWallSeconds(1.8e9);
  menu->onChestOpenEvent(menu, BigInt(100000));
  EXPECT_EQ(wallet(), BigInt(101000));
  EXPECT_FLOAT_EQ(GameSettings::BonusChestRemainTime, 1800);
  EXPECT_DOUBLE_EQ(GameSettings::LastBonusTime, 1.8e9);
  EXPECT_EQ(savedWallet(), BigInt(101000));
  EXPECT_EQ(effectCount(kChipSound), 1u);

  // The countdown is now 1800 s instead of 0, and that is what rejects the repeat.
  menu->onChestOpenEvent(menu, BigInt(100000));
  EXPECT_EQ(wallet(), BigInt(101000)) << "a repeated report of one opening pays nothing";
}

TEST_F(MainMenuMoneyTest, ChestCountdownRunsDownToZeroAndStops) {
  GameSettings::BonusChestRemainTime = 1;
  startImmediateMenu();
  stepFrames(1, 0.25);
  EXPECT_FLOAT_EQ(GameSettings::BonusChestRemainTime, 0.75f);
  // Overshoots: 0.75 - 1.0 leaves -0.25 for a frame, and the next step sets exactly 0. Readers of
  // the countdown must therefore treat a negative value as run out.
  stepFrames(1, 1.0);
  EXPECT_LT(GameSettings::BonusChestRemainTime, 0);
  stepFrames(1, 1.0);
  EXPECT_EQ(GameSettings::BonusChestRemainTime, 0);
}

TEST_F(MainMenuMoneyTest, PurchasesChargeTheWalletAndPlayTheChipSound) {
  GameSettings::TotalHumanChip = 3000000;
  MainMenuScene* menu = startImmediateMenu();
  // Prices arrive negative and are added: 3000000 - 500000 - 100000 - 2000000 = 400000. The three
  // calls come without a frame between them, so the label has to work through all three changes.
  menu->onBladeUnlockCallback(3, BigInt(-500000));
  menu->onTableUnlockCallback(1, BigInt(-100000));
  menu->onDeckUnlockCallback(2, BigInt(-2000000));
  EXPECT_EQ(wallet(), BigInt(400000));
  EXPECT_EQ(savedWallet(), BigInt(400000));
  EXPECT_EQ(effectCount(kChipSound), 3u);
  settle();
  EXPECT_EQ(menu->chipDisplay()->shownTotal(), BigInt(400000));
}

TEST_F(MainMenuMoneyTest, AShareRewardClosesAnOpenSharePopupAndOnlyPaysOtherwise) {
  GameSettings::TotalHumanChip = 1000;
  GameSettings::ShareIndex = 0;
  MainMenuScene* menu = startImmediateMenu();
  menu->shareBtnCallback();
  ASSERT_TRUE(menu->sharePopup()->isVisible());
  EXPECT_FALSE(menu->menu()->isEnabled());
  GameSettings::ShareRewardedChip = 1000000;
  stepFrames(1, kFrame);
  EXPECT_EQ(wallet(), BigInt(1001000));
  EXPECT_TRUE(menu->menu()->isEnabled());
  // The menu is usable again in the paying frame, while the popup gets 12 more frames, 0.2 s, to
  // disappear.
  stepFrames(12, kFrame);
  EXPECT_FALSE(menu->sharePopup()->isVisible());
  EXPECT_FALSE(menu->shareButton()->isVisible());

  GameSettings::ShareRewardedChip = 500000;
  menu->rateBtnCallback();
  stepFrames(1, kFrame);
  EXPECT_EQ(wallet(), BigInt(1501000));
  EXPECT_FALSE(menu->sharePopup()->isVisible());
  EXPECT_TRUE(menu->ratePopup()->isVisible()) << "another open popup stays open";
  EXPECT_FALSE(menu->menu()->isEnabled());
}

using MainMenuRewardsThreaded = MainMenuMoneyTest;

// The alias runs this test under a suite name of its own with the same fixture, so it can be
// selected separately.
TEST_F(MainMenuRewardsThreaded, CallbacksFromTheHostThreadArePaidOnceByTheMenu) {
  GameSettings::TotalHumanChip = 1000;
  GameSettings::ShareIndex = 0;
  MainMenuScene* menu = startImmediateMenu();
  std::thread host([] {
    Java_HostActivity_rewardedVideoAdLoadCPP(nullptr, nullptr);
    Java_HostActivity_rewardedChipCPP(nullptr, nullptr);
    Java_HostActivity_shareRewardedChipCPP(nullptr, nullptr);
  });
  // Joining before any check makes the host thread's writes visible here and keeps the reads below
  // from racing with them.
  host.join();
  EXPECT_EQ(wallet(), BigInt(1000)) << "nothing is paid off the main thread";
  stepFrames(1, kFrame);
  // Both rewards are paid in one frame: 1000 + 1100000 in total.
  EXPECT_EQ(wallet(), BigInt(1101000));
  EXPECT_TRUE(GameSettings::IsRewardedVideoAdLoaded);
  settle();
  EXPECT_EQ(wallet(), BigInt(1101000));
  EXPECT_EQ(menu->chipDisplay()->shownTotal(), BigInt(1101000));
}

}  // namespace
