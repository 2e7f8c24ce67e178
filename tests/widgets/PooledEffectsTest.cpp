/*
 * Checks two one-shot effects, a card blast and a smoke puff, together with the pool that lends
 * them out. A test takes a free effect from the pool, StartAnimation puts it in use, and running
 * frames brings it back to free by itself. An effect that was lent but not started still counts as
 * free, so a test that needs two different ones must start the first before taking again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Director.h"
#include "platform/Scene.h"
#include "platform/SpriteFrameCache.h"
#include "platform/View.h"
#include "tests/support/PlatformTest.h"
#include "widgets/CardBlastAnimation.h"
#include "widgets/EffectPool.h"
#include "widgets/SmokeAnimation.h"

namespace {

using platform::RefPtr;

class PooledEffectsTest : public platform::testing::PlatformTest {
 protected:
  // The scene member is initialised before this body runs, and the sheets are loaded before an
  // effect is made, since the effects show frames from them.
  PooledEffectsTest() {
    auto& cache = platform::SpriteFrameCache::shared();
    cache.addSpriteFramesWithFile("gamestate/blast.plist");
    cache.addSpriteFramesWithFile("smoke/bombsmoke.plist");
    platform::Director::shared().runWithScene(scene);
  }

  template <typename Effect>
  Effect* take(std::vector<RefPtr<Effect>>& pool) {
    return takeEffectFromPool(pool, *scene, 2048, [] { return platform::makeRef<Effect>(); });
  }

  RefPtr<platform::Scene> scene = platform::Scene::create();
};

TEST_F(PooledEffectsTest, ABlastPlaysItsFourFramesOnceThenHidesAndIsFree) {
  std::vector<RefPtr<CardBlastAnimation>> pool;
  CardBlastAnimation* blast = take(pool);
  platform::Sprite* picture = blast->getBlastSprite();
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(picture->isVisible());
  EXPECT_FALSE(blast->IsInUse());

  blast->StartAnimation(0, 0, 18);
  EXPECT_TRUE(blast->IsInUse());
  EXPECT_TRUE(picture->isVisible());
  EXPECT_EQ(picture->opacity(), 18);
  std::vector<std::string> shown;
  // The limit of 20 frames lets a blast that never ends fail the checks below rather than hang the
  // test.
  for (int frame = 0; frame < 20 && blast->IsInUse(); ++frame) {
    stepFrames(1);
    // A picture held over several frames is noted once, so a second round would show up as extra
    // names.
    if (shown.empty() || shown.back() != picture->pictureName())
      shown.push_back(picture->pictureName());
  }
  EXPECT_FALSE(blast->IsInUse());
  EXPECT_FALSE(picture->isVisible());
  EXPECT_TRUE(picture->isPaused());
  EXPECT_EQ(shown, (std::vector<std::string>{"two_blast_0.png", "two_blast_1.png",
                                             "two_blast_2.png", "two_blast_3.png"}));
}

TEST_F(PooledEffectsTest, ABlastWaitingOnItsDelayIsInUseAndNotHandedOutTwice) {
  std::vector<RefPtr<CardBlastAnimation>> pool;
  CardBlastAnimation* first = take(pool);
  first->StartAnimation(0, 0.5f, 255);
  EXPECT_TRUE(first->IsInUse());
  EXPECT_FALSE(first->getBlastSprite()->isVisible());
  CardBlastAnimation* second = take(pool);
  EXPECT_NE(second, first);
  EXPECT_EQ(pool.size(), 2u);

  stepFrames(31);
  EXPECT_TRUE(first->getBlastSprite()->isVisible());
  stepFrames(20);
  EXPECT_FALSE(first->IsInUse());
  // The second blast was never started and is free too, yet the older one is handed out.
  EXPECT_EQ(take(pool), first);
  EXPECT_EQ(pool.size(), 2u);
}

TEST_F(PooledEffectsTest, AReusedBlastPlaysAgainFromItsFirstFrame) {
  std::vector<RefPtr<CardBlastAnimation>> pool;
  CardBlastAnimation* blast = take(pool);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    blast->StartAnimation(0, 0, 18);
    stepFrames(1);
    EXPECT_EQ(blast->getBlastSprite()->pictureName(), "two_blast_0.png");
    stepFrames(20);
    EXPECT_FALSE(blast->IsInUse());
    EXPECT_EQ(take(pool), blast);
  }
}

TEST_F(PooledEffectsTest, ASmokePuffLastsOneSecondAtItsPlace) {
  std::vector<RefPtr<SmokeAnimation>> pool;
  SmokeAnimation* smoke = take(pool);
  platform::Sprite* picture = smoke->getSmokeSprite();
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(picture->isVisible());
  EXPECT_FLOAT_EQ(picture->scale(), 1.0f);

  smoke->StartAnimation({120, 80});
  EXPECT_TRUE(smoke->IsInUse());
  EXPECT_TRUE(picture->isVisible());
  EXPECT_EQ(picture->position(), platform::Vec2(120, 80));
  // The puff is still on picture 28 after 57 frames and gone after 62, which puts its end between
  // the two.
  stepFrames(57);
  EXPECT_TRUE(smoke->IsInUse());
  EXPECT_EQ(picture->pictureName(), "bomb_smoke_28.png");
  stepFrames(5);
  EXPECT_FALSE(smoke->IsInUse());
  EXPECT_FALSE(picture->isVisible());
  EXPECT_TRUE(picture->isPaused());
  EXPECT_EQ(take(pool), smoke);
}

TEST_F(PooledEffectsTest, SmokeIsScaledByTheScreenWidthInPixels) {
  // The size is set before take makes the puff, as its scale is read straight after creation.
  platform::Director::shared().view()->setFrameSize({1920, 1152});
  std::vector<RefPtr<SmokeAnimation>> pool;
  EXPECT_FLOAT_EQ(take(pool)->getSmokeSprite()->scale(), 1.5f);
}

TEST_F(PooledEffectsTest, APoolGrowsOnlyWhileEveryEffectIsInUse) {
  std::vector<RefPtr<SmokeAnimation>> pool;
  for (int i = 0; i < 3; ++i) take(pool)->StartAnimation({0, 0});
  EXPECT_EQ(pool.size(), 3u);
  for (const auto& smoke : pool) EXPECT_EQ(smoke->parent(), scene.get());
  // 70 frames outlast the 62 within which a puff ends, so the second loop finds three free effects
  // and adds none.
  stepFrames(70);
  for (int i = 0; i < 3; ++i) take(pool)->StartAnimation({0, 0});
  EXPECT_EQ(pool.size(), 3u);
}

}  // namespace
