#pragma once
// Fixture for the profile, first-run and side-popup tests: the panel scene of the widget
// tests (a running scene, no missing asset allowed), the avatar sheet with the throwable
// buttons, and the seat, wallet and host-result globals these panels read and write put
// back after each test.

#include <string>
#include <vector>

#include "foundation/BigInt.h"
#include "foundation/GameSettings.h"
#include "platform/AudioEngine.h"
#include "platform/Node.h"
#include "platform/SpriteFrameCache.h"
#include "tests/widgets/PanelTestScene.h"

namespace menus_testing {

class ProfileTestScene : public widgets_testing::PanelTestScene {
 protected:
  ProfileTestScene() {
    platform::SpriteFrameCache::shared().addSpriteFramesWithFile("players/player_avatar.plist");
    GameSettings::PlayerNames = {"Player Human", "Player Machine", "Player Machine",
                                 "Player Machine"};
    GameSettings::PlayerAvatars = {0, 1, 2, 3};
    GameSettings::TotalHumanChip = BigInt(100000);
    GameSettings::MissingMoney = BigInt(0);
  }
  ~ProfileTestScene() override {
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
  // Where a node lies in the scene.
  static platform::Vec2 worldPosition(const platform::Node* node) {
    return node->parent()->convertToWorldSpace(node->position());
  }

  std::vector<std::string> journal;

 private:
  struct Saved {
    std::vector<std::string> names = GameSettings::PlayerNames;
    std::vector<int> avatars = GameSettings::PlayerAvatars;
    BigInt wallet = GameSettings::TotalHumanChip;
    BigInt missing = GameSettings::MissingMoney;
    int shareIndex = GameSettings::ShareIndex;
    bool videoLoaded = GameSettings::IsRewardedVideoAdLoaded;
  } saved;
};

}  // namespace menus_testing
