#include "platform/desktop/ScreenRegion.h"

#include <algorithm>
#include <cmath>

namespace platform::desktop {
namespace {

// Far enough outside any screen to stand for the ends of the line.
constexpr float kFar = 1e9f;

// Sorts the intervals and merges those that overlap or touch.
void mergeIntervals(Intervals& intervals) {
  std::sort(intervals.begin(), intervals.end(),
            [](const Interval& a, const Interval& b) { return a.x0 < b.x0; });
  std::size_t kept = 0;
  for (const Interval& next : intervals) {
    if (kept > 0 && next.x0 <= intervals[kept - 1].x1) {
      intervals[kept - 1].x1 = std::max(intervals[kept - 1].x1, next.x1);
    } else {
      intervals[kept++] = next;
    }
  }
  intervals.resize(kept);
}

// Widens [low, high] to hold the x where the segment from p to q meets the line at y.
void widenBySegment(Vec2 p, Vec2 q, float y, float& low, float& high) {
  if ((p.y < y && q.y < y) || (p.y > y && q.y > y)) return;
  float x;
  if (p.y == q.y) {
    low = std::min({low, p.x, q.x});
    high = std::max({high, p.x, q.x});
    return;
  }
  x = p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y);
  low = std::min(low, x);
  high = std::max(high, x);
}

void widenByDisc(Vec2 centre, float radius, float y, float& low, float& high) {
  const float dy = y - centre.y;
  if (std::abs(dy) > radius) return;
  const float half = std::sqrt(radius * radius - dy * dy);
  low = std::min(low, centre.x - half);
  high = std::max(high, centre.x + half);
}

}  // namespace

void ScreenRegion::reach(float y0, float y1) {
  top_ = std::min(top_, y0);
  bottom_ = std::max(bottom_, y1);
}

void ScreenRegion::addPolygon(std::span<const Vec2> points, FillRule rule) {
  if (points.size() < 3) return;
  const std::size_t first = edges_.size();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vec2 a = points[i];
    const Vec2 b = points[(i + 1) % points.size()];
    reach(std::min(a.y, b.y), std::max(a.y, b.y));
    if (a.y == b.y) continue;  // a level edge never crosses a line between its ends
    if (a.y < b.y) {
      edges_.push_back({a.x, a.y, b.x, b.y, 1});
    } else {
      edges_.push_back({b.x, b.y, a.x, a.y, -1});
    }
  }
  polygons_.push_back({first, edges_.size() - first, rule});
}

void ScreenRegion::addBand(Vec2 a, Vec2 b, float radius) {
  if (!(radius > 0)) return;
  bands_.push_back({a, b, radius});
  reach(std::min(a.y, b.y) - radius, std::max(a.y, b.y) + radius);
}

void ScreenRegion::intervalsAt(float y, Intervals& out) const {
  out.clear();
  for (const Polygon& polygon : polygons_) {
    crossings_.clear();
    for (std::size_t i = 0; i < polygon.edgeCount; ++i) {
      const Edge& e = edges_[polygon.firstEdge + i];
      // Half-open in y, so a vertex on the line is counted once.
      if (y < e.y0 || y >= e.y1) continue;
      crossings_.push_back({e.x0 + (y - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.winding});
    }
    std::sort(crossings_.begin(), crossings_.end(),
              [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    int winding = 0;
    int parity = 0;
    for (std::size_t i = 0; i + 1 < crossings_.size(); ++i) {
      winding += crossings_[i].winding;
      parity ^= 1;
      const bool inside = polygon.rule == FillRule::NonZero ? winding != 0 : parity != 0;
      if (inside && crossings_[i].x < crossings_[i + 1].x) {
        out.push_back({crossings_[i].x, crossings_[i + 1].x});
      }
    }
  }
  for (const Band& band : bands_) {
    float low = kFar;
    float high = -kFar;
    widenByDisc(band.a, band.radius, y, low, high);
    widenByDisc(band.b, band.radius, y, low, high);
    const Vec2 along = band.b - band.a;
    if (along.lengthSquared() > 0) {
      // The rectangle of the band's straight part; with the discs it is convex, so the
      // hull of the pieces is the band's cut.
      const Vec2 normal = Vec2{-along.y, along.x}.normalized() * band.radius;
      const Vec2 corners[4] = {band.a + normal, band.b + normal, band.b - normal,
                               band.a - normal};
      for (int i = 0; i < 4; ++i) widenBySegment(corners[i], corners[(i + 1) % 4], y, low, high);
    }
    if (low <= high) out.push_back({low, high});
  }
  mergeIntervals(out);
  if (!inverted_) return;
  // The gaps between the covered intervals, out to the ends of the line.
  float from = -kFar;
  std::size_t kept = 0;
  const std::size_t count = out.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Interval covered = out[i];
    if (covered.x0 > from) out[kept++] = {from, covered.x0};
    from = covered.x1;
  }
  out.resize(kept);
  if (from < kFar) out.push_back({from, kFar});
}

void intersectIntervals(const Intervals& a, const Intervals& b, Intervals& out) {
  out.clear();
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const float x0 = std::max(a[i].x0, b[j].x0);
    const float x1 = std::min(a[i].x1, b[j].x1);
    if (x0 < x1) out.push_back({x0, x1});
    if (a[i].x1 < b[j].x1) {
      ++i;
    } else {
      ++j;
    }
  }
}

}  // namespace platform::desktop
