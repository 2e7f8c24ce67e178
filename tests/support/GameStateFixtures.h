#pragma once

// Game states for tests: a hand in progress described field by field and set up through
// the save setters, a seeded deal, a simple legal move policy that needs no move lists,
// and a recorder of the ten events.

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

// The first hand of a table dealt from a seeded shuffle: 13 cards per seated seat, the
// holder of the lowest card moves first and must play it.
GameState dealHand(int gameMode, std::uint32_t seed);

// A legal move of the seat to move that needs no move lists: it leads its lowest card
// (the mandatory card when there is one), beats a single with its lowest higher single,
// and passes otherwise.
std::vector<int> simpleMove(const GameState& state);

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
