/*
 * Delivers touches and key releases to listeners attached to nodes, from the topmost node down. A
 * beginning touch is offered to the listeners; those that claim it are stored under its id and
 * receive its later phases. Entries are shared between the lists per node and the lists walked
 * during a delivery, so the removed flag on an entry makes a delivery under way skip it. Input is
 * dropped while the director does not accept it.
 */
#include "platform/InputDispatcher.h"

#include <algorithm>

#include "platform/Director.h"
#include "platform/Node.h"
#include "platform/Scene.h"

namespace platform {
namespace {

template <typename Entry, typename Listener>
bool attached(const std::unordered_map<const Node*, std::vector<std::shared_ptr<Entry>>>& entries,
              const Listener* listener) {
  for (const auto& [node, list] : entries) {
    for (const auto& e : list) {
      if (e->listener.get() == listener) return true;
    }
  }
  return false;
}

template <typename Entry, typename Listener>
void detach(std::unordered_map<const Node*, std::vector<std::shared_ptr<Entry>>>& entries,
            const Listener* listener) {
  for (auto it = entries.begin(); it != entries.end();) {
    auto& list = it->second;
    std::erase_if(list, [listener](const std::shared_ptr<Entry>& e) {
      if (e->listener.get() != listener) return false;
      // A delivery under way may hold this entry in its own list; erasing it here does not reach
      // that list, but the flag does.
      e->removed = true;
      return true;
    });
    // A node without listeners keeps no entry in the map, and erase returns the next valid
    // iterator.
    it = list.empty() ? entries.erase(it) : std::next(it);
  }
}

template <typename Entry>
void detachNode(std::unordered_map<const Node*, std::vector<std::shared_ptr<Entry>>>& entries,
                const Node& node) {
  const auto it = entries.find(&node);
  if (it == entries.end()) return;
  // Flagged before the erase, as in detach, for deliveries that still hold the entries.
  for (const auto& e : it->second) e->removed = true;
  entries.erase(it);
}

}  // namespace

InputDispatcher& InputDispatcher::shared() {
  static InputDispatcher instance;
  return instance;
}

InputDispatcher::InputDispatcher() { Director::shared().addNodeService(this); }

InputDispatcher::~InputDispatcher() {
  // existing() may return null, and then there is nothing to unregister from.
  if (Director* director = Director::existing()) director->removeNodeService(this);
}

void InputDispatcher::addTouchListener(Node& node, std::shared_ptr<TouchListener> listener) {
  // A listener is attached to one node at a time; adding it again, even to another node, is
  // ignored until it is removed.
  if (!listener || isAttached(listener.get())) return;
  // The entry holds a plain pointer to the node and does not keep it alive, so it must be removed
  // before the node is destroyed.
  touchEntries_[&node].push_back(
      std::make_shared<TouchEntry>(TouchEntry{&node, std::move(listener)}));
}

void InputDispatcher::addKeyListener(Node& node, std::shared_ptr<KeyListener> listener) {
  if (!listener || isAttached(listener.get())) return;
  keyEntries_[&node].push_back(std::make_shared<KeyEntry>(KeyEntry{&node, std::move(listener)}));
}

void InputDispatcher::removeTouchListener(const TouchListener* listener) {
  detach(touchEntries_, listener);
}

void InputDispatcher::removeKeyListener(const KeyListener* listener) {
  detach(keyEntries_, listener);
}

void InputDispatcher::removeListenersOf(const Node& node) {
  detachNode(touchEntries_, node);
  detachNode(keyEntries_, node);
}

bool InputDispatcher::isAttached(const TouchListener* listener) const {
  return attached(touchEntries_, listener);
}

bool InputDispatcher::isAttached(const KeyListener* listener) const {
  return attached(keyEntries_, listener);
}

std::size_t InputDispatcher::touchListenerCount() const {
  std::size_t count = 0;
  for (const auto& [node, list] : touchEntries_) count += list.size();
  return count;
}

void InputDispatcher::forgetNode(Node& node) { removeListenersOf(node); }

// Drops listeners and active touches without calling any handler, so claimers get no cancellation.
void InputDispatcher::reset() {
  for (auto& [node, list] : touchEntries_) {
    for (auto& e : list) e->removed = true;
  }
  for (auto& [node, list] : keyEntries_) {
    for (auto& e : list) e->removed = true;
  }
  touchEntries_.clear();
  keyEntries_.clear();
  touches_.clear();
}

bool InputDispatcher::canHear(const Node& node) { return node.isRunning() && !node.isPaused(); }

template <typename Entry>
std::vector<std::shared_ptr<Entry>> InputDispatcher::byPriority(
    const std::unordered_map<const Node*, std::vector<std::shared_ptr<Entry>>>& entries) const {
  std::vector<std::shared_ptr<Entry>> order;
  Scene* scene = Director::shared().runningScene();
  if (!scene || entries.empty()) return order;
  // Only nodes met in the running scene are collected; listeners on nodes outside it stay attached
  // but hear nothing.
  scene->visitInDrawOrder([&](Node& node) {
    const auto it = entries.find(&node);
    if (it != entries.end()) order.insert(order.end(), it->second.begin(), it->second.end());
  });
  // Reversing puts the node drawn last first, and on one node the listener added last: a1, a2 on a
  // lower node and b1 on an upper one become b1, a2, a1.
  std::reverse(order.begin(), order.end());
  return order;
}

void InputDispatcher::touchBegan(int id, Vec2 location) {
  if (!Director::shared().acceptsInput()) return;
  // An id that begins again while still active first cancels the old touch at its last location,
  // so its claimers are not left waiting for an end.
  if (touches_.count(id)) deliver(id, touches_[id].touch.location(), Phase::Cancelled);
  const Touch touch(id, location);
  std::vector<std::shared_ptr<TouchEntry>> claimers;
  // Walks a separate list, so handlers may add or remove listeners; those added now do not hear
  // this touch.
  for (const auto& entry : byPriority(touchEntries_)) {
    // The removed flag is tested before the node is used, since the node may be gone by then. A
    // listener without onBegan cannot claim and so gets no later phase.
    if (entry->removed || !canHear(*entry->node) || !entry->listener->onBegan) continue;
    // Copies: a handler may replace itself or drop the listener.
    const std::shared_ptr<TouchListener> listener = entry->listener;
    const auto began = listener->onBegan;
    if (!began(touch)) continue;
    claimers.push_back(entry);
    // Swallowing takes effect only after a claim; a swallowing listener that declines lets the
    // touch pass to those below.
    if (listener->swallowsTouches()) break;
  }
  // An unclaimed touch is not stored, so its later phases find no id and end in deliver.
  if (!claimers.empty()) touches_[id] = ActiveTouch{touch, std::move(claimers)};
}

void InputDispatcher::touchMoved(int id, Vec2 location) { deliver(id, location, Phase::Moved); }
void InputDispatcher::touchEnded(int id, Vec2 location) { deliver(id, location, Phase::Ended); }
void InputDispatcher::touchCancelled(int id, Vec2 location) {
  deliver(id, location, Phase::Cancelled);
}

void InputDispatcher::deliver(int id, Vec2 location, Phase phase) {
  if (!Director::shared().acceptsInput()) return;
  const auto it = touches_.find(id);
  if (it == touches_.end()) return;
  it->second.touch.moveTo(location);
  const Touch touch = it->second.touch;
  // Copied because the map entry is erased below for a final phase, and because handlers may
  // change touches_.
  const std::vector<std::shared_ptr<TouchEntry>> claimers = it->second.claimers;
  // Erased before the handlers run, so a handler can begin a new touch with the same id without
  // losing it afterwards.
  if (phase != Phase::Moved) touches_.erase(it);
  for (const auto& entry : claimers) {
    // Checked for each phase: a claimer whose node is paused misses this one, but can hear later
    // moves if it resumes.
    if (entry->removed || !canHear(*entry->node)) continue;
    const std::shared_ptr<TouchListener> listener = entry->listener;
    const auto handler = phase == Phase::Moved   ? listener->onMoved
                         : phase == Phase::Ended ? listener->onEnded
                                                 : listener->onCancelled;
    if (handler) handler(touch);
  }
}

void InputDispatcher::tap(Vec2 location, int id) {
  touchBegan(id, location);
  touchEnded(id, location);
}

void InputDispatcher::drag(Vec2 from, Vec2 to, int steps, int id) {
  touchBegan(id, from);
  for (int i = 1; i <= steps; ++i) {
    // Four steps from x 0 to 100 move to 25, 50, 75 and 100. With 0 steps the loop is skipped, so
    // nothing is divided by 0.
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    touchMoved(id, from + (to - from) * t);
  }
  touchEnded(id, to);
}

void InputDispatcher::keyReleased(KeyCode key) {
  if (!Director::shared().acceptsInput()) return;
  // Keys are not claimed or swallowed: each listener that can hear gets the release.
  for (const auto& entry : byPriority(keyEntries_)) {
    if (entry->removed || !canHear(*entry->node) || !entry->listener->onKeyReleased) continue;
    // A copy, so the handler may replace itself while it runs.
    const auto handler = entry->listener->onKeyReleased;
    handler(key);
  }
}

}  // namespace platform
