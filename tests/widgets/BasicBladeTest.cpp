/*
 * Drives a blade layer with simulated touches and stepped frames, then checks the vertex strip
 * that reaches the graphics recorder, the swooshes in the audio log, and the blade's own path,
 * width and touch state. The geometry tests call static functions without a scene; the others add
 * a blade before they send input. Drawing happens while a frame is stepped, so a stroke needs a
 * stepFrames before its vertices can be read. The recorder and the audio log are shared objects
 * that accumulate, which is why tests compare counts from before and after or clear them.
 */
#include "widgets/BasicBlade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/AudioEngine.h"
#include "platform/Log.h"
#include "platform/RandomEngine.h"
#include "platform/Renderer.h"
#include "tests/widgets/BladeTestScene.h"

namespace {

using platform::Vec2;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kWindowWidth = 1280;
// 1280 * 0.0035 gives 4.48, the width of a blade whose trail is not shrinking.
const float kDefaultWidth = kWindowWidth * 0.0035f;

class BasicBladeTest : public BladeTestScene {
 protected:
  platform::GraphicsRecorder& gl() { return platform::Renderer::shared().graphics(); }
  // The texture coordinate the fixture's picture gives to a point of the unit square.
  static Vec2 tex(Vec2 a) {
    // Linear between the picture's two corners: (0.25, 1) with corners (0.5, 0.25) and (0.75, 0.5)
    // gives (0.5625, 0.5). It has no axis swap, so it fits only a picture that is not rotated in
    // its sheet.
    return {kTexBottomLeft.x + a.x * (kTexTopRight.x - kTexBottomLeft.x),
            kTexBottomLeft.y + a.y * (kTexTopRight.y - kTexBottomLeft.y)};
  }
  // The offsets are bytes within a 20-byte vertex: position at 0 and 4, four colour bytes from 8,
  // texture coordinates at 12 and 16.
  Vec2 drawnPosition(int i) {
    return {gl().vertexField<float>(i, 0), gl().vertexField<float>(i, 4)};
  }
  Vec2 drawnTex(int i) { return {gl().vertexField<float>(i, 12), gl().vertexField<float>(i, 16)}; }
  // Finger 0 begins at `begin` and moves through the points, which become the path.
  void stroke(Vec2 begin, const std::vector<Vec2>& points) {
    // The begin point does not enter the path, and the finger stays down afterwards: a test that
    // wants the trail to shrink has to end the touch itself.
    input().touchBegan(0, begin);
    for (Vec2 p : points) input().touchMoved(0, p);
  }
  // Matches by prefix because the number in the file name is drawn at random. The count covers the
  // whole log since it was last cleared, not just the latest stroke.
  std::size_t swooshes() {
    std::size_t count = 0;
    for (const platform::AudioCall& call : platform::AudioEngine::shared().calls()) {
      if (call.op == platform::AudioOp::PlayEffect && call.path.starts_with("Sounds/swoosh")) {
        ++count;
      }
    }
    return count;
  }
};

// The index goes only into the failure message, so callers without a vertex pass 0.
void expectNear(Vec2 actual, Vec2 expected, const char* what, int index) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what << " x of vertex " << index;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what << " y of vertex " << index;
}

TEST(BasicBladeGeometry, FAngleGivesTheDirectionWithItsAxisCases) {
  struct Case {
    Vec2 v;
    float angle;
  };
  // The results differ from atan2 on the left side: (-1, -1) gives 5 pi / 4 instead of -3 pi / 4,
  // and (-2, 0) gives -pi instead of pi. The zero vector has no direction and gives 0.
  const Case cases[] = {
      {{0, 0}, 0},       {{0, 3}, kPi / 2},      {{0, -3}, -kPi / 2},     {{-2, 0}, -kPi},
      {{1, 1}, kPi / 4}, {{-1, 1}, 3 * kPi / 4}, {{-1, -1}, 5 * kPi / 4}, {{1, -1}, -kPi / 4},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(BasicBlade::fAngle(c.v), c.angle, 1e-6f) << c.v.x << ", " << c.v.y;
  }
}

TEST(BasicBladeGeometry, RotateByAngleTurnsCounterClockwiseAboutTheCentre) {
  // The point lies (2, 0) from the centre; a quarter turn makes that (0, 2), hence (10, 7).
  const Vec2 turned = BasicBlade::RotateByAngle({12, 5}, {10, 5}, kPi / 2);
  EXPECT_NEAR(turned.x, 10, 1e-5f);
  EXPECT_NEAR(turned.y, 7, 1e-5f);
}

TEST(BasicBladeGeometry, F1GivesThePointsBesideTheEndOfASegment) {
  struct Case {
    Vec2 prev, cur, left, right;
  };
  // In the slanted case the direction is (0.6, 0.8), its left normal (-0.8, 0.6), and twice that
  // is (-1.6, 1.2); added to (3, 4) it gives (1.4, 5.2).
  const Case cases[] = {
      {{0, 0}, {10, 0}, {10, 2}, {10, -2}},  // heading right: left is up
      {{0, 0}, {0, 10}, {-2, 10}, {2, 10}},  // heading up: left is -x
      {{5, 5}, {-5, 5}, {-5, 3}, {-5, 7}},   // heading left
      {{0, 0}, {3, 4}, {1.4f, 5.2f}, {4.6f, 2.8f}},
  };
  for (const Case& c : cases) {
    Vec2 left;
    Vec2 right;
    // The 2 is the distance from the end point to either side, so the two results lie 4 apart.
    BasicBlade::f1(c.prev, c.cur, 2, left, right);
    expectNear(left, c.left, "left", 0);
    expectNear(right, c.right, "right", 0);
  }
}

TEST_F(BasicBladeTest, EnteringTheStageBuildsThePictureBufferAndWidth) {
  BasicBlade& blade = addBlade();
  ASSERT_NE(blade.getBladeSprite(), nullptr);
  EXPECT_EQ(blade.getBladeSprite()->pictureName(), kBladeFrame);
  EXPECT_EQ(blade.getBladeSprite()->parent(), nullptr);  // held, never shown
  EXPECT_EQ(blade.getLimit(), 10);
  // A full path of 10 points needs 2 * 10 - 2 = 18 vertices, which fit into these 25 without
  // growing the buffer.
  EXPECT_EQ(blade.getVertices().size(), 25u);
  EXPECT_FLOAT_EQ(blade.getBladeWidth(), kDefaultWidth);
  EXPECT_FLOAT_EQ(BasicBlade::getDefaultBladeWidth(), kDefaultWidth);
  EXPECT_EQ(blade.touchState.phase, TouchState::kEnded);
  // Finger ids start at 0, so -1 keeps the state before the first touch from looking like finger
  // 0.
  EXPECT_EQ(blade.touchState.touch.id(), -1);
}

TEST_F(BasicBladeTest, TextureCoordinatesMapTheUnitSquareOntoThePicture) {
  BasicBlade& blade = addBlade();
  struct Case {
    Vec2 alpha;
    bool rotated;
    Vec2 uv;
  };
  // For the last case the swap turns (0.25, 1) into (1, 0.25), giving 0.5 + 1 * 0.25 = 0.75 and
  // 0.25 + 0.25 * 0.25 = 0.3125.
  const Case cases[] = {
      {{0, 0}, false, {0.5f, 0.25f}},       {{1, 1}, false, {0.75f, 0.5f}},
      {{1, 0}, false, {0.75f, 0.25f}},      {{0.25f, 1}, false, {0.5625f, 0.5f}},
      {{1, 0}, true, {0.5f, 0.5f}},  // a picture turned in its sheet swaps the axes
      {{0.25f, 1}, true, {0.75f, 0.3125f}},
  };
  for (const Case& c : cases) {
    // The placement changes after the blade was added, so the conversion has to read it from the
    // frame at the time of the call.
    frame->setTexturePlacement(kTexBottomLeft, kTexTopRight, c.rotated);
    const Vec2 uv = blade.textureCoordFromAlphaPoint(c.alpha);
    EXPECT_FLOAT_EQ(uv.x, c.uv.x) << c.alpha.x << ", " << c.alpha.y << " rotated " << c.rotated;
    EXPECT_FLOAT_EQ(uv.y, c.uv.y) << c.alpha.x << ", " << c.alpha.y << " rotated " << c.rotated;
  }
}

// The strip: the tail point, one pair per inner point widening towards the finger, the
// finger point; each pair lies across its segment, left of the direction of travel.
TEST_F(BasicBladeTest, TheTrailIsOneStripThatWidensFromTailToFinger) {
  struct Case {
    const char* name;
    Vec2 step;
  };
  const Case cases[] = {
      {"right", {30, 0}}, {"up", {0, 30}}, {"left", {-30, 0}}, {"down-left", {-18, -24}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the blade of the previous case; a second one on the stage would upset the count of
    // one draw per frame.
    scene->removeAllChildren();
    addBlade();
    std::vector<Vec2> path;
    for (int i = 0; i < 6; ++i) path.push_back(Vec2(600, 400) + c.step * static_cast<float>(i));
    // Beginning one step before the first path point makes all six points arrive as moves.
    stroke(Vec2(600, 400) - c.step, path);
    const std::uint64_t drawsBefore = gl().drawArraysCount();
    const std::uint64_t callsBefore = platform::Renderer::shared().drawCallCount();
    stepFrames(1);

    ASSERT_EQ(gl().drawArraysCount(), drawsBefore + 1);
    EXPECT_EQ(platform::Renderer::shared().drawCallCount(), callsBefore + 1);
    const platform::GraphicsRecorder::Draw& draw = gl().lastDraw();
    EXPECT_EQ(draw.primitive, platform::Primitive::TriangleStrip);
    EXPECT_EQ(draw.first, 0);
    ASSERT_EQ(draw.count, 10);  // 2n - 2 for n = 6
    EXPECT_EQ(draw.stride, 20);
    EXPECT_EQ(draw.colorOffset, 8);
    EXPECT_EQ(draw.texCoordOffset, 12);
    EXPECT_EQ(draw.texture, kBladeFrame);
    EXPECT_EQ(draw.program, BasicBlade::kProgram);

    const int n = 6;
    const Vec2 unit = c.step.normalized();
    // The unit direction turned a quarter counter-clockwise: heading right, (1, 0) becomes (0, 1),
    // which is up.
    const Vec2 leftward(-unit.y, unit.x);
    expectNear(drawnPosition(0), path[0], "position", 0);
    expectNear(drawnTex(0), tex({0.5f, 0.5f}), "texture", 0);
    for (int k = 1; k <= n - 2; ++k) {
      // The half width is 0 at the first pair and grows by 4.48 * 4.48 / 4 = 5.0176 per pair,
      // reaching about 15.05 at k = 4. The default width enters squared, so a change to it does
      // not scale the strip linearly.
      const float half = static_cast<float>(k - 1) * kDefaultWidth * kDefaultWidth / (n - 2);
      expectNear(drawnPosition(2 * k - 1), path[k] + leftward * half, "position", 2 * k - 1);
      expectNear(drawnPosition(2 * k), path[k] - leftward * half, "position", 2 * k);
      // The first pair has a fixed 0.25; the others follow k / 12, so k = 2 gives 0.167 and k = 4
      // gives 0.333. The tail and the finger lie outside this rule, at 0.5 and 1.
      const float along = k == 1 ? 0.25f : static_cast<float>(k) / (2 * n);
      expectNear(drawnTex(2 * k - 1), tex({along, 1}), "texture", 2 * k - 1);
      expectNear(drawnTex(2 * k), tex({along, 0}), "texture", 2 * k);
    }
    // The finger point is the last of the ten vertices, at index 2 * 6 - 3 = 9.
    expectNear(drawnPosition(2 * n - 3), path[n - 1], "position", 2 * n - 3);
    expectNear(drawnTex(2 * n - 3), tex({1, 0.5f}), "texture", 2 * n - 3);
    for (int i = 0; i < draw.count; ++i) {
      // Reads the four colour bytes as one number; with all of them at 255 the byte order does not
      // matter.
      EXPECT_EQ(gl().vertexField<std::uint32_t>(i, 8), 0xFFFFFFFFu) << "white, opaque " << i;
    }
  }
}

TEST_F(BasicBladeTest, FewerThanThreePointsDrawNothingAndThreeDrawAStripWithoutArea) {
  addBlade();
  input().touchBegan(0, {100, 100});
  const std::uint64_t before = gl().drawArraysCount();
  // This move stores the first path point and the next one the second, as the touch's begin does
  // not count.
  input().touchMoved(0, {110, 100});
  stepFrames(1);
  input().touchMoved(0, {120, 110});
  stepFrames(1);
  EXPECT_EQ(gl().drawArraysCount(), before);

  input().touchMoved(0, {130, 130});
  stepFrames(1);
  ASSERT_EQ(gl().drawArraysCount(), before + 1);
  // Three points make 2 * 3 - 2 = 4 vertices. The single inner pair is also the first pair, whose
  // half width is 0, so both its vertices fall on the path point.
  ASSERT_EQ(gl().lastDraw().count, 4);
  expectNear(drawnPosition(0), {110, 100}, "position", 0);
  expectNear(drawnPosition(1), {120, 110}, "position", 1);  // the pair has no width
  expectNear(drawnPosition(2), {120, 110}, "position", 2);
  expectNear(drawnPosition(3), {130, 130}, "position", 3);
}

TEST_F(BasicBladeTest, ALongStrokeKeepsTheTenNewestPointsInItsBuffer) {
  BasicBlade& blade = addBlade();
  input().touchBegan(0, {0, 300});
  for (int i = 1; i <= 30; ++i) {
    input().touchMoved(0, {static_cast<float>(10 * i), 300});
    // Checked after each move, because the path must be trimmed as points arrive and not only when
    // a frame draws it.
    ASSERT_LE(blade.getPath().size(), 10u);
    EXPECT_EQ(blade.getPath().back(), Vec2(static_cast<float>(10 * i), 300));
  }
  stepFrames(1);
  EXPECT_LE(gl().lastDraw().count, 18);
  EXPECT_EQ(blade.getVertices().size(), 25u);
}

TEST_F(BasicBladeTest, ALimitRaisedAfterTheBufferWasMadeGrowsTheBuffer) {
  BasicBlade& blade = addBlade();
  // The buffer was sized at 25 under the limit of 10, while 20 points need 2 * 20 - 2 = 38
  // vertices. Without growth, vertices 25 to 37 would be written past its end.
  blade.setLimit(20);
  input().touchBegan(0, {0, 300});
  for (int i = 1; i <= 20; ++i) input().touchMoved(0, {static_cast<float>(10 * i), 300});
  ASSERT_EQ(blade.getPath().size(), 20u);
  stepFrames(1);
  ASSERT_EQ(gl().lastDraw().count, 38);
  EXPECT_GE(blade.getVertices().size(), 38u);
  // The two ends are checked to show that growing kept the whole strip: the finger point in the
  // last vertex, the tail in the first.
  expectNear(drawnPosition(37), {200, 300}, "position", 37);
  expectNear(drawnTex(0), tex({0.5f, 0.5f}), "texture", 0);
}

TEST_F(BasicBladeTest, ALiftedTrailShrinksInLengthAndWidthEachFrameUntilItIsGone) {
  BasicBlade& blade = addBlade();
  stroke({100, 100}, {{110, 100}, {120, 100}, {130, 100}, {140, 100}, {150, 100}, {160, 100}});
  input().touchEnded(0, {160, 100});
  // Lifting the finger frees the traced id and clears the current point at once, but the path
  // stays to be taken away by the frames that follow.
  EXPECT_EQ(blade.getState(), Blade::kStateDisposing);
  EXPECT_EQ(blade.getID(), -1);
  EXPECT_EQ(blade.getCurrPoint(), Vec2());

  float width = kDefaultWidth;
  // Six points become 5 after the first frame and 1 after the fifth, with the width divided by 1.1
  // each time, from 4.48 to about 2.78.
  for (std::size_t left = 5; left >= 1; --left) {
    stepFrames(1);
    width /= 1.1f;
    EXPECT_EQ(blade.getPath().size(), left);
    EXPECT_FLOAT_EQ(blade.getBladeWidth(), width);
  }
  // The sixth frame takes the last point, and with it the blade returns to its new state at full
  // width, ready for another stroke.
  stepFrames(1);
  EXPECT_EQ(blade.getState(), Blade::kStateNew);
  EXPECT_TRUE(blade.getPath().empty());
  EXPECT_FLOAT_EQ(blade.getBladeWidth(), kDefaultWidth);
}

TEST_F(BasicBladeTest, AStrokeBegunWhileTheTrailShrinksReplacesItAtItsFirstMove) {
  BasicBlade& blade = addBlade();
  stroke({100, 100}, {{110, 100}, {120, 100}, {130, 100}, {140, 100}, {150, 100}});
  input().touchEnded(0, {150, 100});
  // Two frames take five points down to three, so there is a remainder for the new stroke to
  // replace.
  stepFrames(2);
  ASSERT_EQ(blade.getPath().size(), 3u);
  ASSERT_LT(blade.getBladeWidth(), kDefaultWidth);

  input().touchBegan(1, {500, 500});
  EXPECT_EQ(blade.getID(), 1);
  EXPECT_EQ(blade.getPath().size(), 3u);  // still shrinking until the finger moves
  input().touchMoved(1, {510, 500});
  EXPECT_EQ(blade.getState(), Blade::kStateNew);
  // The old points and the begin point (500, 500) are both absent: the new path starts with the
  // first move.
  EXPECT_EQ(blade.getPath(), (std::vector<Vec2>{{510, 500}}));
  EXPECT_FLOAT_EQ(blade.getBladeWidth(), kDefaultWidth);
}

TEST_F(BasicBladeTest, EveryFingerUpdatesTheTouchStateButOnlyTheFirstIsTraced) {
  BasicBlade& blade = addBlade();
  std::vector<int> began;
  blade.touchBeganCallback = [&](const platform::Touch& touch) {
    // The state already holds the touch that is reported.
    EXPECT_EQ(blade.touchState.touch.id(), touch.id());
    EXPECT_EQ(blade.touchState.phase, TouchState::kBegan);
    began.push_back(touch.id());
  };
  stroke({100, 100}, {{120, 100}, {140, 100}});
  EXPECT_EQ(blade.getID(), 0);
  EXPECT_EQ(blade.getPrevPoint(), Vec2(120, 100));
  EXPECT_EQ(blade.getCurrPoint(), Vec2(140, 100));

  input().touchBegan(1, {700, 300});
  // Finger 0 still holds the trace, so a second finger cannot take it over.
  EXPECT_EQ(blade.getID(), 0);
  input().touchMoved(1, {720, 310});
  // There is one touch state for all fingers, holding the latest event, whereas the path and id
  // belong to the traced finger. Code reading the state must check the touch's id.
  EXPECT_EQ(blade.touchState.touch.id(), 1);
  EXPECT_EQ(blade.touchState.phase, TouchState::kMoved);
  EXPECT_EQ(blade.touchState.touch.location(), Vec2(720, 310));
  EXPECT_EQ(blade.touchState.touch.startLocation(), Vec2(700, 300));
  EXPECT_EQ(blade.getPath().size(), 2u);
  input().touchEnded(1, {720, 310});
  EXPECT_EQ(blade.touchState.phase, TouchState::kEnded);
  // The end of an untraced finger shows in the touch state but must not start the shrinking of
  // finger 0's trail.
  EXPECT_EQ(blade.getState(), Blade::kStateNew);
  EXPECT_EQ(blade.getID(), 0);

  input().touchMoved(0, {160, 100});
  EXPECT_EQ(blade.getPath().size(), 3u);
  EXPECT_EQ(began, (std::vector<int>{0, 1}));
}

// Ending the strokes of the fingers down: each is seen as lifted once, the trail shrinks
// away, and nothing more of those fingers is seen until one touches again.
TEST_F(BasicBladeTest, EndedStrokesAreNotSeenUntilTheirFingerTouchesAgain) {
  BasicBlade& blade = addBlade();
  stroke({100, 100}, {{120, 100}, {140, 100}, {160, 100}});
  input().touchBegan(1, {700, 300});
  input().touchMoved(1, {720, 310});

  blade.endStrokes();
  EXPECT_EQ(blade.touchState.phase, TouchState::kEnded);
  // Finger 1 was the last to report, so the state keeps its touch and position and just changes
  // phase.
  EXPECT_EQ(blade.touchState.touch.id(), 1);
  EXPECT_EQ(blade.touchState.touch.location(), Vec2(720, 310));
  EXPECT_EQ(blade.getID(), -1);
  EXPECT_EQ(blade.getState(), Blade::kStateDisposing);

  // Both fingers are physically still down, so input keeps sending their events; if these got
  // through, the moves would change the position and phase checked below.
  input().touchMoved(0, {180, 100});
  input().touchMoved(1, {740, 320});
  input().touchEnded(1, {740, 320});
  EXPECT_EQ(blade.touchState.phase, TouchState::kEnded);
  EXPECT_EQ(blade.touchState.touch.location(), Vec2(720, 310));
  // No frame has been stepped since the strokes were ended, so the trail has not lost a point yet.
  EXPECT_EQ(blade.getPath().size(), 3u);
  EXPECT_EQ(blade.getState(), Blade::kStateDisposing);

  // A finger that begins afterwards is seen and traced, and so is a new stroke of finger 1.
  input().touchBegan(2, {300, 300});
  input().touchMoved(2, {320, 300});
  EXPECT_EQ(blade.getID(), 2);
  EXPECT_EQ(blade.touchState.touch.id(), 2);
  EXPECT_EQ(blade.getPath(), (std::vector<Vec2>{{320, 300}}));
  input().touchBegan(1, {500, 500});
  input().touchMoved(1, {510, 500});
  // A new begin makes finger 1 visible again in the touch state, yet the trace stays with finger
  // 2, as the id checked at the end shows.
  EXPECT_EQ(blade.touchState.touch.id(), 1);
  EXPECT_EQ(blade.touchState.phase, TouchState::kMoved);

  // Finger 0 lifts at last: its end is swallowed like its moves.
  input().touchEnded(0, {180, 100});
  EXPECT_EQ(blade.touchState.touch.id(), 1);
  EXPECT_EQ(blade.getID(), 2);
}

TEST_F(BasicBladeTest, ACancelledTouchIsNotSeen) {
  BasicBlade& blade = addBlade();
  stroke({100, 100}, {{120, 100}});
  input().touchCancelled(0, {130, 100});
  // The cancel changes nothing in the blade: the position stays at the last move, not (130, 100),
  // and finger 0 remains the traced one.
  EXPECT_EQ(blade.touchState.phase, TouchState::kMoved);
  EXPECT_EQ(blade.touchState.touch.location(), Vec2(120, 100));
  EXPECT_EQ(blade.getID(), 0);
  EXPECT_EQ(blade.getState(), Blade::kStateNew);
}

TEST_F(BasicBladeTest, TheLayerSwallowsTouchesFromNodesBelowIt) {
  BasicBlade& blade = addBlade();
  auto below = platform::Node::create();
  int heardBelow = 0;
  auto listener = platform::TouchListener::create();
  // Counts inside the handler, so 0 at the end means the tap did not get here, not that it was
  // declined.
  listener->onBegan = [&](const platform::Touch&) { return ++heardBelow, true; };
  scene->addChild(below, 0);
  input().addTouchListener(*below, listener);
  int reported = 0;
  blade.touchBeganCallback = [&](const platform::Touch&) { ++reported; };

  input().tap({640, 384});
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(heardBelow, 0);
}

TEST_F(BasicBladeTest, AMissingBladePictureDrawsNothingButTouchesStillWork) {
  BasicBlade& blade = addBlade("blade_tile_99.png");
  EXPECT_EQ(blade.getBladeSprite(), nullptr);
  EXPECT_EQ(platform::Log::count("missing asset"), 0u);
  EXPECT_EQ(blade.textureCoordFromAlphaPoint({1, 1}), Vec2());
  int reported = 0;
  blade.touchBeganCallback = [&](const platform::Touch&) { ++reported; };
  const std::uint64_t before = gl().drawArraysCount();
  // Four points would make a strip of six vertices, so an unchanged draw count comes from the
  // absent picture and not from a short path.
  stroke({100, 100}, {{300, 100}, {500, 100}, {700, 100}, {900, 100}});
  stepFrames(1);
  EXPECT_EQ(gl().drawArraysCount(), before);
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(blade.touchState.phase, TouchState::kMoved);
  EXPECT_EQ(blade.getPath().size(), 4u);
  // Each move is long enough to swoosh, but no time passes between them, so the lock from the
  // first holds back the rest.
  EXPECT_EQ(swooshes(), 1u);
}

TEST_F(BasicBladeTest, TheStripTakesThePicturesColourWhenTheLayersColourChanges) {
  BasicBlade& blade = addBlade();
  stroke({100, 100}, {{110, 100}, {120, 100}, {130, 100}});
  // The picture is coloured before the layer's opacity changes, since that change is what carries
  // the picture's colour into the vertices.
  blade.getBladeSprite()->setColor({200, 10, 20});
  blade.getBladeSprite()->setOpacity(90);
  blade.setOpacity(30);  // the layer's own value is not what the strip shows
  for (const BasicBlade::Vertex& vertex : blade.getVertices()) {
    EXPECT_EQ(vertex.r, 200);
    EXPECT_EQ(vertex.g, 10);
    EXPECT_EQ(vertex.b, 20);
    EXPECT_EQ(vertex.a, 90);
  }
  stepFrames(1);
  // Byte 11 is the alpha, the last of the four colour bytes from 8; the picture's value has to
  // survive the frame that rebuilds the strip.
  EXPECT_EQ(gl().vertexField<std::uint8_t>(3, 11), 90);
}

TEST_F(BasicBladeTest, AStrokeMustBeLongerThanItsThresholdToSwoosh) {
  const float threshold = 0.0825f * kWindowWidth;
  struct Case {
    float length;
    std::size_t sounds;
  };
  // The threshold is 0.0825 * 1280 = 105.6 and the comparison is strict: 105.6 stays silent and
  // 106.1 sounds.
  const Case cases[] = {{threshold, 0}, {threshold + 0.5f, 1}, {threshold - 0.5f, 0}};
  for (const Case& c : cases) {
    // A fresh blade carries no swoosh lock over from the previous case, and a cleared log lets the
    // count start from 0.
    scene->removeAllChildren();
    platform::AudioEngine::shared().clearCalls();
    addBlade();
    // A single move suffices, because the length is measured from the begin point even though that
    // point is not in the path.
    stroke({0, 300}, {{c.length, 300}});
    EXPECT_EQ(swooshes(), c.sounds) << c.length;
    input().touchEnded(0, {c.length, 300});
  }
}

TEST_F(BasicBladeTest, TheSwooshIsARandomOneOfNinePlayedOnce) {
  addBlade();
  // The scripted draw counts from 0 and the file names from 1, so 4 selects swoosh5.
  platform::RandomEngine::shared().script({4});
  stroke({0, 300}, {{200, 300}});
  const std::vector<platform::AudioCall>& calls = platform::AudioEngine::shared().calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].path, "Sounds/swoosh5.wav");
  EXPECT_FALSE(calls[0].loop);
  EXPECT_EQ(calls[0].pitch, 1.0f);
  EXPECT_EQ(calls[0].pan, 0.0f);
  EXPECT_EQ(calls[0].gain, 1.0f);
}

TEST_F(BasicBladeTest, SwooshesComeAtMostEveryHalfSecondUnlessAFingerBegins) {
  BasicBlade& blade = addBlade();
  stroke({0, 300}, {{200, 300}, {400, 300}});
  EXPECT_EQ(swooshes(), 1u);
  // 29 frames are about 0.483 s; the two stepped later make 31, about 0.517 s, just past the
  // lock's end.
  stepFrames(29);  // under half a second
  input().touchMoved(0, {600, 300});
  EXPECT_EQ(swooshes(), 1u);
  stepFrames(2);
  EXPECT_FALSE(blade.isSwooshPlaying());
  input().touchMoved(0, {800, 300});
  EXPECT_EQ(swooshes(), 2u);

  input().touchBegan(1, {100, 100});  // lifts the lock at once
  // Finger 0 is still the traced one, so its move makes the sound although finger 1's begin lifted
  // the lock.
  input().touchMoved(0, {1000, 300});
  EXPECT_EQ(swooshes(), 3u);
}

// A lock lifted by a touch-began leaves its delay running; that delay must not end the
// lock of a swoosh started after it.
TEST_F(BasicBladeTest, AnEarlierLockEndingDoesNotEndALaterOne) {
  BasicBlade& blade = addBlade();
  stroke({0, 300}, {{200, 300}});
  stepFrames(12);                     // 0.2 s
  input().touchBegan(1, {100, 100});  // lock lifted
  input().touchMoved(0, {400, 300});  // second swoosh, locked until 0.7 s
  EXPECT_EQ(swooshes(), 2u);
  stepFrames(24);  // 0.6 s: the first delay has ended
  EXPECT_TRUE(blade.isSwooshPlaying());
  input().touchMoved(0, {600, 300});
  EXPECT_EQ(swooshes(), 2u);
  // Makes 44 frames in all, about 0.733 s, which is past the second lock's end at 0.7 s.
  stepFrames(8);
  EXPECT_FALSE(blade.isSwooshPlaying());
}

TEST_F(BasicBladeTest, WithEffectsOffNoSwooshPlaysButTheLockStillRuns) {
  GameSettings::EnableEffects = false;
  BasicBlade& blade = addBlade();
  stroke({0, 300}, {{200, 300}});
  EXPECT_EQ(swooshes(), 0u);
  // The lock is set whether or not a sound plays, so code that asks isSwooshPlaying sees the same
  // timing with effects off.
  EXPECT_TRUE(blade.isSwooshPlaying());
  stepFrames(31);
  EXPECT_FALSE(blade.isSwooshPlaying());
  // The setting is static and outlives the test, so it is put back for those that follow. The
  // checks above are all EXPECTs, which let a failing run reach this line.
  GameSettings::EnableEffects = true;
}

}  // namespace
