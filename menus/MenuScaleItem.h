#pragma once
// A menu item made of one picture that bounces when it is pressed and when it is
// activated; the callback runs only when the activation bounce has ended, 0.25 s after the
// release. The bounces scale the picture, never the item, so the touch area stays put.
// The main menu's Play button is one. Owned by its menu; main thread only.

#include <string>

#include "platform/MenuItem.h"
#include "platform/Node.h"

class MenuScaleItem : public platform::MenuItem {
 public:
  // The picture file of that name, or the sprite frame of that name when the frame cache
  // holds one (a frame and a file of one name show the same picture, and asking for the
  // file first would log a missing asset). An unknown picture leaves the item without one
  // (zero size), and its bounces are skipped.
  static platform::RefPtr<MenuScaleItem> create(const std::string& name, Callback callback);

  // Not enabled and without a callback until initWithNormalSprite.
  MenuScaleItem();

  // Always true.
  bool initWithNormalSprite(const std::string& name, Callback callback);

  platform::Node* normalImage() const { return normalImage_.get(); }
  // Adds node (when given) centred in the item and drops the old picture with its actions;
  // the item takes node's size. Setting the current picture again changes nothing.
  void setNormalImage(platform::RefPtr<platform::Node> node);

  float scaleFactor() const { return scaleFactor_; }
  // The bounce amplitude: the press swells to 1 + 0.2 f, the activation squashes to
  // 1 - 0.25 f and swells to 1 + 0.075 f.
  void setScaleFactor(float f) { scaleFactor_ = f; }

  // The press bounce, then the base press step, unless the item was unselected meanwhile.
  void selected() override;
  // The base step at once.
  void unselected() override;
  // The activation bounce, then the base activation step (the callback, when the item is
  // enabled at that moment).
  void activate() override;

  // The base steps the bounces end in.
  void selectedAnimationCallback();
  void activateAnimationCallback();

  std::string_view typeName() const override { return "MenuScaleItem"; }

 private:
  platform::RefPtr<platform::Node> normalImage_;
  float scaleFactor_ = 1.0f;
  // Set by a press whose bounce is still running, cleared by the unselect: a release
  // within the bounce must not leave the item marked selected when the bounce ends.
  bool pressPending_ = false;
};
