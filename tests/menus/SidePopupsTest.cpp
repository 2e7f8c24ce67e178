/*
 * Drives the rate, share and more-chip popups in a test scene: each is added hidden, run in,
 * tapped by the file name of a picture and moved on by stepping time by hand. The bound
 * closeCallback just writes "close" to the journal, so a test sees that a close was asked for
 * while the popup itself stays up. Results are read from the host bridge's call counts, the
 * message boxes shown and the static GameSettings values, which tests set before or during a run.
 * Those values are shared state, so a test that depends on a share index or a loaded video sets it
 * first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/GameSettings.h"
#include "menus/MoreChipScene.h"
#include "menus/RateScene.h"
#include "menus/ShareScene.h"
#include "platform/HostBridge.h"
#include "platform/MessageBox.h"
#include "tests/menus/ProfileTestScene.h"
#include "tests/support/SceneProbe.h"

namespace {

using menus_testing::ProfileTestScene;
using platform::HostBridge;
using platform::Node;
using platform::RefPtr;
using platform::Vec2;
using platform::testing::tapPicture;

class SidePopupsTest : public ProfileTestScene {
 protected:
  // Added, bound and hidden as the main menu does.
  template <typename T>
  T* addPopup() {
    // This RefPtr ends with the function. The scene's hold on its child keeps the popup alive, so
    // the returned raw pointer is good until removeFromParent.
    RefPtr<T> popup = platform::makeRef<T>();
    scene->addChild(popup, 3023);
    popup->closeCallback = [this] { journal.push_back("close"); };
    popup->setVisible(false);
    return popup.get();
  }
  static std::size_t hostCalls(std::string_view name) {
    return HostBridge::shared().callCount(name);
  }
  static void expectAt(const Node* node, Vec2 expected) {
    const Vec2 at = worldPosition(node);
    EXPECT_NEAR(at.x, expected.x, 1e-3);
    EXPECT_NEAR(at.y, expected.y, 1e-3);
  }
};

TEST_F(SidePopupsTest, TheRatePopupOpensTheReviewPageAndStaysOpen) {
  RateScene* popup = addPopup<RateScene>();
  // Size picture 700 x 400 at the centre (640, 384), buttons 200 x 70.
  expectAt(popup->getContentSprite(), {640, 384});
  // Right edge 640 + 350 = 990 less 120 gives x 870; bottom edge 384 - 200 = 184 plus 42 gives y
  // 226. The later button mirrors it at x 410.
  expectAt(popup->getRateButton(), {640 + 350 - 120, 384 - 200 + 42});
  expectAt(popup->getLaterButton(), {640 - 350 + 120, 384 - 200 + 42});
  EXPECT_EQ(popup->getRateButton()->pictureName(), "ratescene/btn_rate_active_vi.png");

  popup->RunInAction();
  // The run-in lasts 0.25 s, so after 0.3 s the buttons have their full size and can be tapped.
  step(0.3);
  ASSERT_TRUE(tapPicture("ratescene/btn_rate_active_vi.png"));
  EXPECT_EQ(hostCalls("OpenStoreReviewTask"), 1u);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_TRUE(journal.empty());

  ASSERT_TRUE(tapPicture("ratescene/btn_later_active_vi.png"));
  // A single entry for both taps: the journal was still empty after the rate button, so the later
  // button alone asked for the close.
  EXPECT_EQ(journal, std::vector<std::string>{"close"}) << "the owner closes the popup";
  EXPECT_EQ(clicks(), 0) << "popup buttons play no sound";
}

TEST_F(SidePopupsTest, RunInPopsThePartsUpTogether) {
  RateScene* popup = addPopup<RateScene>();
  popup->RunInAction();
  EXPECT_TRUE(popup->isVisible());
  const std::vector<Node*> parts = {popup->getContentSprite(), popup->getRateButton(),
                                    popup->getLaterButton()};
  // RunInAction itself sets the parts to scale 0, before any tick. Otherwise they would show at
  // full size until the first frame.
  for (const Node* part : parts) EXPECT_EQ(part->scale(), 0);
  step(0.125);
  for (const Node* part : parts) EXPECT_GT(part->scale(), 0);
  step(0.125);
  for (const Node* part : parts) EXPECT_FLOAT_EQ(part->scale(), 1);
}

TEST_F(SidePopupsTest, RunOutFadesThePopupAloneThenHidesIt) {
  RateScene* popup = addPopup<RateScene>();
  popup->RunInAction();
  step(0.3);
  popup->RunOutAction();
  step(0.1);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(popup->getContentSprite()->displayedOpacity(), 255) << "the parts do not fade";
  // The ticks now add up to 0.16 s, and to 0.17 s with the next one. The popup is still visible at
  // 0.1 s and must be hidden by the end of these two.
  step(0.06);
  step(0.01);
  EXPECT_FALSE(popup->isVisible());
  EXPECT_EQ(popup->parent(), scene.get()) << "kept on the stage for the next run-in";
  // The run-out leaves the parts at scale 1, so it is the next run-in that has to put them back to
  // 0.
  EXPECT_FLOAT_EQ(popup->getRateButton()->scale(), 1);

  popup->RunInAction();
  step(0.3);
  EXPECT_TRUE(popup->isVisible());
}

TEST_F(SidePopupsTest, APopupReopenedDuringItsRunOutStaysOpen) {
  RateScene* popup = addPopup<RateScene>();
  popup->RunInAction();
  step(0.3);
  popup->RunOutAction();
  step(0.05);
  // Reopened 0.05 s into the run-out. The 0.5 s that follow go well past the moment the run-out
  // would hide the popup, so a run-out left going would fail the last check.
  popup->RunInAction();
  step(0.5);
  EXPECT_TRUE(popup->isVisible());
}

TEST_F(SidePopupsTest, TheSharePopupShowsTheRewardOfTheNextShare) {
  for (int index : {0, 1, 2}) {
    SCOPED_TRACE(index);
    // Set before the popup is built, because the reward picture is expected right after adding:
    // index 1 gives share_content_1_vi.png.
    GameSettings::ShareIndex = index;
    ShareScene* popup = addPopup<ShareScene>();
    ASSERT_NE(popup->getContentSprite(), nullptr);
    EXPECT_EQ(popup->getContentSprite()->pictureName(),
              "sharescene/share_content_" + std::to_string(index) + "_vi.png");
    // The size picture is 400 high: 0.065 x 400 above the background's centre.
    expectAt(popup->getContentSprite(), {640, 384 + 26});
    expectAt(popup->getShareButton(), {640 + 350 - 120, 384 - 200 + 42});
    EXPECT_EQ(popup->getLaterButton()->pictureName(), "ratescene/btn_later_active_vi.png");
    popup->removeFromParent();
  }
  GameSettings::ShareIndex = 3;
  // With index 3 there is no reward picture, and getContentSprite returns null. Code that uses the
  // sprite has to allow for that.
  EXPECT_EQ(addPopup<ShareScene>()->getContentSprite(), nullptr);
}

TEST_F(SidePopupsTest, ReopeningAfterAShareShowsTheNewReward) {
  GameSettings::ShareIndex = 0;
  ShareScene* popup = addPopup<ShareScene>();
  popup->RunInAction();
  step(0.3);
  ASSERT_TRUE(tapPicture("sharescene/btn_share_active_vi.png"));
  EXPECT_EQ(hostCalls("ShareAppOnFacebook"), 1u);
  EXPECT_TRUE(popup->isVisible()) << "the share leaves the popup open";

  GameSettings::ShareIndex = 1;  // the host's share callback granted the first reward
  // 0.2 s is enough for the run-out to end. After that no tick follows RunInAction, so the picture
  // must already have gone from index 0 to index 1 when it returns.
  popup->RunOutAction();
  step(0.2);
  popup->RunInAction();
  EXPECT_EQ(popup->getContentSprite()->pictureName(), "sharescene/share_content_1_vi.png");
}

TEST_F(SidePopupsTest, TheLanguageChangeReloadsEveryLanguagePicture) {
  GameSettings::ShareIndex = 2;
  RateScene* rate = addPopup<RateScene>();
  ShareScene* share = addPopup<ShareScene>();
  MoreChipScene* moreChips = addPopup<MoreChipScene>();
  // The popups were built with the "_vi" pictures. Changing the setting is followed by a
  // LanguageChange call on each popup, which does the reloading.
  GameSettings::SelectedLanguage = 1;
  rate->LanguageChange();
  share->LanguageChange();
  moreChips->LanguageChange();

  EXPECT_EQ(rate->getContentSprite()->pictureName(), "ratescene/rate_contents_en.png");
  EXPECT_EQ(rate->getRateButton()->pictureName(), "ratescene/btn_rate_active_en.png");
  EXPECT_EQ(rate->getLaterButton()->pictureName(), "ratescene/btn_later_active_en.png");
  EXPECT_EQ(share->getBackgroundSprite()->pictureName(),
            "sharescene/share_scene_background_en.png");
  EXPECT_EQ(share->getContentSprite()->pictureName(), "sharescene/share_content_2_en.png");
  EXPECT_EQ(share->getShareButton()->pictureName(), "sharescene/btn_share_active_en.png");
  EXPECT_EQ(moreChips->getContentSprite()->pictureName(), "morechipcontent_en.png");
  EXPECT_EQ(moreChips->getWatchButton()->pictureName(), "btn_morechip_watch_active_en.png");
  EXPECT_EQ(moreChips->getLaterButton()->pictureName(), "btn_morechip_later_active_en.png");
  // There is one loading label per language. getLoadingText gives the one in use, and the other
  // must be hidden or both would show in the same place.
  EXPECT_EQ(moreChips->getLoadingText(), moreChips->getLoadingTextEn());
  EXPECT_TRUE(moreChips->getLoadingTextEn()->isVisible());
  EXPECT_FALSE(moreChips->getLoadingTextVi()->isVisible());

  GameSettings::ShareIndex = 3;
  ShareScene* late = addPopup<ShareScene>();
  // LanguageChange must get by without a content sprite and must not create one for index 3.
  late->LanguageChange();
  EXPECT_EQ(late->getContentSprite(), nullptr);
}

class MoreChipSceneTest : public SidePopupsTest {
 protected:
  MoreChipScene* openPopup() {
    MoreChipScene* popup = addPopup<MoreChipScene>();
    popup->RunInAction();
    step(0.3);
    return popup;
  }
  // Steps the frame loop by 0.05 s ticks for the given number of seconds.
  void wait(double seconds) {
    // Adding 0.5 rounds to the nearest tick count. 16.95 / 0.05 could come out a hair under 339,
    // and plain truncation would then lose a tick.
    for (int i = 0, n = static_cast<int>(seconds / 0.05 + 0.5); i < n; ++i) step(0.05);
  }
};

TEST_F(MoreChipSceneTest, LaysOutTheButtonsOnTheSizeFrame) {
  MoreChipScene* popup = openPopup();
  // Size frame 700 x 400, buttons 200 x 70, clock 60 x 60, loading text 240 x 40.
  expectAt(popup->getWatchButton(), {640 + 350 - 120, 384 - 200 + 52.5f});
  expectAt(popup->getLaterButton(), {640 - 350 + 120, 384 - 200 + 52.5f});
  expectAt(popup->getClockSprite(), {640, 384 + 30});
  expectAt(popup->getLoadingText(), {640, 384 - 20});
  EXPECT_EQ(popup->getLoadingText(), popup->getLoadingTextVi());
  EXPECT_FALSE(popup->isWaiting());
  // The waiting layer lies at z 10 over the buttons' menu at z 2, so what it shows is drawn on top
  // of them.
  EXPECT_EQ(popup->getWaitingLayer()->localZOrder(), 10);
  EXPECT_EQ(popup->getPopupMenu()->localZOrder(), 2);
}

TEST_F(MoreChipSceneTest, AReadyVideoIsShownAtOnceAndThePopupCloses) {
  GameSettings::IsRewardedVideoAdLoaded = true;
  MoreChipScene* popup = openPopup();
  ASSERT_TRUE(tapPicture("btn_morechip_watch_active_vi.png"));
  EXPECT_EQ(hostCalls("ShowRewardedVideoAd"), 1u);
  // Showing the video uses it up: the flag goes back to false, so the next press finds no video
  // until another is loaded.
  EXPECT_FALSE(GameSettings::IsRewardedVideoAdLoaded);
  EXPECT_EQ(journal, std::vector<std::string>{"close"});
  EXPECT_FALSE(popup->isWaiting());
}

TEST_F(MoreChipSceneTest, WithoutAVideoThePopupWaitsTenClockTurnsThenReportsTheFailure) {
  GameSettings::SelectedLanguage = 1;
  MoreChipScene* popup = openPopup();
  popup->watchCallback();
  EXPECT_TRUE(popup->isWaiting());
  // With the menu disabled, a tap cannot start a second wait on top of the running one.
  EXPECT_FALSE(popup->getPopupMenu()->isEnabled());
  EXPECT_EQ(hostCalls("LoadRewardedVideoAd"), 0u) << "the wait itself requests nothing";

  wait(1.0);
  EXPECT_NE(popup->getClockSprite()->pictureName(), "clock_0.png") << "the clock turns";
  // 1.0 + 15.95 = 16.95 s, when nine turns are counted and the tenth is nearly done. The 0.1 s
  // further on reaches 17.05 s, so ten turns take about 17 s, or 1.7 s each.
  wait(15.95);
  EXPECT_TRUE(popup->isWaiting());
  EXPECT_EQ(popup->getClockLoopCount(), 9);
  EXPECT_TRUE(platform::MessageBox::shown().empty());

  wait(0.1);
  EXPECT_FALSE(popup->isWaiting());
  EXPECT_TRUE(popup->getPopupMenu()->isEnabled());
  EXPECT_EQ(popup->getClockLoopCount(), 0);
  // The request for a new video goes out when the wait fails, together with the message box, so
  // that a later press may find one.
  EXPECT_EQ(hostCalls("LoadRewardedVideoAd"), 1u);
  ASSERT_EQ(platform::MessageBox::shown().size(), 1u);
  EXPECT_EQ(platform::MessageBox::shown()[0].title, "Connection Error!");
  EXPECT_TRUE(journal.empty()) << "the popup stays open";

  const std::string clockAtRest = popup->getClockSprite()->pictureName();
  wait(1.0);
  EXPECT_EQ(popup->getClockSprite()->pictureName(), clockAtRest) << "the clock stops";

  popup->watchCallback();
  // The turn count was reset to 0, so the second wait is as long as the first. A count left over
  // from before would end it early.
  wait(16.95);
  EXPECT_TRUE(popup->isWaiting()) << "a second press waits ten more turns";
  wait(0.1);
  EXPECT_FALSE(popup->isWaiting());
  EXPECT_EQ(platform::MessageBox::shown().size(), 2u);
}

TEST_F(MoreChipSceneTest, AVideoThatArrivesDuringTheWaitIsShownWhenTheWaitEnds) {
  MoreChipScene* popup = openPopup();
  popup->watchCallback();
  wait(3.0);
  GameSettings::IsRewardedVideoAdLoaded = true;
  // 3.0 + 13.95 = 16.95 s: the video has been ready for almost 14 s, yet it is not shown before
  // the tenth turn ends. The flag is looked at when the wait is over, not during it.
  wait(13.95);
  EXPECT_TRUE(popup->isWaiting());
  EXPECT_EQ(hostCalls("ShowRewardedVideoAd"), 0u);
  wait(0.1);
  EXPECT_EQ(hostCalls("ShowRewardedVideoAd"), 1u);
  EXPECT_FALSE(GameSettings::IsRewardedVideoAdLoaded);
  EXPECT_EQ(journal, std::vector<std::string>{"close"});
  EXPECT_TRUE(platform::MessageBox::shown().empty());
}

}  // namespace
