#pragma once
// Fixture for the tests of the options panel, the bet slider, the unfinished-hand popup and
// the bouncing menu item: the panel test scene, with the wallet, bet and mode globals that
// these panels read and write put back after each test, the game's scenes registered (Start
// and Continue open the real table), and helpers to tap and drag.

#include <gtest/gtest.h>

#include <string_view>

#include "foundation/BigInt.h"
#include "foundation/GameSettings.h"
#include "platform/AudioEngine.h"
#include "platform/Director.h"
#include "platform/InputDispatcher.h"
#include "platform/Node.h"
#include "tests/support/GameSceneWiring.h"
#include "tests/widgets/PanelTestScene.h"

namespace menus_testing {

class OptionsTestScene : public widgets_testing::PanelTestScene {
 protected:
  OptionsTestScene() { platform::testing::wireGameScenes(); }
  ~OptionsTestScene() override {
    GameSettings::TotalHumanChip = saved.wallet;
    GameSettings::SelectedBetLimit = saved.bet;
    GameSettings::GiveUpMoney = saved.giveUp;
    GameSettings::FavoriteGameMode = saved.gameMode;
    GameSettings::FavoriteTableMode = saved.tableMode;
    GameSettings::SelectedGameLevel = saved.level;
  }

  static int clicks() {
    return static_cast<int>(platform::AudioEngine::shared().effectCount("Sounds/button_click.wav"));
  }
  // Runs the frame loop for the given seconds in steps of dt.
  void advance(double seconds, double dt = 1.0 / 120.0) {
    stepFrames(static_cast<int>(seconds / dt + 0.5), dt);
  }
  // The world position of a node's anchor.
  static platform::Vec2 worldPosition(const platform::Node& node) {
    return node.parent()->convertToWorldSpace(node.position());
  }
  static void tapAt(platform::Vec2 world) { platform::InputDispatcher::shared().tap(world); }
  // Whether the game table is the running scene (or the one fading in).
  static bool tableIsRunning() {
    const platform::Scene* running = platform::Director::shared().runningScene();
    return running && running->typeName() == "GamePlayScene";
  }

 private:
  struct Saved {
    BigInt wallet = GameSettings::TotalHumanChip;
    BigInt bet = GameSettings::SelectedBetLimit;
    BigInt giveUp = GameSettings::GiveUpMoney;
    int gameMode = GameSettings::FavoriteGameMode;
    int tableMode = GameSettings::FavoriteTableMode;
    int level = GameSettings::SelectedGameLevel;
  } saved;
};

}  // namespace menus_testing
