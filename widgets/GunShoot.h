#pragma once
// A gun aimed at a seat that fires five shots a third of a second apart, each leaving a
// bullet hole near the target that fades away. It is in use from its start until its holes
// have faded; then its owner's pool may hand it out again. It reports nothing back. Main
// thread only.

#include <array>

#include "platform/Node.h"
#include "platform/Sprite.h"

class GunShoot : public platform::Node {
 public:
  static constexpr int kShotCount = 5;

  GunShoot() = default;

  // The gun appears at once when delay is exactly 0, otherwise after delay seconds (a
  // negative delay waits for the next tick). Points in the owner's coordinates.
  void StartAnimation(platform::Vec2 from, platform::Vec2 to, float delay);
  // Records the target seat; a gun reports no hit.
  void fireHitEventForPlayer(int seat) { targetSeat = seat; }
  bool IsInUse() const { return inUse; }
  // Added to the aiming angle, for the seat pairs where the gun would otherwise be upside
  // down.
  void setPreRotateAngle(float degrees) { preRotateAngle = degrees; }
  // A uniformly random point of the hole area centred on the target.
  platform::Vec2 getRandomHolePos();

  void startAnimationDelayCallback();
  void gunFireCallback();
  void gunFireAnimDoneCallback();
  // The holes have faded: the gun is free.
  void holesFadedCallback();

 protected:
  void build() override;

 private:
  platform::Size holeAreaSize;  // of "players/bullet_size.png"
  int shotCount = 0;
  bool inUse = false;
  platform::Sprite* gunSprite = nullptr;
  std::array<platform::Sprite*, kShotCount> bulletHoles{};
  platform::Vec2 gunPosition;
  platform::Vec2 targetPosition;
  int targetSeat = -1;
  float preRotateAngle = 0;  // degrees
};
