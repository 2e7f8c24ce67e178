/*
 * Checks the sizes and looks that drawable nodes and the view work out from their input: sprites
 * from registered pictures, labels from a fixed text metric, colour layers from the design size,
 * and the view from the window's aspect. Lookups that fail are checked both by their result and by
 * the count of "missing asset" log entries.
 */
#include <gtest/gtest.h>

#include "platform/AssetManifest.h"
#include "platform/Director.h"
#include "platform/FileUtils.h"
#include "platform/LabelTTF.h"
#include "platform/LayerColor.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/SpriteFrameCache.h"
#include "tests/support/PlatformTest.h"

namespace platform {
namespace {

using DrawableNodesTest = testing::PlatformTest;

TEST_F(DrawableNodesTest, SpritesTakeTheSizeOfTheirPictureAndCanChangeIt) {
  // The picture is registered under "medium/" but asked for by its bare name below, so it is found
  // only through the search paths.
  AssetManifest::shared().addPicture("medium/bomb_background.png", {300, 200});
  AssetManifest::shared().addSheet("test.plist", {{"card_0_5.png", {100, 140}}});
  FileUtils::shared().setSearchPaths({"medium", "shared"});
  SpriteFrameCache::shared().addSpriteFramesWithFile("test.plist");

  auto sprite = Sprite::create("bomb_background.png");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->contentSize(), Size(300, 200));
  EXPECT_EQ(sprite->anchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(sprite->pictureName(), "bomb_background.png");

  EXPECT_TRUE(sprite->setSpriteFrame("card_0_5.png"));
  EXPECT_EQ(sprite->contentSize(), Size(100, 140));
  EXPECT_EQ(sprite->pictureName(), "card_0_5.png");
  EXPECT_FALSE(sprite->setSpriteFrame("card_9_9.png"));
  EXPECT_EQ(sprite->pictureName(), "card_0_5.png");  // unchanged
  sprite->setFlippedX(true);
  EXPECT_TRUE(sprite->isFlippedX());

  EXPECT_FALSE(Sprite::create("no_such.png"));
  EXPECT_FALSE(Sprite::createWithSpriteFrameName("no_such_frame.png"));
  // One entry for each failed lookup: the frame "card_9_9.png", the file "no_such.png" and the
  // frame "no_such_frame.png".
  EXPECT_EQ(Log::count("missing asset"), 3u);
}

TEST_F(DrawableNodesTest, LabelsMeasureTextWithTheFixedMetric) {
  struct Case {
    const char* name;
    std::string text;
    float size;
    Size expected;
  };
  // Width is 0.55 x font size x the code points of the widest line, height 1.2 x font size x
  // lines. "Player Human" at 20 has 12 characters: 132 x 24. The multi-byte text counts as 5 code
  // points although it takes 8 bytes.
  const Case cases[] = {
      {"ascii", "Player Human", 20, {0.55f * 20 * 12, 1.2f * 20}},
      {"multi-byte code points", "Ng\xc6\xb0\xe1\xbb\x9di", 10, {0.55f * 10 * 5, 12}},
      {"two lines, the widest counts", "ab\nabcd", 10, {0.55f * 10 * 4, 24}},
      {"empty", "", 30, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto label = LabelTTF::create(c.text, "Arial", c.size);
    EXPECT_NEAR(label->contentSize().width, c.expected.width, 1e-4);
    EXPECT_NEAR(label->contentSize().height, c.expected.height, 1e-4);
  }
  auto label = LabelTTF::create("$100.000", "fonts/times.ttf", 30);
  label->setString("$1");
  // A new string is measured at once: two characters at size 30 give 33.
  EXPECT_NEAR(label->contentSize().width, 0.55f * 30 * 2, 1e-4);
  label->setFontSize(10);
  EXPECT_NEAR(label->contentSize().height, 12, 1e-4);
  EXPECT_EQ(Log::count("missing asset"), 0u);
  LabelTTF::create("x", "fonts/nothere.ttf", 10);
  EXPECT_EQ(Log::count("missing asset: font \"fonts/nothere.ttf\""), 1u);
}

TEST_F(DrawableNodesTest, ColourLayersCoverTheDesignWithTheirColour) {
  // Without a size the layer takes the design's; the fourth component becomes the opacity and the
  // other three the colour.
  auto dim = LayerColor::create({128, 128, 128, 200});
  EXPECT_EQ(dim->contentSize(), Size(1280, 768));
  EXPECT_EQ(dim->color(), (Color3B{128, 128, 128}));
  EXPECT_EQ(dim->opacity(), 200);
  auto bar = LayerColor::create({65, 64, 66, 255}, {300, 20});
  EXPECT_EQ(bar->contentSize(), Size(300, 20));
}

// A window size and the design size that the fixed-height policy should derive from it.
struct FrameCase {
  const char* name;
  Size frame;
  Size design;
};

TEST_F(DrawableNodesTest, TheFixedHeightPolicyKeepsTheHeightAndFollowsTheAspect) {
  const FrameCase cases[] = {
      {"same as design", {1280, 768}, {1280, 768}},
      {"full hd", {1920, 1080}, {1366, 768}},  // 1365.33 rounded up
      {"small", {800, 480}, {1280, 768}},
      {"tall phone", {2340, 1080}, {1664, 768}},
  };
  View view("Quorvan - Mabrisk - Pivra");
  view.setDesignResolutionSize(1280, 768, ResolutionPolicy::FixedHeight);
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The design width is worked out again at each change of the frame: 800 x 768 / 480 = 1280 and
    // 2340 x 768 / 1080 = 1664, while the height stays 768.
    view.setFrameSize(c.frame);
    EXPECT_EQ(view.designResolutionSize(), c.design);
    EXPECT_EQ(view.visibleSize(), c.design);
    EXPECT_EQ(view.visibleOrigin(), Vec2());
    EXPECT_FLOAT_EQ(view.scaleX(), c.frame.height / 768);
  }
  // An explicit visible rectangle replaces the one derived from the design size.
  view.setVisibleRect({10, 0}, {1000, 768});
  EXPECT_EQ(view.visibleSize(), Size(1000, 768));
  EXPECT_EQ(view.title(), "Quorvan - Mabrisk - Pivra");
}

}  // namespace
}  // namespace platform
