/*
 * Drives the start-up loader scene frame by frame and checks its look before the first frame, its
 * progress from sheet to sheet and its hand-over to the main menu. The test class creates and runs
 * the loader anew for each test, so every test begins with zero sheets loaded and moves on only
 * through stepFrames.
 */
#include "menus/LoadingFirstLayer.h"

#include <gtest/gtest.h>

#include "menus/MainMenuScene.h"
#include "platform/Director.h"
#include "platform/SpriteFrameCache.h"
#include "tests/menus/MainMenuFixture.h"

namespace {

using platform::Director;
using platform::SpriteFrameCache;

class LoadingFirstLayerTest : public menus_testing::MainMenuFixture {
 protected:
  LoadingFirstLayerTest() {
    // The base fixture has already put every sheet into the cache. Without emptying it, the
    // hasSpriteFrame checks would hold before the loader had loaded anything.
    SpriteFrameCache::shared().removeSpriteFrames();
    scene = LoadingFirstLayer::createScene();
    Director::shared().runWithScene(scene);
  }
  // This reference keeps the loader alive after the menu replaces it, so its counters can still be
  // read.
  platform::RefPtr<LoadingFirstLayer> scene;
};

TEST_F(LoadingFirstLayerTest, ShowsTheLoadingLookWithAnEmptyBarBeforeTheFirstFrame) {
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->sheets().size(), 37u);
  EXPECT_EQ(scene->sheets().front(), "fireworks/firework_0.plist");
  EXPECT_EQ(scene->sheets()[23], "tables scene/table_icon.plist");
  EXPECT_EQ(scene->sheets()[33], "gamestate/granade.plist");
  EXPECT_EQ(scene->sheets().back(), "smoke/bombsmoke.plist");
  EXPECT_EQ(scene->loadedSheets(), 0);
  EXPECT_EQ(scene->bar()->percent(), 0);
  ASSERT_EQ(scene->childCount(), 4u);
  EXPECT_EQ(scene->children()[1]->pictureName(), "loading/loading_logo.png");
  EXPECT_EQ(scene->children()[3].get(), scene->bar());
  EXPECT_EQ(scene->bar()->position(), (platform::Vec2{640, 184}));
  EXPECT_EQ(SpriteFrameCache::shared().size(), 0u);
}

TEST_F(LoadingFirstLayerTest, LoadsOneSheetAFrameInEqualSteps) {
  stepFrames(1);
  EXPECT_EQ(scene->loadedSheets(), 1);
  // Each of the 37 sheets is worth 100 / 37, about 2.7 percent.
  EXPECT_FLOAT_EQ(scene->bar()->percent(), 100.0f / 37);
  EXPECT_FALSE(SpriteFrameCache::shared().hasSpriteFrame("gamebkgr_0.png"));

  stepFrames(6);
  EXPECT_EQ(scene->loadedSheets(), 7);
  EXPECT_FALSE(SpriteFrameCache::shared().hasSpriteFrame("gamebkgr_0.png"));
  stepFrames(1);
  EXPECT_EQ(scene->loadedSheets(), 8);
  EXPECT_TRUE(SpriteFrameCache::shared().hasSpriteFrame("gamebkgr_0.png"));

  // 8 + 29 = 37, the last sheet, where the bar must be at exactly 100.
  stepFrames(29);
  EXPECT_EQ(scene->loadedSheets(), 37);
  EXPECT_EQ(scene->bar()->percent(), 100);
  EXPECT_TRUE(SpriteFrameCache::shared().hasSpriteFrame("bomb_smoke_29.png"));
}

TEST_F(LoadingFirstLayerTest, OpensTheImmediateMainMenuOnceAfterTheFullBar) {
  stepFrames(37);
  EXPECT_EQ(Director::shared().runningScene(), scene.get());
  EXPECT_FALSE(Director::shared().isSceneChangePending());

  // The 0.25 s pause with the full bar, then a 0.1 s fade to the menu; many frames pass.
  stepFrames(14);
  EXPECT_FALSE(Director::shared().isSceneChangePending());
  stepFrames(3);
  ASSERT_TRUE(Director::shared().isSceneChangePending());
  // The menu already counts as the running scene while the fade is still pending.
  auto* menu = dynamic_cast<MainMenuScene*>(Director::shared().runningScene());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->tag(), MainMenuScene::kImmediateBuildTag);
  EXPECT_TRUE(menu->isBuildFinished()) << "the first menu builds itself at once";
  EXPECT_EQ(scene->loadedSheets(), 37);

  stepFrames(120);
  EXPECT_EQ(Director::shared().runningScene(), menu);
  EXPECT_EQ(Director::shared().outgoingScene(), nullptr);
  EXPECT_EQ(scene->referenceCount(), 1) << "only the test still holds the loader";
}

}  // namespace
