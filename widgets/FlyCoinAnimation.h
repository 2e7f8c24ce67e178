#pragma once
// A flight of eight spinning coins from a payer to a receiver's chip counter, each landing
// with a sparkle and a clink. The table owns a pool of these (free when IsInUse() is false),
// sets the positions and the transfer before each start, and binds the two callbacks once:
// every landing reports a hit, the first one hands over the transferred amount. Main thread
// only.

#include <array>
#include <functional>

#include "foundation/BigInt.h"
#include "platform/Node.h"
#include "platform/Sprite.h"

class FlyCoinAnimation : public platform::Node {
 public:
  static constexpr int kCoinCount = 8;

  FlyCoinAnimation() = default;

  // Points in the owner's coordinates.
  void SetAnimationPos(platform::Vec2 start, platform::Vec2 end);
  // fromSeat -1 stands for the double-chip badge.
  void TargetPlayer(int fromSeat, int toSeat, BigInt amount);
  // Launches the coins. Started before the flight has entered the stage, it is in use at
  // once and launches on its first tick there, so the transfer still arrives.
  void StartAnimation();
  // From StartAnimation until the last sparkle has ended.
  bool IsInUse() const { return inUse; }

  void coinToEndPosCallback(int i);
  void sparkleEndCallback(int i);
  void ResetAnimation() { inUse = false; }

  std::function<void(int seat)> coinHitCallback;
  // (toSeat, -amount), at the first landing only.
  std::function<void(int seat, BigInt amount)> amountArrivedCallback;

 protected:
  void build() override;

 private:
  void launchCoins();

  std::array<platform::Sprite*, kCoinCount> coins{};
  std::array<platform::Sprite*, kCoinCount> sparkles{};  // sparkle i belongs to coin i
  platform::Vec2 startPosition;
  platform::Vec2 endPosition;
  float flightTime = 1.5f;  // seconds per coin path
  bool inUse = false;
  int fromSeat = -1;
  int toSeat = -1;
  BigInt amount;
};
