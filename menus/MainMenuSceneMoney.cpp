// The main menu's money: every wallet change made on the menu side, the rewards that the
// host reports, the legacy balance and the refill of an empty wallet.

#include <string>

#include "foundation/GameSettings.h"
#include "foundation/SavedHandKeys.h"
#include "menus/MainMenuScene.h"
#include "menus/MoreChipScene.h"
#include "menus/ShareScene.h"
#include "menus/UnfinishedScene.h"
#include "platform/Clock.h"
#include "platform/UserDefault.h"
#include "widgets/ChipLabel.h"
#include "widgets/WidgetKit.h"

namespace {

constexpr char kChipSound[] = "Sounds/chip_update.wav";
constexpr char kLegacyBalanceKey[] = "total_chips_float";
constexpr int kRefillChips = 10000;
constexpr float kChestInterval = 1800;
constexpr float kCountSeconds = 1.0f;

}  // namespace

void MainMenuScene::changeChips(const BigInt& amount) {
  chipLabel->UpdateChip(amount, kCountSeconds);
  GameSettings::TotalHumanChip += amount;
  GameSettings::SaveGame();
}

void MainMenuScene::onBladeUnlockCallback(int, BigInt amount) {
  changeChips(amount);
  WidgetKit::playEffect(kChipSound);
}

void MainMenuScene::onTableUnlockCallback(int index, BigInt amount) {
  onBladeUnlockCallback(index, std::move(amount));
}

void MainMenuScene::onDeckUnlockCallback(int index, BigInt amount) {
  onBladeUnlockCallback(index, std::move(amount));
}

void MainMenuScene::onChestOpenEvent(platform::Ref*, BigInt reward) {
  // The chest pays once per countdown: a second report of one opening finds the
  // countdown already running again and pays nothing.
  if (GameSettings::BonusChestRemainTime > 0) return;
  chipLabel->UpdateChip(reward, kCountSeconds);
  GameSettings::TotalHumanChip += reward;
  GameSettings::BonusChestRemainTime = kChestInterval;
  GameSettings::LastBonusTime = platform::Clock::wallSeconds();
  GameSettings::SaveGame();
  WidgetKit::playEffect(kChipSound);
}

void MainMenuScene::unfinishedHandGiveUpCallback() {
  WidgetKit::playEffect(kChipSound);
  // The give-up amount belongs to the saved hand: without one there is nothing to charge,
  // so a repeated give-up, or a stale amount left beside a cleared save, moves no chips.
  if (SavedHandKeys::hasSavedHand()) {
    changeChips(UnfinishedScene::storedGiveUpMoney());
  }
  SavedHandKeys::clearSavedHand();
}

void MainMenuScene::outOfChipCallback() {
  // The label reports its own count; only a wallet that really is below zero is refilled,
  // so a report that comes after a reward (or after an earlier refill) changes nothing.
  if (GameSettings::TotalHumanChip >= BigInt(0)) return;
  resetEmptyWallet();
}

void MainMenuScene::resetEmptyWallet() {
  chipLabel->UpdateChip(-GameSettings::TotalHumanChip, kCountSeconds);
  GameSettings::TotalHumanChip = 0;
  GameSettings::TotalHumanChip += BigInt(kRefillChips);
  chipLabel->UpdateChip(BigInt(kRefillChips), kCountSeconds);
  GameSettings::SaveGame();
  moreChipScene->RunInAction();
  setMenuEnabled(false);
}

void MainMenuScene::addMissingMoney() {
  if (GameSettings::MissingMoney == BigInt(0)) return;
  GameSettings::TotalHumanChip += GameSettings::MissingMoney;
  chipLabel->UpdateChip(GameSettings::MissingMoney, kCountSeconds);
  GameSettings::MissingMoney = 0;
  GameSettings::SaveGame();
}

void MainMenuScene::convertLegacyBalance() {
  if (GameSettings::FirstTimeCount != 0) return;
  GameSettings::FirstTimeCount = 1;
  const std::string text =
      std::to_string(platform::UserDefault::shared().getDouble(kLegacyBalanceKey, 0.0));
  const std::size_t dot = text.find('.');
  if (text.empty() || dot == 0) return;
  // Whole chips only; a text that is no number ("nan", "inf") reads as 0.
  GameSettings::TotalHumanChip += BigInt(text.substr(0, dot));
  GameSettings::SaveGame();
}

bool MainMenuScene::payPendingReward(BigInt& pending) {
  if (pending <= BigInt(0)) return false;
  const BigInt reward = pending;
  WidgetKit::playEffect(kChipSound);
  chipLabel->UpdateChip(reward, kCountSeconds);
  GameSettings::TotalHumanChip += reward;
  pending = 0;
  GameSettings::SaveGame();
  return true;
}

void MainMenuScene::payShareReward() {
  if (!payPendingReward(GameSettings::ShareRewardedChip)) return;
  shareItem->setEnabled(false);
  shareItem->setVisible(false);
  if (shareScene->isVisible()) shareSceneCloseCallback();
}

void MainMenuScene::update(float dt) {
  if (buildFinished) payShareReward();
  if (GameSettings::RewardedAdsDelayTime > 0) GameSettings::RewardedAdsDelayTime -= dt;
  if (watchAdsAllowed && GameSettings::RewardedAdsDelayTime <= 0 &&
      GameSettings::IsRewardedVideoAdLoaded && !watchAdsItem->isVisible()) {
    watchAdsItem->setVisible(true);
    watchAdsItem->setEnabled(true);
  }
  if (buildFinished) payPendingReward(GameSettings::RewardedChip);
  if (GameSettings::BonusChestRemainTime > 0) {
    GameSettings::BonusChestRemainTime -= dt;
  } else {
    GameSettings::BonusChestRemainTime = 0;
  }
}
