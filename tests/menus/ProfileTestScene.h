#pragma once
// Fixture for the profile, first-run and side-popup tests: a running scene, the sprite
// sheets these panels take frames from, and the settings globals they read and write put
// back after each test. A picture the panels name that the assets lack fails the test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/BigInt.h"
#include "foundation/GameSettings.h"
#include "platform/AudioEngine.h"
#include "platform/Director.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/SpriteFrameCache.h"
#include "tests/support/PlatformTest.h"

namespace menus_testing {

class ProfileTestScene : public platform::testing::PlatformTest {
 protected:
  ProfileTestScene() : scene(platform::Scene::create()) {
    platform::Director::shared().runWithScene(scene);
    for (const char* sheet : {"players/player_avatar.plist", "morechip/morechip.plist"}) {
      platform::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
    }
    GameSettings::EnableEffects = true;
    GameSettings::SelectedLanguage = 0;
    GameSettings::PlayerNames = {"Player Human", "Player Machine", "Player Machine",
                                 "Player Machine"};
    GameSettings::PlayerAvatars = {0, 1, 2, 3};
    GameSettings::TotalHumanChip = BigInt(100000);
    GameSettings::MissingMoney = BigInt(0);
  }
  ~ProfileTestScene() override {
    EXPECT_EQ(platform::Log::count("missing asset"), 0u)
        << "a picture the panels name is not in the assets";
    GameSettings::EnableEffects = saved.effects;
    GameSettings::SelectedLanguage = saved.language;
    GameSettings::PlayerNames = saved.names;
    GameSettings::PlayerAvatars = saved.avatars;
    GameSettings::TotalHumanChip = saved.wallet;
    GameSettings::MissingMoney = saved.missing;
    GameSettings::ShareIndex = saved.shareIndex;
    GameSettings::IsRewardedVideoAdLoaded = saved.videoLoaded;
  }

  void step(double seconds) { platform::Director::shared().step(seconds); }
  static int clicks() {
    return static_cast<int>(platform::AudioEngine::shared().effectCount("Sounds/button_click.wav"));
  }
  static platform::Vec2 worldPosition(const platform::Node* node) {
    return node->parent()->convertToWorldSpace(node->position());
  }

  platform::RefPtr<platform::Scene> scene;
  std::vector<std::string> journal;

 private:
  struct Saved {
    bool effects = GameSettings::EnableEffects;
    int language = GameSettings::SelectedLanguage;
    std::vector<std::string> names = GameSettings::PlayerNames;
    std::vector<int> avatars = GameSettings::PlayerAvatars;
    BigInt wallet = GameSettings::TotalHumanChip;
    BigInt missing = GameSettings::MissingMoney;
    int shareIndex = GameSettings::ShareIndex;
    bool videoLoaded = GameSettings::IsRewardedVideoAdLoaded;
  } saved;
};

}  // namespace menus_testing
