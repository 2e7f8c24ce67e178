#pragma once
// Actions that carry one property of the target from its value at the start to an end
// value: rotation, scale, opacity and colour. Each sets the property on every tick, so
// of two such actions on one property the one run later wins within a tick. The last
// update sets the end value exactly. Main thread only.

#include <cstdint>

#include "platform/Action.h"
#include "platform/Color.h"

namespace platform {

// Turns by a number of degrees (clockwise positive) from the rotation at the start.
class RotateBy : public TimedAction {
 public:
  static RefPtr<RotateBy> create(double duration, double degrees);
  RefPtr<Action> clone() const override { return create(duration(), degrees_); }
  void start(Node& target) override;
  void update(double t) override;

 private:
  RotateBy(double duration, double degrees) : TimedAction(duration), degrees_(degrees) {}
  double degrees_;
  double from_ = 0;
};

// Turns the shorter way to an angle and ends on exactly that angle.
class RotateTo : public TimedAction {
 public:
  static RefPtr<RotateTo> create(double duration, double degrees);
  RefPtr<Action> clone() const override { return create(duration(), degrees_); }
  void start(Node& target) override;
  void update(double t) override;

 private:
  RotateTo(double duration, double degrees) : TimedAction(duration), degrees_(degrees) {}
  double degrees_;
  double from_ = 0;
  double turn_ = 0;  // in (-180, 180]
};

class ScaleTo : public TimedAction {
 public:
  static RefPtr<ScaleTo> create(double duration, double scale);
  static RefPtr<ScaleTo> create(double duration, double scaleX, double scaleY);
  RefPtr<Action> clone() const override { return create(duration(), toX_, toY_); }
  void start(Node& target) override;
  void update(double t) override;

 private:
  ScaleTo(double duration, double x, double y) : TimedAction(duration), toX_(x), toY_(y) {}
  double toX_, toY_;
  double fromX_ = 1, fromY_ = 1;
};

// Opacity from its value at the start to an end value; FadeIn ends at 255, FadeOut at 0.
class FadeTo : public TimedAction {
 public:
  static RefPtr<FadeTo> create(double duration, std::uint8_t opacity);
  RefPtr<Action> clone() const override { return create(duration(), to_); }
  void start(Node& target) override;
  void update(double t) override;

 protected:
  FadeTo(double duration, std::uint8_t opacity) : TimedAction(duration), to_(opacity) {}

 private:
  std::uint8_t to_;
  std::uint8_t from_ = 255;
};

class FadeIn : public FadeTo {
 public:
  static RefPtr<FadeIn> create(double duration);
  RefPtr<Action> clone() const override { return create(duration()); }

 private:
  explicit FadeIn(double duration) : FadeTo(duration, 255) {}
};

class FadeOut : public FadeTo {
 public:
  static RefPtr<FadeOut> create(double duration);
  RefPtr<Action> clone() const override { return create(duration()); }

 private:
  explicit FadeOut(double duration) : FadeTo(duration, 0) {}
};

// Colour from its value at the start to an end colour.
class TintTo : public TimedAction {
 public:
  static RefPtr<TintTo> create(double duration, Color3B color);
  RefPtr<Action> clone() const override { return create(duration(), to_); }
  void start(Node& target) override;
  void update(double t) override;

 private:
  TintTo(double duration, Color3B color) : TimedAction(duration), to_(color) {}
  Color3B to_;
  Color3B from_;
};

}  // namespace platform
