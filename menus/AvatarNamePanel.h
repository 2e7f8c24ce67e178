#pragma once
// What the table's profile and first-run panels share: a seat's name in a text field and a
// carousel of the 30 free avatars with the seat's avatar checked, the close button and the
// two arrows. The panel writes the seat's entries of GameSettings::PlayerNames and
// GameSettings::PlayerAvatars itself and saves when it closes. The subclass builds its own
// buttons and title around the shared parts. Owned by the table scene; main thread only.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "menus/ScrollMoveItem.h"
#include "platform/MenuItem.h"
#include "platform/MenuItemSprite.h"
#include "platform/Node.h"
#include "platform/Sprite.h"
#include "platform/TextField.h"

class AvatarNamePanel : public platform::Node {
 public:
  static constexpr int kAvatarCount = 30;
  static constexpr int kSeatCount = 4;
  // Code points the name field takes.
  static constexpr std::size_t kNameLengthLimit = 20;

  // Unbound members are skipped.
  std::function<void()> closeCallback;
  // (seat, avatar): an avatar was chosen, or the panel closed (then the avatar shown).
  std::function<void(int seat, int avatar)> avatarChangeCallback;

  // Edits that seat (0..3): its name in the field, its avatar shown and checked. A seat
  // outside 0..3 is ignored.
  void SetWhoPlayer(int seat);
  // Both arrows enabled, except the left one at the first avatar and the right one at the
  // last.
  void updateMoveButtons();
  void moveLeftSelectItemCallback();
  void moveRightSelectItemCallback();
  // An item's check was tapped: that avatar becomes the seat's (not saved yet).
  void PlayerItemSelectedEventCallback(int avatar);
  // Hides the panel, stores a non-empty name, reports the avatar shown, saves, clicks.
  void closeButtonCallback();
  // The field turns its text green once it holds the keyboard.
  void playerNameTextFieldEvent(platform::TextField* sender, platform::TextField::EventType type);

  // The built parts; null and empty until the panel has entered the stage.
  platform::Sprite* getTitleSprite() const { return titleSprite.get(); }
  platform::Sprite* getEnterNameSprite() const { return enterNameSprite.get(); }
  platform::MenuItemSprite* getMoveLeftButton() const { return moveLeftButton.get(); }
  platform::MenuItemSprite* getMoveRightButton() const { return moveRightButton.get(); }
  platform::TextField* getPlayerNameTextField() const { return playerNameTextField.get(); }
  const std::vector<platform::RefPtr<ScrollMoveItem>>& getAvatarItems() const {
    return avatarItems;
  }
  int getCurrentIndex() const { return currentIndex; }
  int getWhoPlayer() const { return whoPlayer; }
  platform::Vec2 getCenterPos() const { return centerPos; }

 protected:
  AvatarNamePanel() = default;

  // The building steps, in the order a subclass calls them from build().
  // The dim layer and the background; measures the background and the avatar item.
  void addBackdrop();
  // The close button and the two arrows, placed on the background.
  std::vector<platform::RefPtr<platform::MenuItem>> makeFrameButtons();
  // The panel's one menu at (0, 0), z 10.
  void addMenu(const std::vector<platform::RefPtr<platform::MenuItem>>& items);
  // The title picture of the selected language at the top of the background.
  void addTitle(const std::string& baseName);
  // The "enter name" picture of the selected language, anchored at its lower-left corner,
  // for the caller to place.
  platform::Sprite* addNameLabel();
  // The 30 avatar items, the seat's avatar checked, then the arrows updated.
  void addAvatarItems();
  // The name field right of the name label.
  void addNameField();

  // Layout values known once the backdrop is built.
  platform::Size backgroundSize() const { return backgroundSize_; }
  float itemHeight() const { return itemSize_.height; }
  // The row of the arrows and of the avatar items.
  float arrowY() const;
  float leftArrowX() const;

  // The seat's stored avatar (0 when the store holds none for it).
  int seatAvatar() const;
  bool isSeat(int seat) const { return seat >= 0 && seat < kSeatCount; }

 private:
  // The carousel steps one avatar in direction (+1 right, -1 left).
  void stepCarousel(int direction);
  void storeNameFromField();

  platform::RefPtr<platform::Sprite> titleSprite;
  platform::RefPtr<platform::Sprite> enterNameSprite;
  platform::RefPtr<platform::MenuItemSprite> moveLeftButton;
  platform::RefPtr<platform::MenuItemSprite> moveRightButton;
  platform::RefPtr<platform::TextField> playerNameTextField;
  std::vector<platform::RefPtr<ScrollMoveItem>> avatarItems;
  int currentIndex = 0;
  int whoPlayer = 0;
  platform::Vec2 centerPos;
  platform::Size backgroundSize_;
  platform::Size itemSize_;
};
