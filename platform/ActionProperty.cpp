/*
 * Each action captures the property's present value in start() and computes every update from that
 * captured value, not from the current one, so changes made to the property meanwhile are
 * overwritten. Clones carry only the duration and the goal; they capture their own start value
 * when they are started.
 */
#include "platform/ActionProperty.h"

#include <algorithm>
#include <cmath>

#include "platform/Node.h"

namespace platform {
namespace {

// Returns the end value itself at t = 1, free of rounding. Beyond 1 it extrapolates: from 0 to 10,
// t = 1.1 gives 11.
double lerp(double from, double to, double t) { return t == 1.0 ? to : from + (to - from) * t; }

// Eases may overshoot: channels are clamped to their range.
std::uint8_t lerpChannel(std::uint8_t from, std::uint8_t to, double t) {
  // The clamp has to precede the narrowing: from 0 to 250 at t = 1.1 gives 275, which would wrap
  // to 19 instead of stopping at 255.
  return std::uint8_t(std::clamp(std::lround(lerp(from, to, t)), 0L, 255L));
}

}  // namespace

RefPtr<RotateBy> RotateBy::create(double duration, double degrees) {
  return RefPtr<RotateBy>(new RotateBy(duration, degrees));
}

void RotateBy::start(Node& target) {
  TimedAction::start(target);
  from_ = target.rotation();
}

void RotateBy::update(double t) {
  // The angle is not reduced to one turn, so 720 degrees spins the node twice.
  if (Node* node = target()) node->setRotation(float(from_ + degrees_ * t));
}

RefPtr<RotateTo> RotateTo::create(double duration, double degrees) {
  return RefPtr<RotateTo>(new RotateTo(duration, degrees));
}

void RotateTo::start(Node& target) {
  TimedAction::start(target);
  from_ = target.rotation();
  // From 350 to 10 the difference of -340 becomes 20, so the node turns on towards 370 instead of
  // back; the last update then sets 10.
  turn_ = std::remainder(degrees_ - from_, 360.0);  // in [-180, 180]
  // A half turn can come out with either sign; both are made to turn the same way.
  if (turn_ == -180.0) turn_ = 180.0;
}

void RotateTo::update(double t) {
  if (Node* node = target()) node->setRotation(float(t == 1.0 ? degrees_ : from_ + turn_ * t));
}

RefPtr<ScaleTo> ScaleTo::create(double duration, double scale) {
  return create(duration, scale, scale);
}

RefPtr<ScaleTo> ScaleTo::create(double duration, double scaleX, double scaleY) {
  return RefPtr<ScaleTo>(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::start(Node& target) {
  TimedAction::start(target);
  fromX_ = target.scaleX();
  fromY_ = target.scaleY();
}

void ScaleTo::update(double t) {
  if (Node* node = target())
    node->setScale(float(lerp(fromX_, toX_, t)), float(lerp(fromY_, toY_, t)));
}

RefPtr<FadeTo> FadeTo::create(double duration, std::uint8_t opacity) {
  return RefPtr<FadeTo>(new FadeTo(duration, opacity));
}

void FadeTo::start(Node& target) {
  TimedAction::start(target);
  from_ = target.opacity();
}

void FadeTo::update(double t) {
  if (Node* node = target()) node->setOpacity(lerpChannel(from_, to_, t));
}

// Fades from the node's opacity at the start, so a node already at 255 shows no change.
RefPtr<FadeIn> FadeIn::create(double duration) { return RefPtr<FadeIn>(new FadeIn(duration)); }

RefPtr<FadeOut> FadeOut::create(double duration) { return RefPtr<FadeOut>(new FadeOut(duration)); }

RefPtr<TintTo> TintTo::create(double duration, Color3B color) {
  return RefPtr<TintTo>(new TintTo(duration, color));
}

void TintTo::start(Node& target) {
  TimedAction::start(target);
  from_ = target.color();
}

void TintTo::update(double t) {
  if (Node* node = target()) {
    node->setColor({lerpChannel(from_.r, to_.r, t), lerpChannel(from_.g, to_.g, t),
                    lerpChannel(from_.b, to_.b, t)});
  }
}

}  // namespace platform
