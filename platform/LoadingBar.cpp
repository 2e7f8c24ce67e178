/*
 * Stores the percentage on its own and works out the revealed rectangle on request, so the
 * rectangle follows the current content size.
 */
#include "platform/LoadingBar.h"

#include <algorithm>

namespace platform {

RefPtr<LoadingBar> LoadingBar::create(std::string_view picture, float percent) {
  RefPtr<LoadingBar> bar = makeRef<LoadingBar>();
  bar->setTexture(picture);
  bar->setPercent(percent);
  return bar;
}

void LoadingBar::setPercent(float percent) {
  // The comparison is false for NaN, which therefore becomes 0.
  percent_ = percent >= 0 ? std::min(percent, 100.0f) : 0.0f;
}

Rect LoadingBar::revealedRect() const {
  const Size size = contentSize();
  return {0, 0, size.width * percent_ / 100.0f, size.height};
}

}  // namespace platform
