/*
 * Plays a puff of smoke from one looping animation that is built once and afterwards only paused
 * and resumed. build leaves it paused and hidden; StartAnimation places, resumes and shows it, and
 * the callback closing each pass hides and pauses it again and clears inUse.
 */
#include "widgets/SmokeAnimation.h"

#include "foundation/GameUtils.h"
#include "platform/ActionInstant.h"
#include "platform/ActionTiming.h"
#include "platform/Director.h"
#include "platform/FrameAnimation.h"

namespace {
// The smoke pictures are drawn for a screen 1280 pixels wide.
constexpr float kDesignFrameWidth = 1280.0f;
}  // namespace

void SmokeAnimation::build() {
  platform::SpriteFrames frames = GameUtils::sharedGameUtils->getAnimation("bomb_smoke_%d.png", 30);
  smokeSprite = frames.empty() ? platform::Sprite::create()
                               : platform::Sprite::createWithSpriteFrame(frames.front().get());
  addChild(smokeSprite, 0);
  // The callback pauses the loop between two passes, so the next resume starts a whole new pass.
  smokeSprite->runAction(platform::RepeatForever::create(platform::Sequence::create({
      platform::FrameAnimation::create(std::move(frames), 1.0 / 30),
      platform::CallBack::create([this] { animFinishCallback(); }),
  })));
  smokeSprite->pause();
  smokeSprite->setVisible(false);
  // A frame 960 wide gives a scale of 0.75.
  if (const platform::View* view = platform::Director::shared().view())
    smokeSprite->setScale(view->frameSize().width / kDesignFrameWidth);
}

void SmokeAnimation::StartAnimation(platform::Vec2 position) {
  inUse = true;
  if (!smokeSprite) return;
  smokeSprite->setPosition(position);
  smokeSprite->resume();
  smokeSprite->setVisible(true);
}

void SmokeAnimation::animFinishCallback() {
  inUse = false;
  smokeSprite->setVisible(false);
  smokeSprite->pause();
}
