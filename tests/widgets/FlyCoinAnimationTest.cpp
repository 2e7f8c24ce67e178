#include "widgets/FlyCoinAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/RandomEngine.h"
#include "tests/widgets/EffectTestScene.h"

namespace {

using platform::RefPtr;
using platform::Vec2;

constexpr Vec2 kPayer{200, 600};
constexpr Vec2 kReceiver{640, 100};

class FlyCoinAnimationTest : public effects_test::EffectTestScene {
 protected:
  // A flight on the stage, its callbacks writing into the journal.
  RefPtr<FlyCoinAnimation> addFlight() {
    RefPtr<FlyCoinAnimation> flight = platform::makeRef<FlyCoinAnimation>();
    bindJournal(*flight);
    scene->addChild(flight, 2048);
    return flight;
  }
  void bindJournal(FlyCoinAnimation& flight) {
    flight.coinHitCallback = noteHit();
    flight.amountArrivedCallback = [this](int seat, BigInt amount) {
      journal.push_back("amount " + std::to_string(seat) + " " + amount.toString());
      arrived.push_back(amount);
    };
  }
  static void launch(FlyCoinAnimation& flight, BigInt amount) {
    flight.SetAnimationPos(kPayer, kReceiver);
    flight.TargetPlayer(1, 0, amount);
    flight.StartAnimation();
  }
  static std::vector<platform::Node*> shown(FlyCoinAnimation& flight) {
    std::vector<platform::Node*> nodes;
    for (const auto& child : flight.children()) {
      if (child->isVisible()) nodes.push_back(child.get());
    }
    return nodes;
  }
  std::vector<BigInt> arrived;
};

// Coin i lands i x 0.15 s after the first one, 1.5 s after the start; each landing is a
// hit with a clink, and only the first one hands over the amount, before its own hit ends.
TEST_F(FlyCoinAnimationTest, CoinsLandOneAfterAnotherAndOnlyTheFirstCarriesTheAmount) {
  RefPtr<FlyCoinAnimation> flight = addFlight();
  launch(*flight, BigInt(2000));
  EXPECT_TRUE(flight->IsInUse());

  run(1.49);
  EXPECT_TRUE(journal.empty());
  run(0.02);
  EXPECT_EQ(journal, (std::vector<std::string>{"hit 0", "amount 0 -2000"}));
  EXPECT_EQ(sounds("Sounds/fly_coin_hit.wav"), 1u);

  run(0.15 * 6);
  EXPECT_EQ(journal.size(), 8u);  // seven hits and the amount
  run(0.15);
  EXPECT_EQ(journal.size(), 9u);
  EXPECT_EQ(arrived, std::vector<BigInt>{BigInt(-2000)});
  EXPECT_EQ(sounds("Sounds/fly_coin_hit.wav"), 8u);
}

TEST_F(FlyCoinAnimationTest, FreeOnlyOnceTheLastSparkleHasPlayed) {
  RefPtr<FlyCoinAnimation> flight = addFlight();
  launch(*flight, BigInt(5));
  run(2.56);  // the last coin has landed; a sparkle lasts 8 x 0.04 s
  EXPECT_TRUE(flight->IsInUse());
  // No coin is left in the air; the sparkles of the last two coins play on the counter.
  ASSERT_EQ(shown(*flight).size(), 2u);
  EXPECT_EQ(shown(*flight)[1], flight->children().back().get());
  for (platform::Node* sparkle : shown(*flight)) {
    EXPECT_EQ(sparkle->position(), kReceiver);
    EXPECT_TRUE(sparkle->pictureName().starts_with("coin_sparkle_"));
  }
  run(0.25);
  EXPECT_TRUE(flight->IsInUse());
  run(0.1);
  EXPECT_FALSE(flight->IsInUse());
  EXPECT_TRUE(shown(*flight).empty());
}

TEST_F(FlyCoinAnimationTest, TheAmountHandedOnIsTheNegatedTransfer) {
  const struct {
    const char* name;
    BigInt given, handedOn;
  } cases[] = {
      {"a loss becomes a gain", BigInt(-4000), BigInt(4000)},
      {"a gain becomes a loss", BigInt(750), BigInt(-750)},
      {"zero stays zero", BigInt(0), BigInt(0)},
      {"beyond int", BigInt("123456789012345678901"), BigInt("-123456789012345678901")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    arrived.clear();
    RefPtr<FlyCoinAnimation> flight = addFlight();
    launch(*flight, c.given);
    run(3);
    EXPECT_EQ(arrived, std::vector<BigInt>{c.handedOn});
  }
}

// The second control point of coin 0 is drawn from u1, u2 and k; half-way through its
// path the coin is at the Bezier point B(1/2) = (P0 + 3 C1 + 3 C2 + P3) / 8, C1 = P0.
TEST_F(FlyCoinAnimationTest, EachCoinFollowsItsOwnCurve) {
  platform::RandomEngine::shared().script({0.5, 0.0, 100});
  RefPtr<FlyCoinAnimation> flight = addFlight();
  launch(*flight, BigInt(1));
  platform::RandomEngine::shared().clearScript();
  platform::Node& coin0 = *flight->children()[0];
  EXPECT_EQ(coin0.position(), kPayer);
  EXPECT_EQ(coin0.opacity(), 0);

  run(0.75);
  const Vec2 span = kReceiver - kPayer;
  const Vec2 control2{kPayer.x, kPayer.y + 0.25f * span.y + 100};
  EXPECT_NEAR(coin0.positionX(), 0.5 * kPayer.x + 0.375 * control2.x + 0.125 * kReceiver.x, 0.01);
  EXPECT_NEAR(coin0.positionY(), 0.5 * kPayer.y + 0.375 * control2.y + 0.125 * kReceiver.y, 0.01);
  run(0.75);
  EXPECT_FALSE(coin0.isVisible());
}

// A pooled flight is started again and again: every start must replay coins and sparkles.
TEST_F(FlyCoinAnimationTest, AFreedFlightPlaysAgainInFull) {
  RefPtr<FlyCoinAnimation> flight = addFlight();
  for (int round = 0; round < 3; ++round) {
    journal.clear();
    launch(*flight, BigInt(10));
    run(3);
    EXPECT_EQ(journal.size(), 9u) << "round " << round;
    EXPECT_FALSE(flight->IsInUse()) << "round " << round;
  }
}

TEST_F(FlyCoinAnimationTest, SilentWithEffectsOffButStillReports) {
  GameSettings::EnableEffects = false;
  RefPtr<FlyCoinAnimation> flight = addFlight();
  launch(*flight, BigInt(3));
  run(3);
  EXPECT_EQ(sounds("Sounds/fly_coin_hit.wav"), 0u);
  EXPECT_EQ(journal.size(), 9u);
}

TEST_F(FlyCoinAnimationTest, UnboundCallbacksAreSkipped) {
  RefPtr<FlyCoinAnimation> flight = platform::makeRef<FlyCoinAnimation>();
  scene->addChild(flight);
  launch(*flight, BigInt(3));
  run(3);
  EXPECT_FALSE(flight->IsInUse());
}

// Started before it is on the stage, the flight cannot show anything yet; the transfer must
// still arrive once it gets there, or the receiver would never be credited.
TEST_F(FlyCoinAnimationTest, AStartBeforeTheStageLaunchesOnEntering) {
  RefPtr<FlyCoinAnimation> flight = platform::makeRef<FlyCoinAnimation>();
  bindJournal(*flight);
  launch(*flight, BigInt(700));
  EXPECT_TRUE(flight->IsInUse());
  run(2);
  EXPECT_TRUE(journal.empty());

  scene->addChild(flight);
  run(3);
  EXPECT_EQ(arrived, std::vector<BigInt>{BigInt(-700)});
  EXPECT_EQ(journal.size(), 9u);
  EXPECT_FALSE(flight->IsInUse());
}

}  // namespace
