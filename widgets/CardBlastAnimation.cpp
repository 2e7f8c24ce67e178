/*
 * Plays a short blast from one endless action that build makes once and leaves paused and hidden.
 * StartAnimation, after an optional delay, shows and resumes it; at the end of a pass the action's
 * own callback pauses and hides it and frees the node for reuse.
 */
#include "widgets/CardBlastAnimation.h"

#include "foundation/GameUtils.h"
#include "platform/ActionInstant.h"
#include "platform/ActionTiming.h"
#include "platform/FrameAnimation.h"

void CardBlastAnimation::build() {
  platform::SpriteFrames frames = getAnimation("two_blast_%d.png", 4);
  blastSprite = frames.empty() ? platform::Sprite::create()
                               : platform::Sprite::createWithSpriteFrame(frames.front().get());
  addChild(blastSprite, 0);
  // Four frames at 1/15 s give a pass of about 0.27 s. The callback pauses inside the loop, so the
  // next resume runs on into a fresh pass.
  blastSprite->runAction(platform::RepeatForever::create(platform::Sequence::create({
      platform::FrameAnimation::create(std::move(frames), 1.0 / 15),
      platform::CallBack::create([this] { blastAnimSpriteDoneCallback(); }),
  })));
  blastSprite->pause();
  blastSprite->setVisible(false);
}

platform::SpriteFrames CardBlastAnimation::getAnimation(const char* pattern, int count) {
  return GameUtils::sharedGameUtils->getAnimation(pattern, count);
}

void CardBlastAnimation::StartAnimation(int, float delay, std::uint8_t opacity) {
  if (blastSprite) blastSprite->setOpacity(opacity);
  inUse = true;
  if (delay > 0) {
    runAction(platform::Sequence::create({
        platform::Delay::create(delay),
        platform::CallBack::create([this] { blastDelayCallback(); }),
    }));
  } else {
    blastDelayCallback();
  }
}

void CardBlastAnimation::blastDelayCallback() {
  if (!blastSprite) return;
  blastSprite->setVisible(true);
  blastSprite->resume();
}

void CardBlastAnimation::blastAnimSpriteDoneCallback() {
  blastSprite->pause();
  blastSprite->setVisible(false);
  inUse = false;
}
