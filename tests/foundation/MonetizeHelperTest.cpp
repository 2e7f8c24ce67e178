/*
 * Checks the traffic between the game and its host in both directions. Outgoing, each helper
 * method has to reach the host method of the right name and signature. Incoming, the native
 * callbacks only post work to the main thread, and the reward settings change when
 * MainThread::runPosted or a frame step runs that work. The tests therefore fire callbacks first,
 * run the posted work next, and then read the settings.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/GameSettings.h"
#include "foundation/MonetizeHelper.h"
#include "platform/Director.h"
#include "platform/HostBridge.h"
#include "platform/MainThread.h"
#include "tests/support/PlatformTest.h"

namespace {

namespace gs = GameSettings;
using platform::HostBridge;
using platform::MainThread;

// The reward settings are globals that outlive a test, so they are zeroed both before and after
// each one. Otherwise a pending reward or a share index would carry over into the next test.
class MonetizeHelperTest : public platform::testing::PlatformTest {
 protected:
  MonetizeHelperTest() { resetRewards(); }
  ~MonetizeHelperTest() override { resetRewards(); }

  static void resetRewards() {
    gs::IsRewardedVideoAdLoaded = false;
    gs::RewardedAdsDelayTime = 0.0f;
    gs::RewardedChip = 0;
    gs::ShareRewardedChip = 0;
    gs::ShareIndex = 0;
  }

  static HostBridge& host() { return HostBridge::shared(); }
  static MonetizeHelper& helper() { return *MonetizeHelper::sharedMonetizeHelper(); }

  // The host fires the callback on a thread of its own, as the device does.
  static void fireFromHostThread(const char* name) {
    // Joining before the return means the callback has finished posting when the test goes on, so
    // the settings can be read without a race. The check inside fails if the host does not know
    // the callback name.
    std::thread host([name] { EXPECT_TRUE(HostBridge::shared().fireNativeCallback(name)); });
    host.join();
  }
};

TEST_F(MonetizeHelperTest, EachMethodCallsItsHostMethod) {
  struct Case {
    std::function<void()> call;
    const char* name;
    // A JNI signature: "()V" takes nothing and returns nothing, "(I)V" takes one int.
    const char* signature;
    std::optional<int> argument;
  };
  const Case cases[] = {
      {[] { helper().ShowBannerAds(); }, "ShowBannerAds", "()V", std::nullopt},
      {[] { helper().HideBannerAds(); }, "HideBannerAds", "()V", std::nullopt},
      {[] { helper().LoadInterstitialAds(); }, "LoadInterstitialAds", "()V", std::nullopt},
      {[] { helper().ShowInterstitialAds(); }, "ShowInterstitialAds", "()V", std::nullopt},
      {[] { helper().ShareAppOnFacebook(); }, "ShareAppOnFacebook", "()V", std::nullopt},
      {[] { helper().ShowMedalLeaderBoard(7); }, "ShowMedalLeaderBoard", "(I)V", 7},
      {[] { helper().ShowChipLeaderBoard(-3); }, "ShowChipLeaderBoard", "(I)V", -3},
      {[] { helper().OpenStoreReviewTask(); }, "OpenStoreReviewTask", "()V", std::nullopt},
      {[] { helper().OpenDeveloperApps(); }, "OpenDeveloperApps", "()V", std::nullopt},
      {[] { helper().LoadRewardedVideoAd(); }, "LoadRewardedVideoAd", "()V", std::nullopt},
      {[] { helper().ShowRewardedVideoAd(); }, "ShowRewardedVideoAd", "()V", std::nullopt},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that exactly one recorded call belongs to the method under test.
    host().clearCalls();
    c.call();
    const auto calls = host().calls();
    ASSERT_EQ(calls.size(), 1u) << c.name;
    EXPECT_EQ(calls[0].name, c.name);
    EXPECT_EQ(calls[0].signature, c.signature);
    EXPECT_EQ(calls[0].argument, c.argument) << c.name;
    // Each call has to give back the class reference it took, or references would pile up on the
    // host side over a long session.
    EXPECT_EQ(host().heldClassReferences(), 0) << c.name;
  }
}

// Without the method nothing may be called, but the class reference taken for the lookup still has
// to be released on this early way out.
TEST_F(MonetizeHelperTest, AMethodTheHostLacksIsSkipped) {
  host().withdrawMethod("ShowBannerAds");
  helper().ShowBannerAds();
  EXPECT_TRUE(host().calls().empty());
  EXPECT_EQ(host().heldClassReferences(), 0);
}

TEST_F(MonetizeHelperTest, ToastCallsNothing) {
  helper().ShowAndroidToast(1);
  helper().ShowAndroidToast(0);
  EXPECT_TRUE(host().calls().empty());
}

// A loaded video cuts the wait of 120 short and sets it to zero. The callback gets null for the
// JNI environment and class, so it has to work without them.
TEST_F(MonetizeHelperTest, VideoLoadedEndsARunningDelay) {
  gs::RewardedAdsDelayTime = 120.0f;
  Java_HostActivity_rewardedVideoAdLoadCPP(nullptr, nullptr);
  MainThread::runPosted();
  EXPECT_TRUE(gs::IsRewardedVideoAdLoaded);
  EXPECT_EQ(gs::RewardedAdsDelayTime, 0.0f);
}

// The reward is set and not added: both posted callbacks run, yet 100000 is pending and not
// 200000. The delay stands at 240 afterwards.
TEST_F(MonetizeHelperTest, TwoWatchedVideosLeaveOnePendingReward) {
  Java_HostActivity_rewardedChipCPP(nullptr, nullptr);
  Java_HostActivity_rewardedChipCPP(nullptr, nullptr);
  EXPECT_EQ(MainThread::runPosted(), 2u);
  EXPECT_EQ(gs::RewardedChip, BigInt(100000));
  EXPECT_EQ(gs::RewardedAdsDelayTime, 240.0f);
}

// ShareIndex picks the reward: 0 pays 1000000, 1 pays 500000, 2 pays 100000, and from 3 on a share
// pays nothing. The index stops at 3, and the saved copy has to match it after each share.
TEST_F(MonetizeHelperTest, ShareLadderPaysThreeTimesAndSavesEveryStep) {
  const int expected[] = {1000000, 500000, 100000, 0};
  for (int share = 0; share < 4; ++share) {
    // Emptied each time round, so the 32 writes counted below belong to a single share.
    store().clearWriteLog();
    Java_HostActivity_shareRewardedChipCPP(nullptr, nullptr);
    MainThread::runPosted();
    EXPECT_EQ(gs::ShareRewardedChip, BigInt(expected[share])) << share;
    EXPECT_EQ(gs::ShareIndex, std::min(share + 1, 3));
    EXPECT_EQ(store().getInt("game_key_share_index", -1), std::min(share + 1, 3));
    EXPECT_EQ(store().writeLog().size(), 32u) << "the settings are saved on every share";
    gs::ShareRewardedChip = 0;  // the main menu pays the reward
  }
}

using MonetizeHelperThreaded = MonetizeHelperTest;

// Neither the settings nor the store may change on the host's thread. One frame then runs all
// three callbacks in the order they were fired; with the video load ahead of the watched reward,
// the delay would not end at zero.
TEST_F(MonetizeHelperThreaded, HostCallbacksChangeNothingBeforeTheNextTick) {
  gs::RewardedAdsDelayTime = 30.0f;
  fireFromHostThread("rewardedChipCPP");
  fireFromHostThread("shareRewardedChipCPP");
  fireFromHostThread("rewardedVideoAdLoadCPP");
  EXPECT_EQ(gs::RewardedChip, BigInt(0));
  EXPECT_EQ(gs::ShareRewardedChip, BigInt(0));
  EXPECT_EQ(gs::ShareIndex, 0);
  EXPECT_FALSE(gs::IsRewardedVideoAdLoaded);
  EXPECT_EQ(gs::RewardedAdsDelayTime, 30.0f);
  EXPECT_TRUE(store().entries().empty());

  stepFrames(1);
  EXPECT_EQ(MainThread::pendingCount(), 0u);
  EXPECT_EQ(gs::RewardedChip, BigInt(100000));
  EXPECT_EQ(gs::ShareRewardedChip, BigInt(1000000));
  EXPECT_EQ(gs::ShareIndex, 1);
  EXPECT_TRUE(gs::IsRewardedVideoAdLoaded);
  EXPECT_EQ(gs::RewardedAdsDelayTime, 0.0f);  // the load came last, so the delay is over
}

// Eight shares from eight threads must all be queued, none lost. The first three pay 1000000,
// 500000 and 100000, each replacing the last, and the other five leave both the index and the
// 100000 alone.
TEST_F(MonetizeHelperThreaded, CallbacksFromManyThreadsAllArrive) {
  std::vector<std::thread> hosts;
  for (int i = 0; i < 8; ++i) {
    hosts.emplace_back([] { HostBridge::shared().fireNativeCallback("shareRewardedChipCPP"); });
  }
  for (std::thread& t : hosts) t.join();
  EXPECT_EQ(MainThread::runPosted(), 8u);
  EXPECT_EQ(gs::ShareIndex, 3);
  EXPECT_EQ(gs::ShareRewardedChip, BigInt(100000));
}

// Posted work runs from the frame loop, so five steps while it is stopped do nothing and save
// nothing. The callbacks stay queued, and the first frame after the restart runs both.
TEST_F(MonetizeHelperThreaded, CallbacksWaitWhileTheFrameLoopIsStopped) {
  platform::Director::shared().stopAnimation();
  fireFromHostThread("rewardedChipCPP");
  fireFromHostThread("shareRewardedChipCPP");
  stepFrames(5);
  EXPECT_EQ(gs::RewardedChip, BigInt(0));
  EXPECT_EQ(gs::ShareIndex, 0);
  EXPECT_FALSE(store().contains("game_key_share_index"));

  platform::Director::shared().startAnimation();
  stepFrames(1);
  EXPECT_EQ(gs::RewardedChip, BigInt(100000));
  EXPECT_EQ(gs::ShareRewardedChip, BigInt(1000000));
  EXPECT_EQ(store().getInt("game_key_share_index", -1), 1);
}

}  // namespace
