#pragma once
// The main menu's blade shop: the 12 blade trails that cut the cards, bought for chips and
// chosen into GameSettings::SelectedBladeIndex (prices in GameSettings::BladesStatus). Made
// once and shown by the main menu; main thread only.

#include <string_view>
#include <utility>

#include "foundation/BigInt.h"
#include "menus/ShopPanel.h"

class BladeScene : public ShopPanel {
 public:
  BladeScene();

  // Bound to every item: its purchase and its choice.
  void BuyBladeItemCallback(int index, BigInt price) { buyItem(index, std::move(price)); }
  void BladeItemSelectedEventCallback(int index) { chooseItem(index); }

  std::string_view typeName() const override { return "BladeScene"; }

 protected:
  void bindItem(ScrollMoveItem& item) override;
};
