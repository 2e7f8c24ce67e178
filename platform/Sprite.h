#pragma once
// A node that shows one picture: a sprite frame from the frame cache or a picture file
// found through the search paths. Its content size follows the picture. Anchored at its
// centre. Main thread only.

#include <string>
#include <string_view>

#include "platform/Node.h"
#include "platform/SpriteFrame.h"

namespace platform {

class Sprite : public Node {
 public:
  // An empty sprite (no picture, size 0).
  static RefPtr<Sprite> create();
  // Null, with a "missing asset" log line, when the picture file or frame is unknown.
  static RefPtr<Sprite> create(std::string_view pictureFile);
  static RefPtr<Sprite> createWithSpriteFrameName(std::string_view frameName);
  static RefPtr<Sprite> createWithSpriteFrame(SpriteFrame* frame);

  Sprite();

  // Show another frame or picture file; false (picture unchanged, logged) when unknown.
  bool setSpriteFrame(std::string_view frameName);
  bool setSpriteFrame(SpriteFrame* frame);
  bool setTexture(std::string_view pictureFile);

  SpriteFrame* spriteFrame() const { return frame_.get(); }
  // The picture file shown, or empty when a frame is shown.
  const std::string& textureFile() const { return textureFile_; }

  bool isFlippedX() const { return flippedX_; }
  void setFlippedX(bool flipped) { flippedX_ = flipped; }
  bool isFlippedY() const { return flippedY_; }
  void setFlippedY(bool flipped) { flippedY_ = flipped; }

  std::string_view typeName() const override { return "Sprite"; }
  // The frame name or the picture file.
  std::string pictureName() const override;

 private:
  RefPtr<SpriteFrame> frame_;
  std::string textureFile_;
  bool flippedX_ = false;
  bool flippedY_ = false;
};

}  // namespace platform
