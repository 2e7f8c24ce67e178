/*
 * Lobs a spinning sprite along a curve from one point to another and plays an explosion where it
 * lands. StartAnimation stores the points, and after the delay control runs through a chain of
 * callbacks: throw, impact, end of the explosion. Each link starts the next, and the last one
 * clears inUse. The callbacks use the sprites unchecked, so build must have run before a start.
 */
#include "widgets/Grenade.h"

#include "platform/ActionInstant.h"
#include "platform/ActionMove.h"
#include "platform/ActionProperty.h"
#include "platform/ActionTiming.h"
#include "widgets/EffectKit.h"
#include "widgets/WidgetKit.h"

using platform::RefPtr;
using platform::Vec2;

void Grenade::build() {
  RefPtr<platform::Sprite> grenade = WidgetKit::frameSprite("granade.png");
  grenade->setVisible(false);
  addChild(grenade, 0);
  grenadeSprite = grenade.get();

  // One pass lasts 7 * 0.1 = 0.7 s; the callback at its end parks the sprite, which would
  // otherwise loop.
  RefPtr<platform::Sprite> explosion = EffectKit::loopingSprite(
      "granade_explose_%d.png", 7, 0.1, nullptr, [this] { exploseAnimationDoneCallback(); });
  addChild(explosion, 0);
  explosionSprite = explosion.get();
}

void Grenade::StartAnimation(Vec2 from, Vec2 to, float delay) {
  // Set before the delay, so the object already counts as taken while it waits.
  inUse = true;
  fromPosition = from;
  toPosition = to;
  EffectKit::runAfterDelay(*this, delay, [this] { startAnimationDelayCallback(); });
}

void Grenade::startAnimationDelayCallback() {
  WidgetKit::playEffect("Sounds/grenade_throw.wav");
  grenadeSprite->setVisible(true);
  // The last throw left the sprite turned by -300 degrees.
  grenadeSprite->setRotation(0);
  grenadeSprite->setPosition(fromPosition);
  // High above the half-way point, so the grenade is lobbed rather than thrown flat.
  const Vec2 lob{fromPosition.x + 0.45f * (toPosition.x - fromPosition.x),
                 fromPosition.y + 0.5f * (toPosition.y - fromPosition.y) + 750};
  // Spin and curve run side by side for 1.5 s, then the impact follows. A throw from (0, 0) to
  // (400, 200) has its lob point at (180, 850).
  grenadeSprite->runAction(platform::Sequence::create(
      {platform::Spawn::create({platform::RotateBy::create(1.5, -300),
                                platform::BezierTo::create(1.5, fromPosition, lob, toPosition)}),
       platform::CallBack::create([this] { grenadeHitEndPosCallback(); })}));
}

void Grenade::grenadeHitEndPosCallback() {
  // Runs while inUse is still true. The seat is -1 if none was ever recorded.
  if (hitCallback) hitCallback(targetSeat);
  WidgetKit::playEffect("Sounds/grenade_explose.wav");
  grenadeSprite->setVisible(false);
  explosionSprite->setPosition(toPosition);
  EffectKit::wake(*explosionSprite);
}

void Grenade::exploseAnimationDoneCallback() {
  EffectKit::park(*explosionSprite);
  inUse = false;
}
