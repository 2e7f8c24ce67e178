#pragma once
// Walks a node tree in the order it is drawn: a node's children of negative z first, then
// the node, then its other children, each group by z and order of addition. The last node
// visited is the one drawn on top. Touch priority, drawing and the test snapshots share
// this one order. Main thread only.

#include <functional>

#include "platform/Node.h"

namespace platform {

enum class DrawOrderFilter {
  All,          // every node, shown or hidden
  VisibleOnly,  // a hidden node and its subtree are skipped
};

// fn receives each node and its depth below root (root is depth 0). The tree must not
// change during the walk; callers copy what they need first.
void visitInDrawOrder(Node& root, DrawOrderFilter filter,
                      const std::function<void(Node&, int depth)>& fn);

// Whether the node and every ancestor is visible.
bool isShownInTree(const Node& node);

}  // namespace platform
