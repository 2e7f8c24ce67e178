/*
 * Composites drive their children by handing time to advance() and reading the returned progress:
 * whether the child is done, and how much time it did not use. Their durations are fixed at
 * creation from those of the children. Each start() resets the composite's own bookkeeping, which
 * lets a Repeat run the same composite again. Cloning copies the children too.
 */
#include "platform/ActionTiming.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace platform {
namespace {

// Filtering at creation lets the loops below dereference children without a check.
ActionList withoutNulls(ActionList actions) {
  std::erase_if(actions, [](const RefPtr<Action>& a) { return !a; });
  return actions;
}

// Children hold the state of their run, so two composites sharing them would advance and stop each
// other's.
ActionList clones(const ActionList& actions) {
  ActionList copies;
  copies.reserve(actions.size());
  for (const RefPtr<Action>& a : actions) copies.push_back(a->clone());
  return copies;
}

double totalDuration(const ActionList& actions) {
  double total = 0;
  for (const RefPtr<Action>& a : actions) total += a->duration();
  return total;
}

double longestDuration(const ActionList& actions) {
  double longest = 0;
  for (const RefPtr<Action>& a : actions) longest = std::max(longest, a->duration());
  return longest;
}

}  // namespace

RefPtr<Delay> Delay::create(double duration) { return RefPtr<Delay>(new Delay(duration)); }

ActionGroup::ActionGroup(ActionList actions, double duration)
    : Action(duration), actions_(std::move(actions)) {}

void ActionGroup::stop() {
  // Children not running, such as those whose turn has not come, are passed over.
  for (const RefPtr<Action>& a : actions_) {
    if (a->isRunning()) a->stop();
  }
  Action::stop();
}

// ---- Sequence

RefPtr<Sequence> Sequence::create(std::initializer_list<RefPtr<Action>> actions) {
  return create(ActionList(actions));
}

RefPtr<Sequence> Sequence::create(ActionList actions) {
  actions = withoutNulls(std::move(actions));
  // Must be computed before the list is moved into the constructor.
  const double duration = totalDuration(actions);
  return RefPtr<Sequence>(new Sequence(std::move(actions), duration));
}

RefPtr<Action> Sequence::clone() const { return create(clones(actions_)); }

void Sequence::start(Node& target) {
  Action::start(target);
  current_ = 0;
  currentStarted_ = false;
  if (!actions_.empty()) {
    // Only the first child starts with the sequence. The others start when their turn comes, so
    // they capture the values their predecessors left.
    actions_[0]->start(target);
    currentStarted_ = true;
  }
}

// With children of 0.3 and 0.5 seconds and a tick of 0.4, the first finishes with 0.1 left over,
// and the second starts and gets that 0.1 in the same tick. An empty sequence is done at once and
// hands back the whole dt.
Action::Progress Sequence::advance(double dt, const ActionStep& step) {
  double left = dt;
  while (current_ < actions_.size()) {
    Action& child = *actions_[current_];
    if (!currentStarted_) {
      child.start(*target());
      currentStarted_ = true;
    }
    const Progress progress = child.advance(left, step);
    if (!progress.done) return {};
    left = progress.leftover;
    ++current_;
    currentStarted_ = false;
    // Checked only while children remain: a last child whose call-back paused the node still
    // completes the sequence. The next child is started by a later advance().
    if (current_ < actions_.size() && step.halted()) return {};
  }
  return {true, left};
}

// ---- Spawn

Spawn::Spawn(ActionList actions, double duration)
    : ActionGroup(std::move(actions), duration), done_(actions_.size(), false) {}

RefPtr<Spawn> Spawn::create(std::initializer_list<RefPtr<Action>> actions) {
  return create(ActionList(actions));
}

RefPtr<Spawn> Spawn::create(ActionList actions) {
  actions = withoutNulls(std::move(actions));
  const double duration = longestDuration(actions);
  return RefPtr<Spawn>(new Spawn(std::move(actions), duration));
}

RefPtr<Action> Spawn::clone() const { return create(clones(actions_)); }

void Spawn::start(Node& target) {
  Action::start(target);
  elapsed_ = 0;
  // Without this, children finished in an earlier run would be skipped in the next one.
  std::fill(done_.begin(), done_.end(), false);
  for (const RefPtr<Action>& a : actions_) a->start(target);
}

Action::Progress Spawn::advance(double dt, const ActionStep& step) {
  elapsed_ += dt;
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    if (done_[i]) continue;
    done_[i] = actions_[i]->advance(dt, step).done;
    if (step.halted()) break;
  }
  if (std::find(done_.begin(), done_.end(), false) != done_.end()) return {};
  // The time past the longest child: with children of 0.4 and 1.0 seconds and 1.2 elapsed, 0.2 is
  // handed on.
  return {true, elapsed_ - duration()};
}

// ---- Repeat

Repeat::Repeat(RefPtr<Action> action, int times)
    : Action(!action || times == 0 ? 0
             : times == kForever   ? std::numeric_limits<double>::infinity()
                                   : action->duration() * times),
      action_(std::move(action)),
      times_(times) {}

RefPtr<Repeat> Repeat::create(RefPtr<Action> action, int times) {
  // Negative counts become 0, so a caller's -1 is not taken for kForever.
  return RefPtr<Repeat>(new Repeat(std::move(action), std::max(times, 0)));
}

RefPtr<Action> Repeat::clone() const {
  return create(action_ ? action_->clone() : nullptr, times_);
}

void Repeat::start(Node& target) {
  Action::start(target);
  count_ = 0;
  started_ = false;
  if (action_ && times_ != 0) {
    action_->start(target);
    started_ = true;
  }
}

// A child of 0.3 seconds given 0.7 completes twice and takes the last 0.1 into its third run. With
// no child or a count of 0 nothing was started, and all the time is handed back.
Action::Progress Repeat::advance(double dt, const ActionStep& step) {
  if (!action_ || times_ == 0) return {true, dt};
  double left = dt;
  for (;;) {
    if (!started_) {
      action_->start(*target());
      started_ = true;
    }
    const Progress progress = action_->advance(left, step);
    if (!progress.done) return {};
    left = progress.leftover;
    ++count_;
    started_ = false;
    // Tested before the halt, so the final run completes the repeat even if its call-back paused
    // the node.
    if (times_ != kForever && count_ >= times_) return {true, left};
    // A child without duration would restart without end within this tick.
    if (step.halted() || (times_ == kForever && action_->duration() <= 0)) return {};
  }
}

void Repeat::stop() {
  if (action_ && action_->isRunning()) action_->stop();
  Action::stop();
}

// Calls the base constructor directly, as Repeat::create() would turn kForever into 0. With a
// child the duration is infinite, and so is that of a Sequence or Spawn holding it.
RepeatForever::RepeatForever(RefPtr<Action> action) : Repeat(std::move(action), kForever) {}

RefPtr<RepeatForever> RepeatForever::create(RefPtr<Action> action) {
  return RefPtr<RepeatForever>(new RepeatForever(std::move(action)));
}

RefPtr<Action> RepeatForever::clone() const {
  // Repeat::clone() would not do here: its create() clamps the count to 0, and the copy would
  // finish at once.
  return create(action() ? action()->clone() : nullptr);
}

}  // namespace platform
