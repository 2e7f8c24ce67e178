/*
 * Configures a ShopPanel for blades and routes each item's purchase and choice to the panel's
 * buyItem and chooseItem; prices and choice are passed as addresses, so the panel works on the
 * GameSettings values themselves.
 */
#include "menus/BladeScene.h"

#include <utility>

#include "foundation/GameSettings.h"

BladeScene::BladeScene()
    : ShopPanel({
          .itemCount = 12,
          .panelBackground = "bladesscene/blades_scene_bkgr.png",
          .title = "bladesscene/bladescene_title",
          .titleHeightFactor = 0.45f,
          .itemBackground = "bladesscene/blade_item_bkgr.png",
          .itemPicture = "bladesscene/demo_blade_%d.png",
          .pictureFromSpriteFrame = false,
          .itemsOnTitleRow = false,
          .prices = &GameSettings::BladesStatus,
          .choice = &GameSettings::SelectedBladeIndex,
      }) {}

void BladeScene::bindItem(ScrollMoveItem& item) {
  // Both handlers capture this, so the panel must outlive the item's use of them.
  item.buyCallback = [this](int index, BigInt price) {
    BuyBladeItemCallback(index, std::move(price));
  };
  item.itemSelectedCallback = [this](int index, BigInt) { BladeItemSelectedEventCallback(index); };
}
