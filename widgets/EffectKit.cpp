/*
 * Prepares sprites whose endless frame loop stays frozen between uses, and runs a step either now
 * or through an action. Parking and waking a sprite stop and continue the same loop, so no new
 * action is needed for each use.
 */
#include "widgets/EffectKit.h"

#include <string>
#include <utility>

#include "foundation/GameUtils.h"
#include "platform/ActionInstant.h"
#include "platform/ActionTiming.h"
#include "platform/FrameAnimation.h"

namespace EffectKit {

using platform::RefPtr;

RefPtr<platform::Sprite> loopingSprite(const char* pattern, int count, double delay,
                                       std::function<void()> before, std::function<void()> after) {
  platform::SpriteFrames frames = GameUtils::sharedGameUtils->getAnimation(pattern, count);
  // The sprite takes its first picture before the frames are moved into the animation below.
  RefPtr<platform::Sprite> sprite = frames.empty()
                                        ? platform::Sprite::create()
                                        : platform::Sprite::createWithSpriteFrame(frames[0].get());
  platform::ActionList pass;
  if (before) pass.push_back(platform::CallBack::create(std::move(before)));
  pass.push_back(platform::FrameAnimation::create(std::move(frames), delay));
  if (after) pass.push_back(platform::CallBack::create(std::move(after)));
  sprite->runAction(platform::RepeatForever::create(platform::Sequence::create(std::move(pass))));
  // Parking comes after the loop is attached, so neither call-back fires until the sprite is
  // woken.
  park(*sprite);
  return sprite;
}

void runAfterDelay(platform::Node& node, float delay, std::function<void()> step) {
  // A zero delay on a node not yet built goes through the action too, because step may need the
  // children.
  if (delay == 0 && node.isBuilt()) {
    step();
    return;
  }
  node.runAction(platform::Sequence::create(
      {platform::Delay::create(delay), platform::CallBack::create(std::move(step))}));
}

void park(platform::Node& node) {
  node.setVisible(false);
  node.pause();
}

void wake(platform::Node& node) {
  node.setVisible(true);
  node.resume();
}

}  // namespace EffectKit
