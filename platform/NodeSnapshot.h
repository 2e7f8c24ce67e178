#pragma once
// A flat record of a node tree, in draw order, for tests and debugging: what each node
// is, what it shows and where. Capturing does not change the tree; the records keep raw
// node pointers that are valid only while the tree is unchanged. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Color.h"
#include "platform/Node.h"

namespace platform {

class NodeSnapshot {
 public:
  struct Record {
    Node* node;
    int depth;  // 0 for the root
    std::string type;
    std::string name;
    int tag;
    std::string picture;
    bool visible;        // the node's own flag
    bool shown;          // it and every ancestor visible
    Vec2 worldPosition;  // of the anchor point
    Vec2 worldCentre;    // of the content rectangle
    float worldScaleX;
    float worldScaleY;
    float worldRotation;  // degrees, clockwise, summed along the ancestors
    std::uint8_t displayedOpacity;
    Color3B displayedColor;
    int localZOrder;
  };

  static NodeSnapshot capture(Node& root);

  const std::vector<Record>& records() const { return records_; }
  // The records of nodes showing picture, in draw order.
  std::vector<const Record*> withPicture(std::string_view picture) const;
  // The last drawn node that shows picture and can be seen: shown and not fully
  // transparent, and accepted by accept when given. Null when none.
  const Record* topmostShowing(std::string_view picture,
                               const std::function<bool(const Record&)>& accept = {}) const;
  const Record* byName(std::string_view name) const;
  // One line per node, indented by depth.
  std::string toText() const;

 private:
  std::vector<Record> records_;
};

}  // namespace platform
