/*
 * Paints shapes and text into an array of 32-bit pixels. Outlines become a ScreenRegion, which
 * fillRegion cuts into horizontal spans one pixel row at a time. Pattern fills and text skip the
 * region and visit pixels directly. These paths meet in blend, which does no bounds check, so
 * whoever calls it clips to the canvas first. Only clear writes pixels without blending.
 */
#include "platform/desktop/Canvas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace platform::desktop {

// Sizes below 1 become 1, so there is at least one pixel. The pixels start as 0, fully
// transparent, and their count relies on width_ and height_ being declared before pixels_.
Canvas::Canvas(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * height_, 0) {}

// Replaces instead of blending, so a transparent colour erases. Alpha 255 with red 16, green 32
// and blue 48 is stored as 0xff102030.
void Canvas::clear(Color4B color) {
  const std::uint32_t value = (std::uint32_t{color.a} << 24) | (std::uint32_t{color.r} << 16) |
                              (std::uint32_t{color.g} << 8) | color.b;
  std::fill(pixels_.begin(), pixels_.end(), value);
}

// Precondition: x and y lie inside the canvas.
void Canvas::blend(int x, int y, Color4B color) {
  std::uint32_t& dst = pixels_[static_cast<std::size_t>(y) * width_ + x];
  const unsigned sa = color.a;
  if (sa == 0) return;
  // An opaque colour hides what was there, so the mixing below is not needed.
  if (sa == 255) {
    dst = 0xff000000u | (std::uint32_t{color.r} << 16) | (std::uint32_t{color.g} << 8) | color.b;
    return;
  }
  // Over an opaque pixel the result stays opaque: 128 + 255 * 127 / 255 = 255. Over a fully
  // transparent one the new colour is kept unchanged with its own alpha.
  const unsigned da = dst >> 24;
  // Straight alpha "over": the result's alpha, then each channel weighted by its share.
  const unsigned outA = sa + da * (255 - sa) / 255;
  if (outA == 0) return;
  const auto mix = [&](unsigned s, unsigned d) {
    return (s * sa + d * da * (255 - sa) / 255) / outA;
  };
  const unsigned r = mix(color.r, (dst >> 16) & 0xff);
  const unsigned g = mix(color.g, (dst >> 8) & 0xff);
  const unsigned b = mix(color.b, dst & 0xff);
  dst = (outA << 24) | (r << 16) | (g << 8) | b;
}

// Samples the region along the middle of each pixel row, so a shape thin enough to pass between
// two row centres leaves no mark.
void Canvas::fillRegion(const ScreenRegion& region, Color4B color) {
  Intervals row;
  const int first = std::max(0, static_cast<int>(std::floor(region.top())));
  const int last = std::min(height_ - 1, static_cast<int>(std::ceil(region.bottom())));
  // An inverted region can reach past its own bounds, so the whole canvas height is scanned.
  const int y0 = region.isInverted() ? 0 : first;
  const int y1 = region.isInverted() ? height_ - 1 : last;
  for (int y = y0; y <= y1; ++y) {
    region.intervalsAt(static_cast<float>(y) + 0.5f, row);
    for (const Interval& span : row) {
      // Pixels whose centres lie in [x0, x1).
      const int from = std::max(0, static_cast<int>(std::ceil(span.x0 - 0.5f)));
      const int to = std::min(width_, static_cast<int>(std::ceil(span.x1 - 0.5f)));
      for (int x = from; x < to; ++x) blend(x, y, color);
    }
  }
}

// With the non-zero rule, parts of an outline that overlap in the same direction stay filled
// instead of cancelling out.
void Canvas::fillPolygon(std::span<const Vec2> points, Color4B color) {
  ScreenRegion region;
  region.addPolygon(points, FillRule::NonZero);
  fillRegion(region, color);
}

void Canvas::fillRect(Rect rect, Color4B color) {
  const Vec2 points[4] = {{rect.minX(), rect.minY()},
                          {rect.maxX(), rect.minY()},
                          {rect.maxX(), rect.maxY()},
                          {rect.minX(), rect.maxY()}};
  fillPolygon(points, color);
}

// The radius is held to half the shorter side: a 40 by 10 rectangle asked for radius 20 gets 5,
// and its short ends become half circles.
std::vector<Vec2> Canvas::roundedRectPoints(Rect rect, float radius) {
  radius = std::clamp(radius, 0.0f, std::min(rect.size.width, rect.size.height) / 2);
  constexpr int kSteps = 6;
  // Top right, bottom right, bottom left, top left. This order must match the quarter turns below,
  // or the outline would cross itself.
  const Vec2 centres[4] = {{rect.maxX() - radius, rect.minY() + radius},
                           {rect.maxX() - radius, rect.maxY() - radius},
                           {rect.minX() + radius, rect.maxY() - radius},
                           {rect.minX() + radius, rect.minY() + radius}};
  std::vector<Vec2> points;
  points.reserve(4 * (kSteps + 1));
  for (int corner = 0; corner < 4; ++corner) {
    // Quarter turns from -90 degrees: the corners in order around the rectangle.
    for (int i = 0; i <= kSteps; ++i) {
      // Steps of 15 degrees, both ends included, make 7 points a corner and 28 in all. As y points
      // down, -90 degrees is the top of the circle and the outline runs clockwise on the screen.
      const double angle =
          (corner - 1) * std::numbers::pi / 2 + i * (std::numbers::pi / 2) / kSteps;
      points.push_back({centres[corner].x + radius * static_cast<float>(std::cos(angle)),
                        centres[corner].y + radius * static_cast<float>(std::sin(angle))});
    }
  }
  return points;
}

std::vector<Vec2> Canvas::ellipsePoints(Vec2 centre, float radiusX, float radiusY, int segments) {
  std::vector<Vec2> points;
  points.reserve(static_cast<std::size_t>(segments));
  for (int i = 0; i < segments; ++i) {
    const double angle = 2 * std::numbers::pi * i / segments;
    points.push_back({centre.x + radiusX * static_cast<float>(std::cos(angle)),
                      centre.y + radiusY * static_cast<float>(std::sin(angle))});
  }
  return points;
}

void Canvas::fillRoundedRect(Rect rect, float radius, Color4B color) {
  fillPolygon(roundedRectPoints(rect, radius), color);
}

void Canvas::fillEllipse(Vec2 centre, float radiusX, float radiusY, Color4B color) {
  fillPolygon(ellipsePoints(centre, radiusX, radiusY), color);
}

void Canvas::strokeEllipse(Vec2 centre, float radiusX, float radiusY, float thickness,
                           Color4B color) {
  // One contour: the outer ellipse, across to the inner one and around it backwards; by
  // the even-odd rule only the ring between them fills.
  std::vector<Vec2> ring = ellipsePoints(centre, radiusX, radiusY);
  // A thickness beyond a radius leaves that inner radius at 0, so the inner contour encloses
  // nothing and the whole ellipse fills.
  const std::vector<Vec2> inner = ellipsePoints(centre, std::max(0.0f, radiusX - thickness),
                                                std::max(0.0f, radiusY - thickness));
  // Repeating the first point closes the outer ellipse before the step inward. The reversed inner
  // points end at inner.front(), so the closing edge runs back along the same step and the two
  // enclose no area.
  ring.push_back(ring.front());
  ring.push_back(inner.front());
  ring.insert(ring.end(), inner.rbegin(), inner.rend());
  ScreenRegion region;
  region.addPolygon(ring, FillRule::EvenOdd);
  fillRegion(region, color);
}

void Canvas::fillLine(Vec2 a, Vec2 b, float width, Color4B color) {
  ScreenRegion band;
  band.addBand(a, b, width / 2);
  fillRegion(band, color);
}

// The test receives pixel centres in canvas coordinates, not relative to rect, and is called only
// for pixels inside both rect and canvas.
void Canvas::fillWhere(Rect rect, const std::function<bool(float x, float y)>& test,
                       Color4B color) {
  const int x0 = std::max(0, static_cast<int>(std::ceil(rect.minX() - 0.5f)));
  const int x1 = std::min(width_, static_cast<int>(std::ceil(rect.maxX() - 0.5f)));
  const int y0 = std::max(0, static_cast<int>(std::ceil(rect.minY() - 0.5f)));
  const int y1 = std::min(height_, static_cast<int>(std::ceil(rect.maxY() - 0.5f)));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (test(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) blend(x, y, color);
    }
  }
}

// The text is rendered in white and only its alpha is used, as coverage; the wanted colour comes
// in at the blend.
void Canvas::drawText(TTF_Font* font, std::string_view text, Vec2 centre, float maxWidth,
                      Color4B color) {
  if (!font || text.empty()) return;
  SDL_Surface* rendered =
      TTF_RenderUTF8_Blended(font, std::string(text).c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) return;
  // Conversion guarantees the layout read below: 32 bits a pixel with alpha in the high byte.
  SDL_Surface* glyphs = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (!glyphs) return;
  // Text 200 wide and 30 high with a maxWidth of 100 shrinks by 0.5 to 100 by 15. A maxWidth of 0
  // or less sets no limit.
  const float shrink =
      glyphs->w > maxWidth && maxWidth > 0 ? maxWidth / static_cast<float>(glyphs->w) : 1.0f;
  const int w = std::max(1, static_cast<int>(glyphs->w * shrink));
  const int h = std::max(1, static_cast<int>(glyphs->h * shrink));
  const int left = static_cast<int>(std::lround(centre.x - w / 2.0f));
  const int top = static_cast<int>(std::lround(centre.y - h / 2.0f));
  SDL_LockSurface(glyphs);
  for (int y = 0; y < h; ++y) {
    const int ty = top + y;
    if (ty < 0 || ty >= height_) continue;
    // Maps back to the nearest earlier source row: at a shrink of 0.5, row 3 reads source row 6.
    // The min keeps rounding from stepping past the last row.
    const int sy = std::min(glyphs->h - 1, static_cast<int>(y / shrink));
    // The pitch counts bytes and may include padding, so the row is found in bytes before the cast
    // to pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(
                                                                 glyphs->pixels) +
                                                             sy * glyphs->pitch);
    for (int x = 0; x < w; ++x) {
      const int tx = left + x;
      if (tx < 0 || tx >= width_) continue;
      const int sx = std::min(glyphs->w - 1, static_cast<int>(x / shrink));
      // Coverage scales the colour's own alpha: 128 of 255 with alpha 128 blends at 64.
      const unsigned coverage = row[sx] >> 24;
      blend(tx, ty, {color.r, color.g, color.b,
                     static_cast<std::uint8_t>(coverage * color.a / 255)});
    }
  }
  SDL_UnlockSurface(glyphs);
  SDL_FreeSurface(glyphs);
}

}  // namespace platform::desktop
