/*
 * Builds a shop carousel from the settings in look_ and keeps the stored prices and choice in step
 * with its pages. All pages sit on the same spot with one visible, and the arrows go through
 * slide(), which moves two neighbours and updates currentIndex_. buyItem() and chooseItem() work
 * on the lists that look_ points to, while each page holds its own copy of the prices. Both
 * pointers are used without a null check, so they must be set before the panel is built.
 */
#include "menus/ShopPanel.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <utility>

#include "foundation/GameSettings.h"
#include "platform/Director.h"
#include "platform/LayerColor.h"
#include "platform/Menu.h"
#include "widgets/WidgetKit.h"

using platform::MenuItem;
using platform::RefPtr;
using platform::Size;
using platform::Vec2;

namespace {

constexpr char kMoveActive[] = "bladesscene/btn_move_active.png";
constexpr char kMoveDisable[] = "bladesscene/btn_move_disable.png";

RefPtr<platform::MenuItemSprite> arrow(platform::MenuItem::Callback callback) {
  return platform::MenuItemSprite::createWithFiles(kMoveActive, kMoveDisable, kMoveDisable,
                                                   std::move(callback));
}

}  // namespace

void ShopPanel::build() {
  platform::Director& director = platform::Director::shared();
  const Size visible = director.visibleSize();
  const Vec2 origin = director.visibleOrigin();
  centerPos_ = Vec2(visible.width / 2 + origin.x, visible.height / 2 + origin.y);
  const float cx = centerPos_.x;
  const float cy = centerPos_.y;

  addChild(platform::LayerColor::create({128, 128, 128, 200}, visible), 0);

  RefPtr<platform::Sprite> background = WidgetKit::pictureSprite(look_.panelBackground);
  background->setPosition(centerPos_);
  addChild(background, 0);
  const Size bg = background->contentSize();

  RefPtr<platform::MenuItemSprite> close =
      WidgetKit::pictureButton("options/btn_close_active.png", "options/btn_close_disable.png",
                               [this](MenuItem*) { closeButtonCallback(); });
  // The button's middle lies 0.35 of its size inside the corner, so it overhangs the background by
  // 0.15: a button 60 wide sticks out by 9.
  close->setPosition(cx + 0.5f * bg.width - 0.35f * close->contentSize().width,
                     cy + 0.5f * bg.height - 0.35f * close->contentSize().height);

  titleSprite_ = WidgetKit::pictureSprite(GameSettings::GetLanguageFilepath(look_.title));
  const float titleHeight = titleSprite_->contentSize().height;
  titleSprite_->setPosition(visible.width / 2,
                            cy + look_.titleHeightFactor * bg.height - 0.5f * titleHeight);
  addChild(titleSprite_, 0);

  moveLeftButton_ = arrow([this](MenuItem*) { moveLeftSelectItemCallback(); });
  moveRightButton_ = arrow([this](MenuItem*) { moveRightSelectItemCallback(); });
  if (look_.itemsOnTitleRow) {
    // This sprite is made only to measure the item background, as the pages do not exist yet. With
    // the title at 500 and 40 high and an icon 200 high, the row lands at 500 - 14 - 100 = 386.
    const float iconHeight = WidgetKit::pictureSprite(look_.itemBackground)->contentSize().height;
    rowY_ = titleSprite_->positionY() - 0.35f * titleHeight - 0.5f * iconHeight;
  } else {
    rowY_ = cy - 0.25f * moveLeftButton_->contentSize().height;
  }
  moveLeftButton_->setPosition(cx - 0.5f * bg.width + 0.75f * moveLeftButton_->contentSize().width,
                               rowY_);
  moveRightButton_->setPosition(
      cx + 0.5f * bg.width - 0.75f * moveRightButton_->contentSize().width, rowY_);
  moveRightButton_->setRotation(180);
  RefPtr<platform::Menu> menu = platform::Menu::create({close, moveLeftButton_, moveRightButton_});
  menu->setPosition(0, 0);
  addChild(menu, 10);

  const std::vector<BigInt>& prices = *look_.prices;
  // A stored choice outside the list is pulled to the nearest end for display, and the stored
  // value is left as it is. The panel needs at least one item, because the chosen page is indexed
  // below.
  const int choice = std::clamp(*look_.choice, 0, lastIndex());
  currentIndex_ = choice;
  char picture[256];
  for (int i = 0; i < look_.itemCount; ++i) {
    RefPtr<ScrollMoveItem> item = platform::makeRef<ScrollMoveItem>(look_.itemBackground);
    // Adding the page comes before the calls below because it is built on entering the stage: the
    // picture's height needs its size, and setPriceUnlockStatus() does nothing without the unlock
    // button.
    addChild(item, 0);
    item->setPosition(centerPos_);
    item->setPositionY(rowY_);
    item->setVisible(i == currentIndex_);
    item->setCascadeOpacityEnabled(true);
    // itemPicture is a printf format that must take exactly one int, the item's index.
    std::snprintf(picture, sizeof picture, look_.itemPicture, i);
    item->setItemFilePath(picture, 0.125f, look_.pictureFromSpriteFrame);
    // The list keeps plain pointers, so pages must stay children of the panel for as long as it is
    // used.
    shopItems_.push_back(item.get());
    item->itemIndex = i;
    const auto entry = static_cast<std::size_t>(i);
    item->setPriceUnlockStatus(entry < prices.size() ? prices[entry] : BigInt(0));
    item->SetPriceStatus(prices);
    bindItem(*item);
    item->selectedIndex = choice;
  }
  shopItems_[static_cast<std::size_t>(choice)]->SetSelectedItem(1);
  updateMoveButtons();
}

void ShopPanel::updateMoveButtons() {
  if (!moveLeftButton_) return;
  moveLeftButton_->setEnabled(currentIndex_ != 0);
  moveRightButton_->setEnabled(currentIndex_ != lastIndex());
}

void ShopPanel::moveRightSelectItemCallback() {
  WidgetKit::playButtonClick();
  // slide() indexes the pages without a range check, so both handlers have to stop at the ends.
  if (currentIndex_ >= lastIndex()) return;
  slide(-1);
}

void ShopPanel::moveLeftSelectItemCallback() {
  WidgetKit::playButtonClick();
  if (currentIndex_ <= 0) return;
  slide(+1);
}

// The direction is that of the pages, opposite to the index. A step right passes -1: with pages
// 300 wide and index 1, page 1 leaves by -300, the index becomes 1 - (-1) = 2, and page 2 enters
// from 300 right of the centre.
void ShopPanel::slide(int direction) {
  ScrollMoveItem* outgoing = shopItems_[static_cast<std::size_t>(currentIndex_)];
  const float dx = static_cast<float>(direction) * outgoing->contentSize().width;
  outgoing->slideOut(dx);
  currentIndex_ -= direction;
  shopItems_[static_cast<std::size_t>(currentIndex_)]->slideIn(centerPos_.x, dx);
  updateMoveButtons();
}

// Reads the stored list and not a page's copy, which a page also sets to 0 when no purchase was
// stored.
bool ShopPanel::isStoredOwned(int index) const {
  const std::vector<BigInt>& prices = *look_.prices;
  const auto entry = static_cast<std::size_t>(index);
  return index >= 0 && entry < prices.size() && prices[entry] == BigInt(0);
}

void ShopPanel::buyItem(int index, BigInt price) {
  if (!unlockCallback) return;
  const auto entry = static_cast<std::size_t>(index);
  // Only a stored price is ever charged, and only once.
  if (index < 0 || entry >= look_.prices->size() || isStoredOwned(index)) return;
  // The price is passed on negated, as a change to the chips: 20,000 becomes -20,000.
  unlockCallback(index, -price);
  (*look_.prices)[entry] = BigInt(0);
  // Saving last puts the entry set to 0 and any settings changed by unlockCallback into the same
  // save.
  GameSettings::SaveGame();
}

void ShopPanel::chooseItem(int index) {
  // An item shown as owned whose purchase was never stored (no owner to charge) cannot
  // become the choice.
  if (!isStoredOwned(index)) {
    // The tap has already switched this page's toggle to checked, so it is set back.
    shopItems_[static_cast<std::size_t>(index)]->SetSelectedItem(0);
    return;
  }
  const int old = std::clamp(*look_.choice, 0, lastIndex());
  // Only the old page needs a change here, since the tapped one is already checked. The old choice
  // is clamped as in build(), so that it names the page that was shown as chosen.
  shopItems_[static_cast<std::size_t>(old)]->SetSelectedItem(0);
  *look_.choice = index;
  GameSettings::SaveGame();
  // Every page gets the new index, because each compares it with its own to tell a tap on the
  // chosen item from a new choice.
  for (ScrollMoveItem* item : shopItems_) item->selectedIndex = index;
}

void ShopPanel::closeButtonCallback() {
  setVisible(false);
  if (closeCallback) closeCallback();
  WidgetKit::playButtonClick();
}

void ShopPanel::LanguageChange() {
  // Before build() the title is null and the page list is empty, so a call then does nothing.
  if (titleSprite_) titleSprite_->setTexture(GameSettings::GetLanguageFilepath(look_.title));
  for (ScrollMoveItem* item : shopItems_) item->LanguageChange();
}
