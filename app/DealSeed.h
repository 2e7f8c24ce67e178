#pragma once
// The deal seed of selfplay: one number that restores a hand of a run (its deck order,
// who starts it, its game code and deck) so that the hand can be replayed alone. A value;
// any thread.

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "game/GameState.h"

namespace app {

inline bool isTwoSeat(int gameMode) { return gameMode % 2 == 0; }
inline bool isSeated(int gameMode, int seat) { return !isTwoSeat(gameMode) || seat % 2 == 0; }

inline std::vector<int> seatedSeats(int gameMode) {
  return isTwoSeat(gameMode) ? std::vector<int>{0, 2} : std::vector<int>{0, 1, 2, 3};
}

// Everything that restores one hand, packed into the one number printed with it: bits 0-24
// the hand's index in its run, 25-27 the previous hand's winner + 1 (0: none), 28-30 the
// game code, 31 set for the 40-card deck, 32-63 the run's seed. Hand i of a run is shuffled
// with runSeed + i from the order the run's earlier hands left the deck in, so the seed
// restores that order by shuffling a fresh deck with runSeed + 0, ..., runSeed + i.
struct DealSeed {
  static constexpr std::uint32_t kMaxHands = 1u << 25;

  std::uint32_t runSeed = 0;
  std::uint32_t handIndex = 0;  // below kMaxHands
  int previousWinner = -1;      // who starts the hand; -1: the holder of the lowest card
  int gameMode = 3;
  int deckCards = 52;

  std::uint64_t value() const {
    return std::uint64_t{runSeed} << 32 | std::uint64_t{deckCards == 40} << 31 |
           std::uint64_t(gameMode) << 28 | std::uint64_t(previousWinner + 1) << 25 | handIndex;
  }

  // Refuses a number no run prints: a game code outside 1..6, a winner that is not a
  // seat of the code, the 40-card deck at four seats.
  static std::optional<DealSeed> from(std::uint64_t value) {
    DealSeed seed;
    seed.runSeed = static_cast<std::uint32_t>(value >> 32);
    seed.deckCards = (value >> 31 & 1) != 0 ? 40 : 52;
    seed.gameMode = static_cast<int>(value >> 28 & 7);
    seed.previousWinner = static_cast<int>(value >> 25 & 7) - 1;
    seed.handIndex = static_cast<std::uint32_t>(value & (kMaxHands - 1));
    if (seed.gameMode < 1 || seed.gameMode > 6 || seed.previousWinner > 3) return std::nullopt;
    if (seed.previousWinner >= 0 && !isSeated(seed.gameMode, seed.previousWinner)) {
      return std::nullopt;
    }
    if (seed.deckCards == 40 && !isTwoSeat(seed.gameMode)) return std::nullopt;
    return seed;
  }

  std::uint32_t shuffleSeed() const { return runSeed + handIndex; }

  // The playout generator of the hand's searches, so that a replayed hand plays the same.
  void seedPlayouts() const {
    std::seed_seq sequence{static_cast<std::uint32_t>(value()),
                           static_cast<std::uint32_t>(value() >> 32)};
    GameState::g.seed(sequence);
  }
};

}  // namespace app
