#pragma once
// The scheduler of the frame loop: per-frame updates and keyed schedules of nodes, each
// run in registration order. An entry added while the scheduler runs starts on the next
// tick; an entry removed while it runs (from inside its own function included) is not run
// again. Entries of a node that is not running, or paused, are kept but skipped, so a
// resumed node continues where it stopped. Owned by the director; main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Node;

class Scheduler {
 public:
  static constexpr int kRepeatForever = -1;

  void scheduleUpdate(Node* node);
  void unscheduleUpdate(Node* node);
  bool isUpdateScheduled(const Node* node) const;

  // Calls fn with the time since its last call, every interval seconds (0: every tick),
  // `calls` times or forever. Returns false, scheduling nothing, when the node already has
  // a live schedule under the key.
  bool schedule(Node* node, std::string key, std::function<void(float)> fn, double interval = 0,
                int calls = kRepeatForever);
  void unschedule(Node* node, std::string_view key);
  bool isScheduled(const Node* node, std::string_view key) const;
  // Every update and schedule of the node.
  void unscheduleAll(Node* node);

  // Steps (3) and (4) of the tick.
  void runUpdates(double dt);
  void runSchedules(double dt);

  std::size_t updateCount() const;
  std::size_t scheduleCount() const;
  void clear();

 private:
  struct UpdateEntry {
    Node* node;
    bool removed = false;
  };
  struct KeyedEntry {
    Node* node;
    std::string key;
    std::shared_ptr<std::function<void(float)>> fn;  // shared: it may run while entries move
    double interval;
    int callsLeft;
    double elapsed = 0;
    bool removed = false;
  };

  template <typename Entries>
  void compact(Entries& entries);

  std::vector<UpdateEntry> updates_;
  std::vector<KeyedEntry> schedules_;
  bool running_ = false;
};

}  // namespace platform
