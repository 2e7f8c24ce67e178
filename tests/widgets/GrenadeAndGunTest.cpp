#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/RandomEngine.h"
#include "tests/widgets/EffectTestScene.h"
#include "widgets/Grenade.h"
#include "widgets/GunShoot.h"

namespace {

using platform::RefPtr;
using platform::Vec2;

constexpr Vec2 kFrom{640, 120};
constexpr Vec2 kTo{1100, 420};

class GrenadeTest : public effects_test::EffectTestScene {
 protected:
  RefPtr<Grenade> addGrenade() {
    RefPtr<Grenade> grenade = platform::makeRef<Grenade>();
    grenade->hitCallback = noteHit();
    scene->addChild(grenade, 2000);
    return grenade;
  }
  static platform::Node& grenadeSprite(Grenade& g) { return *g.children()[0]; }
  static platform::Node& explosionSprite(Grenade& g) { return *g.children()[1]; }
};

TEST_F(GrenadeTest, AZeroDelayThrowsAtOnceAnyOtherWaitsForADelayAction) {
  const struct {
    const char* name;
    float delay;
    double waitBeforeThrow;  // seconds stepped with nothing thrown yet
  } cases[] = {
      {"no delay", 0.0f, 0},
      {"half a second", 0.5f, 0.49},
      {"negative", -1.0f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::AudioEngine::shared().clearCalls();
    RefPtr<Grenade> grenade = addGrenade();
    grenade->StartAnimation(kFrom, kTo, c.delay);
    EXPECT_TRUE(grenade->IsInUse());
    const bool atOnce = c.delay == 0;
    EXPECT_EQ(grenadeSprite(*grenade).isVisible(), atOnce);
    run(c.waitBeforeThrow);
    EXPECT_EQ(sounds("Sounds/grenade_throw.wav"), atOnce ? 1u : 0u);
    run(0.02);
    EXPECT_EQ(sounds("Sounds/grenade_throw.wav"), 1u);
    EXPECT_TRUE(grenadeSprite(*grenade).isVisible());
  }
}

// A lob: the second control point stands 750 above the path's half-way point, and the
// grenade spins 300 degrees counter-clockwise on the way.
TEST_F(GrenadeTest, FliesALobAndExplodesOnTheTarget) {
  RefPtr<Grenade> grenade = addGrenade();
  grenade->StartAnimation(kFrom, kTo, 0);
  grenade->fireHitEventForPlayer(1);
  EXPECT_EQ(grenadeSprite(*grenade).position(), kFrom);

  run(0.75);
  const Vec2 control2{kFrom.x + 0.45f * (kTo.x - kFrom.x),
                      kFrom.y + 0.5f * (kTo.y - kFrom.y) + 750};
  const platform::Node& flying = grenadeSprite(*grenade);
  EXPECT_NEAR(flying.positionX(), 0.5 * kFrom.x + 0.375 * control2.x + 0.125 * kTo.x, 0.01);
  EXPECT_NEAR(flying.positionY(), 0.5 * kFrom.y + 0.375 * control2.y + 0.125 * kTo.y, 0.01);
  EXPECT_NEAR(flying.rotation(), -150, 0.01);
  EXPECT_TRUE(journal.empty());

  run(0.76);
  EXPECT_EQ(journal, std::vector<std::string>{"hit 1"});
  EXPECT_EQ(sounds("Sounds/grenade_explose.wav"), 1u);
  EXPECT_FALSE(flying.isVisible());
  EXPECT_FLOAT_EQ(flying.rotation(), -300);
  EXPECT_TRUE(explosionSprite(*grenade).isVisible());
  EXPECT_EQ(explosionSprite(*grenade).position(), kTo);
  EXPECT_TRUE(grenade->IsInUse());

  run(0.6);  // the explosion's seven frames last 0.7 s
  EXPECT_TRUE(grenade->IsInUse());
  run(0.15);
  EXPECT_FALSE(grenade->IsInUse());
  EXPECT_FALSE(explosionSprite(*grenade).isVisible());
}

TEST_F(GrenadeTest, ThrowsAgainOnceFreeAndSkipsAnUnboundCallback) {
  RefPtr<Grenade> grenade = addGrenade();
  grenade->hitCallback = nullptr;
  for (int round = 0; round < 2; ++round) {
    grenade->StartAnimation(kFrom, kTo, 0);
    run(2.3);
    EXPECT_FALSE(grenade->IsInUse()) << "round " << round;
  }
  EXPECT_EQ(sounds("Sounds/grenade_explose.wav"), 2u);
}

TEST_F(GrenadeTest, SilentWithEffectsOff) {
  GameSettings::EnableEffects = false;
  RefPtr<Grenade> grenade = addGrenade();
  grenade->StartAnimation(kFrom, kTo, 0);
  run(2.3);
  EXPECT_TRUE(platform::AudioEngine::shared().calls().empty());
  EXPECT_EQ(journal.size(), 1u);
}

// Thrown with no delay before it is on the stage, the grenade flies once it gets there
// instead of touching pictures that do not exist yet.
TEST_F(GrenadeTest, AThrowBeforeTheStageFliesOnEntering) {
  RefPtr<Grenade> grenade = platform::makeRef<Grenade>();
  grenade->hitCallback = noteHit();
  grenade->StartAnimation(kFrom, kTo, 0);
  grenade->fireHitEventForPlayer(3);
  scene->addChild(grenade);
  run(2.3);
  EXPECT_EQ(journal, std::vector<std::string>{"hit 3"});
  EXPECT_FALSE(grenade->IsInUse());
}

class GunShootTest : public effects_test::EffectTestScene {
 protected:
  RefPtr<GunShoot> addGun() {
    RefPtr<GunShoot> gun = platform::makeRef<GunShoot>();
    scene->addChild(gun, 2000);
    return gun;
  }
  static platform::Sprite& gunSprite(GunShoot& g) {
    return static_cast<platform::Sprite&>(*g.children()[0]);
  }
  static std::vector<platform::Node*> holes(GunShoot& g) {
    std::vector<platform::Node*> nodes;
    for (std::size_t i = 1; i < g.childCount(); ++i) nodes.push_back(g.children()[i].get());
    return nodes;
  }
  static int shownHoles(GunShoot& g) {
    int n = 0;
    for (platform::Node* hole : holes(g)) n += hole->isVisible();
    return n;
  }
};

// The gun points from its position at the target: 270 degrees minus the angle of the
// direction from the vertical, plus the pre-rotation; aimed to its left it is mirrored.
TEST_F(GunShootTest, AimsAtTheTargetMirroredWhenItLiesToTheLeft) {
  const struct {
    const char* name;
    Vec2 target;
    float preRotation;
    bool mirrored;
  } cases[] = {
      {"up to the right", {900, 600}, 0, false},
      {"up to the left", {380, 600}, 0, true},
      {"turned over", {380, 600}, 180, true},
      {"straight across to the right", {1000, 100}, 0, false},
  };
  const Vec2 gunAt{640, 100};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RefPtr<GunShoot> gun = addGun();
    gun->setPreRotateAngle(c.preRotation);
    gun->StartAnimation(gunAt, c.target, 0);
    const double fromVertical = std::atan(double(-(gunAt.x - c.target.x) / (gunAt.y - c.target.y)));
    EXPECT_NEAR(gunSprite(*gun).rotation(),
                c.preRotation + 270 - fromVertical * 180 / std::numbers::pi, 1e-3);
    EXPECT_EQ(gunSprite(*gun).isFlippedX(), c.mirrored);
    EXPECT_EQ(gunSprite(*gun).position(), gunAt);
    EXPECT_TRUE(gunSprite(*gun).isVisible());
  }
}

// Each pass of the ten frames (1/3 s) begins with a shot; after the fifth pass the gun
// goes away, the holes stay 2.5 s and fade over 2.5 s, and then the gun is free again.
TEST_F(GunShootTest, FiresFiveShotsAThirdOfASecondApartAndIsFreeOnceTheHolesFaded) {
  RefPtr<GunShoot> gun = addGun();
  gun->StartAnimation({640, 100}, {900, 600}, 0);
  gun->fireHitEventForPlayer(2);
  run(0.01);
  EXPECT_EQ(sounds("Sounds/gun_shoot.wav"), 1u);
  EXPECT_EQ(shownHoles(*gun), 1);
  for (int shots = 2; shots <= 5; ++shots) {
    run(0.34);
    EXPECT_EQ(sounds("Sounds/gun_shoot.wav"), std::size_t(shots));
    EXPECT_EQ(shownHoles(*gun), shots);
  }
  EXPECT_TRUE(gunSprite(*gun).isVisible());
  run(0.34);
  EXPECT_FALSE(gunSprite(*gun).isVisible());
  EXPECT_TRUE(gunSprite(*gun).isPaused());
  EXPECT_EQ(sounds("Sounds/gun_shoot.wav"), 5u);

  run(2.4);
  for (platform::Node* hole : holes(*gun)) EXPECT_EQ(hole->opacity(), 255);
  run(2.5);
  EXPECT_TRUE(gun->IsInUse());  // the last fade has a few ticks to go
  run(0.1);
  for (platform::Node* hole : holes(*gun)) EXPECT_EQ(hole->opacity(), 0);
  EXPECT_FALSE(gun->IsInUse());
  EXPECT_EQ(shownHoles(*gun), 0);
}

// A gun freed by its faded holes fires its next attack as the first: five shots from the
// start, every hole fully opaque, aimed anew, free again at the end, with no node added.
TEST_F(GunShootTest, AReusedGunFiresAFreshAttack) {
  RefPtr<GunShoot> gun = addGun();
  gun->StartAnimation({640, 100}, {900, 600}, 0);
  run(7.5);
  ASSERT_FALSE(gun->IsInUse());
  const std::size_t children = gun->childCount();

  gun->setPreRotateAngle(180);
  gun->StartAnimation({640, 100}, {380, 600}, 0.5f);
  EXPECT_TRUE(gun->IsInUse());
  run(0.49);
  EXPECT_FALSE(gunSprite(*gun).isVisible());
  EXPECT_EQ(sounds("Sounds/gun_shoot.wav"), 5u);
  run(0.02);
  EXPECT_TRUE(gunSprite(*gun).isVisible());
  EXPECT_TRUE(gunSprite(*gun).isFlippedX());
  EXPECT_EQ(sounds("Sounds/gun_shoot.wav"), 6u);
  EXPECT_EQ(shownHoles(*gun), 1);
  run(1.5);
  EXPECT_EQ(sounds("Sounds/gun_shoot.wav"), 10u);
  EXPECT_EQ(shownHoles(*gun), 5);
  for (platform::Node* hole : holes(*gun)) EXPECT_EQ(hole->opacity(), 255);
  run(5.5);
  EXPECT_FALSE(gun->IsInUse());
  EXPECT_EQ(gun->childCount(), children);
}

// Aimed at its own position the direction is undefined: the gun keeps the turn it had
// (none for a new gun, the last aim for a reused one) instead of taking a NaN.
TEST_F(GunShootTest, AGunAimedAtItsOwnPositionKeepsItsTurn) {
  const Vec2 gunAt{640, 100};
  RefPtr<GunShoot> gun = addGun();
  gun->StartAnimation(gunAt, gunAt, 0);
  EXPECT_FLOAT_EQ(gunSprite(*gun).rotation(), 0.0f);
  EXPECT_FALSE(gunSprite(*gun).isFlippedX());

  run(7.5);
  ASSERT_FALSE(gun->IsInUse());
  gun->StartAnimation(gunAt, {1000, 100}, 0);  // straight across: 270 - 90 degrees
  ASSERT_NEAR(gunSprite(*gun).rotation(), 180.0f, 1e-3);
  run(7.5);
  gun->StartAnimation(gunAt, gunAt, 0);
  EXPECT_NEAR(gunSprite(*gun).rotation(), 180.0f, 1e-3);
}

// Holes land in a rectangle of the bullet-area picture's size (100 x 100) centred on the
// target: u1 picks x from the left, u2 y from the top; a third draw turns the hole.
TEST_F(GunShootTest, HolesLandAroundTheTarget) {
  RefPtr<GunShoot> gun = addGun();
  gun->StartAnimation({640, 100}, {900, 600}, 0);
  platform::RandomEngine::shared().script({0.0, 0.0, 0.25, 0.75, 0.99, 0.5});
  run(0.01);
  const std::vector<platform::Node*> shot = holes(*gun);
  EXPECT_EQ(shot[0]->position(), (Vec2{850, 650}));
  EXPECT_FLOAT_EQ(shot[0]->rotation(), 0.25f * 360);
  run(0.34);
  EXPECT_NEAR(shot[1]->positionX(), 900 + 100 * 0.25, 1e-3);
  EXPECT_NEAR(shot[1]->positionY(), 600 - 100 * 0.49, 1e-3);
  EXPECT_NEAR(shot[1]->rotation(), 0.5 * 360, 1e-3);
  for (const Vec2 p : {shot[0]->position(), shot[1]->position()}) {
    EXPECT_TRUE(p.x >= 850 && p.x <= 950 && p.y >= 550 && p.y <= 650);
  }
}

}  // namespace
