/*
 * Lays out the profile panel of one table seat and offers three purchases against it. build()
 * creates the shared frame and a row of three buttons, and SetWhoPlayer() turns that row on or off
 * for the seat being shown. A tap runs a small handler that passes its price and its bound
 * callback to buyThrowable(), where seat and wallet are checked before the callback gets the seat.
 * The wallet is only read here, so charging is left to whoever bound the callback.
 */
#include "menus/PlayerScene.h"

#include <string>
#include <utility>
#include <vector>

#include "foundation/GameSettings.h"
#include "platform/MessageBox.h"
#include "widgets/WidgetKit.h"

using platform::MenuItem;
using platform::MenuItemSprite;
using platform::RefPtr;

namespace {

struct ThrowableLook {
  const char* active;
  const char* disabled;
};
constexpr ThrowableLook kGrenadeLook{"btn_granade_active.png", "btn_granade_disable.png"};
constexpr ThrowableLook kGunLook{"btn_gun_active.png", "btn_gun_disable.png"};
constexpr ThrowableLook kRocketLook{"btn_rocket_active.png", "btn_rocket_disable.png"};

RefPtr<MenuItemSprite> throwableButton(const ThrowableLook& look, MenuItem::Callback callback) {
  // The third picture stays null; SetWhoPlayer() swaps the normal picture itself to show a button
  // that is off.
  return MenuItemSprite::create(WidgetKit::frameSprite(look.active),
                                WidgetKit::frameSprite(look.disabled), nullptr,
                                std::move(callback));
}

void showTooPoorMessage() {
  if (GameSettings::SelectedLanguage == 1) {
    platform::MessageBox::show("Your balance not enought to purchase this item!",
                               "Not Enought Money!");
  } else {
    platform::MessageBox::show("Bạn không đủ tiền để mua vật phẩm này!", "Không đủ tiền!");
  }
}

}  // namespace

void PlayerScene::build() {
  addBackdrop();
  std::vector<RefPtr<MenuItem>> items = makeFrameButtons();

  const platform::Vec2 centre = getCenterPos();
  grenadeButton = throwableButton(kGrenadeLook, [this](MenuItem*) { grenadeButtonCallback(); });
  gunButton = throwableButton(kGunLook, [this](MenuItem*) { gunShootButtonCallback(); });
  rocketButton = throwableButton(kRocketLook, [this](MenuItem*) { rocketButtonCallback(); });
  const platform::Size grenadeSize = grenadeButton->contentSize();
  // The row hangs below the arrows by half an item's height plus 0.55 of a button's height. All
  // steps use the grenade's width, which puts the gun exactly on the centre: with width 100 and
  // centre 400 the three stand at 275, 400 and 525.
  const float rowY = arrowY() - 0.5f * itemHeight() - 0.55f * grenadeSize.height;
  grenadeButton->setPosition(centre.x - 1.25f * grenadeSize.width, rowY);
  gunButton->setPosition(grenadeButton->positionX() + 1.25f * grenadeSize.width, rowY);
  rocketButton->setPosition(gunButton->positionX() + 1.25f * grenadeSize.width, rowY);
  items.insert(items.end(), {grenadeButton, gunButton, rocketButton});
  addMenu(items);

  addTitle("players/player_scene_title");
  platform::Sprite* label = addNameLabel();
  label->setPosition(leftArrowX(), rowY - 0.75f * rocketButton->contentSize().height -
                                       0.75f * label->contentSize().height);
  addAvatarItems();
  addNameField();
}

void PlayerScene::SetWhoPlayer(int seat) {
  if (!isSeat(seat)) return;
  AvatarNamePanel::SetWhoPlayer(seat);
  // Without built buttons only the shared steps apply.
  if (!grenadeButton) return;

  const bool computerSeat = seat != 0;
  const std::pair<MenuItemSprite*, const ThrowableLook*> buttons[] = {
      {grenadeButton.get(), &kGrenadeLook},
      {rocketButton.get(), &kRocketLook},
      {gunButton.get(), &kGunLook}};
  for (const auto& [button, look] : buttons) {
    button->setEnabled(computerSeat);
    button->setNormalImage(WidgetKit::frameSprite(computerSeat ? look->active : look->disabled));
  }
}

void PlayerScene::LanguageChange() {
  if (platform::Sprite* title = getTitleSprite()) {
    title->setTexture(GameSettings::GetLanguageFilepath("players/player_scene_title"));
  }
  if (platform::Sprite* label = getEnterNameSprite()) {
    label->setTexture(GameSettings::GetLanguageFilepath("players/txt_enter_player_name"));
  }
  for (const RefPtr<ScrollMoveItem>& item : getAvatarItems()) item->LanguageChange();
}

bool PlayerScene::canAfford(const BigInt& price) {
  BigInt spendable = GameSettings::TotalHumanChip;
  // Only a negative amount counts: 60,000 chips with -15,000 outstanding leave 45,000, enough for
  // the gun but not for the rocket. A positive amount is ignored, so chips not yet in the wallet
  // cannot be spent.
  if (GameSettings::MissingMoney < BigInt(0)) spendable += GameSettings::MissingMoney;
  return spendable >= price;
}

void PlayerScene::grenadeButtonCallback() { buyThrowable(kGrenadePrice, grenadeCallback); }

void PlayerScene::gunShootButtonCallback() { buyThrowable(kGunPrice, gunShootCallback); }

void PlayerScene::rocketButtonCallback() { buyThrowable(kRocketPrice, rocketCallback); }

void PlayerScene::buyThrowable(int price, const std::function<void(int)>& bought) {
  WidgetKit::playButtonClick();
  // The human's own seat is never a target, whatever calls the handler.
  const int seat = getWhoPlayer();
  // This test comes before the wallet check, so an unbound button or the human's seat never brings
  // up the message about too little money.
  if (!bought || seat < 1 || seat >= kSeatCount) return;
  if (!canAfford(BigInt(price))) {
    showTooPoorMessage();
    return;
  }
  bought(seat);
  closeButtonCallback();
}
