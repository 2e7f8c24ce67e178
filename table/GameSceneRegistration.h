#pragma once
// Wires the scene registry for the game: the main menu and the table under their names of
// GameScenes. The table is the top scene library, the one that sees both classes; the
// application calls this once at start-up, before the first scene runs. Main thread only.

void registerGameScenes();
