#pragma once
// Test helpers that look at the running scene the way a user does: a snapshot of it, and
// a tap on the centre of the topmost node that shows a given picture (the finger lands
// on what is seen, and the touch goes through the normal dispatch). Main thread only.

#include <optional>
#include <string_view>

#include "platform/NodeSnapshot.h"
#include "platform/Vec2.h"

namespace platform::testing {

// Empty when no scene runs.
NodeSnapshot snapshotOfRunningScene();
// The world centre of the topmost seen node showing picture: shown, not fully
// transparent, and not clipped away at its centre.
std::optional<Vec2> centreOfPicture(std::string_view picture);
// Taps that centre with touch id 0; false when no seen node shows picture.
bool tapPicture(std::string_view picture);

}  // namespace platform::testing
