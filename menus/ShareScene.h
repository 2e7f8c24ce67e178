#pragma once
// The main menu's popup that invites the player to share the game for chips. Its content
// picture names the reward of the next share (GameSettings::ShareIndex 0 to 2); the owner
// shares directly once the three rewards were granted, so a popup built after that has no
// content picture and is never opened. The reward comes back later through the host's
// share callback and is paid by the main menu. Main thread only.

#include "menus/SidePopup.h"
#include "platform/MenuItemSprite.h"
#include "platform/Sprite.h"

class ShareScene : public SidePopup {
 public:
  static constexpr int kRewardedShares = 3;

  ShareScene() = default;

  // Shows the content of the share rewarded next (ShareIndex may have advanced since the
  // popup was built), then the common run-in.
  void RunInAction();
  // Asks the host to share; the popup stays open.
  void shareBtnCallback();
  // Reloads the pictures of GameSettings::SelectedLanguage.
  void LanguageChange();

  platform::Sprite* getBackgroundSprite() const { return backgroundSprite.get(); }
  // Null when built with ShareIndex 3 or more.
  platform::Sprite* getContentSprite() const { return contentSprite.get(); }
  platform::MenuItemSprite* getShareButton() const { return shareButton.get(); }
  platform::MenuItemSprite* getLaterButton() const { return laterButton.get(); }

  std::string_view typeName() const override { return "ShareScene"; }

 protected:
  void build() override;

 private:
  void showContentOfShareIndex();

  platform::RefPtr<platform::Sprite> backgroundSprite;
  platform::RefPtr<platform::Sprite> contentSprite;
  platform::RefPtr<platform::MenuItemSprite> shareButton;
  platform::RefPtr<platform::MenuItemSprite> laterButton;
};
