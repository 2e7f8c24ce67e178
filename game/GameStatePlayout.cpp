#include <cstdint>
#include <utility>

#include "game/GameHistories.h"
#include "game/GameState.h"
#include "rules/CardHelper.h"

// Defined together, in this order, so that the device exists before it seeds the generator.
PlayoutSeedDevice GameState::rd("/dev/urandom");
std::mt19937 GameState::g(GameState::rd());

namespace {

// A consistent hand ends long before this many moves (52 plays, at most three passes
// each); a state that could not end (no seat able to lead) stops here without a winner
// instead of hanging the search.
constexpr int kMaxPlayoutMoves = 1024;

// Maps one 32-bit draw to an index in [0, count): the same on every library, unlike
// std::uniform_int_distribution.
std::size_t indexFromDraw(std::uint32_t draw, std::size_t count) {
  return static_cast<std::size_t>((static_cast<std::uint64_t>(draw) * count) >> 32);
}

}  // namespace

std::vector<std::vector<int>> GameState::getPlayoutCandidates() const {
  const int seat = currentPlayerTurn;
  const bool leading = IsNewTurnLoop();
  const CardSet& hand = players[seat].cards;
  // Listed even when the whole hand is played: the card rules' memo tables keep what the
  // listing stored, and later lookups of the same seat and cards depend on it.
  MoveList candidates = getAllLegalMoves();
  if (leading && CardHelper::sharedCardHelper()->GetCardSetsType(hand) != CardSetsType::Invalid) {
    return {hand};
  }
  if (candidates.empty()) candidates.emplace_back();
  if (candidates.size() > 1 && (gameMode == 3 || gameMode == 4)) {
    std::erase_if(candidates, [](const CardSet& move) { return move.empty(); });
  }
  if (!leading && seat != simulatePlayer && candidates.size() >= 2) {
    const std::size_t last = candidates.size() - (candidates.back().empty() ? 2 : 1);
    return {std::move(candidates[last])};
  }
  return candidates;
}

std::size_t GameState::drawPlayoutIndex(std::size_t count) {
  if (count < 2) return 0;
  // The shuffle's first draw alone places its first entry; the later draws only reorder
  // the rest, so they are made and dropped and the generator advances as the full shuffle
  // would advance it.
  const std::size_t first = indexFromDraw(static_cast<std::uint32_t>(g()), count);
  g.discard(count - 2);
  return first;
}

int GameState::playRandomGame() {
  inPlayout = true;
  if (handOver) return winner;
  std::vector<Turn> line;
  line.reserve(pathMoves.size() + 64);
  line = pathMoves;

  for (int moves = 0; !handOver && moves < kMaxPlayoutMoves; ++moves) {
    const int seat = currentPlayerTurn;
    MoveList candidates = getPlayoutCandidates();
    CardSet& chosen = candidates[drawPlayoutIndex(candidates.size())];
    move(chosen);
    line.push_back(Turn{std::move(chosen), seat});
  }

  if (handOver && winner == simulatePlayer) {
    GameHistories::sharedGameHistories()->checkBestHistories(line);
  }
  pathMoves.clear();
  inPlayout = false;
  return winner;
}
