/*
 * Configures a ShopPanel for decks and adds a strip of card backs below its item row. The decks go
 * through the panel's buying and choosing, while the card backs have no price: a tap writes
 * GameSettings::SelectedCardback directly. Their toggles act as a radio group, kept in
 * cardbackToggles_ by card back index, with DeckItemSelectButtonCallback clearing the one chosen
 * before.
 */
#include "menus/DeckScene.h"

#include <cstddef>
#include <cstdio>

#include "foundation/GameSettings.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "widgets/WidgetKit.h"

using platform::RefPtr;

DeckScene::DeckScene()
    : ShopPanel({
          .itemCount = 9,
          .panelBackground = "deckscene/deck_scene_bkgr.png",
          .title = "deckscene/deckscene_title",
          .titleHeightFactor = 0.485f,
          .itemBackground = "deckscene/deck_icon_bkgr.png",
          .itemPicture = "deckscene/deck_icon_%d.png",
          .pictureFromSpriteFrame = false,
          .itemsOnTitleRow = true,
          .prices = &GameSettings::DeckStatus,
          .choice = &GameSettings::SelectedDeck,
      }) {}

void DeckScene::bindItem(ScrollMoveItem& item) {
  item.buyCallback = [this](int index, BigInt price) {
    BuyDeckItemCallback(index, std::move(price));
  };
  item.itemSelectedCallback = [this](int index, BigInt) { DeckItemSelectedEventCallback(index); };
}

void DeckScene::build() {
  // Must run first, as the layout below reads the panel's centre, row position and first item.
  ShopPanel::build();

  const float cx = centerPos().x;
  const float iconHeight = shopItems().front()->contentSize().height;
  RefPtr<platform::Sprite> strip = WidgetKit::pictureSprite("deckscene/cardback_icons_bkgr.png");
  const platform::Size stripSize = strip->contentSize();
  strip->setPosition(cx, rowY() - 0.5f * iconHeight - 0.35f * stripSize.height);
  addChild(strip, 0);

  // The slots share 92.5% of the strip, and firstX is the centre of the first. With a strip 1000
  // wide and five slots, each is 185 wide and the centres run from cx - 370 to cx + 370.
  const float slotWidth = 0.925f * stripSize.width / kCardbackCount;
  const float firstX = cx - 0.5f * 0.925f * stripSize.width + 0.5f * slotWidth;
  char picture[64];
  for (int j = 0; j < kCardbackCount; ++j) {
    std::snprintf(picture, sizeof picture, "deckscene/card_back_icon_%d.png", j);
    RefPtr<platform::Sprite> icon = WidgetKit::pictureSprite(picture);
    const float iconBackHeight = icon->contentSize().height;
    icon->setPosition(firstX + static_cast<float>(j) * slotWidth,
                      strip->positionY() + 0.25f * iconBackHeight);
    addChild(icon, 1);

    // Index 0 is the unticked picture and index 1 the ticked one; each shows the other while
    // pressed.
    RefPtr<platform::MenuItemToggle> toggle = platform::MenuItemToggle::create(
        {WidgetKit::pictureButton("buttons/btn_check_disable.png", "buttons/btn_check_active.png",
                                  {}),
         WidgetKit::pictureButton("buttons/btn_check_active.png", "buttons/btn_check_disable.png",
                                  {})},
        [this, j](platform::MenuItem*) { DeckItemSelectButtonCallback(j); });
    toggle->setPosition(icon->positionX(), strip->positionY() - 0.5f * iconBackHeight);
    RefPtr<platform::Menu> menu = platform::Menu::create({toggle});
    menu->setPosition(0, 0);
    addChild(menu, 10);
    cardbackToggles_.push_back(toggle.get());
    if (j == GameSettings::SelectedCardback) toggle->setSelectedIndex(1);
  }
}

void DeckScene::DeckItemSelectButtonCallback(int j) {
  const int current = GameSettings::SelectedCardback;
  // The tap has already flipped the toggle, so tapping the current card back would untick it; it
  // is ticked again to keep one chosen.
  if (j == current) {
    cardbackToggles_[static_cast<std::size_t>(j)]->setSelectedIndex(1);
    return;
  }
  // A stored index outside the strip has no toggle to clear.
  if (current >= 0 && current < kCardbackCount) {
    cardbackToggles_[static_cast<std::size_t>(current)]->setSelectedIndex(0);
  }
  GameSettings::SelectedCardback = j;
}
