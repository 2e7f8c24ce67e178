/*
 * Builds one carousel page and runs its purchase, choice and slide. The entry of priceStatus_ at
 * itemIndex decides what a tap does: zero lets the check toggle report a choice, a positive price
 * lets the unlock button buy. setPriceUnlockStatus changes only what is shown, so the owner has to
 * keep it in step with SetPriceStatus. The check images have an opacity of their own, which
 * SetSelectedItem can drop to 0 and ResetItem or a slide's fade restores.
 */
#include "menus/ScrollMoveItem.h"

#include <cstddef>
#include <utility>

#include "foundation/GameSettings.h"
#include "menus/LanguageButton.h"
#include "platform/ActionInstant.h"
#include "platform/ActionMove.h"
#include "platform/ActionProperty.h"
#include "platform/ActionTiming.h"
#include "platform/Director.h"
#include "platform/Sprite.h"
#include "widgets/WidgetKit.h"

using platform::Color3B;
using platform::MenuItem;
using platform::RefPtr;
using platform::Size;

namespace {

constexpr char kCheckActive[] = "buttons/btn_check_active.png";
constexpr char kCheckDisable[] = "buttons/btn_check_disable.png";
constexpr char kUnlockActive[] = "bladesscene/btn_unlock_active";
constexpr char kUnlockDisable[] = "bladesscene/btn_unlock_disable";
constexpr char kPriceFont[] = "fonts/times.ttf";
constexpr float kPriceFontSize = 28;

const Color3B kWhite{255, 255, 255};
constexpr double kSlideSeconds = 0.25;

// Tint to colour, hold, tint back to white: 0.75 s in all.
RefPtr<platform::Action> flash(Color3B colour) {
  // Ends on white because a white tint shows the picture's own colours.
  return platform::Sequence::create({
      platform::TintTo::create(0.25, colour),
      platform::Delay::create(0.25),
      platform::TintTo::create(0.25, kWhite),
  });
}

}  // namespace

ScrollMoveItem::ScrollMoveItem(std::string backgroundFile)
    : backgroundFile_(std::move(backgroundFile)) {}

// The background sits at (0, 0), so the other parts are placed relative to that point. Its size
// becomes the page's size, which setItemFilePath later needs for its height fraction.
void ScrollMoveItem::build() {
  RefPtr<platform::Sprite> background = WidgetKit::pictureSprite(backgroundFile_);
  background->setPosition(0, 0);
  addChild(background, 0);
  background->runAction(platform::TintTo::create(0.5, kWhite));
  const Size itemSize = background->contentSize();
  setContentSize(itemSize);

  // The two images use the same pair of pictures in opposite order. Their own handlers are empty
  // because the toggle around them handles the tap; the unchecked image comes first there, which
  // makes index 0 mean not chosen.
  checkedImage_ = WidgetKit::pictureButton(kCheckActive, kCheckDisable, {});
  uncheckedImage_ = WidgetKit::pictureButton(kCheckDisable, kCheckActive, {});
  checkToggle_ = platform::MenuItemToggle::create(
      {uncheckedImage_, checkedImage_}, [this](MenuItem*) { ItemSelectButtonCallback(); });
  const float toggleHeight = checkToggle_->contentSize().height;
  // Puts the toggle's lower edge 0.4 of the item's height below the middle: for an item 400 high
  // and a toggle 60 high the position is -130 and the edge -160.
  checkToggle_->setPosition(0, 0.5f * toggleHeight - 0.4f * itemSize.height);

  unlockButton_ = LanguageButton::create(kUnlockActive, kUnlockDisable,
                                         [this](MenuItem*) { BuyItemButtonCallback(); });
  // Leaves a quarter of the toggle's height between its top edge and the unlock button.
  unlockButton_->setPosition(0, checkToggle_->positionY() + 0.75f * toggleHeight +
                                    0.5f * unlockButton_->contentSize().height);

  buttonMenu_ = platform::Menu::create({checkToggle_, unlockButton_});
  buttonMenu_->setPosition(0, 0);
  // The buttons fade with the page when the owner lets its opacity cascade.
  buttonMenu_->setCascadeOpacityEnabled(true);
  addChild(buttonMenu_, 10);
}

void ScrollMoveItem::setItemFilePath(std::string file, float heightFraction, bool fromSpriteFrame) {
  RefPtr<platform::Sprite> picture =
      fromSpriteFrame ? WidgetKit::frameSprite(file) : WidgetKit::pictureSprite(file);
  picture->setPosition(0, heightFraction * contentSize().height);
  addChild(picture, 0, kPictureTag);
}

void ScrollMoveItem::SetPriceStatus(const std::vector<BigInt>& list) {
  // priceStatus() hands out this very list, so a caller may pass it back; there is nothing to copy
  // then.
  if (&list != &priceStatus_) priceStatus_ = list;
}

// Before the build the price is dropped, not remembered, so the owner has to call this once the
// item is on the stage.
void ScrollMoveItem::setPriceUnlockStatus(BigInt price) {
  if (!unlockButton_) return;
  if (price == BigInt(0)) {
    unlockButton_->setVisible(false);
    return;
  }
  // Appended, not "literal" + string: GCC 12 at -O3 warns of a false overlap.
  const std::string text = std::string("$").append(price.toDotFormat(false));
  if (priceLabel_) {
    priceLabel_->setString(text);
  } else {
    priceLabel_ = platform::LabelTTF::create(
        text, kPriceFont, kPriceFontSize * platform::Director::shared().contentScaleFactor());
    addChild(priceLabel_, 0);
  }
  priceLabel_->setVisible(true);
  unlockButton_->setVisible(true);
  // Placed after the text is set, because the position depends on the label's height; 0.65 of it
  // leaves a gap of 0.15 above the button.
  priceLabel_->setPosition(0, unlockButton_->positionY() +
                                  0.5f * unlockButton_->contentSize().height +
                                  0.65f * priceLabel_->contentSize().height);
}

// The sign test matters because a negative index turns into a huge one in the cast. With the list
// {0, 5000}, item 0 is owned and item 1 locked; item 2 has no entry, so it is not owned, yet
// ownPrice gives 0 and it cannot be bought either.
bool ScrollMoveItem::isOwned() const {
  const auto index = static_cast<std::size_t>(itemIndex);
  return itemIndex >= 0 && index < priceStatus_.size() && priceStatus_[index] == BigInt(0);
}

BigInt ScrollMoveItem::ownPrice() const {
  const auto index = static_cast<std::size_t>(itemIndex);
  return itemIndex >= 0 && index < priceStatus_.size() ? priceStatus_[index] : BigInt(0);
}

// A wallet equal to the price is enough. The chips are not taken here: that is left to the owner
// through buyCallback.
void ScrollMoveItem::BuyItemButtonCallback() {
  const BigInt price = ownPrice();
  // An owned item (or one without a price) costs nothing and is never bought again, and
  // a price below zero would pay the buyer.
  if (price <= BigInt(0)) return;
  if (GameSettings::TotalHumanChip < price) return;
  if (buyCallback) buyCallback(itemIndex, price);
  // ownPrice gives a price above zero only for an index inside the list. Clearing the copy makes a
  // second tap stop at the price check and lets the check toggle treat the item as owned.
  priceStatus_[static_cast<std::size_t>(itemIndex)] = BigInt(0);
  if (priceLabel_) priceLabel_->setVisible(false);
  if (unlockButton_) unlockButton_->setVisible(false);
}

// The tap has already flipped the toggle. On the chosen item it is set back to checked, on another
// owned item the owner is told and decides, and on a locked one it is unchecked while price and
// button flash.
void ScrollMoveItem::ItemSelectButtonCallback() {
  if (isOwned()) {
    if (itemIndex == selectedIndex) {
      SetSelectedItem(1);
    } else if (itemSelectedCallback) {
      itemSelectedCallback(itemIndex, BigInt(0));
    }
    return;
  }
  SetSelectedItem(0);
  if (priceLabel_) priceLabel_->runAction(flash({255, 255, 0}));
  if (unlockButton_) unlockButton_->runAction(flash({255, 0, 0}));
}

void ScrollMoveItem::SetSelectedItem(int selected) {
  if (checkToggle_) checkToggle_->setSelectedIndex(selected == 0 ? 0 : 1);
  if (priceStatus_.empty() || !checkedImage_) return;
  // A locked item keeps its empty check box visible. Fades are stopped before the opacity is
  // cleared, or a running one would raise it again.
  if (isOwned() && selected == 0) {
    for (platform::MenuItemSprite* image : {checkedImage_.get(), uncheckedImage_.get()}) {
      image->stopAllActions();
      image->setOpacity(0);
    }
  }
}

void ScrollMoveItem::ResetItem() {
  if (!checkedImage_) return;
  checkedImage_->setOpacity(255);
  uncheckedImage_->setOpacity(255);
}

void ScrollMoveItem::RunMissFadeInOutAction(RefPtr<platform::Action> action) {
  if (!checkedImage_ || !action) return;
  // A fade still running from an earlier slide would fight the new one.
  checkedImage_->stopAllActions();
  uncheckedImage_->stopAllActions();
  // The copy has to be made before the next line moves the action away.
  uncheckedImage_->runAction(action->clone());
  checkedImage_->runAction(std::move(action));
}

void ScrollMoveItem::LanguageChange() {
  if (!unlockButton_) return;
  LanguageButton::reskin(*unlockButton_, kUnlockActive, kUnlockDisable);
}

// Hide runs after the spawn in the sequence, so the page stays visible until its fade has ended.
void ScrollMoveItem::slideOut(float dx) {
  stopAllActions();
  runAction(platform::Sequence::create({
      platform::Spawn::create({
          platform::MoveBy::create(kSlideSeconds, {dx, 0}),
          platform::FadeOut::create(kSlideSeconds),
          platform::ScaleTo::create(kSlideSeconds, 0.5),
      }),
      platform::Hide::create(),
  }));
  RunMissFadeInOutAction(platform::FadeOut::create(kSlideSeconds));
}

// x is the resting place: with x = 0 and dx = -300 the page starts at 300 and ends at 0. Opacity
// and scale are set afresh because an earlier slideOut leaves the page transparent and at half
// size.
void ScrollMoveItem::slideIn(float x, float dx) {
  stopAllActions();
  setPositionX(x - dx);
  setVisible(true);
  setOpacity(0);
  setScale(1);
  runAction(platform::Spawn::create({
      platform::MoveBy::create(kSlideSeconds, {dx, 0}),
      platform::FadeIn::create(kSlideSeconds),
  }));
  RunMissFadeInOutAction(platform::FadeIn::create(kSlideSeconds));
}
