#include <gtest/gtest.h>

#include <vector>

#include "foundation/GameSettings.h"
#include "platform/HostBridge.h"
#include "tests/table/TableSceneTest.h"

namespace {

// The double chip across hands on a table from its staged set-up: the offer after a hand,
// the video asked for, the reward, and the doubled hand that follows with its x2 badge.
class TableDoubleChipThreaded : public TableSceneTest {
 protected:
  TableDoubleChipThreaded() { startWithAWealthyHuman(); }
  ~TableDoubleChipThreaded() override {
    GameSettings::DoubleChipCount = -1;
    GameSettings::IsRewardedVideoAdLoaded = false;
    GameSettings::RewardedChip = 0;
  }
};

TEST_F(TableDoubleChipThreaded, AVideoWatchedAfterAHandDoublesTheNextOne) {
  runScene();
  runSetUp();
  playTheHandOut();
  ASSERT_NE(scene->tablePhase, 2) << "the seeded deal is not an instant win";
  GameSettings::IsRewardedVideoAdLoaded = true;
  GameSettings::RewardedAdsDelayTime = 0;

  ASSERT_TRUE(stepUntil([&] { return scene->tablePhase == 5; }, 60 * 3));
  stepSeconds(0.3);
  ASSERT_TRUE(scene->doubleChipButton->isVisible());
  ASSERT_TRUE(scene->doubleChipButton->isEnabled());
  platform::HostBridge::shared().clearCalls();
  scene->adsBtnCallback();
  EXPECT_EQ(platform::HostBridge::shared().callCount("ShowRewardedVideoAd"), 1u);
  EXPECT_FALSE(scene->doubleChipButton->isVisible());

  GameSettings::RewardedChip = 100000;  // the host reports the video watched
  stepFrames(1, kFrame);
  EXPECT_EQ(GameSettings::DoubleChipCount, 1)
      << "a reward during the results doubles the next hand";

  ASSERT_TRUE(stepUntil([&] { return scene->tablePhase == 1; }, 60 * 25));
  EXPECT_EQ(GameSettings::DoubleChipCount, 0);
  EXPECT_FALSE(scene->doubleChipBadge->isVisible());
  ASSERT_TRUE(stepUntil([&] { return !scene->beforeHandStart; }, 60 * 10));
  EXPECT_TRUE(scene->doubleChipBadge->isVisible());
}

}  // namespace
