// The move lists and plans against a plain reference: each listing and cutting procedure
// written out step by step (nested loops for the straights, replace-or-append filters, the
// exchange sorts recomputing top cards, the shape cascade row by row) with its own memo
// tables scanned from the newest record. Both run the same seeded call histories, memo
// sharing and resets included, and must give the same results call for call.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "rules/CardHelper.h"

namespace {

CardHelper& helper() { return *CardHelper::sharedCardHelper(); }

// Rank 0 is the 3 and rank 12 the 2, so the 2s are cards 48 to 51.
int rankOf(int card) { return card / 4; }
int top(const CardSet& move) { return helper().getMaxCardOf(move); }
CardSetsType typeOf(const CardSet& set) { return helper().GetCardSetsType(set); }

CardSet sorted(CardSet cards) {
  std::sort(cards.begin(), cards.end());
  return cards;
}

void appendAll(MoveList& to, const MoveList& moves) {
  to.insert(to.end(), moves.begin(), moves.end());
}

// Suits do not count: the pairs {0, 1} and {2, 3} are alike. The size has to be compared because
// straights of all lengths share one type.
bool like(const CardSet& a, const CardSet& b) {
  return typeOf(a) == typeOf(b) && a.size() == b.size() && rankOf(top(a)) == rankOf(top(b));
}

// The two flags mean something different in each table: keyFlag or breakBombs with allVariants in
// am, keepBombsIn with mergeMaxDraw in af, withWhole alone in fbm. Unused flags are stored as
// false.
struct Record {
  CardSet cards;
  bool third;
  bool fourth;
  MoveList moves;
};
using Table = std::array<std::vector<Record>, 4>;

// Results can depend on earlier calls, because methods share tables: GetAllMovesOfFragment and
// GetAllMoves both use am, AutoFragment and SmartFragmentCards both use af. A list stored by one
// is returned by the other under an equal key. So each method here also has to make the same
// nested calls with the same seat, cards and flags as the helper; a call left out or added can
// change a later answer.
class Reference {
 public:
  void reset() {
    for (Table* table : {&af, &am, &fbm, &maxDraw}) {
      for (auto& list : *table) list.clear();
    }
  }

  MoveList GetAllMovesOfFragment(int seat, const CardSet& fragment, bool keyFlag,
                                 bool allVariants) {
    // keyFlag takes no part in the listing below; it only selects the record.
    if (auto hit = lookup(am, seat, fragment, keyFlag, allVariants)) return *hit;
    const MoveList groups = helper().ScaleFragment(fragment);
    MoveList result;
    // Longer straights come first in the list.
    for (int n = 11; n >= 3; --n) {
      const MoveList d = straights(groups, n);
      if (d.empty()) continue;
      if (allVariants) {
        appendAll(result, d);
        continue;
      }
      // The reduced list keeps one straight per top rank within this length. Groups {0, 1}, {4}
      // and {8, 11} give {0, 4, 11}, {0, 4, 8}, {1, 4, 11} and {1, 4, 8}; only the first stays, as
      // the others have the same top rank and no higher top card.
      result.push_back(d[0]);
      for (const CardSet& straight : d) {
        const CardSet last = result.back();
        if (rankOf(top(last)) < rankOf(top(straight))) {
          result.push_back(straight);
        } else if (top(last) < top(straight)) {
          result.back() = straight;
        }
      }
    }
    appendAll(result, helper().GetAllThreeKinds(fragment));
    const MoveList pairs = allPairs(fragment);
    if (!pairs.empty()) {
      if (allVariants) {
        appendAll(result, pairs);
      } else {
        // Pairs come in ascending order, so the kept pair of a rank is made of its two lowest
        // cards: 8, 9 and 11 give {8, 9}.
        result.push_back(pairs[0]);
        for (const CardSet& pair : pairs) {
          if (rankOf(top(pair)) > rankOf(top(result.back()))) result.push_back(pair);
        }
      }
    }
    for (int card : fragment) result.push_back({card});
    store(am, seat, fragment, keyFlag, allVariants, result);
    return result;
  }

  MoveList GetAllMoves(int seat, const CardSet& handAsPassed, bool breakBombs, bool allVariants) {
    if (auto hit = lookup(am, seat, handAsPassed, breakBombs, allVariants)) return *hit;
    // Bombs leave and re-enter the working copy; the record at the end needs the hand exactly as
    // it was passed, since card order is part of the key.
    CardSet hand = handAsPassed;
    const MoveList bombs = pullBombs(hand);
    hand = sorted(hand);
    MoveList result;
    for (const CardSet& f : helper().OriginalFragment(hand)) {
      // The flag is passed as true whatever breakBombs is. If this fragment was earlier a whole
      // hand given to GetAllMoves with breakBombs, the memo returns that complete list, bombs
      // included.
      appendAll(result, GetAllMovesOfFragment(seat, f, true, allVariants));
    }
    if (breakBombs && !bombs.empty()) {
      for (const CardSet& bomb : bombs) {
        // The hand keeps the bombs put back in earlier rounds, so later fragments can join several
        // of them.
        hand.insert(hand.end(), bomb.begin(), bomb.end());
        hand = sorted(hand);
        for (const CardSet& f : helper().OriginalFragment(hand)) {
          // A bomb has at least four cards, so the size test skips short fragments cheaply. Only
          // fragments that hold a bomb are listed again.
          if (f.size() < 4 || helper().getAllBombs(f).empty()) continue;
          for (const CardSet& m : GetAllMovesOfFragment(seat, f, true, allVariants)) {
            if (result.empty()) {
              result.push_back(m);
              continue;
            }
            bool matched = false;
            // Every weaker entry of the same kind is replaced, not just the first. A match that is
            // already as strong still sets matched, so m is then dropped and not appended.
            for (CardSet& r : result) {
              if (!like(r, m)) continue;
              matched = true;
              if (top(r) < top(m)) r = m;
            }
            if (!matched) result.push_back(m);
          }
        }
      }
    }
    // This exchange sort is not stable, and the order it leaves among equal top cards is part of
    // the expected result. {20}, {17, 20}, {8} becomes {8}, {17, 20}, {20}; a stable sort would
    // keep {20} before {17, 20}.
    for (std::size_t i = 0; i + 1 < result.size(); ++i) {
      for (std::size_t j = i + 1; j < result.size(); ++j) {
        if (top(result[i]) > top(result[j])) std::swap(result[i], result[j]);
      }
    }
    // Added after sorting, so bombs stay last whatever their top cards are.
    appendAll(result, bombs);
    store(am, seat, handAsPassed, breakBombs, allVariants, result);
    return result;
  }

  static void sortMoves(MoveList& moves) {
    for (std::size_t i = 0; i + 1 < moves.size(); ++i) {
      for (std::size_t j = i + 1; j < moves.size(); ++j) {
        const CardSet& a = moves[i];
        const CardSet& b = moves[j];
        const bool aBomb = helper().IsBomb(a);
        const bool bBomb = helper().IsBomb(b);
        // Bombs go behind other moves, and among themselves the one that beats the other goes
        // behind. The rest is ordered by top card.
        const bool swap = (aBomb && !bBomb) || (aBomb && bBomb && helper().IsValidBeatCard(b, a)) ||
                          (!aBomb && !bBomb && top(b) < top(a));
        // a and b refer to the slots, not to copies, so the decision has to be complete before the
        // swap.
        if (swap) std::swap(moves[i], moves[j]);
      }
    }
  }

  MoveList SmartOnTurnMoves(int seat, const CardSet& hand, const CardSet& table) {
    MoveList result;
    for (const CardSet& m : GetAllMoves(seat, hand, false, false)) {
      if (helper().IsValidBeatCard(table, m)) result.push_back(m);
    }
    // The first listing already holds the bombs as whole moves. They are broken up only when
    // nothing in it beats the table.
    if (result.empty() && !helper().getAllBombs(hand).empty()) {
      for (const CardSet& m : GetAllMoves(seat, hand, true, false)) {
        if (helper().IsValidBeatCard(table, m)) result.push_back(m);
      }
    }
    // The empty move, a pass, is added when there is no answer, when there are exactly two, or
    // when the only answer leaves cards in hand. A single answer that empties the hand stands
    // alone, and three or more answers get no pass.
    if (result.empty() || result.size() == 2 ||
        (result.size() == 1 && result[0].size() < hand.size())) {
      result.emplace_back();
    }
    return result;
  }

  static MoveList GetAllLegalMoves(const CardSet& hand, int n) {
    // The test for n below 1 comes first because a negative n would turn into a huge unsigned
    // number in the cast.
    if (n < 1 || hand.size() < static_cast<std::size_t>(n)) return {};
    MoveList moves;
    if (n == 1) {
      for (int card : hand) moves.push_back({card});
    } else if (n == 2) {
      for (std::size_t i = 0; i < hand.size(); ++i) {
        for (std::size_t j = i + 1; j < hand.size(); ++j) {
          if (rankOf(hand[j]) == rankOf(hand[i])) moves.push_back({hand[i], hand[j]});
        }
      }
    } else if (n == 3) {
      moves = helper().GetAllThreeKinds(hand);
      appendAll(moves, GetAllLegalRuns(hand, 3));
    } else {
      moves = GetAllLegalRuns(hand, n);
    }
    return moves;
  }

  static MoveList GetAllLegalRuns(const CardSet& hand, int n) {
    CardSet reduced;
    CardSet setAside;
    for (int card : hand) {
      // The first card of each rank stays in reduced and further ones are set aside, so a window
      // of reduced holds no rank twice.
      const bool rankTaken = std::any_of(reduced.begin(), reduced.end(),
                                         [card](int kept) { return rankOf(kept) == rankOf(card); });
      (rankTaken ? setAside : reduced).push_back(card);
    }
    MoveList runs;
    for (std::size_t start = 0; n >= 1 && start + static_cast<std::size_t>(n) <= reduced.size();
         ++start) {
      CardSet run(reduced.begin() + static_cast<std::ptrdiff_t>(start),
                  reduced.begin() + static_cast<std::ptrdiff_t>(start) + n);
      for (int card : setAside) {
        // The top card is exchanged for the first set-aside card of its rank. Hand 0, 4, 8, 9, 11
        // with n = 3 gives {0, 4, 9}: 8 was kept, 9 comes first among those set aside, and the
        // break stops before 11.
        if (rankOf(card) == rankOf(run.back())) {
          run.back() = card;
          break;
        }
      }
      runs.push_back(run);
    }
    return runs;
  }

  // Each round first cuts the fragments that are valid sets by themselves, then makes one choice
  // by the shape of what is left, and starts again with the rest. The cut moves use every card
  // once; with withWhole, extra straights that overlap them are added.
  MoveList FragmentToBestMoves(int seat, const CardSet& fragment, bool withWhole) {
    if (auto hit = lookup(fbm, seat, fragment, withWhole, false)) return *hit;
    CardSet rest = fragment;
    MoveList result;
    auto emit = [&](const CardSet& move) {
      result.push_back(move);
      helper().removeCards(rest, move);
    };
    // Unlike emit, this leaves rest untouched, so the cards of an offered move are still cut into
    // other moves.
    auto offer = [&](const CardSet& move) { result.push_back(move); };
    while (!rest.empty()) {
      const std::size_t before = rest.size();
      for (const CardSet& f : helper().OriginalFragment(rest)) {
        if (typeOf(f) != CardSetsType::Invalid) emit(f);
      }
      const MoveList groups = helper().ScaleFragment(rest);
      const std::size_t n = groups.size();
      // A position in this text is used as an index into groups, and x marks a group of two or
      // more cards, so both have to come from the same state of rest.
      const std::string shape = helper().ToXMapScaleStr(rest);
      auto draw = [&](std::size_t k) { return helper().getDraw(groups, 0, static_cast<int>(k)); };
      auto multi = [&](std::size_t g) { return groups[g].size() >= 2; };
      auto onlyMulti = [&](std::size_t g) {
        // Group g itself is not tested; the callers have checked it before.
        for (std::size_t i = 0; i < n; ++i) {
          if (i != g && multi(i)) return false;
        }
        return true;
      };
      const auto npos = std::string::npos;
      if (n <= 2) {
        for (const CardSet& group : groups) emit(group);
      } else if (n == 3) {
        // Exactly one of the three groups has spare cards, so no straight is drawn and each group
        // leaves as a whole.
        if (shape == "1xx" || shape == "x1x" || shape == "xx1") {
          for (const CardSet& group : groups) emit(group);
        } else if (shape == "xxx") {
          // There may be no bomb, for example with group sizes 2, 3 and 2. Nothing is removed
          // then, and the check at the end of the round takes over.
          for (const CardSet& bomb : helper().getAllBombs(rest)) emit(bomb);
        } else {
          emit(draw(3));
        }
      } else {
        const CardSet full = draw(n);
        const std::size_t p1 = shape.find("1xxx1");
        const std::size_t p2 = shape.find("1xxxx1");
        const std::size_t p6 = shape.find("1xx1");
        const std::size_t p7 = shape.find("11x11");
        const bool row9 = shape.find("11x1x") != npos || shape.find("x1x11") != npos ||
                          shape.find("x1x1x") != npos;
        // The first matching row wins, and the rows overlap: 1xxx1 also contains 1xxx, whose row
        // would cut the full straight. Here the draw covers p1 + 4 groups from the start, so it
        // stops before the closing single.
        if (p1 != npos) {
          emit(draw(p1 + 4));
        } else if (p2 != npos) {
          emit(draw(p2 + 5));
        } else if (shape.find("1xxx") != npos || shape.find("xxx1") != npos) {
          emit(full);
        } else if (multi(0)) {
          // For cards 0, 1, 4, 8 and 12 the straight over all four ranks is offered, then the pair
          // {0, 1} is cut. The next round finds 4, 8, 12 as a valid set.
          if (withWhole && onlyMulti(0)) offer(full);
          emit(groups[0]);
        } else if (!multi(0) && multi(n - 1)) {
          if (withWhole && onlyMulti(n - 1)) offer(full);
          emit(groups[n - 1]);
        } else if (p6 != npos) {
          emit(draw(p6 + 3));
        } else if (p7 != npos && groups[p7 + 2].size() == 2) {
          // A pair in the middle can serve two straights. For 0, 4, 8, 9, 12, 16 the draw covers
          // the first three groups, and the 8 or 9 left over forms the second straight with 12 and
          // 16. A middle group of another size goes to the next row.
          if (withWhole) offer(full);
          emit(draw(p7 + 3));
        } else if (p7 != npos) {
          emit(full);
        } else if (row9) {
          std::optional<std::size_t> qualified;
          // The patterns are tried in this order, and only the first occurrence of each is looked
          // at, so a later occurrence with a pair in the middle does not qualify.
          for (const char* pattern : {"11x1x", "x1x11", "x1x1x"}) {
            const std::size_t p = shape.find(pattern);
            if (p != npos && groups[p + 2].size() == 2) {
              qualified = p;
              break;
            }
          }
          if (qualified) {
            if (withWhole) offer(full);
            emit(draw(*qualified + 3));
          } else {
            emit(full);
          }
        } else {
          emit(full);
        }
      }
      // Offers do not shrink rest, so a round that only offered or found nothing would repeat
      // forever. Cutting every group here guarantees the end of the loop.
      if (rest.size() == before) {
        for (const CardSet& group : helper().ScaleFragment(rest)) emit(group);
      }
    }
    store(fbm, seat, fragment, withWhole, false, result);
    return result;
  }

  MoveList MaxDrawFragment(int seat, const CardSet& fragment) {
    if (auto hit = lookup(maxDraw, seat, fragment, false, false)) return *hit;
    CardSet rest = fragment;
    MoveList result;
    const MoveList groups = helper().ScaleFragment(rest);
    // A straight needs three ranks. With fewer, the whole fragment goes to FragmentToBestMoves
    // below.
    if (groups.size() >= 3) {
      const CardSet full = helper().getDraw(groups, 0, static_cast<int>(groups.size()));
      result.push_back(full);
      helper().removeCards(rest, full);
    }
    if (!rest.empty()) {
      for (const CardSet& f : helper().OriginalFragment(rest)) {
        appendAll(result, FragmentToBestMoves(seat, f, true));
      }
    }
    store(maxDraw, seat, fragment, false, false, result);
    return result;
  }

  // keepBombsIn only selects the record, while mergeMaxDraw also decides whether whole straights
  // are offered and the MaxDrawFragment list is merged in.
  MoveList AutoFragment(int seat, const CardSet& fragment, bool keepBombsIn, bool mergeMaxDraw) {
    if (auto hit = lookup(af, seat, fragment, keepBombsIn, mergeMaxDraw)) return *hit;
    MoveList result = FragmentToBestMoves(seat, fragment, mergeMaxDraw);
    if (mergeMaxDraw) {
      for (const CardSet& x : MaxDrawFragment(seat, fragment)) {
        // Each x is compared with the moves added in this loop too, so two alike moves from the
        // second list do not both enter.
        if (!holdsLike(result, x)) result.push_back(x);
      }
    }
    store(af, seat, fragment, keepBombsIn, mergeMaxDraw, result);
    return result;
  }

  MoveList SmartFragmentCards(int seat, const CardSet& hand, bool keepBombsIn, bool mergeMaxDraw) {
    // When the hand is one unbroken block, AutoFragment below stores its own record under this
    // same key. The record stored at the end is newer, so later calls of either method get the
    // finished plan.
    if (auto hit = lookup(af, seat, hand, keepBombsIn, mergeMaxDraw)) return *hit;
    CardSet work = hand;
    MoveList bombs;
    if (!keepBombsIn) bombs = pullBombs(work);
    work = sorted(work);
    MoveList plan;
    int r = 0;
    // Collects neighbouring ranks that are present into blocks. The inner loop moves r past the
    // block, and rank 12 is left out so that the 2s are handled on their own.
    while (r < 12) {
      if (helper().GetCardCategories(r, work).empty()) {
        ++r;
        continue;
      }
      CardSet block;
      for (; r < 12 && !helper().GetCardCategories(r, work).empty(); ++r) {
        const CardSet group = helper().GetCardCategories(r, work);
        block.insert(block.end(), group.begin(), group.end());
      }
      if (typeOf(block) != CardSetsType::Invalid) {
        plan.push_back(block);
      } else {
        appendAll(plan, AutoFragment(seat, block, keepBombsIn, mergeMaxDraw));
      }
    }
    // bombs is empty when keepBombsIn is set, so this runs only for a plan made without them. From
    // here on moves may overlap: the plan becomes a list of choices instead of a division of the
    // hand.
    if (mergeMaxDraw && !bombs.empty()) {
      for (const CardSet& bomb : bombs) {
        work.insert(work.end(), bomb.begin(), bomb.end());
        work = sorted(work);
        for (const CardSet& f : helper().OriginalFragment(work)) {
          if (f.size() < 4 || helper().getAllBombs(f).empty()) continue;
          const MoveList g = helper().ScaleFragment(f);
          switch (typeOf(f)) {
            case CardSetsType::Invalid:
              for (const CardSet& x : AutoFragment(seat, f, keepBombsIn, true)) {
                if (!holdsLike(plan, x)) plan.push_back(x);
              }
              break;
            case CardSetsType::ThreeSequencePairs:
              // A fragment that is itself a bomb is broken by fixed recipes. 0, 1, 4, 5, 8, 9 adds
              // the straight {0, 4, 9}, the pair {8, 9} and the single {9}, without a check for
              // alike moves.
              plan.push_back({g[0][0], g[1][0], g[2][1]});
              plan.push_back(g[2]);
              plan.push_back({g[2][1]});
              break;
            case CardSetsType::FourSequencePairs:
              plan.push_back({g[0][0], g[1][0], g[2][0], g[3][1]});
              plan.push_back({g[0][0], g[1][0], g[2][1]});
              plan.push_back(g[3]);
              plan.push_back({g[3][1]});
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
      }
    }
    // Same unstable exchange sort as in GetAllMoves; the order among equal top cards has to match.
    for (std::size_t i = 0; i + 1 < plan.size(); ++i) {
      for (std::size_t j = i + 1; j < plan.size(); ++j) {
        if (top(plan[i]) > top(plan[j])) std::swap(plan[i], plan[j]);
      }
    }
    // All 2s in work form one move behind the sorted ones, and bombs follow them. In the merged
    // mode work holds the bombs again, so 2s from a bomb are included here.
    const CardSet twos = helper().GetCardCategories(12, work);
    if (!twos.empty()) plan.push_back(twos);
    appendAll(plan, bombs);
    store(af, seat, hand, keepBombsIn, mergeMaxDraw, plan);
    return plan;
  }

  MoveList MinSingleFragmentCards(int seat, const CardSet& hand, bool tryKeepBombs) {
    const MoveList a = SmartFragmentCards(seat, hand, false, false);
    if (helper().getAllBombs(hand).empty() || !tryKeepBombs) return a;
    const MoveList b = SmartFragmentCards(seat, hand, true, false);
    // The plan that keeps bombs in must have strictly fewer single cards; on a tie the bombs stay
    // apart.
    return singles(b) < singles(a) ? b : a;
  }

  MoveList SmartStartTurnFragmentCards(int seat, const CardSet& hand) {
    if (helper().getAllBombs(hand).empty()) return SmartFragmentCards(seat, hand, false, true);
    const MoveList a = SmartFragmentCards(seat, hand, false, false);
    const MoveList b = SmartFragmentCards(seat, hand, true, false);
    // The merged plan is returned only if leaving bombs in gives fewer moves, and at most three.
    // With 5 moves in a, a b of 3 leads to the merged plan and a b of 4 returns a.
    if (b.size() >= a.size() || b.size() > 3) return a;
    return SmartFragmentCards(seat, hand, false, true);
  }

  CardSet IsWinPatter(int seat, const CardSet& hand) {
    // A hand that is one valid set can be played out at once. An empty hand is Invalid, gets an
    // empty plan and so yields the empty answer.
    if (typeOf(hand) != CardSetsType::Invalid) return hand;
    const MoveList p = MinSingleFragmentCards(seat, hand, true);
    if (p.size() != 2) return {};
    for (const CardSet& m : p) {
      if (!helper().getAllBombs(hand).empty() && helper().IsBomb(m)) return m;
      // Card 51 is the 2 of hearts, the highest card. In the next test a lowest card of 48 or more
      // would mean 2s, and a triple that includes 48 consists of 2s only.
      if (top(m) == 51) return m;
      if (typeOf(m) == CardSetsType::ThreeKinds && helper().getMinCardOf(m) == 48) return m;
      if (helper().isTopDraw(m)) return m;
    }
    return {};
  }

  // The six display passes; an Invalid cut of three or more cards below the 2s goes with
  // the straights so that every card is shown.
  MoveList VMSmartSortCards(const CardSet& hand) {
    // Seat 0 is fixed, so this call reads and adds records of that seat and can affect its later
    // plans.
    const MoveList p = SmartFragmentCards(0, hand, false, false);
    auto low = [](const CardSet& m) { return helper().getMinCardOf(m) < 48; };
    MoveList groups;
    for (const CardSet& m : p) {
      if (m.size() == 2 && low(m)) groups.push_back(m);
    }
    for (const CardSet& m : p) {
      if (typeOf(m) == CardSetsType::ThreeKinds && low(m)) groups.push_back(m);
    }
    for (const CardSet& m : p) {
      if (typeOf(m) == CardSetsType::Runs ||
          (typeOf(m) == CardSetsType::Invalid && m.size() >= 3 && low(m))) {
        groups.push_back(m);
      }
    }
    for (const CardSet& m : p) {
      if (helper().IsBomb(m) && low(m)) groups.push_back(m);
    }
    for (const CardSet& m : p) {
      // Takes the groups of 2s of every size, which the passes before and after leave out through
      // low.
      if (!low(m)) groups.push_back(m);
    }
    // Singles are listed from the end of the plan, so in descending order. The decrement sits in
    // the condition because an unsigned i cannot go below 0.
    for (std::size_t i = p.size(); i-- > 0;) {
      if (p[i].size() == 1 && low(p[i])) groups.push_back(p[i]);
    }
    return groups;
  }

 private:
  static std::optional<MoveList> lookup(const Table& table, int seat, const CardSet& cards,
                                        bool third, bool fourth) {
    // The same limit as in the helper's tables: sets under three cards are worked out anew on
    // every call.
    if (cards.size() < 3) return std::nullopt;
    const auto& list = table[static_cast<std::size_t>(seat)];
    for (auto record = list.rbegin(); record != list.rend(); ++record) {
      if (record->cards == cards && record->third == third && record->fourth == fourth) {
        return record->moves;
      }
    }
    return std::nullopt;
  }

  static void store(Table& table, int seat, const CardSet& cards, bool third, bool fourth,
                    const MoveList& moves) {
    if (cards.size() < 3) return;
    // Appends even when the key exists; lookup reads from the end, so the newest record hides
    // older ones.
    table[static_cast<std::size_t>(seat)].push_back({cards, third, fourth, moves});
  }

  // The chain of four pairs, the fours of what is left, the chain of three pairs of what
  // is then left; each erased from hand as it is found.
  static MoveList pullBombs(CardSet& hand) {
    MoveList bombs;
    CardSet chain = helper().GetAllSequencePairs(hand);
    if (helper().IsSequencePairs(chain, 4)) {
      bombs.push_back(chain);
      helper().removeCards(hand, chain);
    }
    for (const CardSet& four : helper().GetAllFourKinds(hand)) {
      bombs.push_back(four);
      helper().removeCards(hand, four);
    }
    // Asked again on the smaller hand, since the first chain may hold cards that have left with a
    // four.
    chain = helper().GetAllSequencePairs(hand);
    if (helper().IsSequencePairs(chain, 3)) {
      bombs.push_back(chain);
      helper().removeCards(hand, chain);
    }
    return bombs;
  }

  // For each start group, one card per group as nested loops: the lower groups from their
  // first card, the top group from its last card down.
  static MoveList straights(const MoveList& groups, int n) {
    MoveList out;
    const int g = static_cast<int>(groups.size());
    // Signed arithmetic lets the loop end at once when n exceeds the number of groups.
    for (int s = 0; s + n <= g; ++s) {
      CardSet chosen;
      chooseFrom(groups, s, s + n - 1, chosen, out);
    }
    return out;
  }

  static void chooseFrom(const MoveList& groups, int at, int topGroup, CardSet& chosen,
                         MoveList& out) {
    const CardSet& group = groups[static_cast<std::size_t>(at)];
    if (at == topGroup) {
      // Going down makes the first straight of each start group carry its highest top card, which
      // the reduced listing relies on.
      for (std::size_t k = group.size(); k-- > 0;) {
        chosen.push_back(group[k]);
        out.push_back(chosen);
        chosen.pop_back();
      }
      return;
    }
    for (int card : group) {
      chosen.push_back(card);
      chooseFrom(groups, at + 1, topGroup, chosen, out);
      // Takes the card back so that the next one starts from the same lower part.
      chosen.pop_back();
    }
  }

  static MoveList allPairs(const CardSet& set) {
    const CardSet cards = sorted(set);
    MoveList pairs;
    for (std::size_t i = 0; i + 1 < cards.size(); ++i) {
      // Sorting puts equal ranks side by side, so the loop can stop at the first other rank. 8, 9
      // and 11 give {8, 9}, {8, 11} and {9, 11}.
      for (std::size_t j = i + 1; j < cards.size() && rankOf(cards[j]) == rankOf(cards[i]); ++j) {
        pairs.push_back({cards[i], cards[j]});
      }
    }
    return pairs;
  }

  static bool holdsLike(const MoveList& moves, const CardSet& move) {
    return std::any_of(moves.begin(), moves.end(),
                       [&move](const CardSet& held) { return like(held, move); });
  }

  static std::size_t singles(const MoveList& plan) {
    return static_cast<std::size_t>(
        std::count_if(plan.begin(), plan.end(), [](const CardSet& m) { return m.size() == 1; }));
  }

  Table af;
  Table am;
  Table fbm;
  Table maxDraw;
};

// Hands of several kinds: any cards, one block of neighbouring ranks, and hands built
// from chosen rank counts so that pairs, pair chains and fours are common.
CardSet randomCards(std::mt19937& rng, std::size_t maxCards) {
  const int style = static_cast<int>(rng() % 3);
  std::vector<int> cards;
  if (style == 2) {
    int rank = static_cast<int>(rng() % 13);
    while (cards.size() < maxCards && rank < 13) {
      static constexpr int kCounts[] = {1, 2, 2, 2, 3, 4, 4};
      std::vector<int> suits = {0, 1, 2, 3};
      std::shuffle(suits.begin(), suits.end(), rng);
      const int count = kCounts[rng() % 7];
      for (int k = 0; k < count && cards.size() < maxCards; ++k) {
        cards.push_back(rank * 4 + suits[static_cast<std::size_t>(k)]);
      }
      // One time in five a rank is skipped, which splits the hand into several fragments.
      rank += rng() % 5 == 0 ? 2 : 1;
    }
    return sorted(cards);
  }
  if (style == 0) {
    cards.resize(52);
    std::iota(cards.begin(), cards.end(), 0);
  } else {
    const int low = static_cast<int>(rng() % 11);
    // At least three ranks: low is at most 10, and high is at least low + 2, cut off at 12.
    const int high = std::min(12, low + 2 + static_cast<int>(rng() % 6));
    for (int card = low * 4; card < (high + 1) * 4; ++card) cards.push_back(card);
  }
  std::shuffle(cards.begin(), cards.end(), rng);
  // The size is 0 to maxCards. The min matters because resize would fill a short list with card 0:
  // a block of three ranks has only 12 cards.
  cards.resize(std::min<std::size_t>(cards.size(), rng() % (maxCards + 1)));
  return sorted(cards);
}

// Card sets that meet earlier keys: the hand itself, its fragments, the fragments of the
// hand without its bombs, and one bomb put back.
CardSet relatedCards(std::mt19937& rng, const std::vector<CardSet>& seen) {
  const CardSet& hand = seen[rng() % seen.size()];
  const CardSet rest = helper().removeBombs(hand);
  const MoveList bombs = helper().getAllBombs(hand);
  MoveList choices = {hand};
  appendAll(choices, helper().OriginalFragment(hand));
  appendAll(choices, helper().OriginalFragment(rest));
  if (!bombs.empty()) {
    // GetAllMoves and SmartFragmentCards ask about such fragments when they put a bomb back, so
    // these sets are likely to hit records that those calls left.
    CardSet back = rest;
    const CardSet& bomb = bombs[rng() % bombs.size()];
    back.insert(back.end(), bomb.begin(), bomb.end());
    appendAll(choices, helper().OriginalFragment(sorted(back)));
  }
  return choices[rng() % choices.size()];
}

TEST(ListingReference, CallHistoriesMatchTheReference) {
  std::mt19937 rng(20261226);
  Reference reference;
  helper().resetHistories();
  // Starts with one empty hand, because relatedCards takes a remainder by the size of this list.
  std::vector<CardSet> seen = {{}};
  for (int call = 0; call < 40000; ++call) {
    // Both sides are cleared together; clearing one alone would let their shared records drift
    // apart. Between resets about 700 calls build up history on average.
    if (rng() % 700 == 0) {
      helper().resetHistories();
      reference.reset();
    }
    const CardSet cards = rng() % 2 == 0 ? randomCards(rng, 13) : relatedCards(rng, seen);
    if (seen.size() < 400) {
      seen.push_back(cards);
    } else {
      seen[rng() % seen.size()] = cards;
    }
    // Only two seats are used, so equal keys meet more often.
    const int seat = static_cast<int>(rng() % 2);
    const bool first = rng() % 2 == 0;
    const bool second = rng() % 2 == 0;
    const int op = static_cast<int>(rng() % 15);
    SCOPED_TRACE(::testing::Message()
                 << "call " << call << " op " << op << " seat " << seat << " flags " << first
                 << second << " cards " << ::testing::PrintToString(cards));
    switch (op) {
      case 0:
        ASSERT_EQ(helper().GetAllMovesOfFragment(seat, cards, first, second),
                  reference.GetAllMovesOfFragment(seat, cards, first, second));
        break;
      case 1:
      case 2:
        ASSERT_EQ(helper().GetAllMoves(seat, cards, first, second),
                  reference.GetAllMoves(seat, cards, first, second));
        break;
      case 3: {
        MoveList moves = helper().GetAllMoves(seat, cards, true, second);
        // Shuffled once and copied afterwards, so both sorts start from the same order, on which
        // their result depends.
        std::shuffle(moves.begin(), moves.end(), rng);
        MoveList expected = moves;
        helper().sortMoves(moves);
        Reference::sortMoves(expected);
        ASSERT_EQ(moves, expected);
        // The result is not needed, but the call leaves the records that the helper's call above
        // left in its own tables.
        reference.GetAllMoves(seat, cards, true, second);
        break;
      }
      case 4: {
        const CardSet other = randomCards(rng, 13);
        const MoveList options = helper().GetAllMoves(seat, other, true, false);
        ASSERT_EQ(options, reference.GetAllMoves(seat, other, true, false));
        // The table is a move another hand could make, so its types are realistic; without such a
        // move the seat leads.
        const CardSet table = options.empty() ? CardSet{} : options[rng() % options.size()];
        ASSERT_EQ(helper().SmartOnTurnMoves(seat, cards, table),
                  reference.SmartOnTurnMoves(seat, cards, table));
        break;
      }
      case 5: {
        // 0 to 6, so the refusal of n below 1 is covered as well as straights.
        const int n = static_cast<int>(rng() % 7);
        ASSERT_EQ(helper().GetAllLegalMoves(cards, n), Reference::GetAllLegalMoves(cards, n));
        break;
      }
      case 6:
        ASSERT_EQ(helper().FragmentToBestMoves(seat, cards, first),
                  reference.FragmentToBestMoves(seat, cards, first));
        break;
      case 7:
        ASSERT_EQ(helper().MaxDrawFragment(seat, cards), reference.MaxDrawFragment(seat, cards));
        break;
      case 8:
        ASSERT_EQ(helper().AutoFragment(seat, cards, first, second),
                  reference.AutoFragment(seat, cards, first, second));
        break;
      case 9:
      case 10:
        ASSERT_EQ(helper().SmartFragmentCards(seat, cards, first, second),
                  reference.SmartFragmentCards(seat, cards, first, second));
        break;
      case 11:
        ASSERT_EQ(helper().MinSingleFragmentCards(seat, cards, first),
                  reference.MinSingleFragmentCards(seat, cards, first));
        break;
      case 12:
        ASSERT_EQ(helper().SmartStartTurnFragmentCards(seat, cards),
                  reference.SmartStartTurnFragmentCards(seat, cards));
        break;
      case 13:
        ASSERT_EQ(helper().IsWinPatter(seat, cards), reference.IsWinPatter(seat, cards));
        break;
      case 14:
        ASSERT_EQ(helper().VMSmartSortCards(cards), reference.VMSmartSortCards(cards));
        break;
    }
  }
}

}  // namespace
