#pragma once
// A menu item that cycles through sub-items (two-state switches: off and on). Only the
// current sub-item is shown, as the toggle's child, and the toggle takes its size. A tap
// first advances the index (mod the number of sub-items) and then runs the callback, so
// the callback reads the new index. Main thread only.

#include <cstddef>
#include <vector>

#include "platform/MenuItem.h"

namespace platform {

class MenuItemToggle : public MenuItem {
 public:
  static RefPtr<MenuItemToggle> create(std::vector<RefPtr<MenuItem>> subItems,
                                       Callback callback = {});
  explicit MenuItemToggle(Callback callback = {});

  void addSubItem(RefPtr<MenuItem> item);
  const std::vector<RefPtr<MenuItem>>& subItems() const { return subItems_; }
  std::size_t selectedIndex() const { return index_; }
  // Shows sub-item index without running the callback; an index out of range is ignored.
  void setSelectedIndex(std::size_t index);
  MenuItem* selectedItem() const;

  void setEnabled(bool enabled) override;
  void selected() override;
  void unselected() override;
  void activate() override;

  std::string_view typeName() const override { return "MenuItemToggle"; }

 private:
  void showCurrent();

  std::vector<RefPtr<MenuItem>> subItems_;
  std::size_t index_ = 0;
};

}  // namespace platform
