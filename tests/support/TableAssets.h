#pragma once
// Loads what the table and the menus show in tests: the search paths of a medium screen and
// every sprite sheet that the asset manifest lists, as the start-up loader would. Main thread.

namespace platform::testing {

// Sets the search paths {"medium", "shared"} and adds the frames of every sheet of the
// manifest file to the sprite-frame cache; returns the number of sheets loaded.
int loadAllSpriteSheets();

}  // namespace platform::testing
