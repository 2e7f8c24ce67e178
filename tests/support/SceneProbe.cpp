/*
 * Finds a picture in a new snapshot on every call, so a result reflects the scene at that moment.
 * A missing scene or picture travels up as an empty snapshot, nullopt and then false.
 */
#include "tests/support/SceneProbe.h"

#include "platform/ClippingNode.h"
#include "platform/Director.h"
#include "platform/InputDispatcher.h"
#include "platform/Scene.h"

namespace platform::testing {

NodeSnapshot snapshotOfRunningScene() {
  Scene* scene = Director::shared().runningScene();
  return scene ? NodeSnapshot::capture(*scene) : NodeSnapshot{};
}

std::optional<Vec2> centreOfPicture(std::string_view picture) {
  const NodeSnapshot snapshot = snapshotOfRunningScene();
  const NodeSnapshot::Record* record =
      snapshot.topmostShowing(picture, [](const NodeSnapshot::Record& r) {
        return ClippingNode::isShownAtWorldPoint(*r.node, r.worldCentre);
      });
  if (!record) return std::nullopt;
  return record->worldCentre;
}

bool tapPicture(std::string_view picture) {
  const std::optional<Vec2> centre = centreOfPicture(picture);
  if (!centre) return false;
  InputDispatcher::shared().tap(*centre);
  // True says only that a tap was sent, not that a node handled it.
  return true;
}

}  // namespace platform::testing
