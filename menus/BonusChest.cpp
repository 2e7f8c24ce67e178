/*
 * Builds the chest's parts once and switches between them as the state goes from counting to ready
 * and back. update() polls the countdown and makes the chest ready when it runs out. A tap resumes
 * a paused action loop on the opening sprite, whose steps lead to a second paused loop on the
 * coins, then to the owner's callback, the reward label and resetChest(), which returns to
 * counting. Both loops are created at build time and paused again at their end, so an opening only
 * resumes them. The owner must have restarted the countdown by the time resetChest() runs, or the
 * next update() makes the chest ready again.
 */
#include "menus/BonusChest.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "foundation/GameSettings.h"
#include "foundation/GameUtils.h"
#include "platform/ActionInstant.h"
#include "platform/ActionMove.h"
#include "platform/ActionProperty.h"
#include "platform/ActionTiming.h"
#include "platform/Director.h"
#include "platform/Ease.h"
#include "platform/FrameAnimation.h"
#include "platform/Menu.h"
#include "platform/ParticleExplosion.h"
#include "widgets/WidgetKit.h"

using platform::CallBack;
using platform::Ease;
using platform::RefPtr;
using platform::Vec2;

namespace {

constexpr char kFont[] = "fonts/times.ttf";
constexpr float kFontSize = 30;
constexpr double kFrameDelay = 1.0 / 15.0;

// Shorter than the 1.25 s the opening waits between its two shakes: a longer one would still hold
// the schedule key when the second is asked for, and startShake() would drop it.
constexpr double kShakeDuration = 1;
constexpr double kShakeFrequency = 1;
constexpr float kShakeAmplitude = 1;
constexpr char kShakeKey[] = "Shake";

// The longest countdown the label prints; a larger value (a damaged store) shows as this
// instead of overflowing the conversion to whole seconds.
constexpr float kLongestShownSeconds = 1e8f;

// Three steps in a row, to 0.9, 1.1 and 1.0, make the opening's bounce in 0.45 s and end at
// natural size, ready for the next run.
RefPtr<Ease> bounceTo(double scale) {
  return Ease::backInOut(platform::ScaleTo::create(0.15, scale));
}

}  // namespace

platform::SpriteFrames BonusChest::getAnimation(const char* format, int n) {
  return GameUtils::sharedGameUtils->getAnimation(format, n);
}

void BonusChest::setMenuEnabled(bool enabled) {
  menuEnabled_ = enabled;
  if (menu_) menu_->setEnabled(enabled);
}

RefPtr<platform::Action> BonusChest::rise(double seconds) const {
  return platform::MoveBy::create(seconds, Vec2(0, 0.5f * contentSize().height));
}

void BonusChest::build() {
  scheduleUpdate();
  // A chest built ready shakes at its first update, since its wait is zero; one that becomes ready
  // later waits kAttractInterval first.
  if (GameSettings::BonusChestRemainTime > 0) {
    chestState_ = kStateCounting;
  } else {
    chestState_ = kStateReady;
    attractCountdown_ = 0;
  }
  const float fontSize = kFontSize * platform::Director::shared().contentScaleFactor();

  RefPtr<platform::Sprite> light = WidgetKit::pictureSprite("chest/chest_light.png");
  light->setPosition(0, 0);
  light->setOpacity(128);
  addChild(light, 0);
  light->runAction(platform::RepeatForever::create(platform::RotateBy::create(5, 90)));

  timeBackground_ = WidgetKit::pictureSprite("chest/chest_time_background.png");
  timeBackground_->setAnchorPoint({0, 1});
  timeBackground_->setPosition(0, 0);
  timeBackground_->setOpacity(128);
  timeBackground_->setVisible(false);
  addChild(timeBackground_, 0);

  // rise() takes half of this height and the owner places the chest by this size, so both depend
  // on the light picture.
  setContentSize(light->contentSize());

  idleChest_ = WidgetKit::frameSprite("chest-0.png");
  idleChest_->setPosition(0, 0);
  idleChest_->setVisible(false);
  addChild(idleChest_, 0);

  timeLabel_ = platform::LabelTTF::create("00:00", kFont, fontSize);
  timeLabel_->setAnchorPoint({0, 0.5f});
  timeLabel_->setPosition(0.45f * idleChest_->contentSize().width,
                          -0.5f * timeBackground_->contentSize().height);
  timeLabel_->setVisible(false);
  addChild(timeLabel_, 0);

  readyButton_ = WidgetKit::pictureButton("chest/chest-done.png", "chest/chest-done.png",
                                          [this](platform::MenuItem*) { chestOpenCallback(); });
  readyButton_->setPosition(idleChest_->position());
  readyButton_->setVisible(false);
  menu_ = platform::Menu::create({readyButton_});
  menu_->setPosition(0, 0);
  menu_->setEnabled(menuEnabled_);
  addChild(menu_, 1);

  // Five frames at 1/15 s last 0.33 s, so the lid is done 0.45 + 0.5 + 1.25 + 1.25 + 0.33 = 3.78 s
  // after the tap; the ten coin frames add 0.67 s, which gives the 4.45 s until the reward is
  // reported.
  const platform::SpriteFrames chestFrames = getAnimation("chest-%d.png", 5);
  openingChest_ = chestFrames.empty()
                      ? platform::Sprite::create()
                      : platform::Sprite::createWithSpriteFrame(chestFrames[0].get());
  openingChest_->setPosition(0, 0);
  addChild(openingChest_, 0);
  // The last step pauses the loop: one run per tap, from its beginning at the next tap.
  openingChest_->runAction(platform::RepeatForever::create(platform::Sequence::create({
      bounceTo(0.9),
      bounceTo(1.1),
      bounceTo(1.0),
      platform::Delay::create(0.5),
      CallBack::create([this] { chestshake(); }),
      platform::Delay::create(1.25),
      CallBack::create([this] { chestshake(); }),
      platform::Delay::create(1.25),
      CallBack::create([this] { chestOpenEffectCallback(); }),
      platform::FrameAnimation::create(chestFrames, kFrameDelay),
      CallBack::create([this] { chestOpenDoneCallback(); }),
  })));
  openingChest_->pauseActions();
  openingChest_->setVisible(false);

  const platform::SpriteFrames coinFrames = getAnimation("coin-%d.png", 10);
  coinSprite_ = coinFrames.empty() ? platform::Sprite::create()
                                   : platform::Sprite::createWithSpriteFrame(coinFrames[0].get());
  coinSprite_->setPosition(0, 0);
  addChild(coinSprite_, 0);
  coinSprite_->runAction(rise(0.25));
  coinSprite_->runAction(platform::RepeatForever::create(platform::Sequence::create({
      platform::FrameAnimation::create(coinFrames, kFrameDelay),
      CallBack::create([this] { coinAnimDoneCallback(); }),
  })));
  coinSprite_->pauseActions();
  coinSprite_->setVisible(false);

  // Fixed text: it has to agree with kRewardChips, the amount that is reported.
  rewardLabel_ = platform::LabelTTF::create("+$100.000", kFont, fontSize);
  rewardLabel_->setPosition(0, 0);
  rewardLabel_->setVisible(false);
  addChild(rewardLabel_, 1);

  UpdateChestInterface();
}

void BonusChest::UpdateChestInterface() {
  if (!readyButton_ || (chestState_ != kStateCounting && chestState_ != kStateReady)) return;
  const bool counting = chestState_ == kStateCounting;
  WidgetKit::setShown({timeBackground_.get(), idleChest_.get(), timeLabel_.get()}, counting);
  readyButton_->setEnabled(!counting);
  readyButton_->setVisible(!counting);
}

void BonusChest::update(float dt) {
  if (chestState_ == kStateCounting) {
    const float remain = GameSettings::BonusChestRemainTime;
    if (remain > 0) {
      // Minutes are not split into hours and fractions are cut off: 3725.9 shows as 62:05, and the
      // last second reads 00:00 until the value reaches zero.
      const int seconds = static_cast<int>(std::min(remain, kLongestShownSeconds));
      std::snprintf(textBuffer_, sizeof textBuffer_, "%02d:%02d", seconds / 60, seconds % 60);
      timeLabel_->setString(textBuffer_);
    } else {
      chestState_ = kStateReady;
      attractCountdown_ = kAttractInterval;
      UpdateChestInterface();
    }
  }
  if (chestState_ == kStateReady) {
    if (attractCountdown_ <= 0) {
      chestAttractShake();
      attractCountdown_ = kAttractInterval;
    } else {
      attractCountdown_ -= dt;
    }
  }
}

void BonusChest::chestOpenCallback() {
  readyButton_->setVisible(false);
  openingChest_->setVisible(true);
  openingChest_->resumeActions();
  WidgetKit::playButtonClick();
}

void BonusChest::chestOpenEffectCallback() {
  WidgetKit::playEffect("Sounds/chest_open.wav");
  WidgetKit::playEffect("Sounds/daily_bonus.wav");
}

// The opened chest stays visible until resetChest() hides it. The coins go back to the start
// because the previous opening left them raised.
void BonusChest::chestOpenDoneCallback() {
  openingChest_->pauseActions();
  coinSprite_->setPosition(0, 0);
  coinSprite_->setVisible(true);
  coinSprite_->runAction(rise(0.25));
  coinSprite_->resumeActions();

  RefPtr<platform::ParticleExplosion> burst =
      platform::ParticleExplosion::createWithTotalParticles(40);
  burst->setTexture("chest/chip0.png");
  burst->setAutoRemoveOnFinish(true);
  burst->setPosition(0, 0);
  addChild(burst, 100);
}

void BonusChest::coinAnimDoneCallback() {
  coinSprite_->pauseActions();
  if (chestOpenEventCallback) chestOpenEventCallback(this, BigInt(kRewardChips));
  coinSprite_->setVisible(false);
  rewardLabel_->setPosition(coinSprite_->position());
  rewardLabel_->setVisible(true);
  rewardLabel_->runAction(rise(1.5));
  // The steps add up to 0.1 + 1.0 + 0.4 = 1.5 s, the length of the rise, so the label has finished
  // moving when resetChest() hides it.
  rewardLabel_->runAction(platform::Sequence::create({
      platform::FadeIn::create(0.1),
      platform::Delay::create(1.0),
      platform::FadeOut::create(0.4),
      CallBack::create([this] { resetChest(); }),
  }));
}

void BonusChest::resetChest() {
  rewardLabel_->setOpacity(255);
  rewardLabel_->setVisible(false);
  coinSprite_->setVisible(false);
  // The lid animation left its last frame on the sprite; without the closed picture the next
  // opening would bounce an opened chest.
  openingChest_->setSpriteFrame(idleChest_->spriteFrame());
  openingChest_->setVisible(false);
  chestState_ = kStateCounting;
  UpdateChestInterface();
}

void BonusChest::chestshake() {
  WidgetKit::playEffect("Sounds/chest_shake.wav");
  startShake(openingChest_.get(), chestShakeElapsed_);
}

void BonusChest::chestAttractShake() { startShake(readyButton_.get(), attractShakeElapsed_); }

// The position at the start is kept as the centre. Each step sets the target from it and not from
// its last place, so the offsets do not add up, and the final step puts the target back exactly.
void BonusChest::startShake(platform::Node* target, double& elapsed) {
  if (!target || isScheduled(kShakeKey)) return;
  const Vec2 origin = target->position();
  schedule(
      [this, target, origin, &elapsed](float dt) {
        elapsed += dt;
        target->setPosition(origin + WidgetKit::noiseShakeOffset(elapsed / kShakeDuration,
                                                                 kShakeFrequency, kShakeAmplitude));
        // The tolerance lets a sum of frame times that rounding leaves just short of 1 s end the
        // shake. The time is zeroed because the next shake counts on from the same member.
        if (elapsed >= kShakeDuration - platform::Action::kTimeTolerance) {
          elapsed = 0;
          target->setPosition(origin);
          unschedule(kShakeKey);  // last: it releases this function and its captures
        }
      },
      kShakeKey);
}
