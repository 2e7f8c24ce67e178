#include <algorithm>
#include <chrono>
#include <new>
#include <optional>
#include <thread>

#include "game/FastSearch.h"
#include "game/GameHistories.h"
#include "game/MonteCarloTreeSearch.h"
#include "rules/CardHelper.h"

namespace {

double millisSince(std::chrono::steady_clock::time_point begin) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
      .count();
}

// Longest single wait, so that a budget lowered meanwhile is seen within a few milliseconds.
constexpr std::int64_t kMaxSleepMillis = 5;

// The budget in milliseconds is spent once elapsed reaches it; a NaN budget counts as spent.
bool withinBudget(std::int64_t elapsedMillis, float budgetSeconds) {
  return static_cast<float>(elapsedMillis) < budgetSeconds * 1000.0;
}

// The move settled by rule for the seat to move, which live->simulatePlayer names; none when
// the position must be searched. Each later leading rule that applies overrides an earlier one.
std::optional<CardSet> preDecidedMove(const GameState& live) {
  CardHelper* rules = CardHelper::sharedCardHelper();
  const int seat = live.getSimulatePlayer();
  const CardSet hand = live.getPlayerCards(seat);
  std::optional<CardSet> decided;

  if (live.IsNewTurnLoop()) {
    const MoveList plan = rules->MinSingleFragmentCards(seat, hand, true);
    if (plan.size() == 1) decided = plan[0];

    const CardSet win = rules->IsWinPatter(seat, hand);
    if (!win.empty()) {
      decided = win;
      // With the 2 of hearts as the finisher against one long hand, lead what is left first.
      if (rules->getMaxCardOf(win) == 51) {
        CardSet rest = hand;
        rules->removeCards(rest, win);
        const MoveList opponents = live.getOpponentsCards();
        if ((rest.size() == 1 || rest.size() == 2) && live.getInGameOpponents().size() == 1 &&
            !opponents.empty() && opponents[0].size() >= 6 && win.size() == 1) {
          decided = rest;
        }
      }
    }

    // An opponent on its last card: lead the longest move of the plan (the last of equals).
    const bool lastCardCounts = live.gameMode != 1 || live.getInGameOpponents().size() == 1;
    if (live.getLeastOpponentRemainCards().size() == 1 && lastCardCounts && !plan.empty()) {
      auto longest = plan.begin();
      for (auto move = plan.begin(); move != plan.end(); ++move) {
        if (move->size() >= longest->size()) longest = move;
      }
      decided = *longest;
    }
    return decided;
  }

  const CardSet table = live.getCurrentTableCards();
  if (rules->isTopDraw(table)) return CardSet{};
  if (hand.size() < table.size()) {
    // Only a bomb of four cards or more can answer six cards; that needs a search.
    if (table.size() == 6 && hand.size() >= 4) return std::nullopt;
    return CardSet{};
  }
  if (hand.size() == table.size() && rules->IsValidBeatCard(table, hand)) return hand;
  return std::nullopt;
}

// Whether the table may receive move from the seat to move: cards it holds, ascending and
// distinct; a lead is one valid set holding the mandatory card of a table's opening move; a
// follow beats the table or passes.
bool isPlayable(const GameState& live, const CardSet& move) {
  if (!live.isAccurateMove(move)) return false;
  if (!std::is_sorted(move.begin(), move.end())) return false;
  CardHelper* rules = CardHelper::sharedCardHelper();
  if (live.IsNewTurnLoop()) {
    return rules->GetCardSetsType(move) != CardSetsType::Invalid && live.checkFirtTurnMove(move);
  }
  return move.empty() || rules->IsValidBeatCard(live.getCurrentTableCards(), move);
}

// move when it is playable; otherwise the first playable legal move, else the lowest card
// of the hand alone (which holds the mandatory card when there is one).
CardSet playableMove(const GameState& live, CardSet move, bool& corrected) {
  corrected = !isPlayable(live, move);
  if (!corrected) return move;
  for (CardSet& legal : live.getAllLegalMoves()) {
    if (isPlayable(live, legal)) return std::move(legal);
  }
  const CardSet hand = live.getPlayerCards(live.getCurrentPlayerTurn());
  if (hand.empty()) return {};
  return CardSet{hand.front()};
}

}  // namespace

void MonteCarloTreeSearch::setSleep(std::function<void(std::int64_t)> sleepMillis) {
  sleep = std::move(sleepMillis);
}

void MonteCarloTreeSearch::sleepMillis(std::int64_t millis) const {
  if (sleep) {
    sleep(millis);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(millis));
  }
}

CardSet MonteCarloTreeSearch::findBestMoveFor(GameState* live) {
  lastMoveReport = MoveReport{};
  const auto callBegin = std::chrono::steady_clock::now();
  if (live == nullptr || live->isGameEnd()) return {};
  const int seat = live->getCurrentPlayerTurn();
  if (seat < 0 || seat >= live->getMaxPlayerIndex() ||
      live->players.size() != static_cast<std::size_t>(live->getMaxPlayerIndex())) {
    return {};
  }

  live->updateSimulatePlayer();
  const std::optional<CardSet> decided = preDecidedMove(*live);

  GameHistories::sharedGameHistories()->clear();
  // A reference tree goes first, so that two are never held at once; the fast search keeps
  // its chunks and refills them, freeing nothing.
  setRoot(nullptr);
  setRoot(std::make_unique<MTCTNode>(*live));

  const std::int64_t start = nowMillis();
  if (decided) {
    for (;;) {
      const std::int64_t elapsed = nowMillis() - start;
      if (!withinBudget(elapsed, live->thinkTime)) break;
      const std::int64_t waited = nowMillis() - start;
      // Like the budget, the minimum is multiplied in double: 0.7f s is just below 700 ms.
      const double minMillis = live->minThinkTime * 1000.0;
      if (static_cast<float>(waited) > minMillis) break;
      // Sleep up to the nearer of the two ends, a few milliseconds at most.
      const double untilEnd = std::min(minMillis, live->thinkTime * 1000.0) -
                              static_cast<double>(static_cast<float>(waited));
      std::int64_t step = 1;
      if (untilEnd >= static_cast<double>(kMaxSleepMillis)) {
        step = kMaxSleepMillis;
      } else if (untilEnd >= 1.0) {
        step = static_cast<std::int64_t>(untilEnd);
      }
      sleepMillis(step);
    }
    return playableMove(*live, *decided, lastMoveReport.corrected);
  }

  lastMoveReport.searched = true;
  lastMoveReport.iterations = searchRoot(*live, start, callBegin);

  bool fromRealWin = true;
  const std::vector<std::vector<Turn>> lines =
      GameHistories::sharedGameHistories()->getBestWinHistories();
  const CardSet patternMove = live->bestWinBackPropagation(lines, fromRealWin);
  root->debugChildren();
  CardSet result = root->getBestMove(patternMove, fromRealWin);
  result = playableMove(*live, std::move(result), lastMoveReport.corrected);
  CardHelper::sharedCardHelper()->resetHistories();
  lastMoveReport.finishMillis = millisSince(budgetEnd);
  return result;
}

int MonteCarloTreeSearch::searchRoot(const GameState& live, std::int64_t start,
                                     std::chrono::steady_clock::time_point callBegin) {
  if (engine == Engine::Fast && FastSearch::supports(root->getState()) &&
      !root->getLegalMoves().empty()) {
    try {
      if (fastTree) {
        fastTree->restart(*root, treeByteCap);
      } else {
        fastTree = std::make_unique<FastSearch>(*root, treeByteCap);
      }
    } catch (const std::bad_alloc&) {
      // Without memory for a tree the move is chosen from the bare root once the budget is
      // spent, as from a tree that is full at once.
      fastTree.reset();
      lastMoveReport.startMillis = millisSince(callBegin);
      return iterate(live, start, [] { return false; });
    }
    FastSearch& fast = *fastTree;
    lastMoveReport.startMillis = millisSince(callBegin);
    const int iterations = iterate(live, start, [&fast] { return fast.runIteration(); });
    lastMoveReport.treeBytes = fast.getTreeBytes();
    root->attachChildren(fast.rootChildStatistics());
    setRoot(std::move(root));
    lastMoveReport.nodes = fast.getNodeCount();
    return iterations;
  }
  lastMoveReport.startMillis = millisSince(callBegin);
  const int iterations = iterate(live, start, [this] { return runIteration(); });
  lastMoveReport.nodes = nodeCount;
  lastMoveReport.treeBytes = treeBytes;
  return iterations;
}

template <typename Iteration>
int MonteCarloTreeSearch::iterate(const GameState& live, std::int64_t start, Iteration iteration) {
  int iterations = 0;
  if (iterationLimit > 0) {
    while (iterations < iterationLimit && iteration()) ++iterations;
    budgetEnd = std::chrono::steady_clock::now();
    return iterations;
  }
  for (;;) {
    // The clock first: a budget lowered up to this reading ends the search now.
    const std::int64_t elapsed = nowMillis() - start;
    if (!withinBudget(elapsed, live.thinkTime)) break;
    if (iteration()) {
      ++iterations;
    } else {
      // The tree is full: wait out the budget without working.
      sleepMillis(kMaxSleepMillis);
    }
  }
  budgetEnd = std::chrono::steady_clock::now();
  return iterations;
}
