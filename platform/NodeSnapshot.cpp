/*
 * Walks a tree once and stores a flat record per node, which the queries then scan. The records
 * stay in draw order, so a forward scan meets the earliest drawn match first and a backward scan
 * the topmost. Query results point into the snapshot's own vector and must not outlive it.
 */
#include "platform/NodeSnapshot.h"

#include <cstdio>

#include "platform/NodeVisibility.h"

namespace platform {

NodeSnapshot NodeSnapshot::capture(Node& root) {
  NodeSnapshot snapshot;
  root.visitInDrawOrder([&](Node& node) {
    // Filled by position, so this order must match the fields of Record. Depth, scales and
    // rotation start neutral and are accumulated below.
    Record r{
        &node,
        0,
        std::string(node.typeName()),
        node.name(),
        node.tag(),
        node.pictureName(),
        node.isVisible(),
        isShownInTree(node),
        node.convertToWorldSpaceAR({}),
        node.convertToWorldSpace({node.contentSize().width / 2, node.contentSize().height / 2}),
        1,
        1,
        0,
        node.displayedOpacity(),
        node.displayedColor(),
        node.localZOrder()};
    // Climbs past the captured root to the top of the tree: scale 2 under a parent of 0.5 gives 1.
    for (const Node* n = &node; n; n = n->parent()) {
      r.worldScaleX *= n->scaleX();
      r.worldScaleY *= n->scaleY();
      r.worldRotation += n->rotation();
    }
    // Depth stops at the captured root, so its grandchild gets 2 even when the root has parents.
    for (const Node* n = &node; n && n != &root; n = n->parent()) ++r.depth;
    snapshot.records_.push_back(std::move(r));
  });
  return snapshot;
}

std::vector<const NodeSnapshot::Record*> NodeSnapshot::withPicture(std::string_view picture) const {
  std::vector<const Record*> found;
  for (const Record& r : records_) {
    if (r.picture == picture) found.push_back(&r);
  }
  return found;
}

const NodeSnapshot::Record* NodeSnapshot::topmostShowing(
    std::string_view picture, const std::function<bool(const Record&)>& accept) const {
  for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
    if (it->picture == picture && it->shown && it->displayedOpacity > 0 &&
        (!accept || accept(*it))) {
      return &*it;
    }
  }
  return nullptr;
}

const NodeSnapshot::Record* NodeSnapshot::byName(std::string_view name) const {
  for (const Record& r : records_) {
    if (r.name == name) return &r;
  }
  return nullptr;
}

std::string NodeSnapshot::toText() const {
  std::string text;
  char line[512];
  for (const Record& r : records_) {
    // The width argument pads an empty string, so depth 3 indents by six spaces.
    std::snprintf(line, sizeof line,
                  "%*s%s \"%s\" tag %d picture \"%s\" %s at (%.1f, %.1f) scale (%.3g, %.3g) "
                  "rotation %.3g opacity %u colour (%u, %u, %u) z %d\n",
                  r.depth * 2, "", r.type.c_str(), r.name.c_str(), r.tag, r.picture.c_str(),
                  r.shown ? "shown" : (r.visible ? "under a hidden parent" : "hidden"),
                  r.worldPosition.x, r.worldPosition.y, r.worldScaleX, r.worldScaleY,
                  r.worldRotation, r.displayedOpacity, r.displayedColor.r, r.displayedColor.g,
                  r.displayedColor.b, r.localZOrder);
    text += line;
  }
  return text;
}

}  // namespace platform
