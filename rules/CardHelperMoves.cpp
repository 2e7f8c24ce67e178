/*
 * Lists the moves a hand can make and narrows them to those that answer the table. Rank groups are
 * turned into straights, pairs, triples and singles for one fragment; GetAllMoves sets the bombs
 * aside, joins the lists of the remaining fragments and, on request, merges in what the bombs'
 * cards offer when broken up. Both levels ask the stored histories first and store their result
 * last. SmartOnTurnMoves filters that list by what beats the table, while GetAllLegalMoves is a
 * separate, unstored listing by move length.
 */
#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "rules/CardHelper.h"

namespace {

// This also sizes the odometer in appendStraights, which needs one digit for each card of a
// straight.
constexpr int kLongestStraight = 11;
constexpr int kShortestStraight = 3;

int rankOf(int card) { return card / 4; }

// Moves are ascending, but the top card is the highest id whatever the order.
int topCardOf(const CardSet& move) {
  // An empty move gets -1 and so orders before card 0.
  return move.empty() ? -1 : *std::max_element(move.begin(), move.end());
}

// Appends the straights of n cards through n neighbouring groups, start group by start
// group. With allVariants every combination is listed: an odometer whose digits are the
// positions in groups start .. start + n - 1, the top group's digit counting from its last
// card down. Without it only the first combination of each start group is listed: every
// later one has the same top rank and a top card no higher, so the one-per-top-rank filter
// of a fragment's listing would drop it anyway.
void appendStraights(const MoveList& groups, int n, bool allVariants, MoveList& out) {
  const int groupCount = static_cast<int>(groups.size());
  if (n < 1 || n > kLongestStraight || groupCount < n) return;
  std::array<std::size_t, kLongestStraight> pick{};
  for (int start = 0; start + n <= groupCount; ++start) {
    const auto window = groups.begin() + start;
    // An empty group has no card to pick, and top.size() - 1 would wrap round to a huge index.
    if (std::any_of(window, window + n, [](const CardSet& g) { return g.empty(); })) continue;
    pick.fill(0);
    while (true) {
      CardSet straight(static_cast<std::size_t>(n));
      for (int k = 0; k < n - 1; ++k) straight[k] = window[k][pick[k]];
      const CardSet& top = window[n - 1];
      // Groups {0,1}, {4}, {8,9} with n = 3 give {0,4,9}, {0,4,8}, {1,4,9}, {1,4,8}: the highest
      // top card comes first for each choice of lower cards.
      straight[n - 1] = top[top.size() - 1 - pick[n - 1]];
      out.push_back(std::move(straight));
      if (!allVariants) break;
      int digit = n - 1;
      while (digit >= 0 && ++pick[digit] == window[digit].size()) pick[digit--] = 0;
      // The carry has run past the first group, so every combination of this window is listed.
      if (digit < 0) break;
    }
  }
}

MoveList straightsOf(const MoveList& groups, int n) {
  MoveList straights;
  appendStraights(groups, n, true, straights);
  return straights;
}

// Every two-card combination within each ascending group, or only its two lowest cards.
void appendPairs(const MoveList& groups, bool allVariants, MoveList& out) {
  for (const CardSet& group : groups) {
    if (group.size() < 2) continue;
    if (!allVariants) {
      out.push_back({group[0], group[1]});
      continue;
    }
    for (std::size_t i = 0; i + 1 < group.size(); ++i) {
      for (std::size_t j = i + 1; j < group.size(); ++j) out.push_back({group[i], group[j]});
    }
  }
}

// What makes two moves alike when bomb-breaking moves are merged into a hand's list.
struct MoveShape {
  CardSetsType type;
  std::size_t size;
  int topCard;

  // Suits do not count: top cards 20 and 23 both have rank 5 and are alike if type and size agree.
  bool isLike(const MoveShape& other) const {
    return type == other.type && size == other.size && rankOf(topCard) == rankOf(other.topCard);
  }
};

}  // namespace

// Sorts ascending by exchanging moves and their precomputed top cards together, so each maximum is
// found only once. Ties may change places: tops 5, 5, 3 end with the first 5 behind the second.
// Another sorting method could therefore return equal moves in a different order.
void CardHelper::orderByTopCard(MoveList& moves) {
  std::vector<int> tops(moves.size());
  std::transform(moves.begin(), moves.end(), tops.begin(), topCardOf);
  for (std::size_t i = 0; i + 1 < moves.size(); ++i) {
    for (std::size_t j = i + 1; j < moves.size(); ++j) {
      if (tops[i] > tops[j]) {
        std::swap(moves[i], moves[j]);
        std::swap(tops[i], tops[j]);
      }
    }
  }
}

// Neighbours are judged by their position in groups, not by rank, so passing groups of consecutive
// ranks is up to the caller. Fewer than three groups give an empty list; the longer variants below
// follow the same rule with their own length.
MoveList CardHelper::GetAllExistDraw3(const MoveList& groups) const {
  return straightsOf(groups, 3);
}
MoveList CardHelper::GetAllExistDraw4(const MoveList& groups) const {
  return straightsOf(groups, 4);
}
MoveList CardHelper::GetAllExistDraw5(const MoveList& groups) const {
  return straightsOf(groups, 5);
}
MoveList CardHelper::GetAllExistDraw6(const MoveList& groups) const {
  return straightsOf(groups, 6);
}
MoveList CardHelper::GetAllExistDraw7(const MoveList& groups) const {
  return straightsOf(groups, 7);
}
MoveList CardHelper::GetAllExistDraw8(const MoveList& groups) const {
  return straightsOf(groups, 8);
}
MoveList CardHelper::GetAllExistDraw9(const MoveList& groups) const {
  return straightsOf(groups, 9);
}
MoveList CardHelper::GetAllExistDraw10(const MoveList& groups) const {
  return straightsOf(groups, 10);
}
MoveList CardHelper::GetAllExistDraw11(const MoveList& groups) const {
  return straightsOf(groups, 11);
}

MoveList CardHelper::GetAllExistThreeKinds(const CardSet& fragment) const {
  return GetAllThreeKinds(fragment);
}

MoveList CardHelper::GetAllExistPairs(const CardSet& set) const {
  MoveList pairs;
  appendPairs(ScaleFragment(set), true, pairs);
  return pairs;
}

// keyFlag is only part of the history key; the moves listed do not depend on it. They come as
// straights from longest to shortest, then triples, pairs and singles, and allVariants affects
// just the straights and pairs.
MoveList CardHelper::GetAllMovesOfFragment(int seat, const CardSet& fragment, bool keyFlag,
                                           bool allVariants) {
  if (auto stored = lookupAMHistories(seat, fragment, keyFlag, allVariants)) return *stored;
  const MoveList groups = ScaleFragment(fragment);
  MoveList result;
  result.reserve(fragment.size() * 3);
  for (int n = kLongestStraight; n >= kShortestStraight; --n) {
    appendStraights(groups, n, allVariants, result);
  }
  for (CardSet& triple : GetAllExistThreeKinds(fragment)) result.push_back(std::move(triple));
  appendPairs(groups, allVariants, result);
  for (int card : fragment) result.push_back({card});
  storeAMHistories(seat, fragment, keyFlag, allVariants, result);
  return result;
}

MoveList CardHelper::GetAllMoves(int seat, const CardSet& hand, bool breakBombs, bool allVariants) {
  if (auto stored = lookupAMHistories(seat, hand, breakBombs, allVariants)) return *stored;
  const MoveList bombs = getAllBombs(hand);
  CardSet rest = hand;
  for (const CardSet& bomb : bombs) removeCards(rest, bomb);
  // Card sets are ascending by definition, so the order is restored before the rest is cut into
  // fragments.
  std::sort(rest.begin(), rest.end());

  MoveList result;
  for (const CardSet& fragment : OriginalFragment(rest)) {
    MoveList moves = GetAllMovesOfFragment(seat, fragment, true, allVariants);
    result.insert(result.end(), std::make_move_iterator(moves.begin()),
                  std::make_move_iterator(moves.end()));
  }

  if (breakBombs && !bombs.empty()) {
    // A bomb-breaking move never adds a second move of one type, length and top rank: it
    // replaces every such move with a lower top card, or is dropped.
    std::vector<MoveShape> shapes;
    shapes.reserve(result.size() * 2);
    for (const CardSet& move : result) {
      shapes.push_back({GetCardSetsType(move), move.size(), topCardOf(move)});
    }
    // Bombs pile up in rest: the second pass sees the first bomb's cards as well, so moves that
    // draw on both can appear. Each bomb is appended at the end, hence the new sort.
    for (const CardSet& bomb : bombs) {
      rest.insert(rest.end(), bomb.begin(), bomb.end());
      std::sort(rest.begin(), rest.end());
      for (const CardSet& fragment : OriginalFragment(rest)) {
        // Only fragments holding a bomb can add bomb-breaking moves, and the cheap size test comes
        // first because no bomb has fewer than four cards.
        if (fragment.size() < 4 || getAllBombs(fragment).empty()) continue;
        for (CardSet& move : GetAllMovesOfFragment(seat, fragment, true, allVariants)) {
          const MoveShape shape{GetCardSetsType(move), move.size(), topCardOf(move)};
          bool alike = false;
          // The search goes on after a match, since with allVariants several listed moves can
          // share a shape. A straight with top card 23 replaces equally long ones topped by 20, 21
          // or 22; one topped by 20 is dropped if 21 is already listed.
          for (std::size_t r = 0; r < result.size(); ++r) {
            if (!shapes[r].isLike(shape)) continue;
            alike = true;
            if (shapes[r].topCard < shape.topCard) {
              // This has to be a copy, because the same move may replace further entries.
              result[r] = move;
              shapes[r] = shape;
            }
          }
          if (!alike) {
            result.push_back(std::move(move));
            shapes.push_back(shape);
          }
        }
      }
    }
  }

  orderByTopCard(result);
  // Whole bombs are added after the ordering, so they stand last whatever their top cards, and
  // they are listed even when breakBombs is false.
  result.insert(result.end(), bombs.begin(), bombs.end());
  storeAMHistories(seat, hand, breakBombs, allVariants, result);
  return result;
}

void CardHelper::sortMoves(MoveList& moves) const {
  struct Rank {
    bool bomb;
    int topCard;
  };
  std::vector<Rank> ranks(moves.size());
  std::transform(moves.begin(), moves.end(), ranks.begin(), [this](const CardSet& move) {
    return Rank{IsBomb(move), topCardOf(move)};
  });
  for (std::size_t i = 0; i + 1 < moves.size(); ++i) {
    for (std::size_t j = i + 1; j < moves.size(); ++j) {
      const Rank& a = ranks[i];
      const Rank& b = ranks[j];
      // Bombs order among themselves by what may be played on what: a after b when a
      // beats b.
      const bool swap = a.bomb ? !b.bomb || IsValidBeatCard(moves[j], moves[i])
                               : !b.bomb && b.topCard < a.topCard;
      // Non-bombs end up ascending by top card with all bombs behind them. The ranks must move
      // with their moves, or later comparisons would read the wrong entry.
      if (swap) {
        std::swap(moves[i], moves[j]);
        std::swap(ranks[i], ranks[j]);
      }
    }
  }
}

MoveList CardHelper::SmartOnTurnMoves(int seat, const CardSet& hand, const CardSet& table) {
  auto beating = [this, &table](MoveList moves) {
    std::erase_if(moves,
                  [this, &table](const CardSet& move) { return !IsValidBeatCard(table, move); });
    return moves;
  };
  MoveList result = beating(GetAllMoves(seat, hand, false, false));
  // Whole bombs were already tried in the first list, so they are broken up only when nothing
  // there beats the table.
  if (result.empty() && !getAllBombs(hand).empty()) {
    result = beating(GetAllMoves(seat, hand, true, false));
  }
  const bool playsOut = result.size() == 1 && result.front().size() >= hand.size();
  // The empty move is the pass. It is added to no, one or two answers, except when the single
  // answer uses up the whole hand; three or more answers are returned without it.
  if (result.empty() || result.size() == 2 || (result.size() == 1 && !playsOut)) {
    result.emplace_back();
  }
  return result;
}

// Lists moves of exactly n cards. Testing n < 1 first keeps a negative n from turning into a huge
// size in the cast.
MoveList CardHelper::GetAllLegalMoves(const CardSet& hand, int n) const {
  if (n < 1 || hand.size() < static_cast<std::size_t>(n)) return {};
  switch (n) {
    case 1: {
      MoveList singles;
      singles.reserve(hand.size());
      for (int card : hand) singles.push_back({card});
      return singles;
    }
    case 2:
      return GetAllExistPairs(hand);
    case 3: {
      MoveList moves = GetAllThreeKinds(hand);
      MoveList runs = GetAllLegalRuns(hand, 3);
      moves.insert(moves.end(), std::make_move_iterator(runs.begin()),
                   std::make_move_iterator(runs.end()));
      return moves;
    }
    // From four cards up only runs are listed, so bombs do not come from here.
    default:
      return GetAllLegalRuns(hand, n);
  }
}

MoveList CardHelper::GetAllLegalRuns(const CardSet& hand, int n) const {
  if (n < 1) return {};
  CardSet lowest;
  CardSet setAside;
  for (int card : hand) {
    // Only the last kept card is compared, so the hand must be ascending for equal ranks to meet.
    // The first card of a rank is kept and the others are set aside in order.
    if (!lowest.empty() && rankOf(lowest.back()) == rankOf(card)) {
      setAside.push_back(card);
    } else {
      lowest.push_back(card);
    }
  }
  const auto length = static_cast<std::size_t>(n);
  MoveList runs;
  for (std::size_t start = 0; start + length <= lowest.size(); ++start) {
    CardSet run(lowest.begin() + start, lowest.begin() + start + length);
    const auto second = std::find_if(setAside.begin(), setAside.end(), [&run](int card) {
      return rankOf(card) == rankOf(run.back());
    });
    // The top card becomes the second card of its rank where there is one: hand {0,4,8,9,10} with
    // n = 3 keeps {0,4,8}, sets {9,10} aside and yields {0,4,9}.
    if (second != setAside.end()) run.back() = *second;
    runs.push_back(std::move(run));
  }
  return runs;
}
