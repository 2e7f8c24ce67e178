#pragma once
// The game's start-up as its program makes it: the scene registry wired (the main menu
// and the table change to each other through it), then the one application object, whose
// first scene is the start-up loading scene. The program's native entry owns the result;
// the tests that start the game as the program does call it too. Main thread only.

#include <memory>

#include "foundation/GameApplication.h"

std::unique_ptr<GameApplication> createGameApplication();
