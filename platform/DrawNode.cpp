#include "platform/DrawNode.h"

#include <algorithm>

namespace platform {
namespace {

// The winding number of the closed polygon about p, and whether p lies within reach of
// one of its edges.
struct Probe {
  int winding = 0;
  int crossings = 0;
  bool nearEdge = false;
};

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float lengthSquared = ab.lengthSquared();
  const float t =
      lengthSquared > 0 ? std::clamp((p - a).dot(ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  return p.distance(a + ab * t);
}

Probe probe(const std::vector<Vec2>& points, Vec2 p, float reach) {
  Probe result;
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 a = points[i];
    const Vec2 b = points[(i + 1) % n];
    if (reach > 0 && distanceToSegment(p, a, b) <= reach) result.nearEdge = true;
    // Half-open in y, so a vertex on the ray is counted once.
    if ((a.y <= p.y) == (b.y <= p.y)) continue;
    const float cross = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
    const bool upward = b.y > a.y;
    if ((cross > 0) != upward) continue;  // the edge lies left of p: the ray misses it
    if (cross == 0) continue;
    ++result.crossings;
    result.winding += upward ? 1 : -1;
  }
  return result;
}

}  // namespace

RefPtr<DrawNode> DrawNode::create(float lineWidth) { return makeRef<DrawNode>(lineWidth); }

DrawNode::DrawNode(float lineWidth) : lineWidth_(lineWidth) {}

void DrawNode::drawPolygon(std::span<const Vec2> points, Color4F fill, float borderWidth,
                           Color4F border, FillRule rule) {
  polygons_.push_back({std::vector<Vec2>(points.begin(), points.end()), fill,
                       borderWidth > 0 && border.a > 0 ? borderWidth : 0.0f, border, rule});
}

bool DrawNode::polygonContains(const Polygon& polygon, Vec2 point) {
  if (polygon.points.empty()) return false;
  const Probe p = probe(polygon.points, point, polygon.borderWidth);
  if (p.nearEdge) return true;
  if (polygon.points.size() < 3) return false;
  return polygon.rule == FillRule::NonZero ? p.winding != 0 : (p.crossings % 2) == 1;
}

bool DrawNode::coversPoint(Vec2 local) const {
  return std::any_of(polygons_.begin(), polygons_.end(),
                     [local](const Polygon& polygon) { return polygonContains(polygon, local); });
}

}  // namespace platform
