#pragma once
// The main menu's deck shop: the 9 card faces, bought for chips and chosen into
// GameSettings::SelectedDeck (prices in GameSettings::DeckStatus), and below them a strip of
// the 8 free card backs, chosen into GameSettings::SelectedCardback. Made once and shown by
// the main menu; main thread only.

#include <string_view>
#include <utility>
#include <vector>

#include "foundation/BigInt.h"
#include "menus/ShopPanel.h"
#include "platform/MenuItemToggle.h"

class DeckScene : public ShopPanel {
 public:
  static constexpr int kCardbackCount = 8;

  DeckScene();

  // Bound to every item: its purchase and its choice.
  void BuyDeckItemCallback(int index, BigInt price) { buyItem(index, std::move(price)); }
  void DeckItemSelectedEventCallback(int index) { chooseItem(index); }
  // The check of card back j, which has already switched. The card-back choice is saved with
  // the next save of the settings, not here.
  void DeckItemSelectButtonCallback(int j);

  // Toggle j is card back j; empty until the panel has entered the stage.
  const std::vector<platform::MenuItemToggle*>& cardbackToggles() const { return cardbackToggles_; }

  std::string_view typeName() const override { return "DeckScene"; }

 protected:
  void build() override;
  void bindItem(ScrollMoveItem& item) override;

 private:
  std::vector<platform::MenuItemToggle*> cardbackToggles_;  // each inside its own menu
};
