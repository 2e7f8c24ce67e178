/*
 * Derives the design size from the frame size and the requested design resolution. setFrameSize
 * and setDesignResolutionSize each store their input and recompute, so they may come in either
 * order. The requested surface attributes are shared by the whole process, not kept per view.
 */
#include "platform/View.h"

#include <cmath>
#include <utility>

namespace platform {
namespace {
ContextAttributes requestedAttributes;
}

View::View(std::string title, Size frameSize) : title_(std::move(title)), frameSize_(frameSize) {
  updateDesignSize();
}

void View::setFrameSize(Size pixels) {
  frameSize_ = pixels;
  updateDesignSize();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  requestedDesign_ = {width, height};
  policy_ = policy;
  designSet_ = true;
  updateDesignSize();
}

void View::updateDesignSize() {
  if (!designSet_ || frameSize_.height <= 0 || requestedDesign_.height <= 0) {
    designSize_ = designSet_ ? requestedDesign_ : frameSize_;
    return;
  }
  // A 1280 x 768 frame with a design height of 640 gives 1066.67, rounded up to 1067, and a scale
  // of 768 / 640 = 1.2.
  const double width = std::ceil(static_cast<double>(frameSize_.width) * requestedDesign_.height /
                                 frameSize_.height);
  designSize_ = {static_cast<float>(width), requestedDesign_.height};
}

float View::scaleX() const {
  return designSize_.height > 0 ? frameSize_.height / designSize_.height : 1.0f;
}

float View::scaleY() const { return scaleX(); }

void View::setVisibleRect(Vec2 origin, Size size) {
  visibleOrigin_ = origin;
  visibleSize_ = size;
  visibleSizeOverridden_ = true;
}

void View::setContextAttributes(ContextAttributes attributes) { requestedAttributes = attributes; }

ContextAttributes View::contextAttributes() { return requestedAttributes; }

}  // namespace platform
