#include <gtest/gtest.h>

#include "platform/AssetManifest.h"
#include "platform/Director.h"
#include "platform/ImageView.h"
#include "platform/InputDispatcher.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "tests/support/PlatformTest.h"

namespace platform {
namespace {

// A 400 x 300 view at (100, 0) over 400 x 1000 of content.
class ScrollViewTest : public testing::PlatformTest {
 protected:
  ScrollViewTest() {
    Director::shared().runWithScene(scene);
    view->setContentSize({400, 300});
    view->setInnerContainerSize({400, 1000});
    view->setPosition(100, 0);
    scene->addChild(view);
  }
  void settle() { stepFrames(30); }

  InputDispatcher& input = InputDispatcher::shared();
  RefPtr<Scene> scene = Scene::create();
  RefPtr<ScrollView> view = ScrollView::create();
};

TEST_F(ScrollViewTest, ADragMovesTheContentWithinItsBounds) {
  EXPECT_EQ(view->innerContainerPosition(), Vec2(0, -700));  // the top is shown
  input.drag({300, 100}, {300, 250}, 3);                     // the finger pushes the content up
  EXPECT_EQ(view->innerContainerPosition(), Vec2(0, -550));
  input.drag({300, 100}, {600, 1000}, 3);  // far past the bottom end, sideways too
  EXPECT_EQ(view->innerContainerPosition(), Vec2(0, 0));
  input.drag({300, 250}, {300, 250 - 2000}, 3);
  EXPECT_EQ(view->innerContainerPosition(), Vec2(0, -700));
  EXPECT_FALSE(view->isBouncingBack());

  input.drag({50, 100}, {50, 250}, 3);  // begins outside the view: not taken
  view->setTouchEnabled(false);
  input.drag({300, 100}, {300, 250}, 3);
  view->setTouchEnabled(true);
  view->setVisible(false);
  input.drag({300, 100}, {300, 250}, 3);
  EXPECT_EQ(view->innerContainerPosition(), Vec2(0, -700));
}

TEST_F(ScrollViewTest, WithBounceTheContentIsPulledPastTheEndAndSpringsBack) {
  view->setBounceEnabled(true);
  input.touchBegan(0, {300, 100});
  input.touchMoved(0, {300, 60});  // 40 past the top end: follows at half the distance
  EXPECT_EQ(view->innerContainerPosition(), Vec2(0, -720));
  input.touchMoved(0, {300, 80});
  EXPECT_EQ(view->innerContainerPosition(), Vec2(0, -710));
  input.touchEnded(0, {300, 80});
  EXPECT_TRUE(view->isBouncingBack());
  stepFrames(1);
  EXPECT_GT(view->innerContainerPosition().y, -710);
  settle();
  EXPECT_FALSE(view->isBouncingBack());
  EXPECT_EQ(view->innerContainerPosition(), Vec2(0, -700));
}

TEST_F(ScrollViewTest, TheScrollBarShowsTheVisiblePartAndItsOwnListenerSwallows) {
  view->setScrollBarWidth(1);
  view->setScrollBarPositionFromCorner({6, 6});
  // Track 300 - 12 = 288 long; the bar covers 300/1000 of it, at the top.
  Rect bar = view->scrollBarRect();
  EXPECT_NEAR(bar.size.height, 86.4f, 1e-3);
  EXPECT_NEAR(bar.maxY(), 294, 1e-3);
  EXPECT_NEAR(bar.midX(), 394, 1e-3);
  view->jumpToBottom();
  EXPECT_NEAR(view->scrollBarRect().minY(), 6, 1e-3);
  view->setInnerContainerSize({400, 200});  // grows back to the view: nothing to scroll
  EXPECT_EQ(view->innerContainerSize(), Size(400, 300));
  EXPECT_EQ(view->scrollBarRect(), Rect());

  // A menu below the view does not hear a drag that the view took.
  bool tapped = false;
  auto item = MenuItem::create([&tapped](MenuItem*) { tapped = true; });
  item->setContentSize({50, 50});
  item->setPosition(300, 100);
  auto menu = Menu::create({item});
  scene->addChild(menu, -1);
  input.tap({300, 100});
  EXPECT_FALSE(tapped);
}

TEST_F(ScrollViewTest, AnImageViewTakesItsPictureSizeAndLoadsAnother) {
  AssetManifest::shared().addPicture("gamerules/game_rules_vi.png", {380, 1200});
  AssetManifest::shared().addPicture("gamerules/game_rules_en.png", {390, 1100});
  auto image = ImageView::create("gamerules/game_rules_vi.png");
  EXPECT_EQ(image->contentSize(), Size(380, 1200));
  EXPECT_EQ(image->typeName(), "ImageView");
  EXPECT_TRUE(image->loadTexture("gamerules/game_rules_en.png"));
  EXPECT_EQ(image->pictureName(), "gamerules/game_rules_en.png");
  EXPECT_FALSE(image->loadTexture("missing.png"));
  EXPECT_EQ(image->pictureName(), "gamerules/game_rules_en.png");
  EXPECT_EQ(ImageView::create("missing.png")->contentSize(), Size());
  view->innerContainer()->addChild(image);
  EXPECT_EQ(image->parent(), view->innerContainer());
}

}  // namespace
}  // namespace platform
