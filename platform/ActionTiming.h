#pragma once
// Actions that arrange time: a delay, a sequence, a spawn and repeats. Composites run
// their children on one clock: a tick that passes several boundaries finishes each child
// it passed with its final update, fires instant children in order within that tick, and
// carries the time left over into the next child. A composite stops taking children as
// soon as a call-back has stopped it or paused its target; it goes on from there when the
// target is resumed. Main thread only.

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "platform/Action.h"

namespace platform {

class Delay : public TimedAction {
 public:
  static RefPtr<Delay> create(double duration);
  RefPtr<Action> clone() const override { return create(duration()); }
  void update(double) override {}

 private:
  explicit Delay(double duration) : TimedAction(duration) {}
};

using ActionList = std::vector<RefPtr<Action>>;

// A composite of several children (null children are left out); stopping it stops them.
class ActionGroup : public Action {
 public:
  void stop() override;

 protected:
  ActionGroup(ActionList actions, double duration);
  ActionList actions_;
};

// The children one after the other; duration the sum of theirs.
class Sequence : public ActionGroup {
 public:
  static RefPtr<Sequence> create(std::initializer_list<RefPtr<Action>> actions);
  static RefPtr<Sequence> create(ActionList actions);
  RefPtr<Action> clone() const override;
  void start(Node& target) override;
  Progress advance(double dt, const ActionStep& step) override;

 private:
  using ActionGroup::ActionGroup;
  std::size_t current_ = 0;
  bool currentStarted_ = false;
};

// The children together; duration that of the longest.
class Spawn : public ActionGroup {
 public:
  static RefPtr<Spawn> create(std::initializer_list<RefPtr<Action>> actions);
  static RefPtr<Spawn> create(ActionList actions);
  RefPtr<Action> clone() const override;
  void start(Node& target) override;
  Progress advance(double dt, const ActionStep& step) override;

 private:
  Spawn(ActionList actions, double duration);
  std::vector<bool> done_;
  double elapsed_ = 0;
};

// Runs its child a number of times. A child that completes restarts at once, in the same
// tick, with the time left over; so an instant first child of a sequence fires at every
// restart. A child without duration (call-backs only) runs its times within one tick.
class Repeat : public Action {
 public:
  static RefPtr<Repeat> create(RefPtr<Action> action, int times);
  RefPtr<Action> clone() const override;
  void start(Node& target) override;
  Progress advance(double dt, const ActionStep& step) override;
  void stop() override;

 protected:
  static constexpr int kForever = -1;
  Repeat(RefPtr<Action> action, int times);
  const RefPtr<Action>& action() const { return action_; }

 private:
  RefPtr<Action> action_;
  int times_;  // kForever: never completes
  int count_ = 0;
  bool started_ = false;
};

// Runs its child again and again; never completes. A child without duration runs once a
// tick.
class RepeatForever : public Repeat {
 public:
  static RefPtr<RepeatForever> create(RefPtr<Action> action);
  RefPtr<Action> clone() const override;

 private:
  explicit RepeatForever(RefPtr<Action> action);
};

}  // namespace platform
