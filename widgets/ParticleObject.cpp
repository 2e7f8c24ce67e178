/*
 * Flies a small picture along a random displacement and hides it again for reuse. The caller draws
 * the displacement first and then derives the angle, since SetVectorRotation reads both moveVector
 * and the node's position. A launch restores the picture, optionally pops it in, and starts the
 * flight's actions side by side. The end of the move hides and pauses the picture and clears
 * inUse, so the same object can fly again.
 */
#include "widgets/ParticleObject.h"

#include <cmath>
#include <cstdio>

#include "foundation/VectorHelper.h"
#include "platform/ActionInstant.h"
#include "platform/ActionMove.h"
#include "platform/ActionProperty.h"
#include "platform/ActionTiming.h"
#include "platform/Ease.h"
#include "platform/RandomEngine.h"

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
// The turn over a whole flight, whatever its length: a flight of 2 s spins at 27 degrees per
// second.
constexpr double kSpinDegrees = 54;

}  // namespace

ParticleObject::ParticleObject(const char* framePattern, int variantCount, float duration)
    : duration(duration), framePattern(framePattern), variantCount(variantCount) {}

void ParticleObject::build() {
  // Both bounds are included: a variantCount of 3 chooses among the four pictures 0 to 3.
  const int variant = platform::RandomEngine::shared().uniformInt(0, variantCount);
  std::snprintf(frameName, sizeof frameName, framePattern, variant);
  platform::RefPtr<platform::Sprite> picture =
      platform::Sprite::createWithSpriteFrameName(frameName);
  // A missing frame leaves sprite null, which the launch and the callbacks test for.
  if (!picture) return;
  // Taken before the move below empties picture; from then on the child list keeps the sprite
  // alive.
  sprite = picture.get();
  addChild(std::move(picture), 0);
  sprite->setVisible(false);
  // Held until StarAnimation resumes it.
  sprite->pause();
}

// Signs of -1 and 0 with lengths of 80 and 60 give (-80, 0). When both signs are 0 the particle
// stays where it is. Separate statements keep the order of the draws fixed.
void ParticleObject::RandomPositionData(int a, int b) {
  platform::RandomEngine& random = platform::RandomEngine::shared();
  const int sx = random.uniformInt(-1, 1);
  const int m = random.uniformInt(a, b);
  const int sy = random.uniformInt(-1, 1);
  const int n = random.uniformInt(a, b);
  moveVector = platform::Vec2(static_cast<float>(sx * m), static_cast<float>(sy * n));
}

void ParticleObject::SetVectorRotation() {
  // The result is used by the next AnimationCallback, so call this after the position and
  // moveVector are set and before the launch.
  const float radians = VectorHelper::getAngleOfVector(position(), moveVector);
  // A displacement equal to the position gives 0 / 0: launch unturned rather than at NaN.
  angle = std::isnan(radians) ? 0.0f : radians * kDegreesPerRadian;
}

void ParticleObject::StarAnimation() {
  if (!sprite) return;
  inUse = true;
  sprite->setVisible(true);
  // FinishedCallback and build leave the sprite paused, and actions would not advance without
  // this.
  sprite->resume();
  // The last flight may have ended transparent, shrunk to 0 and moved away, so all three are put
  // back.
  sprite->setOpacity(255);
  sprite->setScale(startingScale);
  sprite->setPosition(0, 0);
  if (!bubbleIn) {
    AnimationCallback();
    return;
  }
  // The pop-in grows from 0 to 1 rather than to startingScale.
  sprite->setScale(0);
  // Between 0.1 and 0.25 s; a draw of 0.5 gives 0.175 s. The varied time keeps particles launched
  // together out of step.
  const double popIn = 0.1 + platform::RandomEngine::shared().uniformReal() * 0.15;
  sprite->runAction(
      platform::Sequence::create({platform::Ease::backInOut(platform::ScaleTo::create(popIn, 1)),
                                  platform::CallBack::create([this] { AnimationCallback(); })}));
}

void ParticleObject::AnimationCallback() {
  if (!sprite) return;
  // These actions run at the same time as the move and last just as long.
  sprite->runAction(platform::RotateTo::create(duration, angle));
  if (fadeOut) sprite->runAction(platform::FadeOut::create(duration));
  if (scaleOut) sprite->runAction(platform::ScaleTo::create(duration, 0, 0));
  if (rotation) sprite->runAction(platform::RotateBy::create(duration, kSpinDegrees));
  // Run last: the actions above finish in the same frame before the picture is paused,
  // so none is left half-done to spoil the next flight.
  sprite->runAction(
      platform::Sequence::create({platform::MoveBy::create(duration, moveVector),
                                  platform::CallBack::create([this] { FinishedCallback(); })}));
}

void ParticleObject::FinishedCallback() {
  // Cleared even without a picture, so the particle cannot stay taken.
  inUse = false;
  if (!sprite) return;
  sprite->setVisible(false);
  sprite->pause();
}
