/*
 * Turns recorded lines of play into the move to make now. Each line is cut down to the moves of
 * simulatePlayer and replayed on a copy of the state, where opponents answer with their highest
 * beating move instead of the recorded one. bestWinBackPropagation first collects moves from lines
 * that still win that way, then falls back to lines whose unplayed rest looks easy to finish. When
 * several moves remain, chooseCandidate weighs low cards against keeping bombs. The replay
 * functions advance the object they run on, so a state that must survive has to be copied first.
 */
#include <algorithm>

#include "game/GameState.h"
#include "rules/CardHelper.h"

namespace {

// Card ids that the potential-win test compares tops with.
constexpr int kTopKing = 43;      // above it: an ace or a 2
constexpr int kTopAce = 47;       // above it: a 2
constexpr int kTopBlackTwo = 49;  // above it: the 2 of diamonds or of hearts
constexpr int kTopJack = 35;      // above it: a queen or higher
constexpr std::size_t kMaxMovesLeftAfterWin = 5;

std::vector<std::vector<int>> seatMovesOf(const std::vector<Turn>& line, int seat) {
  std::vector<std::vector<int>> moves;
  for (const Turn& turn : line) {
    // Passes are kept as empty moves, so each entry matches one turn of the seat in the replay.
    if (turn.seatIndex == seat) moves.push_back(turn.cards);
  }
  return moves;
}

bool isSingleOrGroup(CardSetsType type) {
  return type == CardSetsType::Single || type == CardSetsType::Pair ||
         type == CardSetsType::ThreeKinds;
}

// The rest of a replay that stopped short looks easy to finish: a few high moves.
bool isEasyToFinish(MoveList rest, int gameMode) {
  CardHelper& helper = *CardHelper::sharedCardHelper();
  const auto top = [&helper](const CardSet& move) { return helper.getMaxCardOf(move); };
  switch (rest.size()) {
    case 0:
      return true;
    case 1:
      return isSingleOrGroup(helper.GetCardSetsType(rest[0])) && top(rest[0]) > kTopKing;
    case 2:
      // One controlling move of the two is enough, and it may stand in either position.
      return std::any_of(rest.begin(), rest.end(), [&](const CardSet& move) {
        const CardSetsType type = helper.GetCardSetsType(move);
        // A pair topped by 49 counts as high, while a single 2 needs to be card 50 or 51.
        const bool highGroup =
            top(move) > kTopAce && (type == CardSetsType::Pair || type == CardSetsType::ThreeKinds);
        return highGroup || top(move) > kTopBlackTwo;
      });
    case 3: {
      if (gameMode == 3 || gameMode == 4) return false;
      helper.sortMoves(rest);
      if (helper.GetCardSetsType(rest[0]) == CardSetsType::Runs) {
        return top(rest[0]) > kTopJack && top(rest[1]) > kTopKing;
      }
      // Moves sorted to tops of 20, 44 and 48 pass; with a third top of 47 that move has to be a
      // bomb.
      return top(rest[1]) > kTopKing && (top(rest[2]) > kTopAce || helper.IsBomb(rest[2]));
    }
    default:
      return false;
  }
}

// Among two or more candidates: the lowest top card that keeps the hand's bombs, never a
// bomb while another move is offered, and when leading the longest straight while the hand
// holds a bomb.
CardSet chooseCandidate(const MoveList& candidates, const CardSet& hand, bool leading) {
  const CardHelper& helper = *CardHelper::sharedCardHelper();
  const auto top = [&helper](const CardSet& move) { return helper.getMaxCardOf(move); };
  // Candidates are folded into best in list order, so the order can affect the outcome; a repeat
  // of the current best changes nothing.
  CardSet best = candidates.front();
  for (const CardSet& candidate : candidates) {
    const bool candidateBomb = helper.IsBomb(candidate);
    const bool bestBomb = helper.IsBomb(best);
    if (!candidateBomb && !bestBomb) {
      if (top(candidate) < top(best)) {
        // A lower top wins only if it breaks no bomb: 12 replaces 20 when the bombs survive,
        // otherwise 20 stays.
        if (!helper.IsBombLossAfterMove(hand, candidate)) best = candidate;
      } else if (top(candidate) == top(best)) {
        if (candidate.size() > best.size()) best = candidate;
      } else if (helper.IsBombLossAfterMove(hand, best)) {
        // best would break a bomb, so a higher card is accepted in its place.
        best = candidate;
      }
    } else if (!candidateBomb) {
      // best is a bomb here and gives way to a non-bomb whatever their tops.
      best = candidate;
    } else if (bestBomb && top(candidate) < top(best)) {
      best = candidate;
    }
  }
  if (leading && helper.GetCardSetsType(best) == CardSetsType::Runs) {
    const bool holdsBomb = !helper.getAllBombs(hand).empty();
    for (const CardSet& candidate : candidates) {
      if (helper.GetCardSetsType(candidate) == CardSetsType::Runs &&
          candidate.size() > best.size() && holdsBomb) {
        // best grows as the loop runs, so the first of the longest straights is kept.
        best = candidate;
      }
    }
  }
  return best;
}

// A triple is kept over the pair of its rank, and a long straight over the shorter ones
// inside it or above its top.
MoveList applyPatternSteps(MoveList candidates) {
  const CardHelper& helper = *CardHelper::sharedCardHelper();
  const auto typeOf = [&helper](const CardSet& move) { return helper.GetCardSetsType(move); };
  // Moves are erased from working while candidates is iterated, which keeps the loop's references
  // valid.
  MoveList working = candidates;
  for (const CardSet& candidate : candidates) {
    if (typeOf(candidate) != CardSetsType::ThreeKinds) continue;
    std::erase_if(working, [&](const CardSet& other) {
      // Integer division by 4 gives the rank: with the triple 20, 21, 22 the pair 21, 23 goes,
      // since all of them give 5.
      return typeOf(other) == CardSetsType::Pair && other.front() / 4 == candidate.front() / 4;
    });
  }
  candidates = working;
  if (candidates.size() < 2) return candidates;
  for (const CardSet& candidate : candidates) {
    if (typeOf(candidate) != CardSetsType::Runs) continue;
    const int top = helper.getMaxCardOf(candidate);
    std::erase_if(working, [&](const CardSet& other) {
      // Only strictly shorter straights are dropped, so a longest one survives and this step
      // cannot empty the list.
      if (typeOf(other) != CardSetsType::Runs || other.size() >= candidate.size()) return false;
      const bool inside = other.front() >= candidate.front() && helper.getMaxCardOf(other) <= top;
      // Against a straight from 8 to 27, a shorter one from 12 to 23 lies inside and one ending at
      // 31 lies above, so both go; one from 4 to 15 stays.
      return inside || helper.getMaxCardOf(other) > top;
    });
  }
  return working;
}

}  // namespace

// Unlike move, this skips pathMoves, so a replay leaves the recorded path as it was.
void GameState::testWinMove(const std::vector<int>& cards) { applyMove(cards, true); }

// Plays on until the hand ends or the line breaks. next advances past each seat move used, so the
// entries from it onward were not played.
GameState::ReplayEnd GameState::replaySeatMoves(const std::vector<std::vector<int>>& seatMoves,
                                                std::size_t& next) {
  CardHelper& helper = *CardHelper::sharedCardHelper();
  const int searching = simulatePlayer;
  while (!isGameEnd()) {
    const int seat = currentPlayerTurn;
    CardSet move;
    if (seat == searching) {
      // Recorded lines always hold the moves the seat needs; a damaged one stops here.
      if (next >= seatMoves.size()) return ReplayEnd::NoSeatMoveLeft;
      // A lead has nothing to beat, so the test applies only against a standing play.
      if (!IsNewTurnLoop() && !helper.IsValidBeatCard(currentTableCards, seatMoves[next])) {
        return ReplayEnd::CannotBeat;
      }
      move = seatMoves[next++];
    } else {
      // The replay has no rule for an opponent's lead, so it stops once the seat has lost the
      // round.
      if (IsNewTurnLoop()) return ReplayEnd::LeadLost;
      // Opponents answer with the beating move of the highest top card, the first on ties.
      const MoveList moves = helper.GetAllMoves(seat, players[seat].cards, true, false);
      // Starting at -1 lets even card 0 be chosen; if nothing beats the table, move stays empty
      // and the opponent passes.
      int bestTop = -1;
      for (const CardSet& candidate : moves) {
        if (!helper.IsValidBeatCard(currentTableCards, candidate)) continue;
        const int top = helper.getMaxCardOf(candidate);
        if (top > bestTop) {
          bestTop = top;
          move = candidate;
        }
      }
    }
    testWinMove(move);
  }
  return ReplayEnd::HandOver;
}

bool GameState::playTestMachineWinGame(const std::vector<std::vector<int>>& seatMoves) {
  std::size_t next = 0;
  if (replaySeatMoves(seatMoves, next) != ReplayEnd::HandOver) return false;
  // Nine recorded moves with four used leave 5 and pass; with three used, 6 are left and the win
  // is rejected. next never exceeds the size, so the subtraction cannot wrap.
  return winner == simulatePlayer && seatMoves.size() - next <= kMaxMovesLeftAfterWin;
}

// Advances this state and returns the seat's unplayed moves, an empty list if all were used.
std::vector<std::vector<int>> GameState::playTestNotRealWinGame(
    const std::vector<std::vector<int>>& seatMoves) {
  std::size_t next = 0;
  replaySeatMoves(seatMoves, next);
  return {seatMoves.begin() + static_cast<std::ptrdiff_t>(next), seatMoves.end()};
}

bool GameState::isHistoriesWithRealWin(const std::vector<Turn>& line) const {
  GameState copy = *this;
  return copy.playTestMachineWinGame(seatMovesOf(line, simulatePlayer));
}

bool GameState::isHistoriesPotentialWin(const std::vector<Turn>& line) const {
  const std::vector<std::vector<int>> seatMoves = seatMovesOf(line, simulatePlayer);
  GameState copy = *this;
  std::size_t next = 0;
  // Running out of moves leaves an empty rest, which isEasyToFinish would accept, so that case is
  // refused first.
  if (copy.replaySeatMoves(seatMoves, next) == ReplayEnd::NoSeatMoveLeft) return false;
  return isEasyToFinish({seatMoves.begin() + static_cast<std::ptrdiff_t>(next), seatMoves.end()},
                        gameMode);
}

// Each line has to open with the seat's own move from the present state, because its first turn is
// offered as the answer. fromRealWin is only ever set to false here, so it must come in as true
// for the caller to tell the two passes apart.
std::vector<int> GameState::bestWinBackPropagation(const std::vector<std::vector<Turn>>& lines,
                                                   bool& fromRealWin) const {
  CardHelper& helper = *CardHelper::sharedCardHelper();
  const int seat = simulatePlayer;
  const CardSet hand = getSimulatePlayerCards();
  const CardSet& table = currentTableCards;
  const auto typeOf = [&helper](const CardSet& move) { return helper.GetCardSetsType(move); };

  MoveList candidates;
  for (const std::vector<Turn>& line : lines) {
    if (line.empty() || !isHistoriesWithRealWin(line)) continue;
    const CardSet& first = line.front().cards;
    if (line.size() >= 3) {
      // Weaker moves of the same kind, played later in the line and passed on by the next
      // seat, could open now as well.
      for (std::size_t i = 0; i < line.size(); ++i) {
        const Turn& turn = line[i];
        if (turn.seatIndex != seat) continue;
        // The later move must beat the table and itself be beaten by first, which makes it the
        // cheaper way to open.
        const bool playableNow =
            helper.IsValidBeatCard(table, turn.cards) && helper.IsValidBeatCard(turn.cards, first);
        const bool sameKind =
            typeOf(first) != CardSetsType::Runs || typeOf(turn.cards) == CardSetsType::Runs;
        // The size test comes first, so line[i + 1] is not read past the end; the last turn counts
        // as unanswered.
        const bool unanswered = i + 1 == line.size() || line[i + 1].cards.empty();
        if (playableNow && sameKind && unanswered) candidates.push_back(turn.cards);
      }
    }
    candidates.push_back(first);
  }
  // A candidate must leave a hand that two more moves finish.
  std::erase_if(candidates, [&](const CardSet& candidate) {
    CardSet rest = hand;
    helper.removeCards(rest, candidate);
    return helper.IsWinPatter(seat, rest).empty();
  });
  // This may cut the list to one, so the single-candidate return comes after it.
  if (candidates.size() >= 2) candidates = applyPatternSteps(std::move(candidates));
  if (candidates.size() == 1) return candidates.front();
  if (candidates.size() >= 2) return chooseCandidate(candidates, hand, IsNewTurnLoop());

  // No candidate is left at this point, so the second pass fills an empty list; its moves do not
  // go through the two-move filter.
  fromRealWin = false;
  for (const std::vector<Turn>& line : lines) {
    if (line.empty() || !isHistoriesPotentialWin(line)) continue;
    const CardSet& first = line.front().cards;
    if (line.size() >= 3) {
      // The last turn has no reply to inspect and is left out, which also keeps i + 1 in range.
      for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Turn& turn = line[i];
        if (turn.seatIndex == seat && typeOf(turn.cards) == typeOf(first) &&
            helper.getMaxCardOf(turn.cards) < helper.getMaxCardOf(first) &&
            line[i + 1].cards.empty()) {
          candidates.push_back(turn.cards);
        }
      }
    }
    candidates.push_back(first);
  }
  // An empty result here means that neither pass found a line to use.
  if (candidates.empty()) return {};
  if (candidates.size() == 1) return candidates.front();
  return chooseCandidate(candidates, hand, IsNewTurnLoop());
}
