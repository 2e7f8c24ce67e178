/*
 * Sends a staggered row of coins along curved paths and turns each landing into a sparkle, a sound
 * and call-backs to the owner. The sprites are made once and reused: a coin is woken at launch and
 * parked on landing, and its sparkle is parked after one pass. Positions and transfer must be set
 * before the start, and the end of the last sparkle frees the flight for reuse.
 */
#include "widgets/FlyCoinAnimation.h"

#include <utility>

#include "platform/ActionInstant.h"
#include "platform/ActionMove.h"
#include "platform/ActionProperty.h"
#include "platform/ActionTiming.h"
#include "platform/RandomEngine.h"
#include "widgets/EffectKit.h"
#include "widgets/WidgetKit.h"

using platform::RefPtr;
using platform::Vec2;

void FlyCoinAnimation::SetAnimationPos(Vec2 start, Vec2 end) {
  startPosition = start;
  endPosition = end;
}

void FlyCoinAnimation::TargetPlayer(int from, int to, BigInt transferred) {
  fromSeat = from;
  toSeat = to;
  amount = std::move(transferred);
}

void FlyCoinAnimation::build() {
  for (int i = 0; i < kCoinCount; ++i) {
    RefPtr<platform::Sprite> coin =
        EffectKit::loopingSprite("fly_coin_%d.png", 6, 1.0 / 17.0, nullptr, nullptr);
    addChild(coin, 0);
    coins[i] = coin.get();
  }
  for (int i = 0; i < kCoinCount; ++i) {
    RefPtr<platform::Sprite> sparkle = EffectKit::loopingSprite(
        "coin_sparkle_%d.png", 8, 0.04, nullptr, [this, i] { sparkleEndCallback(i); });
    addChild(sparkle, 0);
    sparkles[i] = sparkle.get();
  }
}

void FlyCoinAnimation::StartAnimation() {
  inUse = true;
  EffectKit::runAfterDelay(*this, 0, [this] { launchCoins(); });
}

void FlyCoinAnimation::launchCoins() {
  platform::RandomEngine& random = platform::RandomEngine::shared();
  const Vec2 span = endPosition - startPosition;
  for (int i = 0; i < kCoinCount; ++i) {
    platform::Sprite& coin = *coins[i];
    coin.setPosition(startPosition);
    EffectKit::wake(coin);
    coin.runAction(platform::FadeIn::create(0.5));

    // The drift sideways and the height of the arc differ from coin to coin.
    const double u1 = random.uniformReal();
    const double u2 = random.uniformReal();
    const int k = random.uniformInt(-200, 200);
    // With span.x = 400 the control point lies up to 140 to either side of the start; with span.y
    // = 400 it lies 100 to 200 along the way, shifted by k.
    const Vec2 bend{float(startPosition.x + span.x * (0.7 * u1 - 0.35)),
                    float(startPosition.y + span.y * (0.25 + 0.25 * u2) + k)};

    coin.setOpacity(0);
    // Coin 0 leaves at once and coin 7 after 1.05 s, so with a 1.5 s flight they land at about 1.5
    // s and 2.55 s.
    coin.runAction(platform::Sequence::create(
        {platform::Delay::create(i * 0.15),
         platform::Spawn::create(
             {platform::FadeIn::create(0.15),
              platform::BezierTo::create(flightTime, startPosition, bend, endPosition)}),
         platform::CallBack::create([this, i] { coinToEndPosCallback(i); })}));
  }
}

void FlyCoinAnimation::coinToEndPosCallback(int i) {
  if (coinHitCallback) coinHitCallback(toSeat);
  // Coin 0 has no launch delay and so lands first; tying the amount to it reports the transfer
  // once per flight.
  if (i == 0 && amountArrivedCallback) amountArrivedCallback(toSeat, -amount);
  EffectKit::park(*coins[i]);
  platform::Sprite& sparkle = *sparkles[i];
  sparkle.setPosition(endPosition);
  EffectKit::wake(sparkle);
  sparkle.setRotation(float(platform::RandomEngine::shared().uniformInt(0, 360)));
  WidgetKit::playEffect("Sounds/fly_coin_hit.wav");
}

void FlyCoinAnimation::sparkleEndCallback(int i) {
  // The sparkle's loop would repeat forever, so parking it at the end of a pass makes it play once
  // per landing.
  EffectKit::park(*sparkles[i]);
  // Coins land in index order and the sparkles last equally long, so the last index is the last to
  // finish.
  if (i == kCoinCount - 1) ResetAnimation();
}
