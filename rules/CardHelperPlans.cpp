#include <algorithm>
#include <iostream>
#include <string>

#include "rules/CardHelper.h"

namespace {

constexpr int kLowestTwo = 48;  // card id of the 2 of spades
constexpr int kTwoOfHearts = 51;
constexpr int kTwosRank = 12;

bool isMulti(const CardSet& group) { return group.size() >= 2; }

// Whether no rank group other than groups[index] holds two or more cards.
bool isOnlyMulti(const MoveList& groups, std::size_t index) {
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (i != index && isMulti(groups[i])) return false;
  }
  return true;
}

void printDiagnostic(const char* line) {
  if (CardHelper::diagnosticPrints()) std::cout << line << '\n';
}

// The moves of one cut and the cards still to place: an emitted move leaves the rest, an
// offered one leaves its cards in it.
struct Cut {
  const CardHelper& helper;
  CardSet rest;
  MoveList moves;

  void emit(const CardSet& move) {
    moves.push_back(move);
    helper.removeCards(rest, move);
  }
  void offer(const CardSet& move) { moves.push_back(move); }
};

// Cuts a rest of more than three rank groups: the first row that applies emits one move.
void cutByCascade(Cut& cut, const MoveList& groups, const std::string& shape, bool withWhole) {
  const CardHelper& helper = cut.helper;
  const std::size_t n = groups.size();
  auto draw = [&](std::size_t count) { return helper.getDraw(groups, 0, static_cast<int>(count)); };
  auto find = [&](const char* pattern) { return shape.find(pattern); };
  constexpr auto npos = std::string::npos;
  const CardSet full = draw(n);

  if (const auto p = find("1xxx1"); p != npos) return cut.emit(draw(p + 4));
  if (const auto p = find("1xxxx1"); p != npos) return cut.emit(draw(p + 5));
  if (find("1xxx") != npos || find("xxx1") != npos) return cut.emit(full);
  // The pair, triple or four at either end leaves the block; when it is the block's only
  // multi group the straight through the whole block is the other way to play it.
  for (const std::size_t end : {std::size_t{0}, n - 1}) {
    if (isMulti(groups[end])) {
      if (withWhole && isOnlyMulti(groups, end)) cut.offer(full);
      return cut.emit(groups[end]);
    }
  }
  // From here on both end groups are single.
  if (const auto p = find("1xx1"); p != npos) return cut.emit(draw(p + 3));
  if (const auto p = find("11x11"); p != npos) {
    if (groups[p + 2].size() != 2) return cut.emit(full);
    if (withWhole) cut.offer(full);
    return cut.emit(draw(p + 3));
  }
  // A straight up to a lone pair keeps that pair's lower card for a later straight.
  for (const char* pattern : {"11x1x", "x1x11", "x1x1x"}) {
    const auto p = find(pattern);
    if (p != npos && groups[p + 2].size() == 2) {
      if (withWhole) cut.offer(full);
      return cut.emit(draw(p + 3));
    }
  }
  cut.emit(full);
}

void cutOnePass(Cut& cut, bool withWhole) {
  const CardHelper& helper = cut.helper;
  for (const CardSet& fragment : helper.OriginalFragment(cut.rest)) {
    if (helper.GetCardSetsType(fragment) != CardSetsType::Invalid) cut.emit(fragment);
  }
  const MoveList groups = helper.ScaleFragment(cut.rest);
  if (groups.size() <= 2) {
    for (const CardSet& group : groups) cut.emit(group);
    return;
  }
  const std::string shape = helper.ToXMapScaleStr(cut.rest);
  if (groups.size() > 3) return cutByCascade(cut, groups, shape, withWhole);
  if (shape == "1xx" || shape == "x1x" || shape == "xx1") {
    for (const CardSet& group : groups) cut.emit(group);
  } else if (shape == "xxx") {
    for (const CardSet& bomb : helper.getAllBombs(cut.rest)) cut.emit(bomb);
  } else {
    cut.emit(helper.getDraw(groups, 0, 3));
  }
}

// Same type, same size and top cards of one rank: the plan already offers this move in kind.
bool isLike(const CardHelper& helper, const CardSet& a, const CardSet& b) {
  return a.size() == b.size() && helper.GetCardSetsType(a) == helper.GetCardSetsType(b) &&
         helper.getMaxCardOf(a) / 4 == helper.getMaxCardOf(b) / 4;
}

bool holdsLike(const CardHelper& helper, const MoveList& moves, const CardSet& move) {
  return std::any_of(moves.begin(), moves.end(),
                     [&](const CardSet& held) { return isLike(helper, held, move); });
}

// The splits a set-aside bomb offers once it is back in the hand: smaller sets and
// straights made of its cards. f is a whole fragment of the bomb's type.
void appendBombSplits(const CardHelper& helper, const CardSet& f, MoveList& plan) {
  switch (helper.GetCardSetsType(f)) {
    case CardSetsType::ThreeSequencePairs:
      plan.push_back({f[0], f[2], f[5]});
      plan.push_back({f[4], f[5]});
      plan.push_back({f[5]});
      break;
    case CardSetsType::FourSequencePairs:
      plan.push_back({f[0], f[2], f[4], f[7]});
      plan.push_back({f[0], f[2], f[5]});
      plan.push_back({f[6], f[7]});
      plan.push_back({f[7]});
      break;
    case CardSetsType::FourKinds:
      plan.push_back({f[0], f[1], f[2]});
      plan.push_back({f[0], f[1]});
      plan.push_back({f[3]});
      break;
    default:
      break;
  }
}

void appendAll(MoveList& to, const MoveList& moves) {
  to.insert(to.end(), moves.begin(), moves.end());
}

std::size_t countSingles(const MoveList& plan) {
  return static_cast<std::size_t>(std::count_if(
      plan.begin(), plan.end(), [](const CardSet& move) { return move.size() == 1; }));
}

}  // namespace

MoveList CardHelper::FragmentToBestMoves(int seat, const CardSet& fragment, bool withWhole) {
  if (auto stored = lookupFBMHistories(seat, fragment, withWhole)) return std::move(*stored);
  Cut cut{*this, fragment, {}};
  while (!cut.rest.empty()) {
    const std::size_t before = cut.rest.size();
    cutOnePass(cut, withWhole);
    // A pass that places no card would repeat for ever; its groups are left as they are.
    if (cut.rest.size() == before) {
      for (const CardSet& group : ScaleFragment(cut.rest)) cut.emit(group);
    }
  }
  storeFBMHistories(seat, fragment, withWhole, cut.moves);
  return std::move(cut.moves);
}

MoveList CardHelper::MaxDrawFragment(int seat, const CardSet& fragment) {
  if (auto stored = lookupMaxDrawHistories(seat, fragment)) return std::move(*stored);
  CardSet rest = fragment;
  MoveList result;
  const MoveList groups = ScaleFragment(rest);
  if (groups.size() >= 3) {
    result.push_back(getDraw(groups, 0, static_cast<int>(groups.size())));
    removeCards(rest, result.back());
  }
  if (!rest.empty()) {
    for (const CardSet& part : OriginalFragment(rest)) {
      appendAll(result, FragmentToBestMoves(seat, part, true));
    }
  }
  storeMaxDrawHistories(seat, fragment, result);
  return result;
}

MoveList CardHelper::AutoFragment(int seat, const CardSet& fragment, bool keepBombsIn,
                                  bool mergeMaxDraw) {
  if (auto stored = lookupAFHistories(seat, fragment, keepBombsIn, mergeMaxDraw)) {
    return std::move(*stored);
  }
  MoveList result = FragmentToBestMoves(seat, fragment, mergeMaxDraw);
  if (mergeMaxDraw) {
    for (const CardSet& move : MaxDrawFragment(seat, fragment)) {
      if (!holdsLike(*this, result, move)) result.push_back(move);
    }
  }
  storeAFHistories(seat, fragment, keepBombsIn, mergeMaxDraw, result);
  return result;
}

MoveList CardHelper::SmartFragmentCards(int seat, const CardSet& hand, bool keepBombsIn,
                                        bool mergeMaxDraw) {
  if (auto stored = lookupAFHistories(seat, hand, keepBombsIn, mergeMaxDraw)) {
    return std::move(*stored);
  }
  CardSet work = hand;
  MoveList bombs;
  if (!keepBombsIn) {
    bombs = getAllBombs(work);
    for (const CardSet& bomb : bombs) removeCards(work, bomb);
  }
  std::sort(work.begin(), work.end());

  MoveList plan;
  for (const CardSet& block : OriginalFragment(work)) {
    if (block.front() / 4 == kTwosRank) continue;
    if (GetCardSetsType(block) != CardSetsType::Invalid) {
      plan.push_back(block);
    } else {
      appendAll(plan, AutoFragment(seat, block, keepBombsIn, mergeMaxDraw));
    }
  }

  // Each bomb goes back into the hand in turn, and every bomb-holding fragment (those of
  // bombs put back earlier too) offers its splits again.
  if (mergeMaxDraw) {
    for (const CardSet& bomb : bombs) {
      work.insert(work.end(), bomb.begin(), bomb.end());
      std::sort(work.begin(), work.end());
      for (const CardSet& f : OriginalFragment(work)) {
        if (f.size() < 4 || getAllBombs(f).empty()) continue;
        if (GetCardSetsType(f) == CardSetsType::Invalid) {
          for (const CardSet& move : AutoFragment(seat, f, keepBombsIn, true)) {
            if (!holdsLike(*this, plan, move)) plan.push_back(move);
          }
        } else {
          appendBombSplits(*this, f, plan);
        }
      }
    }
  }

  orderByTopCard(plan);
  if (CardSet twos = GetCardCategories(kTwosRank, work); !twos.empty()) {
    plan.push_back(std::move(twos));
  }
  appendAll(plan, bombs);
  storeAFHistories(seat, hand, keepBombsIn, mergeMaxDraw, plan);
  return plan;
}

CardSet CardHelper::removeBombs(const CardSet& hand) const {
  CardSet rest = hand;
  for (const CardSet& bomb : getAllBombs(rest)) removeCards(rest, bomb);
  std::sort(rest.begin(), rest.end());
  return rest;
}

MoveList CardHelper::MinSingleFragmentCards(int seat, const CardSet& hand, bool tryKeepBombs) {
  MoveList bombsAside = SmartFragmentCards(seat, hand, false, false);
  if (!tryKeepBombs || getAllBombs(hand).empty()) return bombsAside;
  MoveList bombsKept = SmartFragmentCards(seat, hand, true, false);
  return countSingles(bombsKept) < countSingles(bombsAside) ? bombsKept : bombsAside;
}

MoveList CardHelper::SmartStartTurnFragmentCards(int seat, const CardSet& hand) {
  if (getAllBombs(hand).empty()) return SmartFragmentCards(seat, hand, false, true);
  MoveList bombsAside = SmartFragmentCards(seat, hand, false, false);
  const MoveList bombsKept = SmartFragmentCards(seat, hand, true, false);
  if (bombsKept.size() >= bombsAside.size() || bombsKept.size() > 3) return bombsAside;
  return SmartFragmentCards(seat, hand, false, true);
}

CardSet CardHelper::IsWinPatter(int seat, const CardSet& hand) {
  if (GetCardSetsType(hand) != CardSetsType::Invalid) {
    printDiagnostic("IsWinPatter: the hand is one move");
    return hand;
  }
  const MoveList plan = MinSingleFragmentCards(seat, hand, true);
  if (plan.size() == 2) {
    const bool handHasBomb = !getAllBombs(hand).empty();
    for (const CardSet& move : plan) {
      if (handHasBomb && IsBomb(move)) {
        printDiagnostic("IsWinPatter: a bomb, then the last move");
        return move;
      }
      if (getMaxCardOf(move) == kTwoOfHearts) {
        printDiagnostic("IsWinPatter: the 2 of hearts, then the last move");
        return move;
      }
      if (GetCardSetsType(move) == CardSetsType::ThreeKinds && getMinCardOf(move) == kLowestTwo) {
        printDiagnostic("IsWinPatter: a triple of 2s, then the last move");
        return move;
      }
      if (isTopDraw(move)) {
        printDiagnostic("IsWinPatter: a straight to the ace of hearts, then the last move");
        return move;
      }
    }
  }
  printDiagnostic("IsWinPatter: no win pattern");
  return {};
}

MoveList CardHelper::VMSmartSortCards(const CardSet& hand) {
  const MoveList plan = SmartFragmentCards(0, hand, false, false);
  MoveList groups;
  groups.reserve(plan.size());
  auto takeWhere = [&](auto fits) {
    for (const CardSet& move : plan) {
      if (fits(move)) groups.push_back(move);
    }
  };
  auto belowTwos = [&](const CardSet& move) { return getMinCardOf(move) < kLowestTwo; };
  takeWhere([&](const CardSet& m) { return m.size() == 2 && belowTwos(m); });
  takeWhere([&](const CardSet& m) {
    return GetCardSetsType(m) == CardSetsType::ThreeKinds && belowTwos(m);
  });
  // A cut across a gap can leave an Invalid move of three or more cards; it is shown with
  // the straights so that no card of the hand goes missing.
  takeWhere([&](const CardSet& m) {
    const CardSetsType type = GetCardSetsType(m);
    return type == CardSetsType::Runs ||
           (type == CardSetsType::Invalid && m.size() >= 3 && belowTwos(m));
  });
  takeWhere([&](const CardSet& m) { return IsBomb(m) && belowTwos(m); });
  takeWhere([&](const CardSet& m) { return !belowTwos(m); });
  for (auto move = plan.rbegin(); move != plan.rend(); ++move) {
    if (move->size() == 1 && belowTwos(*move)) groups.push_back(*move);
  }
  return groups;
}

CardSet CardHelper::SmartSortCards(const CardSet& hand) {
  CardSet cards;
  cards.reserve(hand.size());
  for (const CardSet& group : VMSmartSortCards(hand)) {
    cards.insert(cards.end(), group.begin(), group.end());
  }
  return cards;
}
