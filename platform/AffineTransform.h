#pragma once
// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty. Plain value type.

#include "platform/Rect.h"
#include "platform/Vec2.h"

namespace platform {

struct AffineTransform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static constexpr AffineTransform identity() { return {}; }

  constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this ∘ other: applies other first.
  constexpr AffineTransform operator*(const AffineTransform& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // A singular transform (a scale of 0) has no inverse; it gives the identity.
  AffineTransform inverse() const {
    const float det = a * d - b * c;
    if (det == 0.0f) return identity();
    const float k = 1.0f / det;
    return {d * k, -b * k, -c * k, a * k, (c * ty - d * tx) * k, (b * tx - a * ty) * k};
  }
  // The axis-aligned hull of the transformed rectangle.
  Rect apply(const Rect& r) const;
};

inline Rect AffineTransform::apply(const Rect& r) const {
  const Vec2 p[4] = {apply(Vec2{r.minX(), r.minY()}), apply(Vec2{r.maxX(), r.minY()}),
                     apply(Vec2{r.minX(), r.maxY()}), apply(Vec2{r.maxX(), r.maxY()})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Vec2& q : p) {
    x0 = q.x < x0 ? q.x : x0;
    x1 = q.x > x1 ? q.x : x1;
    y0 = q.y < y0 ? q.y : y0;
    y1 = q.y > y1 ? q.y : y1;
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace platform
