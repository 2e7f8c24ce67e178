#pragma once
// A container of menu items with one swallowing touch listener. It claims a touch only
// when it is enabled, shown with all its ancestors, and the touch goes down on an enabled,
// shown item (the topmost first); the selection then follows the finger, a release over
// the selected item activates it, and a cancel unselects it. Only direct children that
// are menu items take part. Places its lower-left corner at its position. Main thread
// only.

#include <memory>
#include <vector>

#include "platform/MenuItem.h"
#include "platform/Node.h"
#include "platform/TouchListener.h"

namespace platform {

class Menu : public Node {
 public:
  static RefPtr<Menu> create(std::vector<RefPtr<MenuItem>> items = {});
  Menu();

  void addItem(RefPtr<MenuItem> item, int localZOrder = 0, int tag = kNoTag);

  bool isEnabled() const { return enabled_; }
  // A disabled menu refuses new touches; a touch it holds goes on.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  // The item under the finger now, if any.
  MenuItem* selectedItem() const { return selected_.get(); }
  // The topmost enabled, shown item under the world point.
  MenuItem* itemAt(Vec2 world) const;

  std::string_view typeName() const override { return "Menu"; }

 protected:
  void onEnter() override;
  void onExit() override;

 private:
  bool touchBegan(const Touch& touch);
  void touchMoved(const Touch& touch);
  void touchEnded(const Touch& touch);
  void touchCancelled(const Touch& touch);
  void dropTracking();

  std::shared_ptr<TouchListener> listener_;
  RefPtr<MenuItem> selected_;
  bool enabled_ = true;
  bool tracking_ = false;
  int trackedId_ = -1;
};

}  // namespace platform
