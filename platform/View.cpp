/*
 * Derives a design size from the frame size and the requested resolution, then maps points between
 * frame pixels and design space. The frame and design setters recompute the design size, while
 * resizeFrame keeps it once a resolution is set. Both conversions go through one scale and one
 * centred viewport, so they stay inverses while the scale is positive.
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
  // Without a positive height there is no ratio to divide by, so the requested size is taken as it
  // is, width included.
  if (!designSet_ || frameSize_.height <= 0 || requestedDesign_.height <= 0) {
    designSize_ = designSet_ ? requestedDesign_ : frameSize_;
    return;
  }
  // The requested width is ignored here: a 1280x768 frame with design height 640 gives 1066.67,
  // rounded up to 1067.
  const double width = std::ceil(static_cast<double>(frameSize_.width) * requestedDesign_.height /
                                 frameSize_.height);
  designSize_ = {static_cast<float>(width), requestedDesign_.height};
}

float View::scaleX() const {
  if (designSize_.height <= 0 || designSize_.width <= 0) return 1.0f;
  const float byHeight = frameSize_.height / designSize_.height;
  // The rounded-up design width may pass the frame by under a pixel: the height rules.
  if (designSize_.width * byHeight <= frameSize_.width + 1.0f) return byHeight;
  // Reached when the frame has become too narrow: a 1067x640 design in a 600x768 frame scales by
  // about 0.56, not 1.2.
  return frameSize_.width / designSize_.width;
}

float View::scaleY() const { return scaleX(); }

void View::resizeFrame(Size pixels) {
  if (!designSet_) {
    setFrameSize(pixels);
    return;
  }
  frameSize_ = pixels;
}

Rect View::viewportInFrame() const {
  const float scale = scaleX();
  const Size shown = designSize_ * scale;
  return {(frameSize_.width - shown.width) / 2, (frameSize_.height - shown.height) / 2,
          shown.width, shown.height};
}

Vec2 View::frameToDesign(Vec2 pixel) const {
  const Rect viewport = viewportInFrame();
  const float scale = scaleX();
  // A frame with no width or height can give scale 0, which must not divide below.
  if (!(scale > 0)) return {};
  return {(pixel.x - viewport.minX()) / scale,
          designSize_.height - (pixel.y - viewport.minY()) / scale};
}

Vec2 View::designToFrame(Vec2 point) const {
  const Rect viewport = viewportInFrame();
  const float scale = scaleX();
  return {viewport.minX() + point.x * scale,
          viewport.minY() + (designSize_.height - point.y) * scale};
}

void View::setVisibleRect(Vec2 origin, Size size) {
  visibleOrigin_ = origin;
  visibleSize_ = size;
  // Nothing here clears this, so later design changes no longer alter visibleSize().
  visibleSizeOverridden_ = true;
}

void View::setContextAttributes(ContextAttributes attributes) { requestedAttributes = attributes; }

ContextAttributes View::contextAttributes() { return requestedAttributes; }

}  // namespace platform
