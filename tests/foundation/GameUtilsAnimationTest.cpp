/*
 * Checks how GameUtils::getAnimation turns a name pattern and a count into sprite frames by
 * looking up numbered names in the shared frame cache. The fixture fills the cache with a
 * deliberate gap, and the tests cover order, reference counts, missing frames, empty requests and
 * names that are too long.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/GameUtils.h"
#include "platform/Log.h"
#include "platform/SpriteFrameCache.h"
#include "tests/support/PlatformTest.h"

namespace {

using platform::SpriteFrame;
using platform::SpriteFrameCache;

class GameUtilsAnimation : public platform::testing::PlatformTest {
 protected:
  GameUtilsAnimation() {
    // Number 2 is left out so that a lookup of four frames meets a gap.
    for (const char* name : {"gun_0.png", "gun_1.png", "gun_3.png"}) {
      cache().addSpriteFrame(SpriteFrame::create(name, platform::Size{64, 32}));
    }
  }
  // The cache is shared by the process, so frames left in it would reach later tests.
  ~GameUtilsAnimation() override { cache().removeSpriteFrames(); }

  static SpriteFrameCache& cache() { return SpriteFrameCache::shared(); }
  static GameUtils& utils() { return *GameUtils::sharedGameUtils; }
};

TEST_F(GameUtilsAnimation, FramesInOrderEachHeldByTheVector) {
  SpriteFrame* first = cache().spriteFrameByName("gun_0.png");
  ASSERT_NE(first, nullptr);
  // Baseline with the cache's own hold. The vector adds exactly one reference, which goes when the
  // block ends.
  const int cacheOnly = first->referenceCount();
  {
    const platform::SpriteFrames frames = utils().getAnimation("gun_%d.png", 2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0]->name(), "gun_0.png");
    EXPECT_EQ(frames[1]->name(), "gun_1.png");
    EXPECT_EQ(first->referenceCount(), cacheOnly + 1);
  }
  EXPECT_EQ(first->referenceCount(), cacheOnly);
}

TEST_F(GameUtilsAnimation, AMissingFrameIsSkippedWithOneLogLine) {
  const platform::SpriteFrames frames = utils().getAnimation("gun_%d.png", 4);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[2]->name(), "gun_3.png");
  for (const auto& frame : frames) EXPECT_TRUE(frame);
  EXPECT_EQ(platform::Log::count("gun_2.png"), 1u);
}

TEST_F(GameUtilsAnimation, NoFramesForNoCountOrNoPattern) {
  EXPECT_TRUE(utils().getAnimation("gun_%d.png", 0).empty());
  // A negative count behaves like zero, and none of these calls writes to the log.
  EXPECT_TRUE(utils().getAnimation("gun_%d.png", -5).empty());
  EXPECT_TRUE(utils().getAnimation(nullptr, 3).empty());
  EXPECT_EQ(platform::Log::entries().size(), 0u);
}

TEST_F(GameUtilsAnimation, ANameBeyondTheBufferIsNotCutAndLookedUp) {
  // Cut to 255 characters the name would be exactly this cached frame's name.
  const std::string longName(255, 'g');
  cache().addSpriteFrame(SpriteFrame::create(longName, platform::Size{1, 1}));
  const std::string pattern = longName + "%d.png";
  const platform::SpriteFrames frames = utils().getAnimation(pattern.c_str(), 2);
  EXPECT_TRUE(frames.empty());
  // One line for each of the two numbers tried, so the first failure does not end the loop.
  EXPECT_EQ(platform::Log::count("too long"), 2u);
}

}  // namespace
