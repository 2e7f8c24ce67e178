// What the desktop draws for the platform's nodes, read back from screenshots of scenes
// built here: exact clipping, fades, pictures through their transforms and colours, text,
// the blade trail, particles and the letterbox of a resized window.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/GameSettings.h"
#include "platform/ClippingNode.h"
#include "platform/DrawNode.h"
#include "platform/InputDispatcher.h"
#include "platform/LabelTTF.h"
#include "platform/LayerColor.h"
#include "platform/ParticleExplosion.h"
#include "platform/Sprite.h"
#include "platform/SpriteFrameCache.h"
#include "tests/desktop/DesktopTest.h"
#include "widgets/BasicBlade.h"

namespace {

using desktop_testing::colourDistance;
using desktop_testing::DesktopTest;
using desktop_testing::HostDriver;
using platform::ClippingNode;
using platform::Color4B;
using platform::DrawNode;
using platform::FillRule;
using platform::LayerColor;
using platform::makeRef;
using platform::RefPtr;
using platform::Vec2;

// Builds small scenes, runs them for a few frames on a desktop host and judges the drawing by the
// pixels of a screenshot. A test first calls runScene, adds its nodes, runs frames through the
// driver and then shoots, since a node added later is not in the picture. The scene is black
// behind its nodes, so opaque black stands for "nothing drawn here" throughout. Clipping tests
// take their expected answer from ClippingNode::isShownAtWorldPoint, which ties what is drawn to
// what the platform reports as shown. Points pass between design space and window pixels through
// the view, and samples near edges are skipped or given a tolerance.
constexpr std::uint32_t kBlack = 0xff000000u;

// Pixels are packed as alpha, red, green and blue from the highest byte down, so 0xffff0000 gives
// 255 here and 0 from the two functions below.
int red(std::uint32_t pixel) { return static_cast<int>((pixel >> 16) & 0xff); }
int green(std::uint32_t pixel) { return static_cast<int>((pixel >> 8) & 0xff); }
int blue(std::uint32_t pixel) { return static_cast<int>(pixel & 0xff); }

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  // The share of the way from a to b at which p is nearest, held to the segment's ends. For p (5,
  // 3) and a segment from (0, 0) to (10, 0) it is 50 / 100, and the distance is 3. The small floor
  // avoids dividing by zero when both ends coincide, as they do for a stencil scaled to 0.
  const float t = std::clamp((p - a).dot(ab) / std::max(ab.lengthSquared(), 1e-6f), 0.0f, 1.0f);
  return p.distance(a + ab * t);
}

// ---- Clipping.

struct StencilCase {
  const char* name;
  std::vector<Vec2> polygon;  // in the stencil's space
  FillRule rule;
  // When set, the child shows outside the polygon and not inside it.
  bool inverted;
  float stencilTurn;  // degrees
  // Zero is allowed and shrinks the stencil to a point.
  float stencilScale;
  bool stencilHidden;
};

// A five-pointed star drawn in one stroke: its pentagon in the middle winds twice.
std::vector<Vec2> pentagram(Vec2 centre, float radius) {
  std::vector<Vec2> points;
  for (int i = 0; i < 5; ++i) {
    // Starts at the top and steps by 144 degrees, two fifths of a turn, so each stroke skips a
    // corner: 90, 234, 18, 162 and 306 degrees. Steps of 72 degrees would give a plain pentagon
    // without the doubly wound middle.
    const double angle = std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
    points.push_back({centre.x + radius * static_cast<float>(std::cos(angle)),
                      centre.y + radius * static_cast<float>(std::sin(angle))});
  }
  return points;
}

// The edge of a card cut by a jagged stroke, as the blade leaves it.
std::vector<Vec2> jaggedHalf() {
  std::vector<Vec2> points{{0, 0}, {0, 300}};
  // Falls from (0, 300) to (320, 0) with every odd point raised by 30: i = 1 gives (40, 292.5) and
  // i = 2 gives (80, 225). The first point repeats the corner before it, which leaves an edge of
  // no length in the outline.
  for (int i = 0; i <= 8; ++i) points.push_back({40.0f * i, 300 - 37.5f * i + (i % 2) * 30});
  points.push_back({400, 0});
  return points;
}

// Uses WithParamInterface because DesktopTest already brings in the GoogleTest base class;
// TestWithParam would add it a second time.
class ClippingTest : public DesktopTest, public ::testing::WithParamInterface<StencilCase> {};

// Compares the picture with the platform's own answer pixel by pixel, under a turned clipping
// node, so the transforms of both the node and its stencil count.
TEST_P(ClippingTest, ShowsExactlyWhereTheStencilLetsTheChildShow) {
  const StencilCase& c = GetParam();
  platform::Scene& root = runScene();
  RefPtr<DrawNode> stencil = DrawNode::create();
  stencil->drawSolidPolygon(c.polygon, {0, 1, 0, 1}, c.rule);
  stencil->setRotation(c.stencilTurn);
  stencil->setScale(c.stencilScale);
  // The middle of the 400 x 300 child, about which the stencil turns and scales.
  stencil->setPosition(200, 150);
  stencil->setAnchorPoint({0, 0});
  stencil->setVisible(!c.stencilHidden);
  // Takes the position set above back out of the points. Without a turn or a scale the polygon
  // lands where the case defines it; otherwise it moves about the child's middle and not about its
  // corner.
  for (Vec2& p : const_cast<std::vector<Vec2>&>(stencil->polygons()[0].points)) p -= {200, 150};
  RefPtr<ClippingNode> clip = ClippingNode::create(stencil);
  clip->setInverted(c.inverted);
  clip->setPosition(300, 200);
  clip->setRotation(15);
  // Full red on a black scene, so the red channel alone tells whether the child shows.
  RefPtr<LayerColor> child = LayerColor::create({255, 0, 0, 255}, {400, 300});
  clip->addChild(child);
  root.addChild(clip);
  driver.runFrames(1);
  const auto shot = driver.shoot();

  // The stencil's edges in the world, to leave out the pixels they cross.
  const platform::AffineTransform toWorld =
      clip->nodeToWorldTransform() * stencil->nodeToParentTransform();
  std::vector<Vec2> edges;
  // Reads the points back from the stencil after they were shifted; those in the case no longer
  // match the stencil's space.
  for (const Vec2& p : stencil->polygons()[0].points) edges.push_back(toWorld.apply(p));
  // Every fifth pixel of the child's rectangle, judged at its centre; those the stencil's
  // edges cross may fall either way.
  const platform::View& view = *platform::Director::shared().view();
  // Counts the samples left after skipping, for the check at the end.
  int checked = 0;
  for (float x = 2; x < 400; x += 5) {
    for (float y = 2; y < 300; y += 5) {
      const Vec2 frame = view.designToFrame(child->convertToWorldSpace({x, y}));
      // The sample point rarely falls on a pixel's centre, so it is moved there and turned back
      // into design space. Judging the original point could give the other answer close to an
      // edge.
      const Vec2 centre{std::floor(frame.x) + 0.5f, std::floor(frame.y) + 0.5f};
      const Vec2 world = view.frameToDesign(centre);
      bool nearEdge = false;
      for (std::size_t i = 0; i < edges.size() && !nearEdge; ++i) {
        // The modulo closes the outline from the last point to the first. The margin is narrow, so
        // a drawing that is off by a whole pixel along an edge still fails.
        nearEdge = distanceToSegment(world, edges[i], edges[(i + 1) % edges.size()]) < 0.05f;
      }
      if (nearEdge) continue;
      const bool expected = ClippingNode::isShownAtWorldPoint(*child, world);
      const bool drawn = red(shot.at(static_cast<int>(centre.x), static_cast<int>(centre.y))) > 128;
      ++checked;
      ASSERT_EQ(drawn, expected) << c.name << " at " << world.x << ", " << world.y;
    }
  }
  // The grid has 80 x 60 = 4800 samples. If a wide stretch were skipped as near an edge, the test
  // would prove little and fails here.
  EXPECT_GT(checked, 4000);
}

// The two pentagram cases differ only in their fill rule: its middle, wound twice, is filled under
// NonZero and a hole under EvenOdd. The names become part of the test names, so they must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Stencils, ClippingTest,
    ::testing::Values(
        StencilCase{"concave", {{0, 0}, {300, 0}, {300, 80}, {90, 80}, {90, 260}, {0, 260}},
                    FillRule::NonZero, false, 0, 1, false},
        StencilCase{"jaggedCutInverted", jaggedHalf(), FillRule::NonZero, true, 0, 1, false},
        StencilCase{"pentagramEvenOdd", pentagram({200, 150}, 140), FillRule::EvenOdd, false, 0,
                    1, false},
        StencilCase{"pentagramNonZero", pentagram({200, 150}, 140), FillRule::NonZero, false, 0,
                    1, false},
        StencilCase{"turnedAndScaledStencil", jaggedHalf(), FillRule::NonZero, false, -25, 0.7f,
                    false},
        StencilCase{"hiddenStencil", jaggedHalf(), FillRule::NonZero, false, 0, 1, true},
        StencilCase{"hiddenStencilInverted", jaggedHalf(), FillRule::NonZero, true, 0, 1, true},
        StencilCase{"flatStencil", jaggedHalf(), FillRule::NonZero, false, 0, 0, false}),
    [](const ::testing::TestParamInfo<StencilCase>& info) { return info.param.name; });

TEST_F(DesktopTest, NestedClippingShowsOnlyWhereEveryStencilAllows) {
  platform::Scene& root = runScene();
  // The outer stencil is a star and the inner one an inverted, turned half, so a drawing that
  // applied just one of them would disagree over wide areas.
  RefPtr<DrawNode> outerStencil = DrawNode::create();
  outerStencil->drawSolidPolygon(pentagram({200, 150}, 150), {0, 1, 0, 1}, FillRule::NonZero);
  RefPtr<ClippingNode> outer = ClippingNode::create(outerStencil);
  outer->setPosition(300, 200);
  RefPtr<DrawNode> innerStencil = DrawNode::create();
  innerStencil->drawSolidPolygon(jaggedHalf(), {0, 1, 0, 1});
  RefPtr<ClippingNode> inner = ClippingNode::create(innerStencil);
  inner->setInverted(true);
  inner->setRotation(-10);
  RefPtr<LayerColor> child = LayerColor::create({255, 0, 0, 255}, {400, 300});
  inner->addChild(child);
  outer->addChild(inner);
  root.addChild(outer);
  driver.runFrames(1);
  const auto shot = driver.shoot();
  int agree = 0;
  int total = 0;
  for (float x = 2; x < 400; x += 5) {
    for (float y = 2; y < 300; y += 5) {
      // Unlike in the test above, the point is not moved to its pixel's centre and no edge is
      // skipped, so a few samples may disagree.
      const Vec2 world = child->convertToWorldSpace({x, y});
      ++total;
      agree += (red(HostDriver::pixelAt(shot, world)) > 128) ==
               ClippingNode::isShownAtWorldPoint(*child, world);
    }
  }
  // Only pixels on the stencils' edges may fall either way.
  EXPECT_GT(agree, total * 98 / 100);
}

// ---- Scenes and fades.

TEST_F(DesktopTest, AFadeShowsTheOutgoingSceneThenTheIncomingOneUnderItsBlack) {
  runScene().addChild(LayerColor::create({255, 0, 0, 255}));
  driver.runFrames(1);
  RefPtr<platform::Scene> incoming = platform::Scene::create();
  incoming->addChild(LayerColor::create({0, 0, 255, 255}));
  platform::Director::shared().replaceScene(incoming, 1.0f);
  const Vec2 middle{640, 384};
  struct Moment {
    // Counted from the start of the fade and not from the moment before, so the moments must be
    // listed in rising order.
    int frames;  // frames run since the fade began
    bool red;
    int lowest, highest;  // the shown colour's channel
  };
  int run = 0;
  // At 15 and 45 frames the scene must be visible but darkened, between 60 and 200. At 70 the
  // one-second fade is over and the colour must be back to at least 250.
  for (const Moment m : {Moment{15, true, 60, 200}, Moment{45, false, 60, 200},
                         Moment{70, false, 250, 255}}) {
    // Runs only the frames still missing: 15, then 30, then 25.
    driver.runFrames(m.frames - run);
    run = m.frames;
    const std::uint32_t pixel = HostDriver::pixelAt(driver.shoot(), middle);
    SCOPED_TRACE(m.frames);
    // The other scene's channel must be exactly 0: the two scenes pass through black and are not
    // mixed.
    EXPECT_EQ(m.red ? blue(pixel) : red(pixel), 0);
    EXPECT_GE(m.red ? red(pixel) : blue(pixel), m.lowest);
    EXPECT_LE(m.red ? red(pixel) : blue(pixel), m.highest);
  }
}

// ---- Pictures.

class PictureTest : public DesktopTest {
 protected:
  // The sheet is loaded before any test body, since the cards are made from frame names that it
  // defines.
  PictureTest() { platform::SpriteFrameCache::shared().addSpriteFramesWithFile("cards/card_0.plist"); }

  // Adds to the current scene, so runScene must be called first; until then there is no scene to
  // add to.
  RefPtr<platform::Sprite> card(const char* frame, Vec2 at) {
    RefPtr<platform::Sprite> sprite = platform::Sprite::createWithSpriteFrameName(frame);
    sprite->setPosition(at);
    scene->addChild(sprite);
    return sprite;
  }
  // The share of the pixels of the 100 x 140 blocks at the two centres that differ; b's
  // block is read mirrored, or turned half a turn, when asked. Drawing through triangles
  // may place a texel one pixel off, so with slack a pixel matches any of its neighbours.
  enum class Read { Same, Mirrored, HalfTurned };
  static double differingShare(const platform::desktop::Screenshot& shot, Vec2 a, Vec2 b,
                               Read read = Read::Same, int slack = 0) {
    int differ = 0;
    // Covers 98 x 138 pixels, one less on each side than the card, which leaves its outermost edge
    // out of the comparison.
    for (int y = -69; y < 69; ++y) {
      for (int x = -49; x < 49; ++x) {
        // The half steps aim at pixel centres. They also make the mirrored read exact: x = -49
        // reads -48.5 in a and 48.5 in b.
        const std::uint32_t pa = HostDriver::pixelAt(shot, a + Vec2(x + 0.5f, y + 0.5f));
        const float bx = read == Read::Same ? x + 0.5f : -x - 0.5f;
        const float by = read == Read::HalfTurned ? -y - 0.5f : y + 0.5f;
        bool matched = false;
        // Without slack this is the one pixel itself; with a slack of 1 it is a block of nine, and
        // any match is enough.
        for (int dy = -slack; dy <= slack && !matched; ++dy) {
          for (int dx = -slack; dx <= slack && !matched; ++dx) {
            const Vec2 at = b + Vec2(bx + static_cast<float>(dx), by + static_cast<float>(dy));
            // The tolerance absorbs small differences from blending or rounding, so a share of 0
            // means alike within it and not equal to the bit.
            matched = colourDistance(pa, HostDriver::pixelAt(shot, at)) <= 30;
          }
        }
        differ += !matched;
      }
    }
    return differ / (98.0 * 138.0);
  }
};

TEST_F(PictureTest, CardFacesOfTwoRanksDifferAndTheSameCardLooksTheSame) {
  runScene();
  card("card_0_0.png", {200, 400});   // the 3 of spades
  card("card_0_4.png", {400, 400});   // the 4 of spades
  card("card_0_0.png", {600, 400});
  driver.runFrames(1);
  const auto shot = driver.shoot();
  // The faces have most of their area in common, so a share just over one hundredth already tells
  // them apart.
  EXPECT_GT(differingShare(shot, {200, 400}, {400, 400}), 0.01);
  EXPECT_EQ(differingShare(shot, {200, 400}, {600, 400}), 0.0);
  // Two empty blocks would also compare as equal, so a card must be seen to be there.
  EXPECT_NE(HostDriver::pixelAt(shot, {200, 400}), kBlack);
}

TEST_F(PictureTest, ColourOpacityFlipsAndTurnsReachThePixels) {
  runScene();
  card("card_0_51.png", {200, 400});
  card("card_0_51.png", {400, 400})->setFlippedX(true);
  RefPtr<platform::Sprite> faded = card("card_0_51.png", {600, 400});
  // 128 of 255 is about half, and over black that halves each channel.
  faded->setOpacity(128);
  RefPtr<platform::Sprite> tinted = card("card_0_51.png", {800, 400});
  tinted->setColor({255, 0, 0});
  RefPtr<platform::Sprite> turned = card("card_0_51.png", {1000, 400});
  turned->setRotation(180);
  driver.runFrames(1);
  const auto shot = driver.shoot();
  EXPECT_LT(differingShare(shot, {200, 400}, {400, 400}, Read::Mirrored, 1), 0.005);
  // Without this a picture that is nearly symmetric, or a flip that did nothing to it, could pass
  // the mirrored check above.
  EXPECT_GT(differingShare(shot, {200, 400}, {400, 400}, Read::Same, 1), 0.05)
      << "not the same way round";
  EXPECT_LT(differingShare(shot, {200, 400}, {1000, 400}, Read::HalfTurned, 1), 0.005);
  int checked = 0;
  for (int y = -60; y < 60; y += 9) {
    for (int x = -40; x < 40; x += 7) {
      const Vec2 offset(x + 0.5f, y + 0.5f);
      const std::uint32_t plain = HostDriver::pixelAt(shot, Vec2{200, 400} + offset);
      const std::uint32_t half = HostDriver::pixelAt(shot, Vec2{600, 400} + offset);
      const std::uint32_t redOnly = HostDriver::pixelAt(shot, Vec2{800, 400} + offset);
      // A plain channel of 200 should come out near 100; the margin of 3 covers 128 / 255 not
      // being exactly one half, and rounding.
      EXPECT_NEAR(red(half), red(plain) / 2, 3);
      EXPECT_NEAR(blue(half), blue(plain) / 2, 3);
      EXPECT_NEAR(red(redOnly), red(plain), 2);
      // The tint multiplies each channel, so green and blue go to 0 while red stays as it was.
      EXPECT_EQ(green(redOnly), 0);
      EXPECT_EQ(blue(redOnly), 0);
      ++checked;
    }
  }
  // The loops visit 14 x 12 = 168 points.
  EXPECT_GT(checked, 100);
}

// A card's halves as a cut leaves them: each a clipping node turned away from the other,
// one stencilled by the part below the cut, the other by the inverse. Drawn at every scale
// the window may give the design space (a window shrunk to fit a screen, a larger one),
// each half shows its part of the card and nothing else.
struct ScaleCase {
  const char* name;
  float width, height;
};

class ClippedPictureTest : public PictureTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ClippedPictureTest, ACutCardsHalvesShowTheirPartsAtEveryWindowScale) {
  // Replaces the window the fixture opened, before the scene is run, so that everything is laid
  // out and drawn at the case's scale.
  openWindow({GetParam().width, GetParam().height});
  runScene();
  // In the clipping node's space, where the card's middle is the origin. The polygon reaches past
  // the 100 x 140 card at the sides and the bottom, so only the slanted edge from (60, 10) to
  // (-60, 40) crosses the picture.
  const std::vector<Vec2> belowCut{{-60, -80}, {60, -80}, {60, 10}, {-60, 40}};
  std::vector<RefPtr<platform::Sprite>> halves;
  for (const bool inverted : {false, true}) {
    RefPtr<DrawNode> stencil = DrawNode::create();
    stencil->drawSolidPolygon(belowCut, {0, 1, 0, 1});
    RefPtr<ClippingNode> half = ClippingNode::create(stencil);
    half->setInverted(inverted);
    half->setPosition(inverted ? 700 : 500, 400);
    half->setRotation(inverted ? -25 : 10);
    RefPtr<platform::Sprite> face = platform::Sprite::createWithSpriteFrameName("card_0_0.png");
    half->addChild(face);
    scene->addChild(half);
    // Keeps the faces for the checks; each one's clipping node is found again through its parent.
    halves.push_back(face);
  }
  driver.runFrames(1);
  const auto shot = driver.shoot();

  for (const RefPtr<platform::Sprite>& face : halves) {
    // The cast holds because each face was added directly to a ClippingNode above.
    const auto* half = static_cast<const ClippingNode*>(face->parent());
    const platform::AffineTransform toWorld =
        half->nodeToWorldTransform() * half->stencil()->nodeToParentTransform();
    int shown = 0;
    int hidden = 0;
    // Inside the card, clear of its rounded corners and of the cut.
    for (float x = 8; x < 92; x += 4) {
      for (float y = 8; y < 132; y += 4) {
        const Vec2 world = face->convertToWorldSpace({x, y});
        bool nearCut = false;
        for (std::size_t i = 0; i < belowCut.size() && !nearCut; ++i) {
          // The two units keep blended pixels along the cut out of the comparison, also when the
          // window shrinks the picture.
          nearCut = distanceToSegment(world, toWorld.apply(belowCut[i]),
                                      toWorld.apply(belowCut[(i + 1) % belowCut.size()])) < 2;
        }
        if (nearCut) continue;
        const bool expected = ClippingNode::isShownAtWorldPoint(*face, world);
        const bool drawn = colourDistance(HostDriver::pixelAt(shot, world), kBlack) > 30;
        ASSERT_EQ(drawn, expected) << GetParam().name << (half->isInverted() ? " inverted" : "")
                                   << " at " << x << ", " << y;
        (expected ? shown : hidden) += 1;
      }
    }
    // Both parts must be well represented, or a half shown whole or not at all might go unnoticed.
    EXPECT_GT(shown, 100);
    EXPECT_GT(hidden, 100);
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, ClippedPictureTest,
                         ::testing::Values(ScaleCase{"oneToOne", 1280, 768},
                                           ScaleCase{"shrunkToAScreen", 1216, 729},
                                           ScaleCase{"larger", 1600, 960},
                                           ScaleCase{"smaller", 1000, 600}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) {
                           return info.param.name;
                         });

TEST_F(DesktopTest, ALabelDrawsItsTextInsideItsBoxOnly) {
  platform::Scene& root = runScene();
  RefPtr<platform::LabelTTF> label = platform::LabelTTF::create("Quorvan 1234", "fonts/times.ttf", 40);
  label->setPosition(640, 384);
  // With a turn, a box checked along the screen's axes would be wrong; each pixel has to be taken
  // back into the label's own space.
  label->setRotation(20);
  root.addChild(label);
  driver.runFrames(1);
  const auto shot = driver.shoot();
  int inside = 0;
  int outside = 0;
  for (int y = 0; y < shot.height; y += 2) {
    for (int x = 0; x < shot.width; x += 2) {
      // Only clearly lit pixels count, so faint ones at the edges of the letters are ignored both
      // inside and outside.
      if (colourDistance(shot.at(x, y), kBlack) < 200) continue;
      const Vec2 world = platform::Director::shared().view()->frameToDesign({x + 0.5f, y + 0.5f});
      const Vec2 local = label->convertToNodeSpace(world);
      const platform::Size box = label->contentSize();
      // One unit of margin allows for smoothing at the border of the box.
      const bool inBox = local.x >= -1 && local.y >= -1 && local.x <= box.width + 1 &&
                         local.y <= box.height + 1;
      (inBox ? inside : outside)++;
    }
  }
  // Without it a label that drew nothing would pass the check for pixels outside.
  EXPECT_GT(inside, 100);
  EXPECT_EQ(outside, 0);
}

TEST_F(DesktopTest, TheBladeTrailIsDrawnAlongTheFingersStroke) {
  // The frames and the selected blade are set before the blade is made, so that they are in place
  // for its constructor.
  platform::SpriteFrameCache::shared().addSpriteFramesWithFile("blades/blade.plist");
  GameSettings::SelectedBladeIndex = 0;
  platform::Scene& root = runScene();
  RefPtr<BasicBlade> blade = makeRef<BasicBlade>("blade_tile_3.png");
  root.addChild(blade, 1001);
  driver.runFrames(1);
  platform::InputDispatcher& input = platform::InputDispatcher::shared();
  input.touchBegan(0, {300, 300});
  Vec2 finger{300, 300};
  for (int i = 1; i <= 12; ++i) {
    // Ends at (900, 480), moving 50 to the right and 15 up each time.
    finger = {300.0f + 50.0f * i, 300.0f + 15.0f * i};
    input.touchMoved(0, finger);
    // A frame after each move lets the trail follow the stroke; twelve moves within one frame
    // would be a different stroke to it.
    driver.runFrames(1);
  }
  const auto shot = driver.shoot();
  // Just behind the finger the trail is widest; far to the side of it there is nothing.
  const Vec2 behind = finger - Vec2{50, 15} * 0.5f;
  // Half a step back from the finger, at (875, 472.5).
  EXPECT_GT(colourDistance(HostDriver::pixelAt(shot, behind), kBlack), 60);
  EXPECT_EQ(HostDriver::pixelAt(shot, behind + Vec2{0, 80}), kBlack);
  // Below the point where the stroke began, which the trail must leave black too.
  EXPECT_EQ(HostDriver::pixelAt(shot, Vec2{300, 220}), kBlack);
  input.touchEnded(0, finger);
}

TEST_F(DesktopTest, AParticleExplosionDrawsItsLiveParticles) {
  platform::Scene& root = runScene();
  RefPtr<platform::ParticleExplosion> burst = platform::ParticleExplosion::createWithTotalParticles(30);
  burst->setTexture("particle.png");
  burst->setPosition(640, 384);
  root.addChild(burst);
  driver.runFrames(30);
  // With no live particles the last check would read 0 >= 0 and prove nothing.
  ASSERT_FALSE(burst->particles().empty());
  const auto shot = driver.shoot();
  std::size_t seen = 0;
  for (const auto& p : burst->particles()) {
    // Particle positions are in the burst's own space and have to be moved to the world before the
    // pixel is read.
    seen += HostDriver::pixelAt(shot, burst->convertToWorldSpace(p.position)) != kBlack;
  }
  // At least eight in ten must show; with 30 alive that is 24.
  EXPECT_GE(seen, burst->particles().size() * 8 / 10);
}

// ---- The window.

struct WindowCase {
  const char* name;
  int width, height;
  SDL_Rect shown;  // where the design space lands in the window's pixels
};

class LetterboxTest : public DesktopTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(LetterboxTest, AResizedWindowShowsTheWholeDesignSpaceCentredWithBars) {
  const WindowCase& c = GetParam();
  runScene().addChild(LayerColor::create({255, 0, 0, 255}));
  driver.runFrames(1);
  // Resized after a frame at the first size, so the host has to follow a change and not just start
  // at the right size.
  SDL_SetWindowSize(driver.host().window(), c.width, c.height);
  driver.runFrames(1);
  const auto shot = driver.shoot();
  // The size must be right before the loops below read pixels up to its edges.
  ASSERT_EQ(shot.width, c.width);
  ASSERT_EQ(shot.height, c.height);
  for (int y = 1; y < c.height; y += 13) {
    for (int x = 1; x < c.width; x += 13) {
      // Pixels within about one of the border belong to neither group, as they may be blended or
      // rounded to either side.
      const bool inside = x >= c.shown.x + 1 && x < c.shown.x + c.shown.w - 1 &&
                          y >= c.shown.y + 1 && y < c.shown.y + c.shown.h - 1;
      const bool outside = x < c.shown.x - 1 || x > c.shown.x + c.shown.w + 1 ||
                           y < c.shown.y - 1 || y > c.shown.y + c.shown.h + 1;
      if (inside) {
        ASSERT_EQ(red(shot.at(x, y)), 255) << x << ", " << y;
      }
      if (outside) {
        ASSERT_EQ(shot.at(x, y), kBlack) << x << ", " << y;
      }
    }
  }
}

// The smaller of the two ratios sets the scale, and the space left over is split evenly. For 1000
// x 768 it is 1000 / 1280 = 0.78125, so the picture is 600 high with bars of (768 - 600) / 2 = 84.
// For 640 x 600 it is 0.5, which gives a height of 384 and bars of 108.
INSTANTIATE_TEST_SUITE_P(Sizes, LetterboxTest,
                         ::testing::Values(WindowCase{"wider", 1600, 768, {160, 0, 1280, 768}},
                                           WindowCase{"narrower", 1000, 768, {0, 84, 1000, 600}},
                                           WindowCase{"larger", 1920, 1152, {0, 0, 1920, 1152}},
                                           WindowCase{"smaller", 640, 600, {0, 108, 640, 384}}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                           return info.param.name;
                         });

}  // namespace
