#pragma once
// A service that keeps per-node state outside the node, such as the running actions or
// the touch listeners. The director ticks the action service at its place in the tick,
// and tells every service when a node is cleaned up or destroyed so it can drop the
// node's entries. Services check Node::isRunning() and Node::isPaused() themselves: a
// paused or stopped node's entries stay but do not advance. Main thread only.

namespace platform {

class Node;

class NodeService {
 public:
  virtual ~NodeService() = default;
  // One tick of the service; dt in seconds.
  virtual void tick(double dt) { (void)dt; }
  // The node is cleaned up (removed with clean-up) or destroyed: drop its entries.
  virtual void forgetNode(Node& node) = 0;
};

}  // namespace platform
