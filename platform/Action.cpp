/*
 * Keeps the clock of timed actions and tells the caller how much of a tick remains after an action
 * ends.
 */
#include "platform/Action.h"

#include <algorithm>

#include "platform/ActionManager.h"

namespace platform {

bool ActionStep::halted() const { return cancelled_ || manager_.isHalted(node_); }

void TimedAction::start(Node& target) {
  Action::start(target);
  elapsed_ = 0;
}

Action::Progress TimedAction::advance(double dt, const ActionStep&) {
  elapsed_ += dt;
  // A zero duration is done on the first advance, so the division below never meets it.
  const bool done = elapsed_ >= duration() - kTimeTolerance;
  update(done ? 1.0 : std::max(0.0, elapsed_ / duration()));
  return {done, elapsed_ - duration()};
}

Action::Progress InstantAction::advance(double dt, const ActionStep&) {
  if (Node* node = target()) fire(*node);
  return {true, dt};
}

}  // namespace platform
