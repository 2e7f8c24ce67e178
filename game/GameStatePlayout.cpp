#include "game/GameState.h"

// Defined together, in this order, so that the device exists before it seeds the generator.
PlayoutSeedDevice GameState::rd("/dev/urandom");
std::mt19937 GameState::g(GameState::rd());
