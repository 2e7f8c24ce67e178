/*
 * Forwards to the game's own scene registration and adds nothing to it.
 */
#include "tests/support/GameSceneWiring.h"

#include "table/GameSceneRegistration.h"

namespace platform::testing {

void wireGameScenes() { registerGameScenes(); }

}  // namespace platform::testing
