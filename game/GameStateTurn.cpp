/*
 * Carries a hand forward one move at a time. realGameMove and move both feed applyMove: the first
 * logs the turn and lets the new-turn event fire, the second records it on the search path
 * instead. applyMove updates the hand and the table, then either hands the turn to the next
 * Playing seat or scores and closes the round. finishedPlayer links these steps, because a seat
 * that went out with the standing play changes both when the round ends and who leads next.
 */
#include <algorithm>
#include <cassert>
#include <cstdint>

#include "game/GameState.h"
#include "rules/CardHelper.h"

namespace {

constexpr int kLowestTwo = 48;  // card ids 48..51 are the 2s

}  // namespace

void GameState::realGameMove(const std::vector<int>& cards) {
  const int seat = currentPlayerTurn;
  if (!isSeat(seat)) return;
  turnHistories.push_back(Turn{cards, seat});
  // Logged before applyMove, which may close the round and clear bombHistories; added later, the
  // play could leak into the next round.
  if (!cards.empty() && entersBombLog(cards)) bombHistories.push_back(Turn{cards, seat});
  applyMove(cards, false);
}

bool GameState::entersBombLog(const std::vector<int>& play) {
  // The play must not be empty, since the maximum is dereferenced; a single card 50 already
  // qualifies.
  const bool holdsTwo = *std::max_element(play.begin(), play.end()) >= kLowestTwo;
  return holdsTwo || CardHelper::sharedCardHelper()->IsBomb(play);
}

void GameState::move(const std::vector<int>& cards) {
  // During a playout playRandomGame keeps the line itself, so only moves made before it go on the
  // path.
  if (!inPlayout) pathMoves.push_back(Turn{cards, currentPlayerTurn});
  applyMove(cards, true);
}

void GameState::applyMove(const std::vector<int>& cards, bool simulate) {
  const int seat = currentPlayerTurn;
  assert(isSeat(seat));
  if (cards.empty()) {
    players[seat].playerState = PlayerState::Passed;
  } else {
    CardHelper::sharedCardHelper()->removeCards(players[seat].cards, cards);
    // A new play replaces the standing one, so a finisher tied to the earlier play no longer
    // counts.
    finishedPlayer = -1;
    currentTableCards = cards;
    mandatoryCard = -1;
    // A hand already closed by an instant win has no winner yet: the mover takes it.
    if (checkGameEndAfterMove(simulate) && winner == -1) winner = seat;
  }
  if (handOver) return;
  if (!isTurnEnd()) {
    selectNextPlayerTurn();
    return;
  }
  // The table and the turn still describe the round that just closed.
  if (!simulate && gameNewTurnEvent) gameNewTurnEvent();
  fireBombScore(simulate);
  closeRound();
}

void GameState::closeRound() {
  currentPlayerTurn = -1;
  for (int seat = 0; seat < getMaxPlayerIndex(); ++seat) {
    // Read before newTurn, which turns Passed seats back to Playing and would hide who won the
    // round.
    if (players[seat].playerState == PlayerState::Playing) currentPlayerTurn = seat;
  }
  newTurn();
  if (currentPlayerTurn != -1) return;
  // Nobody is left in the round: the seat that went out with the standing play hands the
  // lead to the next seat after it.
  if (finishedPlayer != -1) {
    currentPlayerTurn = finishedPlayer;
    finishedPlayer = -1;
  }
  selectNextPlayerTurn();
}

bool GameState::isTurnEnd() const {
  int playing = 0;
  for (const Player& player : players) {
    if (player.playerState == PlayerState::Playing) ++playing;
  }
  // Without a finisher the owner of the standing play is still Playing, so one seat remains; a
  // finisher is already out, so the others must all have passed.
  return finishedPlayer == -1 ? playing == 1 : playing == 0;
}

void GameState::newTurn() {
  currentTableCards.clear();
  bombHistories.clear();
  for (Player& player : players) {
    if (player.playerState == PlayerState::Passed) player.playerState = PlayerState::Playing;
  }
}

void GameState::selectNextPlayerTurn() {
  if (players.size() != 4) return;
  int seat = currentPlayerTurn;
  // Four steps visit every seat once, so a state with no Playing seat cannot loop.
  for (int step = 0; step < getMaxPlayerIndex(); ++step) {
    seat = (seat + 1 >= getMaxPlayerIndex() || seat + 1 < 0) ? 0 : seat + 1;
    if (players[seat].playerState == PlayerState::Playing) {
      currentPlayerTurn = seat;
      return;
    }
  }
}

bool GameState::isFirstTurn() const { return previousWinner == -1 && mandatoryCard != -1; }

bool GameState::checkFirtTurnMove(const std::vector<int>& cards) const {
  if (!isFirstTurn()) return true;
  // A pass holds no card, so it fails too while the mandatory card is pending.
  return std::find(cards.begin(), cards.end(), mandatoryCard) != cards.end();
}

// Checks only that the cards are distinct and in the hand, not that they form a set or beat the
// table.
bool GameState::isAccurateMove(const std::vector<int>& cards) const {
  if (cards.empty()) return !currentTableCards.empty();
  if (!isSeat(currentPlayerTurn)) return false;
  const std::vector<int>& hand = players[currentPlayerTurn].cards;
  std::uint64_t seen = 0;
  for (const int card : cards) {
    // The range is checked before the shift, which is undefined for a negative id or one of 64 and
    // more.
    if (card < 0 || card > 51) return false;
    const std::uint64_t bit = std::uint64_t{1} << card;
    if ((seen & bit) != 0) return false;
    seen |= bit;
    if (std::find(hand.begin(), hand.end(), card) == hand.end()) return false;
  }
  return true;
}

int GameState::getLastActivePlayerTurn() const {
  const std::size_t count = turnHistories.size();
  if (count < 2) return -1;
  const Turn& last = turnHistories[count - 1];
  const Turn& before = turnHistories[count - 2];
  // Only a play followed by exactly one pass names a seat; a second pass gives -1.
  if (!last.cards.empty() || before.cards.empty()) return -1;
  return before.seatIndex;
}
