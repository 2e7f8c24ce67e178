#pragma once
// The design shared by the main menu's three shops (blades, table designs, decks): a
// carousel of ScrollMoveItem pages between two arrows, one item at a time, where a locked
// item is bought for chips and an owned one chosen. The prices and the choice live in
// GameSettings; a purchase is reported to the owner through unlockCallback (which charges
// the wallet) and stored and saved here, a choice is stored and saved here. Each shop is
// made once by the main menu, which shows and hides it. Main thread only.

#include <functional>
#include <string_view>
#include <vector>

#include "foundation/BigInt.h"
#include "menus/ScrollMoveItem.h"
#include "platform/MenuItemSprite.h"
#include "platform/Node.h"
#include "platform/Sprite.h"
#include "platform/Vec2.h"

class ShopPanel : public platform::Node {
 public:
  // What tells one shop from another.
  struct Look {
    int itemCount;
    const char* panelBackground;
    const char* title;  // base name of the language picture
    float titleHeightFactor;
    const char* itemBackground;
    const char* itemPicture;  // printf pattern with the item's index
    bool pictureFromSpriteFrame;
    bool itemsOnTitleRow;  // the row below the title instead of the centre row
    std::vector<BigInt>* prices;
    int* choice;
  };

  // Unbound callbacks are skipped. unlockCallback gets the item's index and the negated
  // price, before the purchase is stored; closeCallback runs after the panel hid itself.
  std::function<void(int index, BigInt amount)> unlockCallback;
  std::function<void()> closeCallback;

  void closeButtonCallback();
  void moveLeftSelectItemCallback();
  void moveRightSelectItemCallback();
  // Enables the arrows that lead somewhere from currentIndex.
  void updateMoveButtons();
  // Reloads the title and the unlock buttons for GameSettings::SelectedLanguage.
  void LanguageChange();

  int currentIndex() const { return currentIndex_; }
  int lastIndex() const { return look_.itemCount - 1; }
  platform::Vec2 centerPos() const { return centerPos_; }
  const std::vector<ScrollMoveItem*>& shopItems() const { return shopItems_; }
  // The built parts; null until the panel has entered the stage.
  platform::MenuItemSprite* moveLeftButton() const { return moveLeftButton_.get(); }
  platform::MenuItemSprite* moveRightButton() const { return moveRightButton_.get(); }
  platform::Sprite* titleSprite() const { return titleSprite_.get(); }

 protected:
  explicit ShopPanel(Look look) : look_(look) {}

  void build() override;

  // The purchase and the choice of an item: the work of each shop's named handlers.
  void buyItem(int index, BigInt price);
  void chooseItem(int index);
  // Binds the item's two callbacks to the shop's named handlers.
  virtual void bindItem(ScrollMoveItem& item) = 0;

  // The row of the arrows and items, known once the panel is built.
  float rowY() const { return rowY_; }

 private:
  // Slides the shown item out by direction x its width and the next one in after it.
  void slide(int direction);
  // Whether the stored price list marks the item owned.
  bool isStoredOwned(int index) const;

  Look look_;
  platform::RefPtr<platform::MenuItemSprite> moveLeftButton_;
  platform::RefPtr<platform::MenuItemSprite> moveRightButton_;
  platform::RefPtr<platform::Sprite> titleSprite_;
  platform::Vec2 centerPos_;
  std::vector<ScrollMoveItem*> shopItems_;  // children of the panel
  int currentIndex_ = 0;
  float rowY_ = 0;
};
