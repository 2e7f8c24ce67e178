#pragma once
// The main menu's popup that invites the player to rate the game: the rate button opens
// the store's review page through the host, the later button asks the owner to close.
// Built when it enters the stage; main thread only.

#include "menus/SidePopup.h"
#include "platform/MenuItemSprite.h"
#include "platform/Sprite.h"

class RateScene : public SidePopup {
 public:
  RateScene() = default;

  // Opens the store's review page; the popup stays open.
  void rateBtnCallback();
  // Reloads the pictures of GameSettings::SelectedLanguage.
  void LanguageChange();

  platform::Sprite* getContentSprite() const { return contentSprite.get(); }
  platform::MenuItemSprite* getRateButton() const { return rateButton.get(); }
  platform::MenuItemSprite* getLaterButton() const { return laterButton.get(); }

  std::string_view typeName() const override { return "RateScene"; }

 protected:
  void build() override;

 private:
  platform::RefPtr<platform::Sprite> contentSprite;
  platform::RefPtr<platform::MenuItemSprite> rateButton;
  platform::RefPtr<platform::MenuItemSprite> laterButton;
};
