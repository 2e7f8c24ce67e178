/*
 * Turns progress t into a position: PathAction adds the offset that a subclass computes in
 * offsetAt() to the start point it tracks. start() records that point and then calls prepare(),
 * where paths with absolute points convert them to offsets from it. update() first takes in
 * outside changes, then sets the new position.
 */
#include "platform/ActionMove.h"

#include <cmath>

#include "platform/Node.h"

namespace platform {
namespace {

// Widens before subtracting, so the difference is not rounded to float.
PathPoint relative(Vec2 point, Vec2 start) {
  return {double(point.x) - double(start.x), double(point.y) - double(start.y)};
}

}  // namespace

void PathAction::start(Node& target) {
  TimedAction::start(target);
  const Vec2 position = target.position();
  origin_ = {position.x, position.y};
  lastSet_ = position;
  prepare(position);
}

void PathAction::update(double t) {
  Node* node = target();
  if (!node) return;
  // Whatever moved the node since this action last set it (another move, a direct
  // change) shifts this action's path along.
  const Vec2 now = node->position();
  // If this action last set x to 10 and now finds 15, the origin moves by 5 and every later point
  // of the path with it.
  origin_.x += double(now.x) - double(lastSet_.x);
  origin_.y += double(now.y) - double(lastSet_.y);
  const PathPoint offset = offsetAt(t);
  // Keeps the rounded floats that were set, not the double sum, so rounding is not taken for an
  // outside change at the next update.
  lastSet_ = Vec2(float(origin_.x + offset.x), float(origin_.y + offset.y));
  node->setPosition(lastSet_);
}

RefPtr<MoveBy> MoveBy::create(double duration, Vec2 delta) {
  return RefPtr<MoveBy>(new MoveBy(duration, delta));
}

PathPoint MoveBy::offsetAt(double t) const { return {delta_.x * t, delta_.y * t}; }

RefPtr<MoveTo> MoveTo::create(double duration, Vec2 end) {
  return RefPtr<MoveTo>(new MoveTo(duration, end));
}

// From x = 30 to 100 the delta is 70, so t = 0.5 gives an offset of 35 and the position 65.
void MoveTo::prepare(Vec2 start) { delta_ = relative(end_, start); }

PathPoint MoveTo::offsetAt(double t) const {
  if (t == 1.0) return delta_;
  return {delta_.x * t, delta_.y * t};
}

RefPtr<BezierTo> BezierTo::create(double duration, Vec2 control1, Vec2 control2, Vec2 end) {
  return RefPtr<BezierTo>(new BezierTo(duration, control1, control2, end));
}

void BezierTo::prepare(Vec2 start) {
  relative1_ = relative(control1_, start);
  relative2_ = relative(control2_, start);
  relativeEnd_ = relative(end_, start);
}

PathPoint BezierTo::offsetAt(double t) const {
  if (t == 1.0) return relativeEnd_;
  // B(t) = 3(1-t)²t·P1 + 3(1-t)t²·P2 + t³·P3, with P0 = 0.
  const double u = 1 - t;
  // At t = 0.5 the weights are 0.375, 0.375 and 0.125; the missing 0.125 belongs to the start
  // point, whose offset is 0.
  const double a = 3 * u * u * t, b = 3 * u * t * t, c = t * t * t;
  return {a * relative1_.x + b * relative2_.x + c * relativeEnd_.x,
          a * relative1_.y + b * relative2_.y + c * relativeEnd_.y};
}

RefPtr<JumpTo> JumpTo::create(double duration, Vec2 end, double height, int jumps) {
  return RefPtr<JumpTo>(new JumpTo(duration, end, height, jumps));
}

void JumpTo::prepare(Vec2 start) { delta_ = relative(end_, start); }

PathPoint JumpTo::offsetAt(double t) const {
  if (t == 1.0) return delta_;
  double hop = 0;
  // Without jumps the path is the plain straight line.
  if (jumps_ > 0) {
    // With 3 jumps, t = 0.5 gives 1.5: halfway through the second hop, phase 0.5, where the hop
    // reaches its full height.
    const double phase = t * jumps_ - std::floor(t * jumps_);  // within the current hop
    hop = 4 * height_ * phase * (1 - phase);
  }
  return {delta_.x * t, delta_.y * t + hop};
}

}  // namespace platform
