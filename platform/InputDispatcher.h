#pragma once
// Delivers touches and keys to the listeners attached to nodes of the running scene. The
// node drawn on top is asked first; listeners of paused or non-running nodes are skipped;
// visibility is not checked (menus and widgets check it themselves). Nothing is delivered
// while the director accepts no input (a scene change is under way, or the end). The host
// and the tests inject the events here. One shared instance; main thread only.
//
// A listener stays attached until it is removed, or its node is cleaned up or destroyed.
// Handlers may add and remove listeners and nodes: a listener removed during a dispatch
// is not called again by it.

#include <cstddef>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/KeyListener.h"
#include "platform/NodeService.h"
#include "platform/Touch.h"
#include "platform/TouchListener.h"
#include "platform/Vec2.h"

namespace platform {

class Node;

class InputDispatcher : public NodeService {
 public:
  static InputDispatcher& shared();
  ~InputDispatcher() override;

  // ---- Listeners. A listener already attached (to any node) is not attached again.
  void addTouchListener(Node& node, std::shared_ptr<TouchListener> listener);
  void addKeyListener(Node& node, std::shared_ptr<KeyListener> listener);
  void removeTouchListener(const TouchListener* listener);
  void removeKeyListener(const KeyListener* listener);
  void removeListenersOf(const Node& node);
  bool isAttached(const TouchListener* listener) const;
  bool isAttached(const KeyListener* listener) const;
  std::size_t touchListenerCount() const;

  // ---- Injection; points in world coordinates. A "began" for an id still down cancels
  // that touch first; moves, ends and cancels of an unknown id are ignored.
  void touchBegan(int id, Vec2 location);
  void touchMoved(int id, Vec2 location);
  void touchEnded(int id, Vec2 location);
  void touchCancelled(int id, Vec2 location);
  // began and ended at one point.
  void tap(Vec2 location, int id = 0);
  // began at from, steps moves along the straight line, ended at to.
  void drag(Vec2 from, Vec2 to, int steps = 4, int id = 0);
  void keyReleased(KeyCode key);
  void backKey() { keyReleased(KeyCode::Back); }

  // Touches down that some listener claimed.
  std::size_t activeTouchCount() const { return touches_.size(); }
  bool isTouchDown(int id) const { return touches_.count(id) != 0; }

  // Drops every listener and touch (tests).
  void reset();
  void forgetNode(Node& node) override;

 private:
  struct TouchEntry {
    Node* node;
    std::shared_ptr<TouchListener> listener;
    bool removed = false;
  };
  struct KeyEntry {
    Node* node;
    std::shared_ptr<KeyListener> listener;
    bool removed = false;
  };
  struct ActiveTouch {
    Touch touch;
    std::vector<std::shared_ptr<TouchEntry>> claimers;  // in the order they claimed
  };
  enum class Phase { Moved, Ended, Cancelled };

  InputDispatcher();
  static bool canHear(const Node& node);
  // The entries of the running scene, topmost node first.
  template <typename Entry>
  std::vector<std::shared_ptr<Entry>> byPriority(
      const std::unordered_map<const Node*, std::vector<std::shared_ptr<Entry>>>& entries) const;
  void deliver(int id, Vec2 location, Phase phase);

  std::unordered_map<const Node*, std::vector<std::shared_ptr<TouchEntry>>> touchEntries_;
  std::unordered_map<const Node*, std::vector<std::shared_ptr<KeyEntry>>> keyEntries_;
  std::map<int, ActiveTouch> touches_;
};

}  // namespace platform
