/*
 * Checks the path rules of the blade base class without a scene: points are pushed, popped and
 * shrunk by direct calls, and a subclass notes the path size at each rebuild. Pushing trims the
 * path to its limit, while update takes points away from a disposing trail until the blade is new
 * again.
 */
#include "widgets/Blade.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Ref.h"
#include "tests/support/PlatformTest.h"

namespace {

using platform::Vec2;

// Notes the path size at every rebuild.
class RecordingBlade : public Blade {
 public:
  void OnPathMemberChanged() override { rebuilds.push_back(path.size()); }
  std::vector<std::size_t> rebuilds;
};

// Different indices give different points, so the front and back of a path tell which points
// survived.
Vec2 point(int i) { return {static_cast<float>(i), static_cast<float>(2 * i)}; }

class BladeTest : public platform::testing::PlatformTest {
 protected:
  BladeTest() {
    blade = platform::makeRef<RecordingBlade>();
    blade->InitializeWithMaximumPoint(10);
  }
  void push(int from, int to) {
    for (int i = from; i < to; ++i) blade->Push(point(i));
  }
  platform::RefPtr<RecordingBlade> blade;
};

TEST_F(BladeTest, TheEleventhPointDropsTheTwoOldestAndEveryChangeRebuilds) {
  push(0, 10);
  EXPECT_EQ(blade->getPath().size(), 10u);
  blade->rebuilds.clear();

  // The new point is in the path before the two oldest go: 10 + 1 - 2 = 9, the size both rebuilds
  // see.
  blade->Push(point(10));
  // The pop rebuilds with 9 points, then the push itself.
  EXPECT_EQ(blade->rebuilds, (std::vector<std::size_t>{9, 9}));
  ASSERT_EQ(blade->getPath().size(), 9u);
  EXPECT_EQ(blade->getPath().front(), point(2));
  EXPECT_EQ(blade->getPath().back(), point(10));

  for (int i = 11; i < 40; ++i) {
    blade->Push(point(i));
    EXPECT_LE(blade->getPath().size(), 10u);
    EXPECT_EQ(blade->getPath().back(), point(i));
  }
}

TEST_F(BladeTest, PopsRebuildOnlyWhileThreePointsRemainAndStopAtAnEmptyPath) {
  push(0, 4);
  blade->rebuilds.clear();
  blade->Pop(1);  // 3 left
  blade->Pop(1);  // 2 left: nothing to draw, no rebuild
  EXPECT_EQ(blade->rebuilds, (std::vector<std::size_t>{3}));
  // Asking for more points than remain empties the path instead of failing.
  blade->Pop(5);
  EXPECT_TRUE(blade->getPath().empty());
  blade->Pop(1);
  EXPECT_TRUE(blade->getPath().empty());
}

TEST_F(BladeTest, ABlockedBladeIgnoresPoints) {
  push(0, 3);
  blade->Block();
  EXPECT_EQ(blade->getState(), Blade::kStateBlocked);
  push(3, 6);
  EXPECT_EQ(blade->getPath().size(), 3u);
}

TEST_F(BladeTest, ADisposingTrailShrinksOnePointPerFrameThenIsNewAgain) {
  push(0, 5);
  blade->SetToDisposeState();
  // Five points shrink to one in four frames, and the state stays disposing until the next update
  // finds fewer than two.
  for (std::size_t left = 4; left >= 1; --left) {
    blade->update(1.0f / 60);
    EXPECT_EQ(blade->getPath().size(), left);
    EXPECT_EQ(blade->getState(), Blade::kStateDisposing);
  }
  blade->update(1.0f / 60);  // fewer than 2 points
  EXPECT_EQ(blade->getState(), Blade::kStateNew);
  EXPECT_TRUE(blade->getPath().empty());
}

TEST_F(BladeTest, APushWhileDisposingStartsANewTrail) {
  push(0, 6);
  blade->SetToDisposeState();
  // The old six points are dropped, so the new trail does not connect to the fading one.
  blade->Push(point(50));
  EXPECT_EQ(blade->getState(), Blade::kStateNew);
  EXPECT_EQ(blade->getPath(), (std::vector<Vec2>{point(50)}));
}

TEST_F(BladeTest, ANewOrBlockedBladeIsNotShrunkByTheFrames) {
  push(0, 5);
  blade->update(1.0f / 60);
  EXPECT_EQ(blade->getPath().size(), 5u);
  blade->Block();
  blade->update(1.0f / 60);
  EXPECT_EQ(blade->getPath().size(), 5u);
}

}  // namespace
