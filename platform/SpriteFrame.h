#pragma once
// One named picture of a sprite sheet, with its size in design points. Held by reference
// counting: the sprite-frame cache, sprites and frame lists each keep a reference.

#include <string>
#include <string_view>

#include "platform/Ref.h"
#include "platform/Size.h"

namespace platform {

class SpriteFrame : public Ref {
 public:
  static RefPtr<SpriteFrame> create(std::string name, Size size, std::string sheet = {}) {
    return RefPtr<SpriteFrame>(new SpriteFrame(std::move(name), size, std::move(sheet)));
  }

  const std::string& name() const { return name_; }
  Size size() const { return size_; }
  const std::string& sheet() const { return sheet_; }  // empty for a frame made in code

 private:
  SpriteFrame(std::string name, Size size, std::string sheet)
      : name_(std::move(name)), size_(size), sheet_(std::move(sheet)) {}

  std::string name_;
  Size size_;
  std::string sheet_;
};

using SpriteFrames = RefVector<SpriteFrame>;

}  // namespace platform
