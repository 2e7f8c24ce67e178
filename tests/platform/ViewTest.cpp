#include <gtest/gtest.h>

#include "platform/View.h"

namespace platform {
namespace {

struct FrameCase {
  const char* name;
  Size start;    // the frame when the design resolution is set
  Size resized;  // the window afterwards
  Size design;   // the design size laid out at the start
  Rect viewport;
};

class ViewFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(ViewFrameTest, AResizedFrameKeepsTheDesignAndShowsItWholeAndCentred) {
  const FrameCase& c = GetParam();
  View view("", c.start);
  view.setDesignResolutionSize(1280, 768, ResolutionPolicy::FixedHeight);
  view.resizeFrame(c.resized);
  EXPECT_EQ(view.frameSize(), c.resized);
  EXPECT_EQ(view.designResolutionSize(), c.design);
  const Rect viewport = view.viewportInFrame();
  EXPECT_NEAR(viewport.minX(), c.viewport.minX(), 0.01);
  EXPECT_NEAR(viewport.minY(), c.viewport.minY(), 0.01);
  EXPECT_NEAR(viewport.size.width, c.viewport.size.width, 0.01);
  EXPECT_NEAR(viewport.size.height, c.viewport.size.height, 0.01);
  // The design's corners land on the viewport's (y up in design, down in the frame).
  const Vec2 topLeft = view.designToFrame({0, c.design.height});
  EXPECT_NEAR(topLeft.x, viewport.minX(), 0.01);
  EXPECT_NEAR(topLeft.y, viewport.minY(), 0.01);
  for (const Vec2 point : {Vec2{0, 0}, Vec2{640, 384}, Vec2{c.design.width, 768}, Vec2{-30, 900}}) {
    const Vec2 back = view.frameToDesign(view.designToFrame(point));
    EXPECT_NEAR(back.x, point.x, 0.01);
    EXPECT_NEAR(back.y, point.y, 0.01);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ViewFrameTest,
    ::testing::Values(
        FrameCase{"unchanged", {1280, 768}, {1280, 768}, {1280, 768}, {0, 0, 1280, 768}},
        FrameCase{"wider", {1280, 768}, {1600, 768}, {1280, 768}, {160, 0, 1280, 768}},
        FrameCase{"narrower", {1280, 768}, {1000, 768}, {1280, 768}, {0, 84, 1000, 600}},
        FrameCase{"doubled", {1280, 768}, {2560, 1536}, {1280, 768}, {0, 0, 2560, 1536}},
        // A start at another aspect lays the design out wider; the rounded-up point of
        // width passes the frame by under a pixel, and the height rules.
        FrameCase{"wideStart", {1600, 900}, {1600, 900}, {1366, 768}, {-0.390625f, 0, 1600.78125f, 900}},
        FrameCase{"wideStartShrunk", {1600, 900}, {1366, 1000}, {1366, 768},
                  {0, 116, 1366, 768}}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

TEST(ViewTest, BeforeADesignResolutionAResizeIsANewFrame) {
  View view("", {800, 600});
  view.resizeFrame({1024, 700});
  EXPECT_EQ(view.designResolutionSize(), (Size{1024, 700}));
  EXPECT_EQ(view.viewportInFrame(), (Rect{0, 0, 1024, 700}));
  EXPECT_EQ(view.frameToDesign({24, 100}), (Vec2{24, 600}));
}

}  // namespace
}  // namespace platform
