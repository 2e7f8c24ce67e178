// The game's start-up as the host runs it: the application, the loading scene, the first
// main menu.
#include <gtest/gtest.h>

#include "foundation/GameApplication.h"
#include "foundation/GameSettings.h"
#include "menus/LoadingFirstLayer.h"
#include "menus/MainMenuScene.h"
#include "platform/Director.h"
#include "platform/SpriteFrameCache.h"
#include "tests/menus/MainMenuFixture.h"
#include "widgets/GamePlaySettingsLayer.h"

namespace {

using platform::Director;

class StartUpTest : public menus_testing::MainMenuFixture {
 protected:
  StartUpTest() {
    // With the frame cache emptied, the loading scene has to bring in its sheets itself and cannot
    // profit from frames left by the fixture.
    platform::SpriteFrameCache::shared().removeSpriteFrames();
    GameSettings::Total100Hand = 0;
    GameSettings::EnableEffects = false;
    // Saved with effects off, yet they are expected on after launch, so the start-up must turn
    // them on whatever was stored.
    GameSettings::SaveGame();
  }
};

TEST_F(StartUpTest, ANewPlayerReachesTheMainMenuWithTheSettingsOpen) {
  GameApplication app(
      [] { return platform::RefPtr<platform::Scene>(LoadingFirstLayer::createScene()); });
  ASSERT_TRUE(app.launch());
  EXPECT_EQ(Director::shared().runningScene()->typeName(), "LoadingFirstLayer");
  EXPECT_TRUE(GameSettings::EnableEffects);

  // 37 sheets, the 0.25 s pause and the 0.1 s fade.
  stepFrames(37 + 15 + 8);
  // At 60 frames a second 0.25 s is 15 frames and 0.1 s is 6, so the 8 leave two to spare. The
  // cast gives null if the loading scene is still running.
  auto* menu = dynamic_cast<MainMenuScene*>(Director::shared().runningScene());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Director::shared().outgoingScene(), nullptr);
  EXPECT_TRUE(menu->isBuildFinished());
  EXPECT_TRUE(menu->settingsPanel()->isVisible()) << "no hand played yet";
  EXPECT_FALSE(menu->menu()->isEnabled());
}

}  // namespace
