/*
 * Bends the progress of a timed action through curves and hands the result to the action it wraps.
 * Ease takes its duration from the wrapped action, so both span the same time, and it passes
 * start, update and stop on to that action.
 */
#include "platform/Ease.h"

#include <cassert>
#include <cmath>
#include <utility>

namespace platform {
namespace {

constexpr double kOvershoot = 1.70158;
constexpr double kInOutOvershoot = kOvershoot * 1.525;

// Four parabolas that meet at the same height: at t = 1 / 2.75 the first gives 1, and the second
// gives 0.25 + 0.75 = 1.
double bounceOut(double t) {
  constexpr double k = 7.5625;
  if (t < 1 / 2.75) return k * t * t;
  if (t < 2 / 2.75) {
    t -= 1.5 / 2.75;
    return k * t * t + 0.75;
  }
  if (t < 2.5 / 2.75) {
    t -= 2.25 / 2.75;
    return k * t * t + 0.9375;
  }
  t -= 2.625 / 2.75;
  return k * t * t + 0.984375;
}

}  // namespace

double easeTime(EaseCurve curve, double t, double rate) {
  // The ends are returned as exact values, free of rounding, and pow never sees a negative base.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (curve) {
    case EaseCurve::In:
      return std::pow(t, rate);
    case EaseCurve::BackIn:
      // Negative while t is small: at 0.5 it is 0.25 × (1.35079 - 1.70158), about -0.088.
      return t * t * ((kOvershoot + 1) * t - kOvershoot);
    case EaseCurve::BackOut: {
      const double u = t - 1;
      return u * u * ((kOvershoot + 1) * u + kOvershoot) + 1;
    }
    case EaseCurve::BackInOut: {
      const double s = kInOutOvershoot;
      const double u = t * 2;
      if (u < 1) return 0.5 * u * u * ((s + 1) * u - s);
      const double v = u - 2;
      return 0.5 * (v * v * ((s + 1) * v + s) + 2);
    }
    case EaseCurve::BounceOut:
      return bounceOut(t);
  }
  return t;
}

Ease::Ease(EaseCurve curve, RefPtr<TimedAction> action, double rate)
    : TimedAction(action->duration()), curve_(curve), action_(std::move(action)), rate_(rate) {}

RefPtr<Ease> Ease::create(EaseCurve curve, RefPtr<TimedAction> action, double rate) {
  assert(action);
  return RefPtr<Ease>(new Ease(curve, std::move(action), rate));
}

RefPtr<Action> Ease::clone() const {
  // The inner action is cloned too, since a shared one would be started by both eases.
  RefPtr<Action> copy = action_->clone();
  return create(curve_, RefPtr<TimedAction>(static_cast<TimedAction*>(copy.get())), rate_);
}

void Ease::start(Node& target) {
  TimedAction::start(target);
  action_->start(target);
}

void Ease::update(double t) { action_->update(easeTime(curve_, t, rate_)); }

void Ease::stop() {
  action_->stop();
  TimedAction::stop();
}

}  // namespace platform
