#pragma once
// One finger on the screen: its id and its start, previous and current locations in world
// coordinates (design units, y up). A plain value: listeners receive it by reference and
// may keep copies (the blade layer keeps the latest one with its phase).

#include "platform/Vec2.h"

namespace platform {

class Touch {
 public:
  Touch() = default;
  // A touch that begins at start.
  Touch(int id, Vec2 start) : id_(id), start_(start), previous_(start), current_(start) {}

  int id() const { return id_; }
  Vec2 location() const { return current_; }
  Vec2 previousLocation() const { return previous_; }
  Vec2 startLocation() const { return start_; }
  Vec2 delta() const { return current_ - previous_; }

  // The finger moved to location: the current location becomes the previous one.
  void moveTo(Vec2 location) {
    previous_ = current_;
    current_ = location;
  }

 private:
  int id_ = -1;  // -1: no touch
  Vec2 start_;
  Vec2 previous_;
  Vec2 current_;
};

}  // namespace platform
