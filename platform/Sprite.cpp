/*
 * A sprite shows either a frame or a picture file: setting one clears the other. The create
 * functions that take a picture make an empty sprite and call the matching setter; if that fails
 * they return null and the RefPtr frees the sprite.
 */
#include "platform/Sprite.h"

#include "platform/AssetManifest.h"
#include "platform/FileUtils.h"
#include "platform/SpriteFrameCache.h"

namespace platform {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

RefPtr<Sprite> Sprite::create() { return makeRef<Sprite>(); }

RefPtr<Sprite> Sprite::create(std::string_view pictureFile) {
  RefPtr<Sprite> sprite = makeRef<Sprite>();
  return sprite->setTexture(pictureFile) ? sprite : nullptr;
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(std::string_view frameName) {
  RefPtr<Sprite> sprite = makeRef<Sprite>();
  return sprite->setSpriteFrame(frameName) ? sprite : nullptr;
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  RefPtr<Sprite> sprite = makeRef<Sprite>();
  return sprite->setSpriteFrame(frame) ? sprite : nullptr;
}

bool Sprite::setSpriteFrame(std::string_view frameName) {
  return setSpriteFrame(SpriteFrameCache::shared().spriteFrameByName(frameName));
}

bool Sprite::setSpriteFrame(SpriteFrame* frame) {
  // Checked before anything changes, so a failed call leaves the old picture in place.
  if (!frame) return false;
  frame_ = frame;
  textureFile_.clear();
  setContentSize(frame->size());
  return true;
}

bool Sprite::setTexture(std::string_view pictureFile) {
  // The path serves to check the picture and look up its size; the name is stored as the caller
  // gave it.
  const std::string path = FileUtils::shared().fullPathForPicture(pictureFile);
  if (path.empty()) return false;
  frame_.reset();
  textureFile_ = std::string(pictureFile);
  // When no size is known, the previous content size stays.
  if (auto size = AssetManifest::shared().pictureSize(path)) setContentSize(*size);
  return true;
}

std::string Sprite::pictureName() const { return frame_ ? frame_->name() : textureFile_; }

}  // namespace platform
