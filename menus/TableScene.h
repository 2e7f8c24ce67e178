#pragma once
// The main menu's table shop: the 8 designs of the game table, bought for chips and chosen
// into GameSettings::SelectedTableIndex (prices in GameSettings::TablesStatus). Made once and
// shown by the main menu; main thread only.

#include <string_view>
#include <utility>

#include "foundation/BigInt.h"
#include "menus/ShopPanel.h"

class TableScene : public ShopPanel {
 public:
  TableScene();

  // Bound to every item: its purchase and its choice.
  void BuyItemCallback(int index, BigInt price) { buyItem(index, std::move(price)); }
  void BladeItemSelectedEventCallback(int index) { chooseItem(index); }

  std::string_view typeName() const override { return "TableScene"; }

 protected:
  void bindItem(ScrollMoveItem& item) override;
};
