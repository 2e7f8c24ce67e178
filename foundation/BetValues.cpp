/*
 * Builds each tier's bets afresh from literals and tests a bet by searching those same lists, so
 * both answers agree.
 */
#include "foundation/BetValues.h"

#include <algorithm>
#include <initializer_list>

namespace {

// A smaller count would make isOffered refuse top-tier bets.
constexpr int kTiers = 3;

std::vector<BigInt> bigInts(std::initializer_list<int> values) {
  return std::vector<BigInt>(values.begin(), values.end());
}

}  // namespace

namespace BetValues {

std::vector<BigInt> ofTier(int mode, int tier) {
  if (mode == 0 || mode == 1) {
    if (tier == 0) return bigInts({1000, 10000, 50000, 200000, 500000});
    if (tier == 1) return bigInts({500000, 1000000, 2000000, 5000000, 10000000});
    return bigInts({10000000, 20000000, 50000000, 250000000, 500000000});
  }
  if (mode == 2) {
    if (tier == 0) return bigInts({500, 2000, 5000, 10000, 25000});
    if (tier == 1) return bigInts({25000, 50000, 100000, 250000, 500000});
    return bigInts({500000, 2000000, 5000000, 20000000, 50000000});
  }
  // With no values here, isOffered refuses every bet in such a mode.
  return {};
}

bool isOffered(int mode, const BigInt& bet) {
  for (int tier = 0; tier < kTiers; ++tier) {
    const std::vector<BigInt> values = ofTier(mode, tier);
    // Only exact values match: in mode 0, 10000 passes but 15000 fails.
    if (std::find(values.begin(), values.end(), bet) != values.end()) return true;
  }
  return false;
}

}  // namespace BetValues
