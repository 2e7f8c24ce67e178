#pragma once
// The main menu's free-chips chest. While GameSettings::BonusChestRemainTime is above zero
// it shows a closed chest and the time left; then a button that shakes every 5 s. A tap
// plays the opening (bounce, two shakes, the lid, coins and a burst of chips) and reports
// the reward through chestOpenEventCallback about 4.45 s later. The chest pays nothing and
// never touches the countdown: its owner, the main menu, adds the reward, restarts the
// countdown and saves. Main thread only.

#include <functional>
#include <string_view>

#include "foundation/BigInt.h"
#include "platform/Action.h"
#include "platform/LabelTTF.h"
#include "platform/Menu.h"
#include "platform/MenuItemSprite.h"
#include "platform/Node.h"
#include "platform/Sprite.h"
#include "platform/SpriteFrame.h"

class BonusChest : public platform::Node {
 public:
  static constexpr int kStateCounting = 1;
  static constexpr int kStateReady = 2;  // also during the opening
  static constexpr int kRewardChips = 100000;
  static constexpr float kAttractInterval = 5;  // seconds between two attract shakes

  BonusChest() = default;

  // Called with the chest itself and the reward, once per opening; unbound it is skipped.
  std::function<void(platform::Ref* sender, BigInt reward)> chestOpenEventCallback;

  // Shows the parts of the current state.
  void UpdateChestInterface();
  // Back to counting down once the reward has shown.
  void resetChest();
  // The opening's shake of the chest (with its sound) and the silent attract shake of the
  // ready button. They share one schedule: one asked for while the other runs is dropped.
  void chestshake();
  void chestAttractShake();

  // The ready button's handler, and the steps of the opening its sequences call.
  void chestOpenCallback();
  void chestOpenEffectCallback();
  void chestOpenDoneCallback();
  void coinAnimDoneCallback();

  // The sprite frames named by format with 0 .. n - 1, each held by the list.
  platform::SpriteFrames getAnimation(const char* format, int n);

  // Switches the menu of the ready button on or off (on for a new chest, before and after
  // it is built): the owner keeps it in step with its own buttons, so that no panel, popup
  // or overlay has the chest open beneath it.
  void setMenuEnabled(bool enabled);

  void update(float dt) override;

  int chestState() const { return chestState_; }
  float attractCountdown() const { return attractCountdown_; }
  // The built parts; null until the chest has entered the stage.
  platform::Sprite* idleChest() const { return idleChest_.get(); }
  platform::Sprite* timeBackground() const { return timeBackground_.get(); }
  platform::Sprite* openingChest() const { return openingChest_.get(); }
  platform::Sprite* coinSprite() const { return coinSprite_.get(); }
  platform::MenuItemSprite* readyButton() const { return readyButton_.get(); }
  platform::LabelTTF* timeLabel() const { return timeLabel_.get(); }
  platform::LabelTTF* rewardLabel() const { return rewardLabel_.get(); }

  std::string_view typeName() const override { return "BonusChest"; }

 protected:
  void build() override;

 private:
  // A damped noise shake of target about its position now, under the key "Shake".
  void startShake(platform::Node* target, double& elapsed);
  // A rise of half the chest's height over the given time.
  platform::RefPtr<platform::Action> rise(double seconds) const;

  int chestState_ = kStateCounting;
  platform::RefPtr<platform::Sprite> idleChest_;
  platform::RefPtr<platform::Sprite> timeBackground_;
  platform::RefPtr<platform::Sprite> openingChest_;
  platform::RefPtr<platform::Sprite> coinSprite_;
  platform::RefPtr<platform::MenuItemSprite> readyButton_;
  platform::RefPtr<platform::Menu> menu_;  // holds readyButton_ alone
  bool menuEnabled_ = true;
  platform::RefPtr<platform::LabelTTF> timeLabel_;
  platform::RefPtr<platform::LabelTTF> rewardLabel_;
  char textBuffer_[256] = {};
  float attractCountdown_ = 0;
  double chestShakeElapsed_ = 0;
  double attractShakeElapsed_ = 0;
};
