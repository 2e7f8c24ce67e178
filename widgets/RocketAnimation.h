#pragma once
// A rocket fired at a seat: it stands on its launch platform, lifts off the top
// of the screen trailing smoke, drops nose down on the target and explodes. The
// table owns a pool of these (free when IsInUse() is false), starts one with
// StartAnimation and names the target with fireHitEventForPlayer; hitCallback
// reports the impact, before the explosion has played out. Main thread only.

#include <functional>
#include <vector>

#include "platform/Node.h"
#include "platform/Sprite.h"
#include "widgets/SmokeAnimation.h"

class RocketAnimation : public platform::Node {
 public:
  RocketAnimation() = default;

  // The rocket appears on its platform at once when delay is exactly 0,
  // otherwise after delay seconds (a negative delay waits for the next tick).
  // Points in the owner's coordinates.
  void StartAnimation(platform::Vec2 from, platform::Vec2 to, float delay);
  // Only records the seat that hitCallback will carry.
  void fireHitEventForPlayer(int seat) { targetSeat = seat; }
  // From StartAnimation until the explosion has ended.
  bool IsInUse() const { return inUse; }

  // A free puff of the smoke trail; the trail grows by one when every puff
  // still plays.
  SmokeAnimation* getSmokeNotInUse();
  // A random point just below the rocket's exhaust.
  platform::Vec2 getRanomSmokePos();

  void startAnimationDelayCallback();
  void rocketFireCallback();
  void rocketOutCallback();
  void rocketHitTargetCallback();
  void exploseEndCallback();

  std::function<void(int seat)> hitCallback;

 protected:
  void build() override;
  void update(float dt) override;

 private:
  void puffSmoke();

  platform::Vec2 launchPosition;
  platform::Vec2 targetPosition;
  int targetSeat = -1;
  platform::Sprite* platformSprite = nullptr;
  platform::Sprite* rocketSprite = nullptr;
  platform::Sprite* fireSprite = nullptr;  // a child of the rocket
  platform::Sprite* explosionSprite = nullptr;
  std::vector<platform::RefPtr<SmokeAnimation>> smokes;
  bool inUse = false;
};
