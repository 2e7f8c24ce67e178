#pragma once
// Runs the actions of nodes. Each tick (step 2 of the director's tick) it advances the
// actions of every running node, nodes in tree order (the outgoing scene of a fade first),
// a node's actions in the order they were run. An action run during a tick, also from a
// function posted to its start, advances from the next tick. An action stopped during a
// tick is not advanced again, and a composite whose call-back stopped it or paused its
// node takes no further children. A node's actions wait while the node is paused, not
// running, or has its actions paused. One process-wide instance, the director's action
// service; main thread only.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/Action.h"
#include "platform/NodeService.h"
#include "platform/Ref.h"

namespace platform {

class Node;

class ActionManager : public NodeService {
 public:
  // Installs itself as the director's action service on first use.
  static ActionManager& shared();

  ActionManager();
  ~ActionManager() override;
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  // Starts the action on the node (capturing its start values now) and returns the
  // action that runs: a clone when the action is already running somewhere. Null does
  // nothing and returns null.
  Action* run(Node& node, RefPtr<Action> action);
  // Drops every action of the node; call-backs still pending in them never fire.
  void stopAll(Node& node);
  // Drops one running action of the node (the pointer run() returned).
  void stop(Node& node, const Action* action);
  // Holds or releases the node's actions, keeping their progress.
  void pause(Node& node);
  void resume(Node& node);
  bool isPaused(const Node& node) const;
  // The actions of the node that have not completed or been stopped.
  std::size_t runningCount(const Node& node) const;
  std::size_t totalRunningCount() const;

  // Whether the node's actions must wait: paused, actions paused, or not running.
  bool isHalted(const Node& node) const;

  void tick(double dt) override;
  void forgetNode(Node& node) override;
  // Drops every action of every node (tests).
  void clear();

 private:
  struct Entry {
    RefPtr<Action> action;
    std::uint64_t runTick;  // the tick in progress when it was run (it waits for the next)
  };
  struct Record {
    std::vector<Entry> entries;
    bool paused = false;
  };

  void collectInTreeOrder(Node& root);
  void stepNode(Node& node, double dt);
  void cancel(Entry& entry);
  // Drops completed and stopped entries and empty records; only outside a tick.
  void compact();

  std::unordered_map<const Node*, Record> records_;
  bool ticking_ = false;
  bool dirty_ = false;
  std::vector<RefPtr<Node>> order_;  // this tick's nodes with actions, in tree order
};

}  // namespace platform
