#pragma once
// A node that draws filled polygons with an optional border, in its own space; used as
// the stencil of clipping nodes. Polygons may be non-convex and may cross themselves;
// each says which points it fills (non-zero winding or even-odd). Headless nothing is
// drawn, and coversPoint() tells whether a point lies on what would be. Main thread only.

#include <span>
#include <vector>

#include "platform/Color4F.h"
#include "platform/Node.h"

namespace platform {

enum class FillRule { NonZero, EvenOdd };

class DrawNode : public Node {
 public:
  struct Polygon {
    std::vector<Vec2> points;
    Color4F fill;
    float borderWidth = 0;
    Color4F border;
    FillRule rule = FillRule::NonZero;
  };

  static RefPtr<DrawNode> create(float lineWidth = 2.0f);
  explicit DrawNode(float lineWidth = 2.0f);

  // The closed polygon through points; fewer than three points fill nothing. The border
  // is drawn only when both its width and its alpha are above 0.
  void drawPolygon(std::span<const Vec2> points, Color4F fill, float borderWidth, Color4F border,
                   FillRule rule = FillRule::NonZero);
  void drawSolidPolygon(std::span<const Vec2> points, Color4F fill,
                        FillRule rule = FillRule::NonZero) {
    drawPolygon(points, fill, 0, {0, 0, 0, 0}, rule);
  }
  void clear() { polygons_.clear(); }
  const std::vector<Polygon>& polygons() const { return polygons_; }

  // The width of lines; kept for line drawing, polygons use their border width.
  float lineWidth() const { return lineWidth_; }
  void setLineWidth(float width) { lineWidth_ = width; }

  // Whether the point, in this node's space, lies in a filled polygon or within a border
  // width of a bordered polygon's edge. Colour does not matter: a stencil counts every
  // drawn pixel.
  bool coversPoint(Vec2 local) const;
  static bool polygonContains(const Polygon& polygon, Vec2 point);

  std::string_view typeName() const override { return "DrawNode"; }

 private:
  std::vector<Polygon> polygons_;
  float lineWidth_;
};

}  // namespace platform
