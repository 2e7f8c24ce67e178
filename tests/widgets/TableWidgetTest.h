#pragma once
// Fixture for table widgets: a running scene, the settings and wallet of a new player
// (read from the fresh store, plus the run-time table values), and the sprite sheets the
// seat panels and the jackpot show.

#include <string>

#include "foundation/GameSettings.h"
#include "platform/FileUtils.h"
#include "platform/SpriteFrameCache.h"
#include "tests/support/ActionTestScene.h"

class TableWidgetTest : public platform::testing::ActionTestScene {
 protected:
  TableWidgetTest() {
    GameSettings::LoadGame();
    GameSettings::SelectedBetLimit = 1000;
    GameSettings::SelectedGameLevel = 0;
    platform::FileUtils::shared().setSearchPaths({"medium", "shared"});
    for (const char* sheet : {"gamestate/gamestate.plist", "cardbacks/card_back.plist",
                              "morechip/morechip.plist", "surrender/surrender.plist"}) {
      platform::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
    }
  }
  ~TableWidgetTest() override {
    GameSettings::SelectedBetLimit = 1000;
    GameSettings::SelectedGameLevel = 0;
  }
  // A key of the user-default store ("" when absent).
  std::string stored(const char* key) { return store().getString(key); }
};
