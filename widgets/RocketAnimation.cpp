/*
 * Plays a rocket attack: a wait on a launch platform, a climb out of the screen, a dive onto the
 * target and an explosion. StartAnimation stores the two points, and each stage ends in a callback
 * that starts the next; the last one restores the sprites and clears inUse. Beside this chain the
 * frame update puffs smoke, choosing its rate from which sprites are visible, so the stages steer
 * the smoke by showing and hiding them. The sprites are used unchecked and must have been built.
 */
#include "widgets/RocketAnimation.h"

#include "platform/ActionInstant.h"
#include "platform/ActionMove.h"
#include "platform/ActionProperty.h"
#include "platform/ActionTiming.h"
#include "platform/Director.h"
#include "platform/Ease.h"
#include "platform/RandomEngine.h"
#include "widgets/EffectKit.h"
#include "widgets/EffectPool.h"
#include "widgets/WidgetKit.h"

using platform::RefPtr;
using platform::Vec2;

void RocketAnimation::build() {
  scheduleUpdate();

  RefPtr<platform::Sprite> rocket = WidgetKit::frameSprite("roket_1.png");
  rocket->setVisible(false);
  addChild(rocket, 0);
  rocketSprite = rocket.get();

  // The flame hangs from the rocket's tail.
  RefPtr<platform::Sprite> fire =
      EffectKit::loopingSprite("rocket_fire_%d.png", 9, 0.1, nullptr, nullptr);
  fire->setAnchorPoint({0.5f, 1.0f});
  fire->setPositionX(rocketSprite->contentSize().width / 2);
  // As a child of the rocket, the flame moves and turns with it, also in the dive.
  rocketSprite->addChild(fire, 0);
  fireSprite = fire.get();

  // One pass lasts 9 * 0.2 = 1.8 s, after which the callback parks the looping sprite and ends the
  // attack.
  RefPtr<platform::Sprite> explosion = EffectKit::loopingSprite(
      "rocket_explose_%d.png", 9, 0.2, nullptr, [this] { exploseEndCallback(); });
  addChild(explosion, 0);
  explosionSprite = explosion.get();

  RefPtr<platform::Sprite> launcher = WidgetKit::frameSprite("roket_launch_platform.png");
  launcher->setVisible(false);
  addChild(launcher, 0);
  platformSprite = launcher.get();
}

void RocketAnimation::StartAnimation(Vec2 from, Vec2 to, float delay) {
  // Set before the delay, so the rocket counts as taken while it waits.
  inUse = true;
  launchPosition = from;
  targetPosition = to;
  EffectKit::runAfterDelay(*this, delay, [this] { startAnimationDelayCallback(); });
}

void RocketAnimation::startAnimationDelayCallback() {
  // The last launch faded the platform out.
  platformSprite->setOpacity(255);
  platformSprite->setVisible(true);
  platformSprite->setPosition(launchPosition);
  const platform::Size base = platformSprite->contentSize();
  rocketSprite->setVisible(true);
  // A platform of 200 by 100 puts the rocket 15 to the right of the launch point and 7.5 above it.
  rocketSprite->setPosition(launchPosition + Vec2{0.075f * base.width, 0.075f * base.height});
  // The rocket stands for 2.5 s before it fires.
  runAction(
      platform::Sequence::create({platform::Delay::create(2.5),
                                  platform::CallBack::create([this] { rocketFireCallback(); })}));
  // Comes after the rocket is placed, because the puff's position is taken from it.
  puffSmoke();
}

void RocketAnimation::rocketFireCallback() {
  WidgetKit::playEffect("Sounds/rocket_launch.wav");
  EffectKit::wake(*fireSprite);
  platformSprite->runAction(platform::FadeOut::create(2.5));
  // One and a half window heights carry the rocket past the top: with a window 720 high, a launch
  // from y = 100 ends at 1180.
  const float rise = 1.5f * platform::Director::shared().winSize().height;
  // The easing makes the rocket start slowly and gather speed.
  rocketSprite->runAction(
      platform::Sequence::create({platform::Ease::in(platform::MoveBy::create(2.5, {0, rise}), 2),
                                  platform::CallBack::create([this] { rocketOutCallback(); })}));
}

void RocketAnimation::rocketOutCallback() {
  // The jump to the target's column happens while the rocket is above the screen, where it isn't
  // seen.
  rocketSprite->setPositionX(targetPosition.x);
  // Points the rocket down for the dive.
  rocketSprite->setRotation(180);
  rocketSprite->runAction(platform::Sequence::create(
      {platform::Ease::in(platform::MoveTo::create(0.5, targetPosition), 2),
       platform::CallBack::create([this] { rocketHitTargetCallback(); })}));
}

void RocketAnimation::rocketHitTargetCallback() {
  WidgetKit::playEffect("Sounds/rocket_explosion.wav");
  rocketSprite->setVisible(false);
  // Needed besides hiding the rocket, since update tests the flame first and would go on smoking.
  EffectKit::park(*fireSprite);
  const platform::Size blast = explosionSprite->contentSize();
  // A blast picture of 200 by 200 is centred 5 to the right of the target and 15 above it.
  explosionSprite->setPosition(targetPosition + Vec2{0.025f * blast.width, 0.075f * blast.height});
  EffectKit::wake(*explosionSprite);
  // The explosion is already playing and inUse is still true when the handler runs.
  if (hitCallback) hitCallback(targetSeat);
}

void RocketAnimation::exploseEndCallback() {
  EffectKit::park(*explosionSprite);
  platformSprite->setVisible(false);
  // Undoes the turn of the dive; the next launch sets the position but not the rotation.
  rocketSprite->setRotation(0);
  inUse = false;
}

void RocketAnimation::update(float) {
  platform::RandomEngine& random = platform::RandomEngine::shared();
  // Thick smoke while the engine burns, a wisp now and then on the platform.
  if (fireSprite->isVisible()) {
    // One chance in six per frame, about ten puffs a second at 60 frames per second.
    if (random.uniformInt(0, 5) == 0) puffSmoke();
  } else if (rocketSprite->isVisible()) {
    // One chance in 26 per frame, a little over two puffs a second at the same rate.
    if (random.uniformInt(0, 25) == 0) puffSmoke();
  }
}

void RocketAnimation::puffSmoke() { getSmokeNotInUse()->StartAnimation(getRanomSmokePos()); }

SmokeAnimation* RocketAnimation::getSmokeNotInUse() {
  return takeEffectFromPool(smokes, *this, 0, [] { return platform::makeRef<SmokeAnimation>(); });
}

// Picks a point in the band below the rocket, half a flame wide and one flame high. A rocket 200
// high at (300, 400) with a flame of 40 by 80 gives x from 290 to 310 and y from 250 to 330.
Vec2 RocketAnimation::getRanomSmokePos() {
  platform::RandomEngine& random = platform::RandomEngine::shared();
  const Vec2 p = rocketSprite->position();
  const float rocketHeight = rocketSprite->contentSize().height;
  const platform::Size flame = fireSprite->contentSize();
  const float x = random.uniformFloat(p.x - flame.width / 4, p.x + flame.width / 4);
  const float exhaust = p.y - 0.35f * rocketHeight;
  const float y = random.uniformFloat(exhaust - flame.height, exhaust);
  return {x, y};
}
