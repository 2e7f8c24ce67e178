#pragma once
// Fixture for the main menu tests: the settings globals of a new player (Total100Hand set
// to 1 so that the settings panel does not open by itself unless a test asks), every sprite
// sheet loaded, the game's scenes registered as at start-up, and helpers that start a menu
// and step its build.

#include <gtest/gtest.h>

#include <string>

#include "foundation/GameSettings.h"
#include "menus/LoadingFirstLayer.h"
#include "menus/MainMenuScene.h"
#include "platform/AudioEngine.h"
#include "platform/Director.h"
#include "platform/Log.h"
#include "platform/SpriteFrameCache.h"
#include "tests/support/GameSceneWiring.h"
#include "tests/support/PlatformTest.h"

namespace menus_testing {

inline void resetSettingsGlobals() {
  GameSettings::LoadGame();
  GameSettings::IsRewardedVideoAdLoaded = false;
  GameSettings::RewardedAdsDelayTime = 0;
  GameSettings::RewardedChip = 0;
  GameSettings::ShareRewardedChip = 0;
  GameSettings::GiveUpMoney = 0;
  GameSettings::SelectedGameLevel = 0;
}

class MainMenuFixture : public platform::testing::PlatformTest {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr const char* kChipSound = "Sounds/chip_update.wav";
  static constexpr const char* kClick = "Sounds/button_click.wav";

  MainMenuFixture() {
    platform::testing::wireGameScenes();
    resetSettingsGlobals();
    GameSettings::Total100Hand = 1;
    GameSettings::FirstTimeCount = 2;
    // Every sheet, as the start-up loader leaves the cache for the first menu.
    platform::RefPtr<LoadingFirstLayer> loader = platform::makeRef<LoadingFirstLayer>();
    loader->addResources();
    for (const std::string& sheet : loader->sheets()) {
      platform::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
    }
  }
  ~MainMenuFixture() override {
    EXPECT_EQ(platform::Log::count("missing asset"), 0u)
        << "a picture the menu names is not in the assets";
    resetSettingsGlobals();
  }

  // A new menu with the tag (none when tag is kNoTag), run as the first scene.
  MainMenuScene* startMenu(int tag) {
    platform::RefPtr<MainMenuScene> menu = MainMenuScene::createScene();
    if (tag != platform::Node::kNoTag) menu->setTag(tag);
    platform::Director::shared().runWithScene(menu);
    return menu.get();
  }
  MainMenuScene* startImmediateMenu() { return startMenu(MainMenuScene::kImmediateBuildTag); }
  // A staged menu stepped until its build has ended.
  MainMenuScene* startStagedMenu(int tag = platform::Node::kNoTag) {
    MainMenuScene* menu = startMenu(tag);
    stepUntilBuilt(menu);
    return menu;
  }
  void stepUntilBuilt(MainMenuScene* menu) {
    // The whole staged build lasts under 2 s of frames.
    for (int i = 0; i < 240 && !menu->isBuildFinished(); ++i) stepFrames(1, kFrame);
    ASSERT_TRUE(menu->isBuildFinished());
  }
  // A saved unfinished hand whose give-up costs (or, damaged, pays) the stored amount.
  void saveHand(const char* giveUpMoney) {
    store().setBool("game_key_have_save_data", true);
    for (int i = 1; i <= 5; ++i) store().setString("game_key_save_data_" + std::to_string(i), "x");
    store().setString("game_key_give_up_money", giveUpMoney);
  }
  static std::size_t effectCount(const char* path) {
    return platform::AudioEngine::shared().effectCount(path);
  }
};

}  // namespace menus_testing
