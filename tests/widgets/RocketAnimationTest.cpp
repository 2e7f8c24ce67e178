#include "widgets/RocketAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/RandomEngine.h"
#include "tests/widgets/EffectTestScene.h"

namespace {

using platform::RefPtr;
using platform::Vec2;

constexpr Vec2 kLaunch{400, 120};
constexpr Vec2 kTarget{1100, 420};

class RocketAnimationTest : public effects_test::EffectTestScene {
 protected:
  RefPtr<RocketAnimation> addRocket() {
    RefPtr<RocketAnimation> rocket = platform::makeRef<RocketAnimation>();
    rocket->hitCallback = noteHit();
    scene->addChild(rocket, 2000);
    return rocket;
  }
  // The children in the order they are built: rocket, explosion, platform, then the puffs.
  static platform::Node& rocketSprite(RocketAnimation& r) { return *r.children()[0]; }
  static platform::Node& fireSprite(RocketAnimation& r) { return *r.children()[0]->children()[0]; }
  static platform::Node& explosionSprite(RocketAnimation& r) { return *r.children()[1]; }
  static platform::Node& platformSprite(RocketAnimation& r) { return *r.children()[2]; }
  static std::size_t puffs(RocketAnimation& r) { return r.childCount() - 3; }
};

// 2.5 s on the platform, 2.5 s rising, 0.5 s falling nose down, then the hit is reported
// while the 1.8 s explosion is still to play; only after it is the rocket free.
TEST_F(RocketAnimationTest, StandsRisesFallsAndExplodesOnTheTarget) {
  RefPtr<RocketAnimation> rocket = addRocket();
  rocket->StartAnimation(kLaunch, kTarget, 0);
  rocket->fireHitEventForPlayer(2);
  EXPECT_TRUE(rocket->IsInUse());
  EXPECT_TRUE(platformSprite(*rocket).isVisible());
  EXPECT_EQ(platformSprite(*rocket).position(), kLaunch);
  // The platform picture is 100 x 40.
  EXPECT_EQ(rocketSprite(*rocket).position(), kLaunch + Vec2(7.5f, 3.0f));
  EXPECT_TRUE(rocketSprite(*rocket).isVisible());
  EXPECT_FALSE(fireSprite(*rocket).isVisible());
  EXPECT_GE(puffs(*rocket), 1u);

  run(2.49);
  EXPECT_EQ(sounds("Sounds/rocket_launch.wav"), 0u);
  run(0.02);
  EXPECT_EQ(sounds("Sounds/rocket_launch.wav"), 1u);
  EXPECT_TRUE(fireSprite(*rocket).isVisible());

  run(2.5);
  EXPECT_FLOAT_EQ(rocketSprite(*rocket).positionX(), kTarget.x);
  EXPECT_FLOAT_EQ(rocketSprite(*rocket).rotation(), 180);
  EXPECT_GT(rocketSprite(*rocket).positionY(), 768);  // dropping in from above the screen
  EXPECT_TRUE(journal.empty());

  run(0.5);
  EXPECT_EQ(journal, std::vector<std::string>{"hit 2"});
  EXPECT_EQ(sounds("Sounds/rocket_explosion.wav"), 1u);
  EXPECT_FALSE(rocketSprite(*rocket).isVisible());
  EXPECT_FALSE(fireSprite(*rocket).isVisible());
  EXPECT_TRUE(explosionSprite(*rocket).isVisible());
  // The explosion picture is 200 x 200.
  EXPECT_EQ(explosionSprite(*rocket).position(), kTarget + Vec2(5, 15));
  EXPECT_TRUE(rocket->IsInUse());

  run(1.75);
  EXPECT_TRUE(rocket->IsInUse());
  run(0.1);
  EXPECT_FALSE(rocket->IsInUse());
  EXPECT_FALSE(explosionSprite(*rocket).isVisible());
  EXPECT_FALSE(platformSprite(*rocket).isVisible());
  EXPECT_FLOAT_EQ(rocketSprite(*rocket).rotation(), 0);
  EXPECT_EQ(journal.size(), 1u);
}

TEST_F(RocketAnimationTest, ADelayedLaunchWaitsAndAFreedRocketFliesAgain) {
  RefPtr<RocketAnimation> rocket = addRocket();
  rocket->StartAnimation(kLaunch, kTarget, 0.5f);
  EXPECT_TRUE(rocket->IsInUse());
  EXPECT_FALSE(platformSprite(*rocket).isVisible());
  run(0.51);
  EXPECT_TRUE(platformSprite(*rocket).isVisible());
  run(7.4);
  EXPECT_FALSE(rocket->IsInUse());

  rocket->StartAnimation(kLaunch, kTarget, 0);
  EXPECT_EQ(platformSprite(*rocket).opacity(), 255);  // faded out in the first flight
  run(7.4);
  EXPECT_EQ(journal.size(), 2u);
  EXPECT_FALSE(rocket->IsInUse());
}

// Puffs are taken from the trail's own pool: one still playing is passed over, and the pool
// grows only while every puff plays.
TEST_F(RocketAnimationTest, TheSmokeTrailReusesOnlyFinishedPuffs) {
  RefPtr<RocketAnimation> rocket = addRocket();
  SmokeAnimation* first = rocket->getSmokeNotInUse();
  first->StartAnimation({0, 0});
  SmokeAnimation* second = rocket->getSmokeNotInUse();
  EXPECT_NE(second, first);
  EXPECT_EQ(rocket->getSmokeNotInUse(), second);  // handed out but not started: still free
  run(1.05);                                      // a puff plays for one second
  EXPECT_EQ(rocket->getSmokeNotInUse(), first);
  EXPECT_EQ(puffs(*rocket), 2u);
}

// While the engine burns the trail is thick; a whole flight stays within a bounded number of
// puffs, since finished ones are reused.
TEST_F(RocketAnimationTest, ASmokeTrailFollowsTheFlight) {
  RefPtr<RocketAnimation> rocket = addRocket();
  rocket->StartAnimation(kLaunch, kTarget, 0);
  run(2.5);
  const std::size_t onThePlatform = puffs(*rocket);
  run(3);
  EXPECT_GT(puffs(*rocket), onThePlatform);
  EXPECT_LE(puffs(*rocket), 40u);  // about ten puffs a second, each lasting one
  const std::size_t afterTheFlight = puffs(*rocket);
  run(2);
  EXPECT_EQ(puffs(*rocket), afterTheFlight);  // no smoke once the rocket is gone
}

// A puff appears below the exhaust: x within a quarter of the flame's width (60) of the
// rocket's x, y up to the flame's height (100) below 0.35 of the rocket's height (140).
TEST_F(RocketAnimationTest, PuffsAppearBelowTheExhaust) {
  RefPtr<RocketAnimation> rocket = addRocket();
  rocket->StartAnimation(kLaunch, kTarget, 0);
  const Vec2 at = rocketSprite(*rocket).position();
  // Scripted draws are clamped into their range: the lowest corner of the area.
  platform::RandomEngine::shared().script({-1e9, -1e9});
  EXPECT_EQ(rocket->getRanomSmokePos(), (Vec2{at.x - 15, at.y - 49 - 100}));
  for (int i = 0; i < 200; ++i) {
    const Vec2 p = rocket->getRanomSmokePos();
    EXPECT_TRUE(p.x >= at.x - 15 && p.x < at.x + 15) << p.x;
    EXPECT_TRUE(p.y >= at.y - 149 && p.y < at.y - 49) << p.y;
  }
}

TEST_F(RocketAnimationTest, ALaunchBeforeTheStageFliesOnEntering) {
  RefPtr<RocketAnimation> rocket = platform::makeRef<RocketAnimation>();
  rocket->hitCallback = noteHit();
  rocket->StartAnimation(kLaunch, kTarget, 0);
  rocket->fireHitEventForPlayer(1);
  scene->addChild(rocket);
  run(7.4);
  EXPECT_EQ(journal, std::vector<std::string>{"hit 1"});
  EXPECT_FALSE(rocket->IsInUse());
}

TEST_F(RocketAnimationTest, SilentWithEffectsOff) {
  GameSettings::EnableEffects = false;
  RefPtr<RocketAnimation> rocket = addRocket();
  rocket->StartAnimation(kLaunch, kTarget, 0);
  run(7.4);
  EXPECT_TRUE(platform::AudioEngine::shared().calls().empty());
  EXPECT_FALSE(rocket->IsInUse());
}

}  // namespace
