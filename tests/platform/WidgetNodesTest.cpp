/*
 * Checks single widgets and the test helpers that find them by picture name. Widget state is read
 * directly after a setter or after stepping frames, while the lookup tests build a running scene,
 * take a snapshot of it and aim at the topmost picture a player could see. Pictures are registered
 * with the shared manifest first, because the expected sizes and positions depend on their
 * dimensions. A snapshot holds the tree as it was when taken, so changes to nodes call for a new
 * one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/AssetManifest.h"
#include "platform/ClippingNode.h"
#include "platform/Director.h"
#include "platform/LoadingBar.h"
#include "platform/Menu.h"
#include "platform/MenuItemSprite.h"
#include "platform/ParticleExplosion.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/SceneProbe.h"

namespace platform {
namespace {

using WidgetNodesTest = testing::PlatformTest;

TEST_F(WidgetNodesTest, ALoadingBarRevealsItsPictureFromTheLeft) {
  AssetManifest::shared().addPicture("loading/loading_bar.png", {500, 20});
  auto bar = LoadingBar::create("loading/loading_bar.png");
  struct Case {
    float set;
    float expected;
  };
  // The picture is 500 wide, so each percent reveals 5 units: 100/37 is about 2.70 percent and
  // 13.5 units. Values outside 0 to 100 are clamped. NaN needs its own case because every ordered
  // comparison with it is false, so a plain clamp could let it through.
  const Case cases[] = {{0, 0},     {100.0f / 37, 100.0f / 37},
                        {100, 100}, {150, 100},
                        {-5, 0},    {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    bar->setPercent(c.set);
    EXPECT_FLOAT_EQ(bar->percent(), c.expected);
    EXPECT_FLOAT_EQ(bar->revealedRect().size.width, 5 * c.expected);
  }
  // The last case left the width at 0, yet the height is still that of the full picture: only the
  // width is cut.
  EXPECT_EQ(bar->revealedRect().size.height, 20);
  EXPECT_EQ(bar->pictureName(), "loading/loading_bar.png");
}

TEST_F(WidgetNodesTest, AnExplosionEmitsItsParticlesAndRemovesItselfWhenDone) {
  AssetManifest::shared().addPicture("chest/chip0.png", {20, 20});
  auto scene = Scene::create();
  Director::shared().runWithScene(scene);
  auto burst = ParticleExplosion::createWithTotalParticles(40);
  burst->setTexture("chest/chip0.png");
  burst->setAutoRemoveOnFinish(true);
  scene->addChild(burst, 100);

  stepFrames(3);  // 0.05 s: about half are out
  EXPECT_GT(burst->emittedCount(), 10u);
  EXPECT_LT(burst->emittedCount(), 40u);
  // Nine frames make 0.15 s. At about half the particles in 0.05 s, all 40 are out after roughly
  // 0.1 s.
  stepFrames(6);
  EXPECT_EQ(burst->emittedCount(), 40u);
  for (const auto& p : burst->particles()) {
    EXPECT_GT(p.velocity.length(), 29.9f);
    EXPECT_LT(p.velocity.length(), 110.1f);
  }
  // 420 frames are 7 s, the longest life, and the last particle was born before this count began,
  // so none can remain.
  stepFrames(60 * 7);  // every life is 3 to 7 s
  EXPECT_EQ(scene->childCount(), 0u);
  // The local reference keeps the explosion alive after the scene has dropped it, which allows its
  // state to be read here.
  EXPECT_FALSE(burst->isActive());
  EXPECT_FALSE(burst->isUpdateScheduled());
}

TEST_F(WidgetNodesTest, TheSnapshotRecordsTheTreeAndATapFindsTheTopmostSeenPicture) {
  AssetManifest::shared().addPicture("btn_play.png", {100, 40});
  auto scene = Scene::create();
  Director::shared().runWithScene(scene);
  int taps = 0;
  auto play = MenuItemSprite::createWithFiles("btn_play.png", "btn_play.png");
  play->setCallback([&taps](MenuItem*) { ++taps; });
  play->setPosition(300, 200);
  auto menu = Menu::create({play});
  menu->setName("menu");
  scene->addChild(menu, 10);
  // Drawn over the button but fully transparent: a finger aims at what it sees.
  auto ghost = Sprite::create("btn_play.png");
  ghost->setPosition(900, 500);
  // The ghost has the higher z-order, so a search by drawing order alone would return its centre,
  // (900, 500), instead of the button's (300, 200).
  ghost->setOpacity(0);
  scene->addChild(ghost, 20);

  const NodeSnapshot snapshot = testing::snapshotOfRunningScene();
  const NodeSnapshot::Record* record = snapshot.topmostShowing("btn_play.png");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->depth, 3);  // scene, menu, item, picture
  EXPECT_EQ(record->worldCentre, Vec2(300, 200));
  // The item (showing its normal picture), the normal and pressed pictures, the ghost.
  EXPECT_EQ(snapshot.withPicture("btn_play.png").size(), 4u);
  EXPECT_EQ(snapshot.byName("menu")->localZOrder, 10);
  EXPECT_NE(snapshot.toText().find("MenuItemSprite"), std::string::npos);

  EXPECT_TRUE(testing::tapPicture("btn_play.png"));
  EXPECT_EQ(taps, 1);
  play->setScale(2);
  menu->setOpacity(128);
  menu->setCascadeOpacityEnabled(true);
  const NodeSnapshot scaled = testing::snapshotOfRunningScene();
  // The scale was set on the item and the opacity on the menu, but both are read from the picture
  // below them. The opacity gets there only because cascading was enabled on the menu.
  EXPECT_EQ(scaled.topmostShowing("btn_play.png")->worldScaleX, 2);
  EXPECT_EQ(scaled.topmostShowing("btn_play.png")->displayedOpacity, 128);
  menu->setVisible(false);
  // With the menu hidden, the transparent ghost is the only node left with this picture, and it
  // does not count as seen.
  EXPECT_FALSE(testing::tapPicture("btn_play.png"));
  EXPECT_FALSE(testing::tapPicture("nothing.png"));
}

TEST_F(WidgetNodesTest, ATapByPictureSkipsWhatAClipOrAScrollViewHides) {
  AssetManifest::shared().addPicture("avatar.png", {50, 50});
  auto scene = Scene::create();
  Director::shared().runWithScene(scene);
  auto view = ScrollView::create();
  view->setContentSize({100, 100});
  // The content is 400 high in a view of 100 and starts at its top, which shifts it by -300: y 350
  // appears at 50, and y 50 lands at -250, outside the view.
  view->setInnerContainerSize({100, 400});
  scene->addChild(view);
  auto inside = Sprite::create("avatar.png");
  inside->setPosition(50, 350);  // the top of the content is shown first
  auto below = Sprite::create("avatar.png");
  below->setPosition(50, 50);  // scrolled out of the view, though drawn later
  view->innerContainer()->addChild(inside);
  view->innerContainer()->addChild(below);
  EXPECT_EQ(testing::centreOfPicture("avatar.png"), Vec2(50, 50));

  auto clip = ClippingNode::create();  // no stencil: hides its content
  auto hidden = Sprite::create("avatar.png");
  clip->addChild(hidden);
  scene->addChild(clip, 5);
  EXPECT_EQ(testing::centreOfPicture("avatar.png"), Vec2(50, 50));
  // Without a stencil, inverting turns "show nothing" into "show everything". The clipped sprite
  // at (0, 0) then becomes the topmost, since its parent has z-order 5.
  clip->setInverted(true);
  EXPECT_EQ(testing::centreOfPicture("avatar.png"), Vec2(0, 0));
}

}  // namespace
}  // namespace platform
