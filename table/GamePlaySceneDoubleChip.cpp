/*
 * Shows and hides the x2 badge and starts the rewarded video behind the double-chip button.
 * DoubleChipCount is the state shared with the rest of the table: the hand cycle shows the badge
 * when it is 0, and hiding the badge sets it to -1.
 */
#include "foundation/GameSettings.h"
#include "foundation/MonetizeHelper.h"
#include "platform/ActionInstant.h"
#include "platform/ActionProperty.h"
#include "platform/ActionTiming.h"
#include "table/GamePlayScene.h"
#include "widgets/WidgetKit.h"

namespace {

constexpr double kBadgeFadeSeconds = 1.25;

}  // namespace

void GamePlayScene::adsBtnCallback() {
  WidgetKit::playButtonClick();
  MonetizeHelper::sharedMonetizeHelper()->ShowRewardedVideoAd();
  GameSettings::IsRewardedVideoAdLoaded = false;
  if (doubleChipButton) {
    doubleChipButton->setVisible(false);
    doubleChipButton->setEnabled(false);
  }
}

void GamePlayScene::ActiveDoubleChip() {
  if (!doubleChipBadge) return;
  doubleChipBadge->setVisible(true);
  doubleChipBadge->setOpacity(255);
  // disableDBChipCallback leaves the badge's actions paused, so they must be resumed for the new
  // fade to run.
  doubleChipBadge->resumeActions();
  doubleChipBadge->runAction(platform::FadeIn::create(kBadgeFadeSeconds));
}

void GamePlayScene::DisableDoubleChip() {
  if (!doubleChipBadge || !doubleChipBadge->isVisible()) return;
  doubleChipBadge->runAction(platform::Sequence::create(
      {platform::FadeOut::create(kBadgeFadeSeconds),
       platform::CallBack::create([this] { disableDBChipCallback(); })}));
  // Saved at once, not when the fade ends, so leaving the table meanwhile cannot keep the
  // doubling.
  GameSettings::DoubleChipCount = -1;
  GameSettings::SaveGame();
}

void GamePlayScene::disableDBChipCallback() {
  if (!doubleChipBadge) return;
  doubleChipBadge->pauseActions();
  doubleChipBadge->setVisible(false);
}
