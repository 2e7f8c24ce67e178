/*
 * Keeps one record of entries per node, keyed by the node's address, and removes entries in two
 * phases: stopping or completing sets the action's cancelled_ flag and dirty_, and compact()
 * erases later. A tick gathers the nodes to step into order_, steps them and then compacts;
 * outside a tick the stopping methods compact at once. This split lets call-backs run or stop
 * actions while entries are being walked. The records hold no reference to their nodes, so a node
 * must be forgotten before its address goes stale.
 */
#include "platform/ActionManager.h"

#include <algorithm>
#include <utility>

#include "platform/Director.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/TickCounter.h"

namespace platform {

ActionManager& ActionManager::shared() {
  static ActionManager manager;
  return manager;
}

ActionManager::ActionManager() {
  Director& director = Director::shared();
  // A service already installed stays in place; a second manager does not displace it.
  if (!director.actionService()) director.setActionService(this);
}

ActionManager::~ActionManager() {
  if (Director* director = Director::existing(); director && director->actionService() == this) {
    director->setActionService(nullptr);
  }
  clear();
}

Action* ActionManager::run(Node& node, RefPtr<Action> action) {
  if (!action) return nullptr;
  // An action holds the state of a single run, so one that is still running is cloned instead of
  // being restarted.
  if (action->isRunning()) action = action->clone();
  // A reused action still carries the mark from its last run; without this reset stepNode() would
  // skip it and compact() would drop it.
  action->cancelled_ = false;
  action->start(node);
  Action* running = action.get();
  // The stamp makes stepNode() pass over the entry while the count is unchanged: run at count 8,
  // it is skipped for as long as the count is 8.
  records_[&node].entries.push_back({std::move(action), TickCounter::current()});
  return running;
}

// Only marks the entry. It stays in its vector, so a walk in progress keeps valid indexes until
// compact().
void ActionManager::cancel(Entry& entry) {
  entry.action->cancelled_ = true;
  dirty_ = true;
}

void ActionManager::stopAll(Node& node) {
  const auto it = records_.find(&node);
  if (it == records_.end()) return;
  for (Entry& entry : it->second.entries) cancel(entry);
  if (!ticking_) compact();
}

void ActionManager::stop(Node& node, const Action* action) {
  const auto it = records_.find(&node);
  if (it == records_.end() || !action) return;
  for (Entry& entry : it->second.entries) {
    if (entry.action.get() == action) cancel(entry);
  }
  if (!ticking_) compact();
}

// Creates a record even for a node without actions, so the pause also holds actions run later;
// compact() keeps an empty record while it is paused.
void ActionManager::pause(Node& node) { records_[&node].paused = true; }

void ActionManager::resume(Node& node) {
  const auto it = records_.find(&node);
  if (it == records_.end()) return;
  it->second.paused = false;
  // The record may have been kept only for its pause flag; dirty_ makes compact() look for it.
  dirty_ = true;
  if (!ticking_) compact();
}

bool ActionManager::isPaused(const Node& node) const {
  const auto it = records_.find(&node);
  return it != records_.end() && it->second.paused;
}

std::size_t ActionManager::runningCount(const Node& node) const {
  const auto it = records_.find(&node);
  if (it == records_.end()) return 0;
  // Entries cancelled during a tick remain until compact(), so the size of the vector could be too
  // high.
  return std::size_t(std::count_if(it->second.entries.begin(), it->second.entries.end(),
                                   [](const Entry& e) { return !e.action->cancelled_; }));
}

std::size_t ActionManager::totalRunningCount() const {
  std::size_t total = 0;
  // Each key is dereferenced here, so a record must not outlive its node.
  for (const auto& [node, record] : records_) total += runningCount(*node);
  return total;
}

bool ActionManager::isHalted(const Node& node) const {
  return node.isPaused() || !node.isRunning() || isPaused(node);
}

void ActionManager::tick(double dt) {
  ticking_ = true;
  if (!records_.empty()) {
    Director& director = Director::shared();
    if (Scene* outgoing = director.outgoingScene()) collectInTreeOrder(*outgoing);
    if (Scene* running = director.runningScene()) collectInTreeOrder(*running);
  }
  // The list was fixed before the first step: a node that gets its first action from a call-back
  // waits for the next tick. The references in order_ keep a node alive even if a call-back
  // removes it from the tree.
  for (const RefPtr<Node>& node : order_) stepNode(*node, dt);
  // Must come before compact(), which does nothing while ticking_ is set.
  ticking_ = false;
  compact();
  // Releasing this tick's hold may destroy nodes, which then forget their actions.
  order_.clear();
}

void ActionManager::collectInTreeOrder(Node& root) {
  const auto it = records_.find(&root);
  if (it != records_.end() && !it->second.entries.empty()) order_.emplace_back(&root);
  for (const RefPtr<Node>& child : root.children()) collectInTreeOrder(*child);
}

void ActionManager::stepNode(Node& node, double dt) {
  const std::uint64_t now = TickCounter::current();
  for (std::size_t i = 0;; ++i) {
    // Looked up afresh each time: a call-back may run actions, which can move the entries.
    const auto it = records_.find(&node);
    // Checked again for each entry, so a call-back that pauses the node also holds back its
    // remaining actions in this tick.
    if (it == records_.end() || i >= it->second.entries.size() || isHalted(node)) return;
    Entry& entry = it->second.entries[i];
    if (entry.runTick == now || entry.action->cancelled_) continue;
    const RefPtr<Action> action = entry.action;  // a call-back may drop the entry
    const ActionStep step(*this, node, action->cancelled_);
    if (action->advance(dt, step).done && !action->cancelled_) {
      // Completion uses the same mark as stopping, so compact() removes both kinds alike.
      action->cancelled_ = true;
      dirty_ = true;
    }
  }
}

void ActionManager::forgetNode(Node& node) {
  const auto it = records_.find(&node);
  if (it == records_.end()) return;
  // A paused record would survive compact() and leave a key to a node that is going away.
  it->second.paused = false;
  for (Entry& entry : it->second.entries) cancel(entry);
  if (!ticking_) compact();
}

void ActionManager::compact() {
  if (!dirty_ || ticking_) return;
  dirty_ = false;
  // Dropped actions are released only after the walk: releasing one may destroy nodes
  // its call-backs held, and those come back here through forgetNode().
  std::vector<RefPtr<Action>> dropped;
  for (auto it = records_.begin(); it != records_.end();) {
    std::vector<Entry>& entries = it->second.entries;
    for (Entry& entry : entries) {
      if (!entry.action->cancelled_) continue;
      if (entry.action->isRunning()) entry.action->stop();
      dropped.push_back(std::move(entry.action));
    }
    // The entries dropped above are those whose action was moved out, leaving a null pointer.
    std::erase_if(entries, [](const Entry& e) { return !e.action; });
    if (entries.empty() && !it->second.paused) {
      it = records_.erase(it);
    } else {
      ++it;
    }
  }
  dropped.clear();
}

void ActionManager::clear() {
  for (auto& [node, record] : records_) {
    record.paused = false;
    for (Entry& entry : record.entries) cancel(entry);
  }
  compact();
}

}  // namespace platform
