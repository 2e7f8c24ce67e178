#pragma once
// Fixture for the shop, carousel-item and bonus-chest tests: the panel scene of the widget
// tests (a running scene, no missing asset allowed), the sheets the shops and the chest
// take frames from, and the wallet, shop and chest globals put back after each test.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/BigInt.h"
#include "foundation/GameSettings.h"
#include "platform/AudioEngine.h"
#include "platform/Node.h"
#include "platform/SpriteFrameCache.h"
#include "tests/widgets/PanelTestScene.h"

namespace menus_testing {

class ShopTestScene : public widgets_testing::PanelTestScene {
 protected:
  ShopTestScene() {
    for (const char* sheet :
         {"tables scene/table_icon.plist", "chest/chest.plist", "chest/coin.plist"}) {
      platform::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
    }
  }
  ~ShopTestScene() override {
    GameSettings::TotalHumanChip = saved.wallet;
    GameSettings::BladesStatus = saved.blades;
    GameSettings::TablesStatus = saved.tables;
    GameSettings::DeckStatus = saved.decks;
    GameSettings::SelectedBladeIndex = saved.blade;
    GameSettings::SelectedTableIndex = saved.table;
    GameSettings::SelectedDeck = saved.deck;
    GameSettings::SelectedCardback = saved.cardback;
    GameSettings::BonusChestRemainTime = saved.chestTime;
  }

  static std::size_t sounds(std::string_view path) {
    return platform::AudioEngine::shared().effectCount(path);
  }
  static std::size_t clicks() { return sounds("Sounds/button_click.wav"); }

  // Where a node lies in the scene.
  static platform::Vec2 worldPosition(const platform::Node* node) {
    return node->parent()->convertToWorldSpace(node->position());
  }

 private:
  struct Saved {
    BigInt wallet = GameSettings::TotalHumanChip;
    std::vector<BigInt> blades = GameSettings::BladesStatus;
    std::vector<BigInt> tables = GameSettings::TablesStatus;
    std::vector<BigInt> decks = GameSettings::DeckStatus;
    int blade = GameSettings::SelectedBladeIndex;
    int table = GameSettings::SelectedTableIndex;
    int deck = GameSettings::SelectedDeck;
    int cardback = GameSettings::SelectedCardback;
    float chestTime = GameSettings::BonusChestRemainTime;
  } saved;
};

}  // namespace menus_testing
