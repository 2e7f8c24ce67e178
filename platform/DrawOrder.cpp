/*
 * Walks a node tree recursively in draw order, and climbs the parent links to tell whether a node
 * is shown.
 */
#include "platform/DrawOrder.h"

namespace platform {
namespace {

void visit(Node& node, int depth, DrawOrderFilter filter,
           const std::function<void(Node&, int)>& fn) {
  if (filter == DrawOrderFilter::VisibleOnly && !node.isVisible()) return;
  const auto& children = node.children();
  std::size_t i = 0;
  // Stops at the first child whose z is 0 or more, so children() must be sorted by z: with -2, -1,
  // 0, 3 two children precede the node.
  for (; i < children.size() && children[i]->localZOrder() < 0; ++i) {
    visit(*children[i], depth + 1, filter, fn);
  }
  fn(node, depth);
  for (; i < children.size(); ++i) visit(*children[i], depth + 1, filter, fn);
}

}  // namespace

void visitInDrawOrder(Node& root, DrawOrderFilter filter,
                      const std::function<void(Node&, int depth)>& fn) {
  visit(root, 0, filter, fn);
}

bool isShownInTree(const Node& node) {
  for (const Node* n = &node; n; n = n->parent()) {
    if (!n->isVisible()) return false;
  }
  return true;
}

}  // namespace platform
