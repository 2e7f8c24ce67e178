#pragma once
// The main menu's popup that offers chips for watching a rewarded video. With a video
// ready, watch shows it and asks the owner to close; otherwise the popup waits ten turns
// of a clock (17 s) behind a waiting layer, its buttons disabled, then shows a video that
// became ready meanwhile, or asks the host for a new one and says the connection failed.
// The reward comes back later through the host and is paid by the main menu. Pictures are
// sprite frames of the more-chips sheet. Main thread only.

#include <vector>

#include "menus/SidePopup.h"
#include "platform/LayerColor.h"
#include "platform/Menu.h"
#include "platform/MenuItemSprite.h"
#include "platform/Sprite.h"
#include "platform/SpriteFrame.h"

class MoreChipScene : public SidePopup {
 public:
  static constexpr int kClockFrames = 17;
  static constexpr double kClockFrameSeconds = 0.1;
  // Clock turns a wait lasts.
  static constexpr int kWaitTurns = 10;

  MoreChipScene() = default;

  // Shows a ready video, or starts the wait.
  void watchCallback();
  // The end of one clock turn; the tenth ends the wait.
  void coinAnimDoneCallback();
  // Reloads the frames of GameSettings::SelectedLanguage.
  void LanguageChange();
  // The sprite frames named by format with 0 .. count - 1, as GameUtils::getAnimation.
  platform::SpriteFrames getAnimation(const char* format, int count);

  bool isWaiting() const { return waitingLayer && waitingLayer->isVisible(); }
  int getClockLoopCount() const { return clockLoopCount; }
  platform::Sprite* getContentSprite() const { return contentSprite.get(); }
  platform::MenuItemSprite* getWatchButton() const { return watchButton.get(); }
  platform::MenuItemSprite* getLaterButton() const { return laterButton.get(); }
  platform::LayerColor* getWaitingLayer() const { return waitingLayer.get(); }
  platform::Sprite* getClockSprite() const { return clockSprite.get(); }
  platform::Sprite* getLoadingText() const { return loadingText; }
  platform::Sprite* getLoadingTextVi() const { return loadingTextVi.get(); }
  platform::Sprite* getLoadingTextEn() const { return loadingTextEn.get(); }
  platform::Menu* getPopupMenu() const { return popupMenu.get(); }

  std::string_view typeName() const override { return "MoreChipScene"; }

 protected:
  void build() override;

 private:
  // Shows the video when one is ready and asks the owner to close; false when none is.
  bool showReadyVideo();
  void chooseLoadingText();

  platform::RefPtr<platform::Sprite> contentSprite;
  platform::RefPtr<platform::MenuItemSprite> watchButton;
  platform::RefPtr<platform::MenuItemSprite> laterButton;
  platform::RefPtr<platform::LayerColor> waitingLayer;
  platform::RefPtr<platform::Sprite> clockSprite;
  platform::Sprite* loadingText = nullptr;  // one of the next two
  platform::RefPtr<platform::Sprite> loadingTextVi;
  platform::RefPtr<platform::Sprite> loadingTextEn;
  platform::RefPtr<platform::Menu> popupMenu;
  int clockLoopCount = 0;
};
