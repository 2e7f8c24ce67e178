#pragma once
// Moves along a path: by a vector, to a point, along a cubic Bezier curve, or in jumps.
// Moves are additive: each tick adds the path's increment since the previous tick to the
// target's position, so moves running together, and positions set directly meanwhile,
// add up. Without such interference a move ends exactly on its end point. Main thread only.

#include "platform/Action.h"
#include "platform/Vec2.h"

namespace platform {

// A point in double precision, for paths and their start.
struct PathPoint {
  double x = 0;
  double y = 0;
};

class PathAction : public TimedAction {
 public:
  void start(Node& target) override;
  void update(double t) override;

 protected:
  using TimedAction::TimedAction;
  // The offset from the start point at time t; 0 at t = 0. Called after prepare().
  virtual PathPoint offsetAt(double t) const = 0;
  // Captures what the path needs of the start point.
  virtual void prepare(Vec2 start) { (void)start; }

 private:
  PathPoint origin_;  // the start point shifted by every outside change of the position
  Vec2 lastSet_;      // the position this action set last
};

class MoveBy : public PathAction {
 public:
  static RefPtr<MoveBy> create(double duration, Vec2 delta);
  RefPtr<Action> clone() const override { return create(duration(), delta_); }

 protected:
  PathPoint offsetAt(double t) const override;

 private:
  MoveBy(double duration, Vec2 delta) : PathAction(duration), delta_(delta) {}
  Vec2 delta_;
};

// A move by (end − start), start being the position when the action starts.
class MoveTo : public PathAction {
 public:
  static RefPtr<MoveTo> create(double duration, Vec2 end);
  RefPtr<Action> clone() const override { return create(duration(), end_); }

 protected:
  void prepare(Vec2 start) override;
  PathPoint offsetAt(double t) const override;

 private:
  MoveTo(double duration, Vec2 end) : PathAction(duration), end_(end) {}
  Vec2 end_;
  PathPoint delta_;
};

// A cubic Bezier curve from the start position through two control points to an end
// point, all three given in the parent's space.
class BezierTo : public PathAction {
 public:
  static RefPtr<BezierTo> create(double duration, Vec2 control1, Vec2 control2, Vec2 end);
  RefPtr<Action> clone() const override { return create(duration(), control1_, control2_, end_); }

 protected:
  void prepare(Vec2 start) override;
  PathPoint offsetAt(double t) const override;

 private:
  BezierTo(double duration, Vec2 control1, Vec2 control2, Vec2 end)
      : PathAction(duration), control1_(control1), control2_(control2), end_(end) {}
  Vec2 control1_, control2_, end_;
  PathPoint relative1_, relative2_, relativeEnd_;  // the same, relative to the start
};

// Hops to a point: a straight line to it, plus `jumps` parabolic hops of the given height
// (0 at each hop's start and end).
class JumpTo : public PathAction {
 public:
  static RefPtr<JumpTo> create(double duration, Vec2 end, double height, int jumps);
  RefPtr<Action> clone() const override { return create(duration(), end_, height_, jumps_); }

 protected:
  void prepare(Vec2 start) override;
  PathPoint offsetAt(double t) const override;

 private:
  JumpTo(double duration, Vec2 end, double height, int jumps)
      : PathAction(duration), end_(end), height_(height), jumps_(jumps) {}
  Vec2 end_;
  double height_;
  int jumps_;
  PathPoint delta_;
};

}  // namespace platform
