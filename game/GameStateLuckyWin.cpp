#include <algorithm>

#include "game/GameState.h"
#include "rules/CardHelper.h"

namespace {

bool containsCard(const CardSet& cards, int card) {
  return std::find(cards.begin(), cards.end(), card) != cards.end();
}

}  // namespace

std::vector<int> GameState::getLuckyWinCard(int seat) const {
  if (!isSeat(seat)) return {};
  const CardSet& hand = players[seat].cards;
  // An empty hand matches nothing (the straight tests below would take a card off it).
  if (hand.empty()) return {};
  CardHelper* helper = CardHelper::sharedCardHelper();

  const CardSet pairs = helper->GetAllPairs(hand);
  if (pairs.size() == 12) return pairs;  // six pairs
  if (pairs.size() == 2 && helper->GetAllThreeKinds(hand).empty() &&
      helper->getMaxCardOf(hand) <= 47) {
    // One rank doubled, no 2: one card of each rank 3..A, keeping the higher of the pair.
    CardSet straight = hand;
    helper->removeCards(straight, pairs.front());
    return straight;
  }
  if (pairs.empty()) {
    // Thirteen ranks: the straight 3..A, leaving the 2 out.
    CardSet straight = hand;
    std::sort(straight.begin(), straight.end());
    straight.pop_back();
    return straight;
  }
  const CardSet sequencePairs = helper->GetAllSequencePairs(hand);
  if (sequencePairs.size() == 10) return sequencePairs;  // five consecutive pairs
  for (const CardSet& four : helper->GetAllFourKinds(hand)) {
    if (helper->getMinCardOf(four) == 48) return four;  // four 2s
  }
  if (hand.size() == 13) {
    const CardSet black = helper->getCardWithColor(hand, 0);
    if (black.size() >= 12) return black;
    const CardSet red = helper->getCardWithColor(hand, 1);
    if (red.size() >= 12) return red;
  }
  return {};
}

int GameState::checkLuckyWin() {
  if (!isSeat(currentPlayerTurn)) return -1;
  if (previousWinner != -1) {
    for (const int seat : getOneLoopTurn(currentPlayerTurn)) {
      if (!isPlayerInGame(seat)) continue;
      CardSet cards = getLuckyWinCard(seat);
      if (cards.empty()) continue;
      if (luckyWinEvent) luckyWinEvent(seat, std::move(cards));
      return seat;
    }
    return -1;
  }
  // First hand of a table (or the hand after an instant win): only a bomb holding the
  // mandatory card wins, for the seat that holds it and moves first.
  for (CardSet& bomb :
       CardHelper::sharedCardHelper()->getAllBombs(players[currentPlayerTurn].cards)) {
    if (!containsCard(bomb, mandatoryCard)) continue;
    if (luckyWinEvent) luckyWinEvent(currentPlayerTurn, std::move(bomb));
    return currentPlayerTurn;
  }
  return -1;
}

std::vector<int> GameState::getOneLoopTurn(int seat) const {
  // A seat outside 0..3 (none yet, or a bad argument) starts the loop at seat 0.
  const int first = seat >= 0 && seat < 4 ? seat : 0;
  return {first, (first + 1) % 4, (first + 2) % 4, (first + 3) % 4};
}

void GameState::LuckyWinGame() {
  winner = -1;
  handOver = true;
}
