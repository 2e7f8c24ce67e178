/*
 * Plays one gun attack as a chain of callbacks around a looping gun sprite. StartAnimation stores
 * the points and resets the holes, and after the delay startAnimationDelayCallback places, wakes
 * and aims the gun. From then on the sprite's passes drive everything: shotCount, shared by the
 * two pass callbacks, picks the next hole and tells when to stop. The last hole's fade ends the
 * attack and frees the gun.
 */
#include "widgets/GunShoot.h"

#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <utility>

#include "foundation/VectorHelper.h"
#include "platform/ActionInstant.h"
#include "platform/ActionProperty.h"
#include "platform/ActionTiming.h"
#include "platform/FileUtils.h"
#include "platform/RandomEngine.h"
#include "widgets/EffectKit.h"
#include "widgets/WidgetKit.h"

using platform::RefPtr;
using platform::Vec2;

void GunShoot::build() {
  // Every pass of the frames is one shot: the hole appears as the pass begins.
  RefPtr<platform::Sprite> gun = EffectKit::loopingSprite(
      "gun_%d.png", 10, 1.0 / 30.0, [this] { gunFireCallback(); },
      [this] { gunFireAnimDoneCallback(); });
  addChild(gun, 0);
  gunSprite = gun.get();

  for (int i = 0; i < kShotCount; ++i) {
    RefPtr<platform::Sprite> hole =
        WidgetKit::frameSprite("bullet_hole_" + std::to_string(i) + ".png");
    hole->setVisible(false);
    addChild(hole, 0);
    bulletHoles[i] = hole.get();
  }
  holeAreaSize = platform::FileUtils::shared()
                     .pictureSize("players/bullet_size.png")
                     .value_or(platform::Size{});
}

void GunShoot::StartAnimation(Vec2 from, Vec2 to, float delay) {
  // Set before the delay, so the pool cannot hand out a gun that is still waiting to appear.
  inUse = true;
  gunPosition = from;
  targetPosition = to;
  shotCount = 0;
  // A reused gun starts clean: no fade of its last attack reaches the new holes.
  for (platform::Sprite* hole : bulletHoles) {
    if (!hole) continue;
    // This also drops a pending holesFadedCallback on the last hole, which would otherwise clear
    // inUse during the new attack.
    hole->stopAllActions();
    hole->setOpacity(255);
    hole->setVisible(false);
  }
  EffectKit::runAfterDelay(*this, delay, [this] { startAnimationDelayCallback(); });
}

void GunShoot::startAnimationDelayCallback() {
  gunSprite->setPosition(gunPosition);
  EffectKit::wake(*gunSprite);
  gunSprite->setFlippedX(targetPosition.x < gunPosition.x);
  const float aim = VectorHelper::getAngleOfVector(targetPosition, gunPosition) * 180.0f /
                    std::numbers::pi_v<float>;
  // Aimed at its own position the direction is 0 / 0: the gun keeps the turn it had.
  if (!std::isnan(aim)) gunSprite->setRotation(preRotateAngle + 270 - aim);
}

void GunShoot::gunFireCallback() {
  if (shotCount < kShotCount) {
    WidgetKit::playEffect("Sounds/gun_shoot.wav");
    platform::Sprite& hole = *bulletHoles[shotCount];
    hole.setVisible(true);
    hole.setPosition(getRandomHolePos());
    hole.setRotation(float(platform::RandomEngine::shared().uniformReal() * 360));
  }
  // Counts outside the test, so a sixth pass would give 6 and the equality test in
  // gunFireAnimDoneCallback could not start the fade twice.
  ++shotCount;
}

void GunShoot::gunFireAnimDoneCallback() {
  if (shotCount != kShotCount) return;
  EffectKit::park(*gunSprite);
  for (std::size_t i = 0; i < bulletHoles.size(); ++i) {
    platform::ActionList fade{platform::Delay::create(2.5), platform::FadeOut::create(2.5)};
    // All holes fade in step, 2.5 s of waiting plus 2.5 s of fading, so one callback on the last
    // is enough.
    if (i + 1 == bulletHoles.size())
      fade.push_back(platform::CallBack::create([this] { holesFadedCallback(); }));
    bulletHoles[i]->runAction(platform::Sequence::create(std::move(fade)));
  }
}

void GunShoot::holesFadedCallback() {
  for (platform::Sprite* hole : bulletHoles) hole->setVisible(false);
  inUse = false;
}

Vec2 GunShoot::getRandomHolePos() {
  platform::RandomEngine& random = platform::RandomEngine::shared();
  const float u1 = float(random.uniformReal());
  const float u2 = float(random.uniformReal());
  // Subtracting 0.5 centres the offset: with a width of 40, u1 = 0.75 lands 10 right of the
  // target.
  return {targetPosition.x + holeAreaSize.width * (u1 - 0.5f),
          targetPosition.y - holeAreaSize.height * (u2 - 0.5f)};
}
