#pragma once
// A widget that shows one picture, a local picture file or a sprite frame, and takes its
// content size from it; the scroll view's content, for instance. Unlike a sprite it is
// made even when the picture is missing (size 0) and can load another one later.
// Anchored at its centre. Main thread only.

#include <string_view>

#include "platform/Sprite.h"

namespace platform {

enum class TextureSource { LocalFile, SpriteFrame };

class ImageView : public Sprite {
 public:
  static RefPtr<ImageView> create(std::string_view picture = {},
                                  TextureSource source = TextureSource::LocalFile);

  // False (picture unchanged, logged) when the picture is unknown.
  bool loadTexture(std::string_view picture, TextureSource source = TextureSource::LocalFile);

  std::string_view typeName() const override { return "ImageView"; }
};

}  // namespace platform
