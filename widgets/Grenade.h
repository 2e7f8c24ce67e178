#pragma once
// A grenade thrown on a spinning arc from one seat to another, exploding on the target.
// The table owns a pool of these (free when IsInUse() is false), starts one with
// StartAnimation and names the target seat with fireHitEventForPlayer; hitCallback reports
// the impact. Main thread only.

#include <functional>

#include "platform/Node.h"
#include "platform/Sprite.h"

class Grenade : public platform::Node {
 public:
  Grenade() = default;

  // The throw starts at once when delay is exactly 0, otherwise after delay seconds (a
  // negative delay waits for the next tick). Points in the owner's coordinates.
  void StartAnimation(platform::Vec2 from, platform::Vec2 to, float delay);
  // Only records the seat that hitCallback will carry.
  void fireHitEventForPlayer(int seat) { targetSeat = seat; }
  // From StartAnimation until the explosion has ended.
  bool IsInUse() const { return inUse; }

  void startAnimationDelayCallback();
  void grenadeHitEndPosCallback();
  void exploseAnimationDoneCallback();

  std::function<void(int seat)> hitCallback;

 protected:
  void build() override;

 private:
  platform::Sprite* grenadeSprite = nullptr;
  platform::Sprite* explosionSprite = nullptr;
  platform::Vec2 fromPosition;
  platform::Vec2 toPosition;
  int targetSeat = -1;
  bool inUse = false;
};
