#pragma once
// One page of a shop or avatar carousel: a background with the item's picture on it, a check
// toggle that marks the owner's chosen item and, while the item is locked, an unlock button
// with its price. The item only reports: a purchase through buyCallback, a choice through
// itemSelectedCallback; its owner keeps the real prices and the choice in GameSettings and
// keeps the item's copies up to date. Owned by its carousel; main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/BigInt.h"
#include "platform/Action.h"
#include "platform/LabelTTF.h"
#include "platform/Menu.h"
#include "platform/MenuItemSprite.h"
#include "platform/MenuItemToggle.h"
#include "platform/Node.h"

class ScrollMoveItem : public platform::Node {
 public:
  static constexpr int kPictureTag = 123;

  explicit ScrollMoveItem(std::string backgroundFile);

  // Written by the owner; unbound callbacks are skipped.
  std::function<void(int index, BigInt price)> buyCallback;
  std::function<void(int index, BigInt value)> itemSelectedCallback;  // value is always 0
  int itemIndex = 0;      // the item's place in its owner's list
  int selectedIndex = 0;  // the owner's chosen item, kept up to date on every item

  // The item's picture at (0, heightFraction x the item's height), from the sprite-frame
  // cache or from a picture file. Needs the item's size: call it once the item is built.
  void setItemFilePath(std::string file, float heightFraction, bool fromSpriteFrame);
  // A copy of the owner's whole price list (0 = owned); only entry itemIndex is read.
  void SetPriceStatus(const std::vector<BigInt>& list);
  // Hides the unlock button for price 0, otherwise shows "$" and the price above it.
  void setPriceUnlockStatus(BigInt price);
  // Shows the item as chosen (1) or not (0); an owned item that is not chosen also hides
  // both check images until an owner fades them in again.
  void SetSelectedItem(int selected);
  // Both check images back to full opacity.
  void ResetItem();
  // Runs the action on the checked image and a copy of it on the unchecked one; a slide
  // fades the check mark through it, which also brings back the images SetSelectedItem(0)
  // hid.
  void RunMissFadeInOutAction(platform::RefPtr<platform::Action> action);
  // Reloads the unlock button's pictures for GameSettings::SelectedLanguage.
  void LanguageChange();

  // The two halves of a carousel step, 0.25 s each, check marks included. The outgoing page
  // moves by dx while it fades out and shrinks to half size, then hides, so its buttons take
  // no unseen taps; the incoming page shows at x - dx and moves by dx while it fades in. Both
  // drop the page's running slide first: moves add up, so a quick step back would otherwise
  // leave the page off its place.
  void slideOut(float dx);
  void slideIn(float x, float dx);

  // The unlock button: buys the item when the wallet holds its price.
  void BuyItemButtonCallback();
  // The check toggle, which has already switched its index when this runs.
  void ItemSelectButtonCallback();

  // Owned: its own price is 0. An entry missing from the list counts as locked.
  bool isOwned() const;

  // The built parts; null until the item has entered the stage (the price label until a
  // non-zero price was shown).
  platform::MenuItemToggle* checkToggle() const { return checkToggle_.get(); }
  platform::MenuItemSprite* checkedImage() const { return checkedImage_.get(); }
  platform::MenuItemSprite* uncheckedImage() const { return uncheckedImage_.get(); }
  platform::MenuItemSprite* unlockButton() const { return unlockButton_.get(); }
  platform::LabelTTF* priceLabel() const { return priceLabel_.get(); }
  platform::Menu* buttonMenu() const { return buttonMenu_.get(); }
  const std::vector<BigInt>& priceStatus() const { return priceStatus_; }
  const std::string& backgroundFile() const { return backgroundFile_; }

  std::string_view typeName() const override { return "ScrollMoveItem"; }

 protected:
  void build() override;

 private:
  // The item's own price, 0 when the list has no entry for it.
  BigInt ownPrice() const;

  platform::RefPtr<platform::MenuItemToggle> checkToggle_;
  platform::RefPtr<platform::MenuItemSprite> checkedImage_;
  platform::RefPtr<platform::MenuItemSprite> uncheckedImage_;
  platform::RefPtr<platform::MenuItemSprite> unlockButton_;
  platform::RefPtr<platform::LabelTTF> priceLabel_;
  platform::RefPtr<platform::Menu> buttonMenu_;
  std::vector<BigInt> priceStatus_;
  std::string backgroundFile_;
};
