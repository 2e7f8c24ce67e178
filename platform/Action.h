#pragma once
// The base of every action: a timed change of a node (its target) that the action
// manager advances once per tick. An action captures its start values when it starts
// (when it is run, or when a sequence or repeat reaches it), advances from the next tick
// by that tick's delta time, and completes when its time reaches its duration, with a
// last update at exactly t = 1. Actions are reference counted; a running action belongs
// to one target (running one again runs a clone). Main thread only.

#include "platform/Ref.h"

namespace platform {

class Node;
class ActionManager;

// Handed down while actions are stepped, so that a composite stops taking children as
// soon as a call-back has stopped its action or paused its target.
class ActionStep {
 public:
  ActionStep(const ActionManager& manager, const Node& node, const bool& cancelled)
      : manager_(manager), node_(node), cancelled_(cancelled) {}
  bool halted() const;

 private:
  const ActionManager& manager_;
  const Node& node_;
  const bool& cancelled_;
};

class Action : public Ref {
 public:
  // What one advance did: whether the action completed, and then the time of the tick
  // left over beyond its end (within the tolerance it may be slightly negative).
  struct Progress {
    bool done = false;
    double leftover = 0;
  };

  // Time is accumulated in double; an action whose time is within this of its duration
  // has completed.
  static constexpr double kTimeTolerance = 1e-6;

  // Seconds; 0 for instant actions, infinity for actions that never complete.
  double duration() const { return duration_; }
  // The node the action runs on; null while it is not running.
  Node* target() const { return target_; }
  bool isRunning() const { return target_ != nullptr; }

  // A fresh copy of the action as it was made, not running.
  virtual RefPtr<Action> clone() const = 0;

  // Driven by the action manager and by composites, not by game code. start() binds the
  // target and captures the start values; advance() adds dt to the action's time; stop()
  // unbinds the target.
  virtual void start(Node& target) { target_ = &target; }
  virtual Progress advance(double dt, const ActionStep& step) = 0;
  virtual void stop() { target_ = nullptr; }

 protected:
  explicit Action(double duration) : duration_(duration) {}

 private:
  friend class ActionManager;

  double duration_;
  Node* target_ = nullptr;
  bool cancelled_ = false;  // stopped by the manager while a tick runs
};

// An action that changes its target as a function of normalised time t in [0, 1]
// (eases may map t outside that range for a moment). Eases wrap these.
class TimedAction : public Action {
 public:
  void start(Node& target) override;
  Progress advance(double dt, const ActionStep& step) override;
  // Applies the state at time t; called with exactly 1 at the end.
  virtual void update(double t) = 0;

 protected:
  explicit TimedAction(double duration) : Action(duration > 0 ? duration : 0) {}

 private:
  double elapsed_ = 0;
};

// An action that does its work at once, on its first advance (the tick after it is run,
// or the moment a sequence or repeat reaches it).
class InstantAction : public Action {
 public:
  Progress advance(double dt, const ActionStep& step) override;

 protected:
  InstantAction() : Action(0) {}
  virtual void fire(Node& target) = 0;
};

}  // namespace platform
