#pragma once
// The scene registry wired with the game's real main menu and table, as the application
// wires it at start-up, for tests that change between the two scenes; the menus' tests
// reach the table only through it. Call it after the platform fixture has reset the
// registry.

namespace platform::testing {

void wireGameScenes();

}  // namespace platform::testing
