#pragma once
// A picture being painted in memory: 32-bit pixels (alpha, red, green, blue from the high
// byte down, not premultiplied), rows from the top, y down. Shapes are filled exactly by
// pixel centre, without smoothing, and blended over what is there; text comes from a
// TrueType font. Used to make placeholder art; the same calls always give the same pixels.
// A plain value; any thread (the fonts are the caller's).

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/Color.h"
#include "platform/Rect.h"
#include "platform/Vec2.h"
#include "platform/desktop/ScreenRegion.h"

typedef struct _TTF_Font TTF_Font;

namespace platform::desktop {

class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }
  std::uint32_t pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

  void clear(Color4B color);
  void fillRegion(const ScreenRegion& region, Color4B color);
  void fillPolygon(std::span<const Vec2> points, Color4B color);
  void fillRect(Rect rect, Color4B color);
  void fillRoundedRect(Rect rect, float radius, Color4B color);
  void fillEllipse(Vec2 centre, float radiusX, float radiusY, Color4B color);
  // A ring between the ellipse and the one thickness inside it.
  void strokeEllipse(Vec2 centre, float radiusX, float radiusY, float thickness, Color4B color);
  void fillLine(Vec2 a, Vec2 b, float width, Color4B color);
  // The pixels of rect whose centres pass the test (patterns).
  void fillWhere(Rect rect, const std::function<bool(float x, float y)>& test, Color4B color);
  // One line of text centred on centre, shrunk to fit within maxWidth (never enlarged).
  void drawText(TTF_Font* font, std::string_view text, Vec2 centre, float maxWidth,
                Color4B color);

  // The points of a rounded rectangle and of an ellipse, for regions and polygons.
  static std::vector<Vec2> roundedRectPoints(Rect rect, float radius);
  static std::vector<Vec2> ellipsePoints(Vec2 centre, float radiusX, float radiusY,
                                         int segments = 48);

 private:
  void blend(int x, int y, Color4B color);

  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace platform::desktop
