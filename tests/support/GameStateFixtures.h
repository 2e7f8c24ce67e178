#pragma once

// Game states for tests: a hand in progress described field by field and set up through
// the save setters, a seeded deal, and a recorder of the ten events.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/GameState.h"

namespace gamefixtures {

struct HandSetup {
  int gameMode = 3;
  std::array<std::vector<int>, 4> hands{};  // ascending; seats 1 and 3 stay empty at two seats
  // Playing unless given; seats 1 and 3 of the two-seat codes are always NotSeated.
  std::array<int, 4> states = {PlayerState::Playing, PlayerState::Playing, PlayerState::Playing,
                               PlayerState::Playing};
  std::array<int, 4> endGamePoints{};
  int currentSeat = 0;
  std::vector<int> table{};
  std::vector<Turn> turns{};
  std::vector<Turn> bombs{};
  int finishedPlayer = -1;
  int mandatoryCard = -1;
  int winner = -1;
  int previousWinner = 0;  // a later hand of the table unless a test asks for the first
};

// A live-like state of the hand described; events unbound.
GameState makeHand(const HandSetup& setup);

// Four 13-card hands of a 52-card deal in which only seat 0 can win at once: with four 3s
// (holding the lowest card, the win of a table's first hand) or with six pairs (the win of
// a later hand). No other seat holds a bomb or an instant-win pattern.
std::array<std::vector<int>, 4> fourThreesDeal();
std::array<std::vector<int>, 4> sixPairsDeal();

// Makes every shuffle of the 52-card deck lay these hands out for seats 0 to 3 (the test
// restores the shuffle with GameState::setShuffleSource({})).
void dealEveryHandAs(const std::array<std::vector<int>, 4>& hands);

// The first hand of a table (52 cards, hands as dealt) from a seeded shuffle.
GameState dealHand(int gameMode, std::uint32_t seed);

// Records every event as a short text: "newTurn seat=1 table=2", "first 0", "bomb 3 5 2",
// "finished", ...
class EventLog {
 public:
  void bind(GameState& state);
  const std::vector<std::string>& events() const { return events_; }
  void clear() { events_.clear(); }

 private:
  std::vector<std::string> events_;
};

}  // namespace gamefixtures
