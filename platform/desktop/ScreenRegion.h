#pragma once
// A region of the screen for exact clipping and filling, answered row by row: the parts of
// a horizontal line that the region covers, as ascending, disjoint intervals. The region is
// the union of polygons, each filled by its own rule (non-zero winding or even-odd, so they
// may be non-convex and cross themselves), and of bands within a radius of segments
// (polygon borders); inverted, it is the complement. Points on an edge may fall either side.
// A plain value; any thread.

#include <span>
#include <vector>

#include "platform/DrawNode.h"
#include "platform/Vec2.h"

namespace platform::desktop {

struct Interval {
  float x0;
  float x1;
  bool operator==(const Interval&) const = default;
};
using Intervals = std::vector<Interval>;

class ScreenRegion {
 public:
  // Fewer than three points fill nothing.
  void addPolygon(std::span<const Vec2> points, FillRule rule);
  // The points within radius of the segment from a to b (a disc when they are equal).
  void addBand(Vec2 a, Vec2 b, float radius);
  void setInverted(bool inverted) { inverted_ = inverted; }
  bool isInverted() const { return inverted_; }
  // Nothing added (before inversion).
  bool isEmpty() const { return polygons_.empty() && bands_.empty(); }

  // The y range that the added shapes reach (empty region: top > bottom).
  float top() const { return top_; }
  float bottom() const { return bottom_; }

  // The covered intervals of the line at y, replacing out's contents.
  void intervalsAt(float y, Intervals& out) const;

 private:
  struct Edge {
    float x0, y0, x1, y1;  // y0 < y1
    int winding;           // +1 for an edge drawn towards larger y, else -1
  };
  struct Polygon {
    std::size_t firstEdge;
    std::size_t edgeCount;
    FillRule rule;
  };
  struct Band {
    Vec2 a;
    Vec2 b;
    float radius;
  };
  struct Crossing {
    float x;
    int winding;
  };

  void reach(float y0, float y1);

  std::vector<Edge> edges_;
  std::vector<Polygon> polygons_;
  std::vector<Band> bands_;
  bool inverted_ = false;
  float top_ = 1e30f;
  float bottom_ = -1e30f;
  mutable std::vector<Crossing> crossings_;  // scratch, kept to spare allocations
};

// The intervals in both a and b, replacing out's contents (out may not be a or b).
void intersectIntervals(const Intervals& a, const Intervals& b, Intervals& out);

}  // namespace platform::desktop
