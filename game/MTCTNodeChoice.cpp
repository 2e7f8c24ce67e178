/*
 * Picks the move to play from a searched root by running a fixed chain of tests over its entries.
 * A test either settles the move, which ends the choice, or returns nullopt, which hands on to the
 * next; the last two steps return nothing and adjust fallback instead. The tests are not
 * independent: they share the positions v, k, t and x, and several delete root entries, so a later
 * test sees the shorter list that earlier ones left. Reordering them changes both the candidates
 * and what those positions refer to.
 */
#include <algorithm>
#include <optional>

#include "game/MTCTNode.h"
#include "rules/CardHelper.h"

namespace {

// Win-rate thresholds are single-precision constants compared with double rates, so a rate
// of exactly 39/40 is below kSure and 0.2 - 0.1 is below kMargin.
constexpr float kSure = 0.975f;
constexpr float kLost = 0.025f;
constexpr float kMargin = 0.1f;
constexpr float kStrong = 0.9f;

// Ids rise with rank, four cards to a rank, so id / 4 gives the rank: 31 / 4 is 7, the ten, and 32
// / 4 is 8, the jack.
constexpr int kTwoOfHearts = 51;
constexpr int kTopKing = 43;  // at most: no ace and no 2
constexpr int kTopTen = 31;   // at most: a ten or lower
constexpr int kLowJack = 32;  // at least: a jack or higher

}  // namespace

// The ordered tests of the final move choice over one root. Positions are those of the
// root's current entries; v, k and t stay bare positions when entries are removed.
class BestMoveChoice {
 public:
  // Members initialise in declaration order, and later ones read earlier ones: seat needs state,
  // and hand needs seat. The counts taken here describe the position and do not change when root
  // entries are removed.
  BestMoveChoice(MTCTNode& root, CardSet patternMove, bool fromRealWin)
      : root(root),
        state(root.state),
        helper(*CardHelper::sharedCardHelper()),
        patternMove(std::move(patternMove)),
        fromRealWin(fromRealWin),
        seat(state.getCurrentPlayerTurn()),
        hand(state.getPlayerCards(seat)),
        leading(state.IsNewTurnLoop()),
        leastOpponentCards(static_cast<int>(state.getLeastOpponentRemainCards().size())),
        opponents(static_cast<int>(state.getInGameOpponents().size())),
        tableCards(static_cast<int>(state.getCurrentTableCards().size())) {}

  CardSet choose();

 private:
  int count() const { return static_cast<int>(root.legalMoves.size()); }
  int half() const { return count() / 2; }
  const CardSet& moveAt(int i) const { return root.legalMoves[static_cast<std::size_t>(i)]; }
  double rate(int i) const { return root.children[static_cast<std::size_t>(i)]->getWP(); }
  int visits(int i) const { return root.children[static_cast<std::size_t>(i)]->getRealPlayed(); }
  // Erases the move and its child together so that a position keeps naming both. References from
  // moveAt and stored positions do not follow the shift, so a move needed afterwards has to be
  // copied first.
  void removeEntry(int i) {
    root.legalMoves.erase(root.legalMoves.begin() + i);
    root.children.erase(root.children.begin() + i);
  }
  // The lowest position of [0, end) with the most visits; 0 for an empty range.
  int mostVisitedBefore(int end) const;
  int mostVisited() const { return mostVisitedBefore(count()); }
  // The first position whose child has the highest getMaxPointOfWin().
  int bestPointOfWin() const;

  CardSet handAfter(const CardSet& move) const {
    CardSet rest = hand;
    helper.removeCards(rest, move);
    return rest;
  }
  bool winPatternAfter(const CardSet& move) const {
    return !helper.IsWinPatter(seat, handAfter(move)).empty();
  }
  bool breaksBomb(const CardSet& move) const { return state.IsLoseBombMove(seat, move); }
  bool isBomb(const CardSet& move) const { return helper.IsBomb(move); }
  int top(const CardSet& move) const { return helper.getMaxCardOf(move); }

  std::optional<CardSet> oneOpponentWithTwoCards() const;
  std::optional<CardSet> alwaysWon() const;
  std::optional<CardSet> oneCardLeftToOpponent() const;
  std::optional<CardSet> proposal();
  std::optional<CardSet> proposalFinalTest() const;
  std::optional<CardSet> mostVisitedMove();
  std::optional<CardSet> winRateBands();
  // Every path of the discard scheme returns; variant is 'A', 'B' or 'C'.
  CardSet discardScheme(char variant);
  std::optional<CardSet> lossAndControl();
  void passOrPlay();
  void lowCardsFirst();

  MTCTNode& root;
  const GameState& state;
  CardHelper& helper;
  const CardSet patternMove;
  const bool fromRealWin;
  const int seat;
  const CardSet hand;
  const bool leading;
  const int leastOpponentCards;  // L: fewest cards of an opponent still in the round; 0 none
  const int opponents;           // O: opponents still in the round
  const int tableCards;          // T: cards on the table
  int v = 0;                     // the most visited position
  int t = 0;                     // the best point of win, taken once before any removal
  int k = -1;                    // the proposal's position; -1 none
  int x = 0;                     // the position the last tests work on
  CardSet fallback;
};

int BestMoveChoice::mostVisitedBefore(int end) const {
  int best = 0;
  for (int i = 1; i < end; ++i) {
    if (visits(i) > visits(best)) best = i;
  }
  return best;
}

int BestMoveChoice::bestPointOfWin() const {
  int best = 0;
  for (int i = 1; i < count(); ++i) {
    if (root.children[static_cast<std::size_t>(i)]->getMaxPointOfWin() >
        root.children[static_cast<std::size_t>(best)]->getMaxPointOfWin()) {
      best = i;
    }
  }
  return best;
}

CardSet BestMoveChoice::choose() {
  // With fewer children than moves, some positions have no counters, and rate or visits would read
  // past the end of children.
  if (root.children.size() < root.legalMoves.size()) return state.getRandomMoveForCurrentPlayer();
  if (count() == 0) return {};
  v = mostVisited();
  fallback = moveAt(v);
  t = bestPointOfWin();
  if (auto move = oneOpponentWithTwoCards()) return *move;
  if (auto move = alwaysWon()) return *move;
  if (auto move = oneCardLeftToOpponent()) return *move;
  if (auto move = proposal()) return *move;
  // The first move of the hand.
  if (state.isFirstTurn() && !breaksBomb(fallback)) return fallback;
  // Fewer low singles: a removal brings the next move to position i.
  for (int i = 0; i < count();) {
    if (root.isMoreBadSingles(seat, hand, moveAt(i))) {
      removeEntry(i);
      v = mostVisited();
    } else {
      ++i;
    }
  }
  if (count() == 0) return {};
  if (auto move = mostVisitedMove()) return *move;
  // Bomb keeping.
  if (leastOpponentCards >= 3) {
    for (int i = 0; i < count();) {
      if (breaksBomb(moveAt(i)) && !isBomb(moveAt(i))) {
        removeEntry(i);
      } else {
        ++i;
      }
    }
  }
  if (count() == 0) return {};
  v = mostVisited();
  fallback = moveAt(v);
  if (auto move = winRateBands()) return *move;
  if (auto move = lossAndControl()) return *move;
  // Needs the x that lossAndControl has just set; lowCardsFirst in turn needs the x that this step
  // leaves.
  passOrPlay();
  lowCardsFirst();
  return fallback;
}

std::optional<CardSet> BestMoveChoice::oneOpponentWithTwoCards() const {
  if (tableCards != 1 || opponents != 1 || leastOpponentCards != 2) return std::nullopt;
  if (helper.getAllBombs(hand).empty()) return std::nullopt;
  for (int i = count() - 1; i >= 0; --i) {
    if (!moveAt(i).empty() && !breaksBomb(moveAt(i))) return moveAt(i);
  }
  return std::nullopt;
}

std::optional<CardSet> BestMoveChoice::alwaysWon() const {
  std::vector<int> won;
  for (int i = 0; i < count(); ++i) {
    // An exact comparison works because a count divided by itself is exactly 1.0; 199 wins in 200
    // do not qualify.
    if (rate(i) == 1.0) won.push_back(i);
  }
  if (won.size() < 2) return std::nullopt;
  const MoveList plan = helper.MinSingleFragmentCards(seat, hand, true);
  std::vector<int> planned;
  for (const int i : won) {
    if (std::find(plan.begin(), plan.end(), moveAt(i)) != plan.end()) planned.push_back(i);
  }
  for (const int i : planned) {
    if (winPatternAfter(moveAt(i))) return moveAt(i);
  }
  if (!planned.empty()) return moveAt(planned.front());
  return std::nullopt;
}

std::optional<CardSet> BestMoveChoice::oneCardLeftToOpponent() const {
  if (state.gameMode == 1 || leading || leastOpponentCards != 1) return std::nullopt;
  if (moveAt(0).size() != 1 || count() < 2) return std::nullopt;
  // The moves are ordered by top card with the pass last: this is the highest single.
  const CardSet& last = moveAt(count() - 1);
  return last.empty() ? moveAt(count() - 2) : last;
}

std::optional<CardSet> BestMoveChoice::proposal() {
  if (patternMove.empty()) return std::nullopt;
  for (int i = 0; i < count(); ++i) {
    // On a duplicate the last match stays. k keeps its value when the proposal is refused, and
    // winRateBands compares it with t later.
    if (moveAt(i) == patternMove) k = i;
  }
  if (k == -1) return std::nullopt;

  if (leading && isBomb(moveAt(k)) && rate(k) < kSure) return std::nullopt;
  if (helper.IsLossThreeKindInTSituation(hand, patternMove)) return std::nullopt;
  if (leading) {
    // The position test asks for the upper half: with 6 entries k = 3 passes, with 7 it fails
    // because 3 is below 3.5.
    if (!state.canOpponentsBeatCards(moveAt(k)) &&
        static_cast<float>(k) >= 0.5f * static_cast<float>(count())) {
      if (top(moveAt(k)) == kTwoOfHearts && moveAt(k).size() >= 2) {
        const MoveList bombs = helper.getAllBombs(handAfter(moveAt(k)));
        if (!bombs.empty() &&
            helper.GetCardSetsType(bombs.front()) == CardSetsType::ThreeSequencePairs) {
          return bombs.front();
        }
      }
      if (winPatternAfter(moveAt(k)) || top(patternMove) <= kTopKing) return proposalFinalTest();
      return std::nullopt;
    }
  } else if (breaksBomb(moveAt(k)) && !isBomb(moveAt(k))) {
    if (rate(k) >= 1.0) return proposalFinalTest();
    // Drops bomb-breaking entries until the most visited one left keeps the bombs or a single
    // entry remains; count() > 1 keeps moveAt(k) valid. If the survivor still breaks a bomb or
    // hardly wins, the original proposal is played after all.
    while (breaksBomb(moveAt(k)) && count() > 1) {
      removeEntry(k);
      k = mostVisited();
    }
    if (breaksBomb(moveAt(k)) || rate(k) <= kLost) return patternMove;
    return moveAt(k);
  }

  bool againstMostVisited = !moveAt(v).empty();
  if (leading && leastOpponentCards == 2 && patternMove.size() == 2) {
    // Here a proposed two-card lead meets an opponent with two cards. If the search prefers a move
    // of another size, the proposal is dropped; otherwise k moves to the first single that wins at
    // least kSure, if there is one, and that single is what proposalFinalTest judges and returns.
    if (moveAt(v).size() != 2) {
      k = v;
      return std::nullopt;
    }
    for (int i = 0; i < count(); ++i) {
      if (moveAt(i).size() == 1 && rate(i) >= kSure) {
        k = i;
        break;
      }
    }
    againstMostVisited = true;
  }
  // If the proposal could beat the most visited move, that move is the cheaper one and is
  // preferred. The exception is a lone opponent with as many cards as lie on the table, who could
  // go out by answering it.
  if (againstMostVisited && helper.IsValidBeatCard(moveAt(v), patternMove) &&
      !(opponents == 1 && leastOpponentCards == tableCards)) {
    k = v;
    return std::nullopt;
  }
  if (leading && rate(k) == 0.0) return std::nullopt;
  if (rate(v) == 1.0) return std::nullopt;
  return proposalFinalTest();
}

std::optional<CardSet> BestMoveChoice::proposalFinalTest() const {
  const CardSet& move = moveAt(k);
  // A zero rate(v) never refuses: the single-precision ratio is then infinite or undefined.
  if (rate(v) != 0.0 && static_cast<float>(rate(k)) / static_cast<float>(rate(v)) < 0.25f) {
    // Win rates of 0.1 for k and 0.5 for v give 0.2 and refuse the proposal; 0.2 and 0.5 give 0.4
    // and let it through.
    return std::nullopt;
  }
  if (!isBomb(move) && leastOpponentCards >= 3 && breaksBomb(move) && !winPatternAfter(move)) {
    return std::nullopt;
  }
  if (top(patternMove) == kTwoOfHearts && isBomb(moveAt(v))) return std::nullopt;
  // Without a confirmed winning line, the proposal must come close to a most visited move at a
  // lower position: 0.45 against 0.6 trails by 0.15 and is refused.
  if (!fromRealWin && v < k && rate(v) - rate(k) >= kMargin) return std::nullopt;
  return move;
}

std::optional<CardSet> BestMoveChoice::mostVisitedMove() {
  if (!leading && isBomb(moveAt(v))) return moveAt(v);
  if (isBomb(moveAt(v))) return std::nullopt;
  if (winPatternAfter(moveAt(v))) return moveAt(v);
  bool removed = false;
  while (leastOpponentCards >= 3 && breaksBomb(moveAt(v))) {
    removeEntry(v);
    removed = true;
    // An empty set in the optional is a decision to pass; nullopt would instead hand on to the
    // next test.
    if (count() == 0) return CardSet{};
    v = mostVisited();
  }
  if (removed) return moveAt(v);
  return std::nullopt;
}

std::optional<CardSet> BestMoveChoice::winRateBands() {
  const double rateV = rate(v);
  if (!leading && v >= half() && !moveAt(v).empty() && state.gameMode == 1 && rateV > 0.0 &&
      rateV <= 0.5) {
    return discardScheme('A');
  }
  if (!leading || v <= half()) return std::nullopt;
  if (rateV <= 0.5) return state.getMachineSmartMinFragmentMove();
  if (rateV <= 0.75) return discardScheme('B');
  if (rateV < 1.0) {
    const int mode = state.gameMode;
    if ((mode == 1 && opponents >= 2) || mode == 3 || mode == 4) return discardScheme('C');
    if (!winPatternAfter(moveAt(v))) return moveAt(mostVisitedBefore(half()));
    return std::nullopt;
  }
  if (winPatternAfter(moveAt(v))) {
    if (k < t && !patternMove.empty()) return patternMove;
    return std::nullopt;
  }
  if (v > t && !patternMove.empty()) return patternMove;
  return moveAt(mostVisitedBefore(half()));
}

CardSet BestMoveChoice::discardScheme(char variant) {
  const CardSet kept = moveAt(v);
  const float keptVisits = static_cast<float>(visits(v));
  removeEntry(v);
  for (int i = 0; i < count();) {
    if (breaksBomb(moveAt(i))) {
      removeEntry(i);
    } else {
      ++i;
    }
  }
  if (count() == 0) return kept;
  // u < v compares a position of the shortened list with v's old position.
  const int u = mostVisited();
  const int h = half();
  const int firstHalf = mostVisitedBefore(h);
  // Compares visits with those of the move set aside: if it had 80, a rival needs 60 to reach
  // 0.75.
  const auto share = [&](int i) { return static_cast<float>(visits(i)) / keptVisits; };
  switch (variant) {
    case 'A': {
      const int chosen = u < v && u <= h ? u : firstHalf;
      return share(chosen) >= 0.75f ? moveAt(chosen) : kept;
    }
    case 'B':
      // A rival at or past v already stood above the kept move before the removals, so it is no
      // lower a play and the kept move stays.
      if (u >= v) return kept;
      return share(u) >= 0.75f || patternMove.empty() ? moveAt(u) : patternMove;
    default:
      if (u < v && u <= h) return moveAt(u);
      if (share(firstHalf) >= 0.75f) return moveAt(firstHalf);
      if (!patternMove.empty()) return patternMove;
      if (rate(u) > kSure && hand.size() != 13) return moveAt(firstHalf);
      return kept;
  }
}

std::optional<CardSet> BestMoveChoice::lossAndControl() {
  x = v;
  const bool vBreaksBomb = breaksBomb(moveAt(v));
  if (!vBreaksBomb && rate(v) <= kLost) {
    // j is the entry whose worst counted result is the least bad. A leading seat switches to it
    // only if opponents can beat it; a following seat does so in any case.
    const int j = root.getBestMoveInLossState();
    if (!leading || state.canOpponentsBeatCards(moveAt(j))) x = j;
  }
  if (vBreaksBomb && rate(v) <= kLost) {
    if (leastOpponentCards < 3) return moveAt(v);
    // While each opponent still holds three or more cards, a nearly lost position does not justify
    // breaking a bomb: entries go until x keeps it or one is left, and a last one that still
    // breaks it becomes an empty move.
    while (breaksBomb(moveAt(x)) && count() > 1) {
      removeEntry(x);
      x = bestPointOfWin();
    }
    return breaksBomb(moveAt(x)) ? CardSet{} : moveAt(x);
  }
  if (leading && !state.canOpponentsBeatCards(moveAt(x))) {
    if (rate(x) < kSure && x != t && x > half()) return state.getMachineSmartMinFragmentMove();
    // A bomb that opponents cannot beat is held back when the cards left after it do not form one
    // valid set.
    if (isBomb(moveAt(x)) &&
        helper.GetCardSetsType(handAfter(moveAt(x))) == CardSetsType::Invalid) {
      removeEntry(x);
      if (count() == 0) return CardSet{};
      x = mostVisited();
    }
  }
  return std::nullopt;
}

void BestMoveChoice::passOrPlay() {
  fallback = moveAt(x);
  // The pass is the last entry, so the move before it is at x - 1.
  if (!fallback.empty() || count() < 2 || x == 0) return;
  const CardSet& before = moveAt(x - 1);
  if (isBomb(before)) {
    // A playable bomb just below the pass replaces it; x moves along so that it still names
    // fallback.
    if (helper.IsValidBeatCard(state.getCurrentTableCards(), before)) {
      fallback = before;
      --x;
    }
    return;
  }
  const double passRate = rate(x);
  removeEntry(count() - 1);
  const int best = mostVisited();
  const auto play = [&] {
    fallback = moveAt(best);
    x = best;
  };
  // A zero rate of the best move never plays by the ratio (it would be infinite or undefined).
  if (rate(best) != 0.0 && passRate / rate(best) < 1.25) {
    // Passing has to be clearly better: 0.5 against 0.45 is about 1.11 and plays, while 0.6
    // against 0.4 is 1.5 and goes on to the tests below.
    play();
    return;
  }
  const bool humanHoldsBomb = !helper.getAllBombs(state.getPlayerCards(0)).empty();
  if (state.gameMode != 3 && state.gameMode != 4) {
    if (tableCards == 1 && hand.size() == 13) {
      play();
      return;
    }
    // The pass stands unless a lone opponent remains, fewer than three cards lie on the table and
    // seat 0 holds a bomb.
    fallback = {};
    if (opponents == 1 && tableCards < 3 && humanHoldsBomb) play();
    return;
  }
  if (rate(best) >= kStrong) {
    play();
    return;
  }
  fallback = {};
  const bool seatHoldsBomb = !helper.getAllBombs(hand).empty();
  if (opponents == 1 && tableCards < 3 && (humanHoldsBomb || seatHoldsBomb)) play();
}

void BestMoveChoice::lowCardsFirst() {
  // Acts only on a move whose lowest card is a jack or higher. With at least two planned moves of
  // tens or lower, it takes the most visited entry below x; with x = 0 that is entry 0 again, so
  // nothing changes.
  if (fallback.empty() || helper.getMinCardOf(fallback) < kLowJack) return;
  const MoveList plan = helper.MinSingleFragmentCards(seat, hand, true);
  const auto lowMoves = std::count_if(plan.begin(), plan.end(),
                                      [this](const CardSet& move) { return top(move) <= kTopTen; });
  if (lowMoves >= 2) fallback = moveAt(mostVisitedBefore(x));
}

CardSet MTCTNode::getBestMove(CardSet patternMove, bool fromRealWin) {
  BestMoveChoice choice(*this, std::move(patternMove), fromRealWin);
  return choice.choose();
}
