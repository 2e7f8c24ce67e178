#pragma once
// The window's view: title, frame size in pixels, the design resolution and its policy,
// the visible rectangle of the design space, and where the design space lies in the frame.
// Headless there is no window; the host or a test sets the frame size. Owned by the
// director; main thread only.

#include <string>

#include "platform/Rect.h"
#include "platform/Size.h"
#include "platform/Vec2.h"

namespace platform {

enum class ResolutionPolicy {
  // The design height fills the frame height; the design width follows the frame's
  // aspect ratio, rounded up to a whole point.
  FixedHeight,
};

// Bits per channel and of the depth and stencil buffers of the drawing surface.
struct ContextAttributes {
  int red = 8;
  int green = 8;
  int blue = 8;
  int alpha = 8;
  int depth = 24;
  int stencil = 8;
  bool operator==(const ContextAttributes&) const = default;
};

class View {
 public:
  static constexpr Size kDefaultFrameSize{1280, 768};

  explicit View(std::string title = {}, Size frameSize = kDefaultFrameSize);

  const std::string& title() const { return title_; }
  Size frameSize() const { return frameSize_; }
  void setFrameSize(Size pixels);

  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  // The design size in points (the frame size until a design resolution is set).
  Size designResolutionSize() const { return designSize_; }
  ResolutionPolicy resolutionPolicy() const { return policy_; }
  // Frame pixels per design point.
  float scaleX() const;
  float scaleY() const;

  // The window changed size after the scenes were laid out: the frame follows it, the
  // design size stays, and the design space is shown whole at the largest scale that fits
  // (the frame height's while the design width fits), centred, with bars where the aspects
  // differ. Before a design resolution is set this is setFrameSize.
  void resizeFrame(Size pixels);
  // The part of the frame that shows the design space, in pixels from the frame's top-left
  // corner, y down.
  Rect viewportInFrame() const;
  // Frame pixels (from the top-left corner, y down) to design points (y up), and back.
  Vec2 frameToDesign(Vec2 pixel) const;
  Vec2 designToFrame(Vec2 point) const;

  // The visible part of the design space: all of it, from (0, 0), unless a test says
  // otherwise.
  Size visibleSize() const { return visibleSizeOverridden_ ? visibleSize_ : designSize_; }
  Vec2 visibleOrigin() const { return visibleOrigin_; }
  void setVisibleRect(Vec2 origin, Size size);

  // The drawing-surface attributes asked for before a view is made (recorded only).
  static void setContextAttributes(ContextAttributes attributes);
  static ContextAttributes contextAttributes();

 private:
  void updateDesignSize();

  std::string title_;
  Size frameSize_;
  Size requestedDesign_;
  Size designSize_;
  ResolutionPolicy policy_ = ResolutionPolicy::FixedHeight;
  bool designSet_ = false;
  bool visibleSizeOverridden_ = false;
  Size visibleSize_;
  Vec2 visibleOrigin_;
};

}  // namespace platform
