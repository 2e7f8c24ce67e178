/*
 * Keeps per-frame updates and keyed schedules in two lists and steps through each by index.
 * Removing an entry first marks it; marked entries are erased at once when nothing runs, otherwise
 * after a later pass over their list, so indices hold while callbacks add and remove entries. The
 * entries do not own their nodes, so a node must be unscheduled before it is destroyed.
 */
#include "platform/Scheduler.h"

#include <algorithm>
#include <utility>

#include "platform/Node.h"

namespace platform {
namespace {
// Slack in seconds for rounding in summed frame times: with an interval of 0.1, an elapsed time of
// 0.0999995 is already due.
constexpr double kTimeTolerance = 1e-6;
}

template <typename Entries>
void Scheduler::compact(Entries& entries) {
  std::erase_if(entries, [](const auto& e) { return e.removed; });
}

void Scheduler::scheduleUpdate(Node* node) {
  // A marked entry does not count, so a node may unschedule and schedule again within one run.
  if (isUpdateScheduled(node)) return;
  updates_.push_back({node});
}

void Scheduler::unscheduleUpdate(Node* node) {
  for (UpdateEntry& e : updates_) {
    if (e.node == node) e.removed = true;
  }
  if (!running_) compact(updates_);
}

bool Scheduler::isUpdateScheduled(const Node* node) const {
  return std::any_of(updates_.begin(), updates_.end(),
                     [node](const UpdateEntry& e) { return e.node == node && !e.removed; });
}

bool Scheduler::schedule(Node* node, std::string key, std::function<void(float)> fn,
                         double interval, int calls) {
  // Zero calls must be refused here: the countdown in runSchedules only works above 0, so 0 would
  // repeat forever.
  if (!fn || calls == 0 || isScheduled(node, key)) return false;
  schedules_.push_back({node, std::move(key),
                        std::make_shared<std::function<void(float)>>(std::move(fn)),
                        interval > 0 ? interval : 0, calls});
  return true;
}

void Scheduler::unschedule(Node* node, std::string_view key) {
  for (KeyedEntry& e : schedules_) {
    if (e.node == node && e.key == key) e.removed = true;
  }
  if (!running_) compact(schedules_);
}

bool Scheduler::isScheduled(const Node* node, std::string_view key) const {
  return std::any_of(schedules_.begin(), schedules_.end(), [&](const KeyedEntry& e) {
    return e.node == node && e.key == key && !e.removed;
  });
}

void Scheduler::unscheduleAll(Node* node) {
  unscheduleUpdate(node);
  for (KeyedEntry& e : schedules_) {
    if (e.node == node) e.removed = true;
  }
  if (!running_) compact(schedules_);
}

void Scheduler::runUpdates(double dt) {
  running_ = true;
  // Entries added by the updates lie beyond count and wait for the next tick.
  const std::size_t count = updates_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Looked up by index each time, since an update may add entries and make the vector
    // reallocate.
    if (updates_[i].removed) continue;
    Node* node = updates_[i].node;
    if (!node->isRunning() || node->isPaused()) continue;
    const RefPtr<Node> keepAlive(node);  // the update may drop the last other reference
    node->update(static_cast<float>(dt));
  }
  running_ = false;
  compact(updates_);
}

void Scheduler::runSchedules(double dt) {
  running_ = true;
  const std::size_t count = schedules_.size();
  for (std::size_t i = 0; i < count; ++i) {
    KeyedEntry& e = schedules_[i];
    // The removed mark is tested first, because the node of a removed entry may be gone. Skipped
    // time is not added to elapsed.
    if (e.removed || !e.node->isRunning() || e.node->isPaused()) continue;
    e.elapsed += dt;
    if (e.interval > 0 && e.elapsed + kTimeTolerance < e.interval) continue;
    const float passed = static_cast<float>(e.elapsed);
    // Starts again from zero, without carrying the overshoot: with an interval of 0.5 and ticks of
    // 0.2 the function runs at 0.6 and gets 0.6.
    e.elapsed = 0;
    // Marked before the last call, so the function can schedule the same key again from inside it.
    if (e.callsLeft > 0 && --e.callsLeft == 0) e.removed = true;
    // This copy keeps the function alive while it runs, even if its entry moves.
    const auto fn = e.fn;
    const RefPtr<Node> keepAlive(e.node);
    (*fn)(passed);  // may add entries and so move e: it is not touched after this
  }
  running_ = false;
  compact(schedules_);
}

std::size_t Scheduler::updateCount() const {
  return static_cast<std::size_t>(std::count_if(updates_.begin(), updates_.end(),
                                                [](const UpdateEntry& e) { return !e.removed; }));
}

std::size_t Scheduler::scheduleCount() const {
  return static_cast<std::size_t>(std::count_if(schedules_.begin(), schedules_.end(),
                                                [](const KeyedEntry& e) { return !e.removed; }));
}

void Scheduler::clear() {
  // During a run the entries are only marked, as the loop still indexes into the list.
  if (running_) {
    for (UpdateEntry& e : updates_) e.removed = true;
    for (KeyedEntry& e : schedules_) e.removed = true;
    return;
  }
  updates_.clear();
  schedules_.clear();
}

}  // namespace platform
