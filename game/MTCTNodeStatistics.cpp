/*
 * Reads a node's counters and its children's to rank moves by win rate, points, visits, length or
 * last card. The pickers replace their best only on a strictly greater value, and those that rank
 * children return legalMoves[best] or its index, which is right only while children[i] plays
 * legalMoves[i]. The node itself is left unchanged.
 */
#include <algorithm>

#include "game/MTCTNode.h"

namespace {

// Win rates at or above this single-precision value count as certain wins.
constexpr double kCertainWin = 0.975f;
// A low single is one card of this id or lower (a ten or below).
constexpr int kLowSingleLimit = 32;

}  // namespace

double MTCTNode::getWP() const {
  if (realPlayed == 0) return 0.0;
  return static_cast<double>(winCount) / static_cast<double>(realPlayed);
}

int MTCTNode::getBestMoveInLossState() const {
  int best = 0;
  for (std::size_t i = 1; i < children.size(); ++i) {
    // Lowest results of -12, -5 and -8 select index 1, the child with the mildest worst case.
    if (children[i]->getMinPointOfLoss() > children[best]->getMinPointOfLoss()) {
      best = static_cast<int>(i);
    }
  }
  return best;
}

bool MTCTNode::isMoreBadSingles(int seat, const CardSet& hand, const CardSet& move) const {
  return state.isMoreBadSingles(seat, hand, move, kLowSingleLimit);
}

CardSet MTCTNode::getMostVisitedMove() const {
  if (legalMoves.empty()) return {};
  std::size_t best = 0;
  for (std::size_t i = 1; i < children.size(); ++i) {
    if (children[i]->getRealPlayed() > children[best]->getRealPlayed()) best = i;
  }
  return legalMoves[best];
}

CardSet MTCTNode::getBestMoveInWinState(double floor) const {
  if (legalMoves.empty()) return {};
  std::size_t best = 0;
  double bestPoint = floor;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const MTCTNode& child = *children[i];
    // 39 wins in 40 miss the threshold, as 0.975f is slightly above 0.975; 40 in 41 pass. Raising
    // bestPoint makes a later child beat the best found so far, not just floor.
    if (child.getWP() >= kCertainWin && child.getMaxPointOfWin() > bestPoint) {
      best = i;
      bestPoint = child.getMaxPointOfWin();
    }
  }
  return legalMoves[best];
}

CardSet MTCTNode::greedySelectMove() const {
  return state.IsNewTurnLoop() ? getMoveWithMaxLenght() : getMoveWithMaxCard();
}

CardSet MTCTNode::getMoveWithMaxLenght() const {
  if (legalMoves.empty()) return {};
  std::size_t best = 0;
  for (std::size_t i = 1; i < legalMoves.size(); ++i) {
    if (legalMoves[i].size() > legalMoves[best].size()) best = i;
  }
  return legalMoves[best];
}

CardSet MTCTNode::getMoveWithMaxCard() const {
  if (legalMoves.empty()) return {};
  std::size_t best = 0;
  const auto lastCard = [](const CardSet& move) { return move.empty() ? -1 : move.back(); };
  for (std::size_t i = 1; i < legalMoves.size(); ++i) {
    // An empty move counts as -1, so a pass at position 0 gives way to a real move; back() is the
    // top card only if the move is sorted upwards.
    if (!legalMoves[i].empty() && lastCard(legalMoves[i]) > lastCard(legalMoves[best])) best = i;
  }
  return legalMoves[best];
}
