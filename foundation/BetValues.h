#pragma once
// The bets a table is played at: the five values of each stake tier that the bet slider
// offers, by game mode. The slider shows them; a saved hand's bet must be one of them.
// Plain data; any thread.

#include <vector>

#include "foundation/BigInt.h"

namespace BetValues {

// The five values of tier (0, 1, any other value the top tier) in game mode 0..2,
// ascending; empty for any other mode.
std::vector<BigInt> ofTier(int mode, int tier);

// The bet is one of the values of some tier of the mode.
bool isOffered(int mode, const BigInt& bet);

}  // namespace BetValues
