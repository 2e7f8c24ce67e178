#include <gtest/gtest.h>

#include <vector>

#include "platform/ClippingNode.h"
#include "platform/DrawNode.h"
#include "tests/support/PlatformTest.h"

namespace platform {
namespace {

using ClippingTest = testing::PlatformTest;
constexpr Color4F kGreen{0, 1, 0, 1};

TEST_F(ClippingTest, PolygonsFillByTheirRuleAlsoWhenNonConvexOrSelfCrossing) {
  // A pentagram through the points of a star: its centre winds twice.
  const std::vector<Vec2> star{{0, 10}, {6, -8}, {-9.5f, 3}, {9.5f, 3}, {-6, -8}};
  // An L shape: non-convex, its notch at the upper right is outside.
  const std::vector<Vec2> ell{{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}};
  struct Case {
    const char* name;
    const std::vector<Vec2>* polygon;
    FillRule rule;
    Vec2 point;
    bool covered;
  };
  const Case cases[] = {
      {"star centre, non-zero", &star, FillRule::NonZero, {0, 0}, true},
      {"star centre, even-odd: a hole", &star, FillRule::EvenOdd, {0, 0}, false},
      {"star point, either rule", &star, FillRule::EvenOdd, {0, 8}, true},
      {"outside the star", &star, FillRule::NonZero, {8, 8}, false},
      {"in the L's foot", &ell, FillRule::NonZero, {8, 2}, true},
      {"in the L's notch", &ell, FillRule::NonZero, {8, 8}, false},
      {"in the L's stem", &ell, FillRule::EvenOdd, {2, 8}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto node = DrawNode::create();
    node->drawSolidPolygon(*c.polygon, kGreen, c.rule);
    EXPECT_EQ(node->coversPoint(c.point), c.covered);
  }
}

TEST_F(ClippingTest, BordersWidenThePolygonOnlyWhenTheyAreDrawnAndClearEmptiesTheNode) {
  const std::vector<Vec2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  auto node = DrawNode::create();
  EXPECT_EQ(node->lineWidth(), 2.0f);
  node->drawPolygon(square, kGreen, 2, {0, 0, 0, 0});  // transparent border: not drawn
  EXPECT_FALSE(node->coversPoint({11, 5}));
  node->drawPolygon(square, kGreen, 2, kGreen);
  EXPECT_TRUE(node->coversPoint({11, 5}));
  EXPECT_FALSE(node->coversPoint({13, 5}));
  node->clear();
  EXPECT_TRUE(node->polygons().empty());
  EXPECT_FALSE(node->coversPoint({5, 5}));

  const std::vector<Vec2> segment{{0, 0}, {10, 0}};
  node->drawSolidPolygon(segment, kGreen);  // fewer than 3 points: no area
  EXPECT_FALSE(node->coversPoint({5, 0}));
}

TEST_F(ClippingTest, AClippingNodeShowsInsideItsStencilOrOutsideItWhenInverted) {
  // The clipping node sits at (100, 100) turned by 90 degrees; its stencil is a 40 x 20
  // rectangle placed at (10, 0) in the clipping node's space.
  auto stencil = DrawNode::create();
  const std::vector<Vec2> rect{{0, 0}, {40, 0}, {40, 20}, {0, 20}};
  stencil->drawSolidPolygon(rect, kGreen);
  stencil->setPosition(10, 0);
  auto clip = ClippingNode::create(stencil);
  clip->setPosition(100, 100);
  clip->setRotation(90);  // clockwise: the clip's +x points down the screen
  auto content = Node::create();
  clip->addChild(content);

  const Vec2 inside = clip->convertToWorldSpace({30, 10});
  const Vec2 outside = clip->convertToWorldSpace({5, 10});
  EXPECT_NEAR(inside.x, 110, 1e-3);
  EXPECT_NEAR(inside.y, 70, 1e-3);
  EXPECT_TRUE(clip->showsWorldPoint(inside));
  EXPECT_FALSE(clip->showsWorldPoint(outside));
  EXPECT_TRUE(ClippingNode::isShownAtWorldPoint(*content, inside));

  clip->setInverted(true);
  EXPECT_FALSE(clip->showsWorldPoint(inside));
  EXPECT_TRUE(clip->showsWorldPoint(outside));

  // Nested: an outer clip that hides everything hides the inner clip's content too.
  auto outer = ClippingNode::create();  // no stencil: shows nothing
  outer->addChild(clip);
  EXPECT_FALSE(ClippingNode::isShownAtWorldPoint(*content, outside));
  outer->setInverted(true);  // no stencil, inverted: shows everything
  EXPECT_TRUE(ClippingNode::isShownAtWorldPoint(*content, outside));

  stencil->setVisible(false);  // a hidden stencil covers nothing
  EXPECT_TRUE(clip->showsWorldPoint(inside));
  stencil->setVisible(true);
  stencil->setScale(0);  // nor does a flattened one
  EXPECT_TRUE(clip->showsWorldPoint(inside));
}

}  // namespace
}  // namespace platform
