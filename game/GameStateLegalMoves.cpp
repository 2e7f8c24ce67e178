#include <algorithm>

#include "game/GameState.h"
#include "rules/CardHelper.h"

namespace {

bool containsCard(const CardSet& cards, int card) {
  return std::find(cards.begin(), cards.end(), card) != cards.end();
}

}  // namespace

std::vector<std::vector<int>> GameState::getAllLegalMoves() const {
  if (!isSeat(currentPlayerTurn)) return {};
  const int seat = currentPlayerTurn;
  const CardSet& hand = players[seat].cards;
  CardHelper& helper = *CardHelper::sharedCardHelper();

  if (IsNewTurnLoop()) {
    if (mandatoryCard != -1) {
      // The opening move of a hand without a previous winner must hold the lowest card.
      MoveList moves = helper.GetAllMoves(seat, hand, true, false);
      std::erase_if(moves,
                    [this](const CardSet& move) { return !containsCard(move, mandatoryCard); });
      return moves;
    }
    MoveList plan = helper.SmartStartTurnFragmentCards(seat, hand);
    if (plan.size() > 4 || hand.size() >= 9) {
      // Long hands lead with the pieces of their plan, which keeps the search narrow.
      if (gameMode == 1) return helper.SmartFragmentCards(seat, hand, true, true);
      return plan;
    }
    return helper.GetAllMoves(seat, hand, true, false);
  }

  // The card rules offer the pass only with fewer than three beating moves; with three or
  // more, only the seat the search decides for may pass.
  MoveList moves = helper.SmartOnTurnMoves(seat, hand, currentTableCards);
  const bool manyBeat = moves.size() >= 3 && !moves.back().empty();
  if (manyBeat && seat == simulatePlayer) moves.emplace_back();
  return moves;
}

std::vector<int> GameState::getRandomMoveForCurrentPlayer() const {
  MoveList moves = getAllLegalMoves();
  if (moves.empty()) return {};
  return std::move(moves.front());
}

std::vector<std::vector<int>> GameState::getHumanOptions() const {
  if (!isSeat(currentPlayerTurn)) return {};
  if (IsNewTurnLoop()) {
    return CardHelper::sharedCardHelper()->GetAllMoves(
        currentPlayerTurn, players[currentPlayerTurn].cards, true, false);
  }
  MoveList moves = getAllLegalMoves();
  // The list already ends with the pass when the seat may pass; never offer it twice.
  if (moves.size() >= 3 && !moves.back().empty()) moves.emplace_back();
  return moves;
}
