#include "widgets/DotsMoveLayer.h"

#include <gtest/gtest.h>

#include "platform/ActionManager.h"
#include "platform/Director.h"
#include "platform/RandomEngine.h"
#include "platform/View.h"
#include "tests/widgets/EffectTestScene.h"

namespace {

using platform::RefPtr;
using platform::Vec2;

constexpr float kDot = 24;  // the dot picture is 24 x 24

class DotsMoveLayerTest : public effects_test::EffectTestScene {
 protected:
  static constexpr double kTick = 0.05;

  RefPtr<DotsMoveLayer> addLayer(int count) {
    RefPtr<DotsMoveLayer> layer = platform::makeRef<DotsMoveLayer>(count);
    scene->addChild(layer, 0);
    return layer;
  }
  void runFor(double seconds) {
    for (long i = std::lround(seconds / kTick); i > 0; --i) step(kTick);
  }
  static bool outsideVisibleArea(Vec2 p) {
    return p.x <= -kDot / 2 || p.x >= 1280 + kDot / 2 || p.y <= -kDot / 2 || p.y >= 768 + kDot / 2;
  }
  static platform::RandomEngine& random() { return platform::RandomEngine::shared(); }
};

TEST_F(DotsMoveLayerTest, NoDotsShowNothingAndScheduleNothing) {
  RefPtr<DotsMoveLayer> layer = addLayer(0);
  runFor(1);
  EXPECT_EQ(layer->childCount(), 0u);
  EXPECT_EQ(platform::ActionManager::shared().totalRunningCount(), 0u);
}

TEST_F(DotsMoveLayerTest, EveryDotStartsFaintJustOutsideAnEdge) {
  RefPtr<DotsMoveLayer> layer = addLayer(10);
  ASSERT_EQ(layer->childCount(), 10u);
  for (const auto& dot : layer->children()) {
    EXPECT_EQ(dot->pictureName(), "background_circle_dot.png");
    EXPECT_EQ(dot->opacity(), 4);
    EXPECT_EQ(dot->localZOrder(), 0);
    EXPECT_TRUE(outsideVisibleArea(dot->position()))
        << dot->positionX() << ", " << dot->positionY();
  }
}

TEST_F(DotsMoveLayerTest, OutOfScreenPointsLieHalfADotBeyondTheChosenSide) {
  RefPtr<DotsMoveLayer> layer = addLayer(0);
  const struct {
    const char* name;
    int side;
    Vec2 expected;
  } cases[] = {
      {"left", 0, {-kDot / 2, 768 * 0.25f}},
      {"bottom", 1, {(1280 + kDot) * 0.25f - kDot / 2, -kDot / 2}},
      {"right", 2, {1280 + kDot / 2, 768 * 0.25f}},
      {"top", 3, {(1280 + kDot) * 0.25f - kDot / 2, 768 + kDot / 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    random().script({double(c.side), 0.25});
    EXPECT_EQ(layer->getRandomOutScreenPos(), c.expected);
  }
}

// With the visible area moved off the design origin, targets follow it and start points
// do not: they stay in the layer's own coordinates.
TEST_F(DotsMoveLayerTest, TargetsLieInTheVisibleAreaWhereverItIs) {
  platform::Director::shared().view()->setVisibleRect({100, 50}, {1000, 600});
  RefPtr<DotsMoveLayer> layer = addLayer(0);
  random().script({0.0, 1.0});
  EXPECT_EQ(layer->getRandomInScreenPos(), (Vec2{100, 50 + 600 * 1.0f}));
  random().script({0.5, 0.5});
  EXPECT_EQ(layer->getRandomInScreenPos(), (Vec2{600, 350}));
  random().script({2.0, 0.5});
  EXPECT_EQ(layer->getRandomOutScreenPos(), (Vec2{1000 + kDot / 2, 300}));
}

// One cycle with T = 30 s and D = 5 s: the dot waits 5 s, glides for 15 s, fades out over
// 7.5 s, and 0.25 s later restarts from an edge, three quarters of the way to its target.
TEST_F(DotsMoveLayerTest, ADotFadesThreeQuartersOfTheWayThereAndRestartsFromAnEdge) {
  // T, D, rotation, side and position of the start, then the target.
  random().script({0.0, 0.0, 0.5, 0.0, 0.5, 0.75, 0.5});
  RefPtr<DotsMoveLayer> layer = addLayer(1);
  platform::Node& dot = *layer->children()[0];
  const Vec2 start{-kDot / 2, 384};
  const Vec2 target{1280 * 0.75f, 384};
  EXPECT_EQ(dot.position(), start);
  EXPECT_EQ(dot.rotation(), 180);

  runFor(5);
  EXPECT_EQ(dot.position(), start);
  runFor(15);
  EXPECT_NEAR(dot.positionX(), (start.x + target.x) / 2, 0.5);
  EXPECT_EQ(dot.opacity(), 4);
  runFor(7.5);
  EXPECT_EQ(dot.opacity(), 0);
  EXPECT_NEAR(dot.positionX(), start.x + 0.75 * (target.x - start.x), 0.5);

  // The next cycle: T = 50 s, D = 10 s, from the top edge.
  random().script({1.0, 1.0, 0.0, 3.0, 0.0});
  runFor(0.25);
  EXPECT_EQ(dot.opacity(), 4);
  EXPECT_EQ(dot.rotation(), 0);
  EXPECT_NEAR(dot.positionY(), 768 + kDot / 2, 0.01);
  EXPECT_EQ(random().scriptedLeft(), 0u);
}

TEST_F(DotsMoveLayerTest, DotsKeepCyclingForAsLongAsTheLayerIsShown) {
  RefPtr<DotsMoveLayer> layer = addLayer(3);
  runFor(200);  // four cycles or more of every dot
  ASSERT_EQ(layer->childCount(), 3u);
  for (const auto& dot : layer->children()) {
    EXPECT_GE(dot->numberOfRunningActions(), 2u);  // the move and the fade of its cycle
    EXPECT_LE(dot->opacity(), 4);
  }
}

}  // namespace
