#pragma once
// One named picture of a sprite sheet, with its size in design points and its place in the
// sheet's texture. Held by reference counting: the sprite-frame cache, sprites and frame
// lists each keep a reference.

#include <string>
#include <string_view>

#include "platform/Ref.h"
#include "platform/Size.h"
#include "platform/Vec2.h"

namespace platform {

class SpriteFrame : public Ref {
 public:
  static RefPtr<SpriteFrame> create(std::string name, Size size, std::string sheet = {}) {
    return RefPtr<SpriteFrame>(new SpriteFrame(std::move(name), size, std::move(sheet)));
  }

  const std::string& name() const { return name_; }
  Size size() const { return size_; }
  const std::string& sheet() const { return sheet_; }  // empty for a frame made in code

  // Where the picture lies in its texture: the texture coordinates of its lower-left and
  // upper-right corners, and whether the sheet stores it turned a quarter. A frame covers
  // its whole texture, unturned, until placed.
  Vec2 texCoordBottomLeft() const { return texBottomLeft_; }
  Vec2 texCoordTopRight() const { return texTopRight_; }
  bool isRotated() const { return rotated_; }
  void setTexturePlacement(Vec2 bottomLeft, Vec2 topRight, bool rotated) {
    texBottomLeft_ = bottomLeft;
    texTopRight_ = topRight;
    rotated_ = rotated;
  }

 private:
  SpriteFrame(std::string name, Size size, std::string sheet)
      : name_(std::move(name)), size_(size), sheet_(std::move(sheet)) {}

  std::string name_;
  Size size_;
  std::string sheet_;
  Vec2 texBottomLeft_{0, 0};
  Vec2 texTopRight_{1, 1};
  bool rotated_ = false;
};

using SpriteFrames = RefVector<SpriteFrame>;

}  // namespace platform
