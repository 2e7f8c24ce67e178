/*
 * Sets up the shared shop for the table designs: the constructor hands ShopPanel the picture names
 * and pointers to the live settings, not copies of them, and bindItem routes each item's events to
 * the named handlers.
 */
#include "menus/TableScene.h"

#include <utility>

#include "foundation/GameSettings.h"

TableScene::TableScene()
    : ShopPanel({
          .itemCount = 8,
          .panelBackground = "bladesscene/blades_scene_bkgr.png",
          .title = "tables scene/tablesscene_title",
          .titleHeightFactor = 0.45f,
          .itemBackground = "tables scene/table_item_bkgr.png",
          .itemPicture = "table_icon_%d.png",
          .pictureFromSpriteFrame = true,
          .itemsOnTitleRow = false,
          .prices = &GameSettings::TablesStatus,
          .choice = &GameSettings::SelectedTableIndex,
      }) {}

void TableScene::bindItem(ScrollMoveItem& item) {
  item.buyCallback = [this](int index, BigInt price) { BuyItemCallback(index, std::move(price)); };
  // The second argument is dropped because a choice needs the index alone.
  item.itemSelectedCallback = [this](int index, BigInt) { BladeItemSelectedEventCallback(index); };
}
