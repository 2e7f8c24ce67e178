/*
 * Edges and centres are worked out from origin and size on each call, so there is no second copy
 * to keep in step. The tests and the union are built on them and expect width and height not to be
 * negative: with a negative width maxX lies left of minX and no point is contained.
 */
#pragma once
// An axis-aligned rectangle: origin at its lower-left corner and a size. Plain value type.

#include <algorithm>

#include "platform/Size.h"
#include "platform/Vec2.h"

namespace platform {

struct Rect {
  Vec2 origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}

  constexpr float minX() const { return origin.x; }
  constexpr float maxX() const { return origin.x + size.width; }
  constexpr float midX() const { return origin.x + size.width / 2; }
  constexpr float minY() const { return origin.y; }
  constexpr float maxY() const { return origin.y + size.height; }
  constexpr float midY() const { return origin.y + size.height / 2; }
  constexpr Vec2 center() const { return {midX(), midY()}; }

  // Edges included.
  constexpr bool containsPoint(Vec2 p) const {
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
  }
  // Touching counts as overlap: x ranges 0..10 and 10..20 intersect, since 10 < 10 is false.
  constexpr bool intersects(const Rect& o) const {
    return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
  }
  // The smallest rectangle holding both.
  constexpr Rect united(const Rect& o) const {
    // An empty rectangle still counts as a point at its origin.
    const float x0 = std::min(minX(), o.minX());
    const float y0 = std::min(minY(), o.minY());
    // Far edges become sizes again: x ranges 0..10 and 20..25 give width 25.
    return {x0, y0, std::max(maxX(), o.maxX()) - x0, std::max(maxY(), o.maxY()) - y0};
  }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace platform
