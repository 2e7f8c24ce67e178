#pragma once
// A menu item that shows pictures: a normal one, a pressed one shown while selected, and
// an optional disabled one shown while disabled; each can be replaced at any time. The
// item takes the normal picture's size and passes its colour and opacity on to the
// pictures. Main thread only.

#include <string_view>

#include "platform/MenuItem.h"

namespace platform {

class MenuItemSprite : public MenuItem {
 public:
  // Picture nodes (usually sprites); any of them may be null.
  static RefPtr<MenuItemSprite> create(RefPtr<Node> normal, RefPtr<Node> pressed,
                                       RefPtr<Node> disabled = nullptr, Callback callback = {});
  // Picture files found through the search paths; an empty or unknown name gives no
  // picture (the unknown one is logged).
  static RefPtr<MenuItemSprite> createWithFiles(std::string_view normal, std::string_view pressed,
                                                std::string_view disabled = {},
                                                Callback callback = {});
  // Sprite frames of the frame cache, the same way.
  static RefPtr<MenuItemSprite> createWithFrames(std::string_view normal, std::string_view pressed,
                                                 std::string_view disabled = {},
                                                 Callback callback = {});
  explicit MenuItemSprite(Callback callback = {});

  Node* normalImage() const { return normal_.get(); }
  Node* selectedImage() const { return pressed_.get(); }
  Node* disabledImage() const { return disabled_.get(); }
  // Replacing the normal picture also resizes the item.
  void setNormalImage(RefPtr<Node> image);
  void setSelectedImage(RefPtr<Node> image);
  void setDisabledImage(RefPtr<Node> image);

  void setEnabled(bool enabled) override;
  void selected() override;
  void unselected() override;

  std::string_view typeName() const override { return "MenuItemSprite"; }
  // The picture shown now.
  std::string pictureName() const override;

 private:
  void replace(RefPtr<Node>& slot, RefPtr<Node> image);
  void updateShownImage();

  RefPtr<Node> normal_;
  RefPtr<Node> pressed_;
  RefPtr<Node> disabled_;
};

}  // namespace platform
