#pragma once
// The frame of the main menu's small popups (rate, share, more chips): the grey dim layer,
// the centre of the visible area, the run-in and run-out animations and the later button's
// report. The popup only reports; its owner opens it with RunInAction and closes it with
// RunOutAction from its close handler. Owned by the main menu; main thread only.

#include <functional>
#include <string>
#include <vector>

#include "platform/Menu.h"
#include "platform/MenuItem.h"
#include "platform/MenuItemSprite.h"
#include "platform/Node.h"

class SidePopup : public platform::Node {
 public:
  // Where a popup's pictures come from: picture files, or sprite frames of the frame cache.
  enum class Source { Files, Frames };

  // Fired by the later button; the owner closes the popup. Skipped while unbound.
  std::function<void()> closeCallback;

  // Shows the popup; its parts pop up from scale 0 to 1 together over 0.25 s (back-in-out).
  // A run-out still under way is cancelled, so a popup reopened at once stays open.
  void RunInAction();
  // A 0.15 s fade of the popup node itself (its parts keep their looks), then hidden.
  void RunOutAction();
  void runoutCallback();
  void laterBtnCallback();

  platform::Vec2 getCenterPos() const { return centerPos; }

 protected:
  SidePopup() = default;

  // Shared by the rate and share popups: the picture measured for their layout, and the
  // later button's pictures.
  static constexpr const char* kRateSizePicture = "ratescene/ratesize.png";
  static constexpr const char* kLaterButton = "ratescene/btn_later";

  // Computes centerPos and adds the dim layer (128, 128, 128) at opacity 100 at z 0.
  void addDimLayer();
  // The parts RunInAction animates, in order; null entries are skipped.
  void setRunInParts(std::vector<platform::Node*> parts) { runInParts = std::move(parts); }

  // A button of the selected language's pictures baseName + "_active" (normal) and
  // baseName + "_disable" (pressed).
  static platform::RefPtr<platform::MenuItemSprite> languageButton(
      Source source, const std::string& baseName, platform::MenuItem::Callback callback);
  // Gives the button the selected language's pictures again.
  static void reloadLanguageButton(platform::MenuItemSprite& button, Source source,
                                   const std::string& baseName);
  // The two buttons of a popup of the given size: the action button inside the right edge,
  // rise x its height above the bottom; the later button level with it inside the left.
  void placeButtonRow(platform::Node& action, platform::Node& later, platform::Size size,
                      float rise) const;
  // The popup's one menu at (0, 0).
  platform::RefPtr<platform::Menu> addMenu(
      const std::vector<platform::RefPtr<platform::MenuItem>>& items, int z);

  platform::Vec2 centerPos;

 private:
  std::vector<platform::Node*> runInParts;
};
