#pragma once
// Eases: time maps that reshape the progress of a timed action (its t in [0, 1]). Every
// map sends 0 to 0 and 1 to exactly 1; the back eases overshoot in between. Main thread
// only (the maps themselves are pure).

#include <utility>

#include "platform/Action.h"

namespace platform {

enum class EaseCurve {
  In,         // t^rate
  BackIn,     // pulls back first, overshoot 1.70158
  BackOut,    // overshoots the end, then settles
  BackInOut,  // both, overshoot 1.70158 × 1.525, each half at half speed
  BounceOut,  // bounces on the end value, like a dropped ball
};

// The curve at t; rate is used by EaseCurve::In only.
double easeTime(EaseCurve curve, double t, double rate = 1);

// Runs a timed action with its time reshaped by a curve.
class Ease : public TimedAction {
 public:
  static RefPtr<Ease> create(EaseCurve curve, RefPtr<TimedAction> action, double rate = 1);
  static RefPtr<Ease> in(RefPtr<TimedAction> action, double rate) {
    return create(EaseCurve::In, std::move(action), rate);
  }
  static RefPtr<Ease> backIn(RefPtr<TimedAction> action) {
    return create(EaseCurve::BackIn, std::move(action));
  }
  static RefPtr<Ease> backOut(RefPtr<TimedAction> action) {
    return create(EaseCurve::BackOut, std::move(action));
  }
  static RefPtr<Ease> backInOut(RefPtr<TimedAction> action) {
    return create(EaseCurve::BackInOut, std::move(action));
  }
  static RefPtr<Ease> bounceOut(RefPtr<TimedAction> action) {
    return create(EaseCurve::BounceOut, std::move(action));
  }

  RefPtr<Action> clone() const override;
  void start(Node& target) override;
  void update(double t) override;
  void stop() override;

 private:
  Ease(EaseCurve curve, RefPtr<TimedAction> action, double rate);
  EaseCurve curve_;
  RefPtr<TimedAction> action_;
  double rate_;
};

}  // namespace platform
