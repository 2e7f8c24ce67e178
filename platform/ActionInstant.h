#pragma once
// The instant actions: a call-back, show, hide and remove-self. Each does its work on its
// first advance. Main thread only.

#include <functional>
#include <utility>

#include "platform/Action.h"

namespace platform {

// Calls a function. The function and everything it captured are held by value, so the
// arguments are those of the moment the call-back was made.
class CallBack : public InstantAction {
 public:
  static RefPtr<CallBack> create(std::function<void()> fn);
  // Binds copies of the arguments, e.g. create(&Scene::onDealt, this, seat).
  template <typename F, typename... Args>
  requires(sizeof...(Args) > 0) static RefPtr<CallBack> create(F&& f, Args&&... args) {
    return create(
        std::function<void()>(std::bind_front(std::forward<F>(f), std::forward<Args>(args)...)));
  }
  RefPtr<Action> clone() const override;

 protected:
  void fire(Node& target) override;

 private:
  explicit CallBack(std::function<void()> fn) : fn_(std::move(fn)) {}
  std::function<void()> fn_;
};

class Show : public InstantAction {
 public:
  static RefPtr<Show> create();
  RefPtr<Action> clone() const override { return create(); }

 protected:
  void fire(Node& target) override;
};

class Hide : public InstantAction {
 public:
  static RefPtr<Hide> create();
  RefPtr<Action> clone() const override { return create(); }

 protected:
  void fire(Node& target) override;
};

// Removes the target from its parent with clean-up, which also ends the target's actions
// (this one included: nothing after it in a sequence runs).
class RemoveSelf : public InstantAction {
 public:
  static RefPtr<RemoveSelf> create();
  RefPtr<Action> clone() const override { return create(); }

 protected:
  void fire(Node& target) override;
};

}  // namespace platform
