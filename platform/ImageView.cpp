/*
 * Creates picture widgets and loads a picture through one of two sprite setters, chosen by whether
 * the name means a file or a frame.
 */
#include "platform/ImageView.h"

namespace platform {

RefPtr<ImageView> ImageView::create(std::string_view picture, TextureSource source) {
  RefPtr<ImageView> view = makeRef<ImageView>();
  if (!picture.empty()) view->loadTexture(picture, source);
  return view;
}

bool ImageView::loadTexture(std::string_view picture, TextureSource source) {
  return source == TextureSource::LocalFile ? setTexture(picture) : setSpriteFrame(picture);
}

}  // namespace platform
