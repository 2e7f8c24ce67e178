/*
 * Tests a single particle first, from entering the stage through launch to being free again, and
 * then the pools and emissions of the blade that owns such particles. Random draws are scripted in
 * the order the code makes them, so a script has to be set just before the call meant to consume
 * it. A flight is prepared by drawing a displacement, turning it into an angle and launching;
 * stepping frames then plays it out. At 60 frames a second, the usual 0.5 s flight takes 30
 * frames.
 */
#include "widgets/ParticleObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/RandomEngine.h"
#include "tests/widgets/BladeTestScene.h"

namespace {

using platform::Vec2;

class ParticleObjectTest : public BladeTestScene {
 protected:
  // A built star particle with a 0.5 s flight, placed in the scene.
  ParticleObject& addParticle(const char* pattern = "bladeparticle_star_%d.png") {
    // Entering the scene draws the picture variant, so a value scripted before this call goes to
    // that draw. The scene keeps the particle alive after the local reference ends.
    auto particle = platform::makeRef<ParticleObject>(pattern, 6, 0.5f);
    scene->addChild(particle, 1);
    return *particle;
  }
  platform::RandomEngine& random() { return platform::RandomEngine::shared(); }
  // The blade's particles, in the order they were made.
  std::vector<ParticleObject*> particlesOf(BasicBlade& blade) {
    // These are borrowed pointers: they dangle once the blade and its children are removed from
    // the scene.
    std::vector<ParticleObject*> found;
    for (const auto& child : blade.children()) {
      if (auto* particle = dynamic_cast<ParticleObject*>(child.get())) found.push_back(particle);
    }
    return found;
  }
};

TEST_F(ParticleObjectTest, EnteringTheStagePicksAVariantAndHidesThePausedPicture) {
  // This one value is the variant number that ends up in the file name.
  random().script({3});
  ParticleObject& particle = addParticle();
  EXPECT_STREQ(particle.getFrameName(), "bladeparticle_star_3.png");
  platform::Sprite* sprite = particle.getSprite();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->parent(), &particle);
  EXPECT_EQ(sprite->localZOrder(), 0);
  EXPECT_EQ(sprite->pictureName(), "bladeparticle_star_3.png");
  EXPECT_FALSE(sprite->isVisible());
  EXPECT_TRUE(sprite->isPaused());
  EXPECT_FALSE(particle.IsInUse());
}

TEST_F(ParticleObjectTest, RandomPositionDataDrawsSignsAndLengthsInOrder) {
  ParticleObject& particle = addParticle();
  struct Case {
    // Each axis takes a sign and then a length, and their product is the displacement: 1 * 7 and
    // -1 * 9 give (7, -9).
    std::vector<double> draws;  // sx, m, sy, n
    Vec2 move;
  };
  const Case cases[] = {
      {{1, 7, -1, 9}, {7, -9}},
      {{-1, 5, 1, 10}, {-5, 10}},
      {{0, 8, 0, 6}, {0, 0}},  // either axis may stay still
  };
  for (const Case& c : cases) {
    random().script(c.draws);
    particle.RandomPositionData(5, 10);
    EXPECT_EQ(particle.getMoveVector(), c.move);
    // A sign of 0 still uses up its length draw, so all four values must be gone even when the
    // particle stays still.
    EXPECT_EQ(random().scriptedLeft(), 0u);
  }
}

// The displacement is treated as a point, and the angle follows the line from the position to it.
// From (20, 0) to (10, 10) the difference is (-10, 10), which gives 45, while the same
// displacement from the origin gives -45.
TEST_F(ParticleObjectTest, TheLaunchAngleTakesThePositionAndDisplacementAsTheyAre) {
  ParticleObject& particle = addParticle();
  struct Case {
    Vec2 position, move;
    float degrees;
  };
  const Case cases[] = {
      {{0, 0}, {10, 10}, -45},
      {{20, 0}, {10, 10}, 45},
      {{0, 0}, {0, -10}, 0},
      {{10, 10}, {10, 10}, 0},  // 0 / 0: unturned
  };
  for (const Case& c : cases) {
    particle.setPosition(c.position);
    // Both signs are 1, so the length draw carries the signed component itself; the range of -100
    // to 100 lets zero and negative values through.
    random().script({1, static_cast<double>(c.move.x), 1, static_cast<double>(c.move.y)});
    particle.RandomPositionData(-100, 100);
    particle.SetVectorRotation();
    EXPECT_NEAR(particle.getAngle(), c.degrees, 1e-3f);
  }
}

// Runs the same flight with the switches off, on one at a time, and all on, so that an effect
// leaking into another switch's case shows up.
TEST_F(ParticleObjectTest, AFlightMovesFadesShrinksAndSpinsAsSwitchedThenFreesTheParticle) {
  struct Case {
    const char* name;
    bool fade, shrink, spin;
  };
  const Case cases[] = {{"plain", false, false, false},
                        {"fade", true, false, false},
                        {"shrink", false, true, false},
                        {"spin", false, false, true},
                        {"all", true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleObject& particle = addParticle();
    particle.setPosition(300, 200);
    particle.EnableFadeOut(c.fade);
    particle.EnableScaleOut(c.shrink);
    particle.EnableRotation(c.spin);
    particle.SetStartingScaleValue(0.8f);
    // Gives a displacement of (30, -40). The angle is worked out from it, so SetVectorRotation has
    // to come after RandomPositionData.
    random().script({1, 30, -1, 40});
    particle.RandomPositionData(0, 100);
    particle.SetVectorRotation();
    platform::Sprite& sprite = *particle.getSprite();
    // A starting rotation other than 0 shows that the spin adds to what is there: 10 + 54 = 64.
    sprite.setRotation(10);
    particle.StarAnimation();
    EXPECT_TRUE(particle.IsInUse());
    EXPECT_TRUE(sprite.isVisible());
    EXPECT_FALSE(sprite.isPaused());
    EXPECT_EQ(sprite.opacity(), 255);
    EXPECT_FLOAT_EQ(sprite.scale(), 0.8f);

    stepFrames(15);  // half the flight
    // Comparing the two truth values checks both directions: the opacity drops if the fade is on
    // and must stay at 255 if it is off.
    EXPECT_EQ(sprite.opacity() < 255, c.fade);
    EXPECT_EQ(sprite.scale() < 0.8f, c.shrink);
    EXPECT_TRUE(particle.IsInUse());

    stepFrames(15);
    EXPECT_FALSE(particle.IsInUse());
    EXPECT_FALSE(sprite.isVisible());
    EXPECT_TRUE(sprite.isPaused());
    // The picture moves inside the particle, so it ends at the displacement itself; the particle's
    // own position of (300, 200) does not enter into it.
    EXPECT_NEAR(sprite.positionX(), 30, 1e-3f);
    EXPECT_NEAR(sprite.positionY(), -40, 1e-3f);
    EXPECT_EQ(sprite.opacity(), c.fade ? 0 : 255);
    EXPECT_FLOAT_EQ(sprite.scale(), c.shrink ? 0.0f : 0.8f);
    // The spin, run after the turn, has the last word on the picture's rotation.
    EXPECT_NEAR(sprite.rotation(), c.spin ? 10 + 54 : particle.getAngle(), 1e-3f);
  }
}

TEST_F(ParticleObjectTest, APoppingParticleGrowsToFullSizeBeforeItFlies) {
  ParticleObject& particle = addParticle();
  particle.BubbleIn(true);
  particle.SetStartingScaleValue(0.5f);
  random().script({0});  // the shortest pop-in: 0.1 s
  particle.StarAnimation();
  // The pop-in starts from nothing and grows to 1, not to the starting scale of 0.5.
  EXPECT_FLOAT_EQ(particle.getSprite()->scale(), 0.0f);
  stepFrames(6);
  EXPECT_FLOAT_EQ(particle.getSprite()->scale(), 1.0f);
  // The six frames of the 0.1 s pop-in are over, so this is the first frame of the flight. It
  // shrinks without EnableScaleOut having been called, so shrinking is on by default.
  stepFrames(1);
  EXPECT_LT(particle.getSprite()->scale(), 1.0f);  // shrinking in flight
  // Pop-in and flight together last 0.6 s, or 36 frames; 37 have now been stepped.
  stepFrames(30);
  EXPECT_FALSE(particle.IsInUse());
}

TEST_F(ParticleObjectTest, AReusedParticleKeepsItsPictureAndFliesFromFullOpacity) {
  ParticleObject& particle = addParticle();
  // Copied into a string so that the later comparison is with the old text and not with whatever
  // the returned pointer then shows.
  const std::string picture = particle.getFrameName();
  particle.EnableFadeOut(true);
  particle.StarAnimation();
  stepFrames(30);
  ASSERT_FALSE(particle.IsInUse());

  particle.StarAnimation();
  stepFrames(1);
  EXPECT_EQ(particle.getFrameName(), picture);
  EXPECT_FLOAT_EQ(particle.getDuration(), 0.5f);
  // The first flight left the picture faded out and shrunk. One frame of thirty into the second,
  // about 29/30 should remain: an opacity near 246 and a scale near 0.97, which only a reset at
  // launch can give.
  EXPECT_GT(particle.getSprite()->opacity(), 240);
  EXPECT_GT(particle.getSprite()->scale(), 0.9f);
  stepFrames(29);
  EXPECT_FALSE(particle.IsInUse());
}

TEST_F(ParticleObjectTest, AParticleWithoutAPictureStaysFree) {
  ParticleObject& particle = addParticle("no_such_particle_%d.png");
  EXPECT_EQ(particle.getSprite(), nullptr);
  // With no picture there is nothing to fly, so the launch must leave the particle free.
  particle.StarAnimation();
  EXPECT_FALSE(particle.IsInUse());
  // Runs past the 0.5 s a flight would take, so that anything still scheduled on the absent
  // picture would come to light.
  stepFrames(40);
}

TEST_F(ParticleObjectTest, APoolGrowsOnlyWhileAllItsParticlesAreInFlight) {
  BasicBlade& blade = addBlade();
  // The duration is drawn in hundredths of a second, so 50 gives 0.5 s.
  random().script({50, 0});  // a 0.5 s flight
  ParticleObject* first = blade.getRainbowParticleNotInUse();
  EXPECT_FLOAT_EQ(first->getDuration(), 0.5f);
  EXPECT_EQ(first->parent(), &blade);
  EXPECT_EQ(first->localZOrder(), 1);
  EXPECT_EQ(blade.getRainbowParticleNotInUse(), first);  // not launched: still free

  std::vector<ParticleObject*> flying;
  // The first round gets the free particle back; the next two find every one in flight, so the
  // pool grows to three.
  for (int i = 0; i < 3; ++i) {
    ParticleObject* particle = blade.getRainbowParticleNotInUse();
    particle->StarAnimation();
    flying.push_back(particle);
  }
  EXPECT_EQ(flying[0], first);
  EXPECT_EQ(particlesOf(blade).size(), 3u);
  stepFrames(95);  // every flight is over (1.5 s at most)
  // All three are free again, so this round reuses them and the count stays at three.
  for (int i = 0; i < 3; ++i) blade.getRainbowParticleNotInUse()->StarAnimation();
  EXPECT_EQ(particlesOf(blade).size(), 3u);
  // Each kind has its own pool.
  EXPECT_NE(blade.getHoaMaiParticleNotInUse(), first);
  EXPECT_EQ(particlesOf(blade).size(), 4u);
}

// What one particle should look like right after the move that emitted it; pops means it starts at
// scale 0, spins that it ends turned by 54 degrees.
struct Emitted {
  std::string picture;
  float startingScale;
  Vec2 move;
  bool pops;
  bool spins;
};

struct EmissionCase {
  int blade;
  // These values come first in the script, so they can make a chance miss. For blade 10 a leading
  // 1 drops the sparkle, while the chip's own later draw still hits.
  std::vector<double> draws;  // scripted; every further draw gives its lowest value
  std::vector<Emitted> emitted;
};

// Every draw at its lowest value: the chances hit, variant 0, the smallest scale, the
// displacement (-a, -a). W = 1280: 0.1 W = 128, 0.01 W = 12, 0.05 W = 64.
TEST_F(ParticleObjectTest, EachBladeEmitsItsKindsOfParticlesOnAMove) {
  const std::vector<EmissionCase> cases = {
      {0, {}, {}},
      {5, {}, {}},
      {6, {}, {{"bladeparticle_star_0.png", 1, {-128, -128}, false, true}}},
      {6, {1}, {}},
      {7, {}, {{"bladeparticle_flower_color_0.png", 0.5f, {-12, -12}, false, true}}},
      {7, {3}, {}},
      {8, {}, {{"bladeparticle_hoadao_0.png", 1, {-12, -12}, false, true}}},
      {9, {}, {{"bladeparticle_mai_0.png", 1, {-12, -12}, false, true}}},
      {10,
       {},
       {{"bladeparticle_chip_sparkle_0.png", 1, {-128, -128}, false, true},
        {"bladeparticle_chip_0.png", 0.5f, {-12, -12}, false, false}}},
      {10, {1}, {{"bladeparticle_chip_0.png", 0.5f, {-12, -12}, false, false}}},
      {11,
       {},
       {{"bladeparticle_grass_0.png", 1, {-12, -12}, true, true},
        {"bladeparticle_goldcoin_0.png", 0.65f, {-64, -64}, false, false}}},
  };
  for (const EmissionCase& c : cases) {
    SCOPED_TRACE("blade " + std::to_string(c.blade));
    scene->removeAllChildren();
    // The index is set before the new blade is built, and the previous blade has been removed, so
    // particlesOf sees one blade's output.
    GameSettings::SelectedBladeIndex = c.blade;
    BasicBlade& blade = addBlade();
    input().touchBegan(0, {400, 300});
    std::vector<double> draws = c.draws;
    // A scripted value below a draw's range comes out as the lowest one, so -1000 suits any draw.
    // For a displacement that means sign -1 and the shortest length a, hence -a.
    draws.resize(draws.size() + 40, -1000);
    // Scripted only after the touch began, so that the first value goes to the first draw of the
    // move.
    random().script(draws);
    input().touchMoved(0, {410, 300});
    const std::size_t drawn = draws.size() - random().scriptedLeft();
    // Drops the unused values so that they do not reach later draws.
    random().clearScript();

    const std::vector<ParticleObject*> particles = particlesOf(blade);
    // Has to stop the test on a mismatch, because the loops below index both lists by the same i.
    ASSERT_EQ(particles.size(), c.emitted.size());
    if (c.emitted.empty() && c.draws.empty()) {
      EXPECT_EQ(drawn, 0u);  // no chance is drawn
    }
    for (std::size_t i = 0; i < particles.size(); ++i) {
      const Emitted& e = c.emitted[i];
      ParticleObject& particle = *particles[i];
      EXPECT_EQ(particle.getFrameName(), e.picture);
      EXPECT_TRUE(particle.IsInUse());
      EXPECT_EQ(particle.position(), Vec2(410, 300));
      EXPECT_FLOAT_EQ(particle.getDuration(), 0.5f);
      EXPECT_FLOAT_EQ(particle.getStartingScale(), e.startingScale);
      EXPECT_EQ(particle.getMoveVector(), e.move);
      EXPECT_FLOAT_EQ(particle.getSprite()->scale(), e.pops ? 0.0f : e.startingScale);
    }
    // Even the popping grass is in flight by now: its shortest pop-in takes 6 of these 15 frames,
    // leaving 9 in which to fade and shrink.
    stepFrames(15);
    for (ParticleObject* particle : particles) {
      EXPECT_LT(particle->getSprite()->opacity(), 255) << "fades";
      EXPECT_LT(particle->getSprite()->scale(), 1.0f) << "shrinks";
    }
    stepFrames(30);  // past every flight (a pop-in adds up to 0.25 s)
    for (std::size_t i = 0; i < particles.size(); ++i) {
      // The spin, run after the turn to the launch angle, has the last word.
      const float turned = c.emitted[i].spins ? 54.0f : particles[i]->getAngle();
      EXPECT_NEAR(particles[i]->getSprite()->rotation(), turned, 1e-3f) << c.emitted[i].picture;
      EXPECT_FALSE(particles[i]->IsInUse());
    }
    input().touchEnded(0, {410, 300});
  }
  // The index is a global that outlives this test, so it goes back to the first blade.
  GameSettings::SelectedBladeIndex = 0;
}

}  // namespace
