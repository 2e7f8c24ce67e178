/*
 * Classifies, compares and splits sets of cards held as plain integers: card / 4 is the rank, with
 * twos highest at 12, and card % 4 the suit, so a larger number is a stronger card. The shape
 * tests feed GetCardSetsType, on which the beating rules, bomb checks and scoring rest. The bomb
 * search and the fragment split take a hand apart for the methods that judge what a move would
 * break. The run, pair-chain and same-rank scans read cards in the order given and need ascending
 * input; GetPoint, GetAllPairs, GetAllSequencePairs and ScaleFragment sort a copy when needed.
 */
#include "rules/CardHelper.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr int kTwoRank = 12;

int rankOf(int card) { return card / 4; }

bool isTwo(int card) { return rankOf(card) == kTwoRank; }

// The straight test over count ascending cards, cardAt(i) giving the i-th; shared by the
// straights and the pair chains (whose first cards must form one) without copying cards.
template <class CardAt>
bool isRunsOf(std::size_t count, CardAt cardAt) {
  if (count < 3) return false;
  std::array<int, kTwoRank> perRank{};
  for (std::size_t i = 0; i < count; ++i) {
    const int rank = rankOf(cardAt(i));
    // Twos have no slot in the tally; in ascending input a two would also be the last card, which
    // the isTwo test below rejects.
    if (rank >= 0 && rank < kTwoRank && ++perRank[static_cast<std::size_t>(rank)] > 1) {
      return false;
    }
  }
  const int last = cardAt(count - 1);
  if (isTwo(last)) return false;
  // With the ranks distinct, a span of count - 1 leaves no gap: cards 0, 5, 9 have ranks 0, 1, 2
  // and 2 - 0 equals 3 - 1, while 0, 5, 13 span 3 and fail.
  return static_cast<int>(count) - 1 == rankOf(last) - rankOf(cardAt(0));
}

// Non-overlapping groups of size neighbouring cards of one rank in an ascending hand,
// lowest rank first; the scan moves past a group it takes.
MoveList sameRankGroups(const CardSet& hand, std::size_t size) {
  MoveList groups;
  std::size_t i = 0;
  while (i + size <= hand.size()) {
    const auto first = hand.begin() + static_cast<std::ptrdiff_t>(i);
    const auto last = first + static_cast<std::ptrdiff_t>(size);
    const int rank = rankOf(*first);
    if (std::all_of(first + 1, last, [rank](int card) { return rankOf(card) == rank; })) {
      groups.emplace_back(first, last);
      // Skipping the whole group keeps a card out of two groups: four cards of one rank give a
      // single group of three, and the fourth is left over.
      i += size;
    } else {
      ++i;
    }
  }
  return groups;
}

}  // namespace

bool CardHelper::IsPair(const CardSet& set) const {
  return set.size() == 2 && rankOf(set[1]) == rankOf(set[0]);
}

bool CardHelper::IsPair(int a, int b) const { return rankOf(a) == rankOf(b); }

bool CardHelper::IsThreeKinds(const CardSet& set) const {
  return set.size() == 3 && rankOf(set[1]) == rankOf(set[0]) && rankOf(set[2]) == rankOf(set[0]);
}

bool CardHelper::IsFourKinds(const CardSet& set) const {
  return set.size() == 4 && std::all_of(set.begin() + 1, set.end(), [&set](int card) {
           return rankOf(card) == rankOf(set[0]);
         });
}

bool CardHelper::IsRuns(const CardSet& set) const {
  return isRunsOf(set.size(), [&set](std::size_t i) { return set[i]; });
}

bool CardHelper::IsSequencePairs(const CardSet& set, int n) const {
  // The sign is tested before the cast, which would turn a negative n into a huge size. An n below
  // 3 always ends in false, because isRunsOf wants at least three ranks.
  if (n < 0 || set.size() != 2 * static_cast<std::size_t>(n)) return false;
  for (std::size_t i = 0; i < set.size(); i += 2) {
    if (!IsPair(set[i], set[i + 1])) return false;
  }
  // The first card of each pair stands for its rank, so the run test also rules out twos and
  // repeated or missing ranks.
  return isRunsOf(static_cast<std::size_t>(n), [&set](std::size_t i) { return set[2 * i]; });
}

// The size narrows the candidates before any shape is tested, and from three cards up a set that
// misses its special shape may still be a run. The cards must be ascending.
CardSetsType CardHelper::GetCardSetsType(const CardSet& set) const {
  auto orRuns = [this, &set](bool first, CardSetsType type) {
    if (first) return type;
    return IsRuns(set) ? CardSetsType::Runs : CardSetsType::Invalid;
  };
  switch (set.size()) {
    case 0:
      return CardSetsType::Invalid;
    case 1:
      return CardSetsType::Single;
    case 2:
      return IsPair(set) ? CardSetsType::Pair : CardSetsType::Invalid;
    case 3:
      return orRuns(IsThreeKinds(set), CardSetsType::ThreeKinds);
    case 4:
      return orRuns(IsFourKinds(set), CardSetsType::FourKinds);
    case 6:
      return orRuns(IsSequencePairs(set, 3), CardSetsType::ThreeSequencePairs);
    case 8:
      return orRuns(IsSequencePairs(set, 4), CardSetsType::FourSequencePairs);
    case 5:
    case 7:
    case 9:
    case 10:
    case 11:
    case 12:
      // Five or six pairs in sequence have no type of their own, so these sizes can only be runs.
      // Twelve cards, ranks 0 to 11, is the longest run there can be.
      return orRuns(false, CardSetsType::Invalid);
    default:
      return CardSetsType::Invalid;
  }
}

bool CardHelper::IsBomb(const CardSet& set) const {
  const CardSetsType type = GetCardSetsType(set);
  return type == CardSetsType::FourKinds || type == CardSetsType::ThreeSequencePairs ||
         type == CardSetsType::FourSequencePairs;
}

bool CardHelper::CompareCardSets(const CardSet& a, const CardSet& b) const {
  // The highest card alone decides, so the suit settles equal ranks: the pair 8, 9 is below 10,
  // 11. The test is strict, and an empty set counts as -1, below every real card.
  return getMaxCardOf(a) < getMaxCardOf(b);
}

bool CardHelper::IsValidBeatCard(const CardSet& table, const CardSet& move) const {
  // On an empty table the shape of the move is not looked at; it only has to hold a card.
  if (table.empty()) return !move.empty();
  const CardSetsType moveType = GetCardSetsType(move);
  // A lone two falls to each kind of bomb, whatever its cards. A higher single two is left to the
  // general test at the end.
  if (table.size() == 1 && isTwo(table[0]) &&
      (moveType == CardSetsType::ThreeSequencePairs ||
       moveType == CardSetsType::FourSequencePairs || moveType == CardSetsType::FourKinds)) {
    return true;
  }
  // Against two cards led by a two, three pairs in sequence are no longer enough.
  if (table.size() == 2 && isTwo(table[0]) &&
      (moveType == CardSetsType::FourSequencePairs || moveType == CardSetsType::FourKinds)) {
    return true;
  }
  // Bombs also beat weaker bombs of another type, which the general test at the end would refuse
  // as it wants equal types. Four pairs beat four of a kind, which beats three pairs; within one
  // type the highest card decides.
  if (IsSequencePairs(table, 3)) {
    if (IsSequencePairs(move, 3) && CompareCardSets(table, move)) return true;
    if (IsFourKinds(move) || IsSequencePairs(move, 4)) return true;
  }
  if (IsFourKinds(table)) {
    if (IsFourKinds(move) && CompareCardSets(table, move)) return true;
    if (IsSequencePairs(move, 4)) return true;
  }
  if (IsSequencePairs(table, 4) && IsSequencePairs(move, 4) && CompareCardSets(table, move)) {
    return true;
  }
  // Equal size matters for runs, which share one type at every length: a run of four cannot answer
  // a run of three.
  return GetCardSetsType(table) == moveType && table.size() == move.size() &&
         CompareCardSets(table, move);
}

int CardHelper::getMaxCardOf(const CardSet& set) const {
  return set.empty() ? -1 : *std::max_element(set.begin(), set.end());
}

int CardHelper::getMinCardOf(const CardSet& set) const {
  return set.empty() ? -1 : *std::min_element(set.begin(), set.end());
}

bool CardHelper::isTopDraw(const CardSet& move) const {
  // Card 47 is rank 11, suit 3, the highest card a run can hold since twos are barred, so no run
  // of the same length beats this one.
  constexpr int kAceOfHearts = 47;
  return move.size() >= 3 && getMaxCardOf(move) == kAceOfHearts &&
         GetCardSetsType(move) == CardSetsType::Runs;
}

CardSet CardHelper::getCardWithColor(const CardSet& set, int colour) const {
  // Suits 0 and 1 form the group for colour 0; any other colour value selects suits 2 and 3.
  const bool black = colour == 0;
  CardSet cards;
  for (int card : set) {
    const bool blackCard = card % 4 == 0 || card % 4 == 1;
    if (blackCard == black) cards.push_back(card);
  }
  return cards;
}

CardSet CardHelper::GetCardCategories(int rank, const CardSet& hand) const {
  CardSet cards;
  for (int card : hand) {
    if (rankOf(card) == rank) cards.push_back(card);
  }
  return cards;
}

void CardHelper::removeCards(CardSet& hand, const CardSet& cards) const {
  // Each listed card removes at most one match, and absent cards are ignored. The list must be a
  // different object from hand, because erasing would disturb this loop.
  for (int card : cards) removeCards(hand, card);
}

void CardHelper::removeCards(CardSet& hand, int card) const {
  const auto found = std::find(hand.begin(), hand.end(), card);
  if (found != hand.end()) hand.erase(found);
}

std::string CardHelper::GetChipFormatString(double amount) const {
  // The first call only measures. The buffer needs one extra character for the terminator the
  // second call writes, and the resize drops it again.
  const int length = std::snprintf(nullptr, 0, "%f", amount);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%f", amount);
  text.resize(static_cast<std::size_t>(length));
  // Drops the decimals without rounding to a whole number. When there is no point, find returns
  // npos and min turns it into the end of the text, so nothing is erased.
  text.erase(std::min(text.find('.'), text.size()));

  // Only a run of digits is grouped: a sign stays in front, and "inf" or "nan" as printed.
  const std::size_t digitsStart = text.find_first_not_of("+-");
  if (digitsStart == std::string::npos ||
      text.find_first_not_of("0123456789", digitsStart) != std::string::npos) {
    return text;
  }
  std::string grouped = text.substr(0, digitsStart);
  const std::size_t digits = text.size() - digitsStart;
  for (std::size_t i = 0; i < digits; ++i) {
    // A point goes in wherever a multiple of three digits remains: for 1234567 that is at i = 1
    // and i = 4, giving 1.234.567.
    if (i > 0 && (digits - i) % 3 == 0) grouped += '.';
    grouped += text[digitsStart + i];
  }
  return grouped;
}

int CardHelper::GetPoint(const CardSet& set) const {
  // The type test needs ascending cards, so callers may pass them in any order.
  CardSet sorted = set;
  std::sort(sorted.begin(), sorted.end());
  const int top = getMaxCardOf(sorted);
  switch (GetCardSetsType(sorted)) {
    case CardSetsType::Single:
    case CardSetsType::Pair:
    case CardSetsType::Runs:
    case CardSetsType::ThreeKinds:
      // The pair 8, 11 scores 11 + 2 * 2 = 15. The highest score here is 71, a run of twelve
      // ending in card 47, so the fixed bomb scores stay far above.
      return top + 2 * static_cast<int>(sorted.size());
    case CardSetsType::FourKinds:
      return 7000;
    case CardSetsType::ThreeSequencePairs:
      return 5000;
    case CardSetsType::FourSequencePairs:
      return 6000;
    case CardSetsType::Invalid:
      break;
  }
  // An unrecognised set scores its highest card with no bonus for size.
  return sorted.empty() ? 0 : top;
}

MoveList CardHelper::GetAllFourKinds(const CardSet& hand) const { return sameRankGroups(hand, 4); }

MoveList CardHelper::GetAllThreeKinds(const CardSet& hand) const { return sameRankGroups(hand, 3); }

// Returns the pairs flat, two cards after two. Three cards of a rank give one pair and four give
// two; twos are included.
CardSet CardHelper::GetAllPairs(const CardSet& hand) const {
  CardSet sorted = hand;
  std::sort(sorted.begin(), sorted.end());
  CardSet pairs;
  std::size_t i = 0;
  while (i + 1 < sorted.size()) {
    if (IsPair(sorted[i], sorted[i + 1])) {
      pairs.push_back(sorted[i]);
      pairs.push_back(sorted[i + 1]);
      i += 2;
    } else {
      ++i;
    }
  }
  return pairs;
}

CardSet CardHelper::GetAllSequencePairs(const CardSet& hand) const {
  // The pairs are those of GetAllPairs, found by the same scan over the ascending cards but
  // without collecting them: a pair is known by the position of its first card.
  CardSet sortedCopy;
  const bool ascending = std::is_sorted(hand.begin(), hand.end());
  if (!ascending) {
    sortedCopy = hand;
    std::sort(sortedCopy.begin(), sortedCopy.end());
  }
  const CardSet& cards = ascending ? hand : sortedCopy;
  // Finds the position of the next pair at or after from; cards.size() means there is none and
  // ends the loops below.
  auto nextPair = [this, &cards](std::size_t from) {
    while (from + 1 < cards.size() && !IsPair(cards[from], cards[from + 1])) ++from;
    return from + 1 < cards.size() ? from : cards.size();
  };

  std::size_t chainLength = 0;
  std::size_t chainStart = 0;
  std::size_t previous = 0;
  for (std::size_t at = nextPair(0); at < cards.size(); at = nextPair(at + 2)) {
    // A pair of twos never extends a chain, so it can only restart the count at one.
    const bool extends =
        chainLength > 0 && rankOf(cards[at]) == rankOf(cards[previous]) + 1 && !isTwo(cards[at]);
    if (extends) {
      ++chainLength;
    } else if (chainLength >= 3) {
      // The first chain of three or more pairs wins, at its full length; stopping here keeps
      // chainStart and chainLength from being overwritten by later pairs.
      break;
    } else {
      chainLength = 1;
      chainStart = at;
    }
    previous = at;
  }
  if (chainLength < 3) return {};
  CardSet chain;
  chain.reserve(2 * chainLength);
  // Repeating the scan from chainStart meets the same pairs again, so their positions need not
  // have been stored.
  for (std::size_t at = chainStart; chain.size() < 2 * chainLength; at = nextPair(at + 2)) {
    chain.push_back(cards[at]);
    chain.push_back(cards[at + 1]);
  }
  return chain;
}

// Searches in a fixed order, four pairs, then fours of a kind, then three pairs, taking found
// cards out of rest so that none serves two bombs. The hand must be ascending for the
// four-of-a-kind scan.
MoveList CardHelper::getAllBombs(const CardSet& hand) const {
  MoveList bombs;
  CardSet rest = hand;
  CardSet chain = GetAllSequencePairs(rest);
  if (IsSequencePairs(chain, 4)) {
    // The removal has to come before the move, which gives the chain's cards away.
    removeCards(rest, chain);
    bombs.push_back(std::move(chain));
  }
  for (CardSet& four : GetAllFourKinds(rest)) {
    removeCards(rest, four);
    bombs.push_back(std::move(four));
  }
  chain = GetAllSequencePairs(rest);
  if (IsSequencePairs(chain, 3)) bombs.push_back(std::move(chain));
  return bombs;
}

bool CardHelper::IsBombLossAfterMove(const CardSet& hand, const CardSet& move) const {
  if (move.empty() || hand.empty()) return false;
  const MoveList before = getAllBombs(hand);
  if (before.empty()) return false;
  CardSet rest = hand;
  removeCards(rest, move);
  // Playing the last cards is never counted as a loss, even when they break a bomb.
  if (rest.empty()) return false;
  const MoveList after = getAllBombs(rest);
  // Playing a whole bomb counts too: from 0, 1, 2, 3, 8 the move 0, 1, 2, 3 leaves no bomb where
  // there was one.
  if (after.size() != before.size()) return true;
  for (std::size_t i = 0; i < before.size(); ++i) {
    // Comparing by position works because getAllBombs lists types in a fixed order. Only types are
    // compared, not the cards.
    if (GetCardSetsType(before[i]) != GetCardSetsType(after[i])) return true;
  }
  return false;
}

bool CardHelper::IsLossThreeKindInTSituation(const CardSet& hand, const CardSet& move) const {
  if (move.size() != 1 || hand.size() < 5) return false;
  const int rank = rankOf(move[0]);
  const MoveList triples = GetAllThreeKinds(hand);
  const bool tripleOfRank = std::any_of(triples.begin(), triples.end(),
                                        [rank](const CardSet& t) { return rankOf(t[0]) == rank; });
  if (!tripleOfRank) return false;
  for (const CardSet& fragment : OriginalFragment(hand)) {
    const bool holdsRank = std::any_of(fragment.begin(), fragment.end(),
                                       [rank](int card) { return rankOf(card) == rank; });
    // A rank lies in just one fragment, so the first match decides. For the hand 0, 1, 2, 4, 8 and
    // move 0, the fragment covers ranks 0, 1, 2 and the result is true; with 20 in place of 8 it
    // covers two ranks and the result is false.
    if (holdsRank) return ScaleFragment(fragment).size() == 3;
  }
  return false;
}

MoveList CardHelper::OriginalFragment(const CardSet& hand) const {
  // The cards by rank, each rank's in hand order: one counting pass, one placing pass.
  std::array<std::size_t, kTwoRank + 2> first{};
  for (int card : hand) {
    const int rank = rankOf(card);
    // Counts go one slot higher than the rank, so after the summing below first[r] is where rank r
    // starts and first[r + 1] where it ends. Ranks 0, 0, 1, 3 give 0, 2, 3, 3, 4.
    if (rank >= 0 && rank <= kTwoRank) ++first[static_cast<std::size_t>(rank) + 1];
  }
  for (std::size_t rank = 1; rank < first.size(); ++rank) first[rank] += first[rank - 1];
  CardSet byRank(first.back());
  std::array<std::size_t, kTwoRank + 1> next{};
  // The placing pass advances these copies, as first must stay intact for cardsFrom and held.
  std::copy(first.begin(), first.end() - 1, next.begin());
  for (int card : hand) {
    const int rank = rankOf(card);
    // This must be the same range test as in the counting pass, since byRank has room for just the
    // cards counted there.
    if (rank >= 0 && rank <= kTwoRank) byRank[next[static_cast<std::size_t>(rank)]++] = card;
  }
  auto cardsFrom = [&](std::size_t from, std::size_t to) {
    return CardSet(byRank.begin() + static_cast<std::ptrdiff_t>(first[from]),
                   byRank.begin() + static_cast<std::ptrdiff_t>(first[to]));
  };
  auto held = [&first](std::size_t rank) { return first[rank + 1] > first[rank]; };
  constexpr auto kTwos = static_cast<std::size_t>(kTwoRank);
  MoveList fragments;
  // Each stretch of neighbouring held ranks becomes one fragment. The stretch stops before the
  // twos, which get their own fragment because they cannot join a run.
  for (std::size_t rank = 0; rank < kTwos;) {
    if (!held(rank)) {
      ++rank;
      continue;
    }
    std::size_t end = rank;
    while (end < kTwos && held(end)) ++end;
    fragments.push_back(cardsFrom(rank, end));
    rank = end;
  }
  if (held(kTwos)) fragments.push_back(cardsFrom(kTwos, kTwos + 1));
  return fragments;
}

MoveList CardHelper::ScaleFragment(const CardSet& set) const {
  CardSet sorted = set;
  std::sort(sorted.begin(), sorted.end());
  MoveList groups;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    // The i == 0 test opens the first group and keeps sorted[i - 1] within bounds.
    if (i == 0 || rankOf(sorted[i]) != rankOf(sorted[i - 1])) groups.emplace_back();
    groups.back().push_back(sorted[i]);
  }
  return groups;
}

std::string CardHelper::ToXMapScaleStr(const CardSet& set) const {
  std::string shape;
  // Ranks that are missing leave no mark: 0, 4, 5, 12 gives 1x1, although rank 2 is absent.
  for (const CardSet& group : ScaleFragment(set)) shape += group.size() == 1 ? '1' : 'x';
  return shape;
}

CardSet CardHelper::getDraw(const MoveList& groups, int first, int count) const {
  if (first < 0 || count < 1 ||
      static_cast<std::size_t>(first) + static_cast<std::size_t>(count) > groups.size()) {
    return {};
  }
  CardSet draw;
  draw.reserve(static_cast<std::size_t>(count));
  const int last = first + count - 1;
  for (int g = first; g <= last; ++g) {
    const CardSet& group = groups[static_cast<std::size_t>(g)];
    if (group.empty()) return {};
    // The top card decides comparisons, so only the last group gives its highest card and the
    // others their lowest: groups 0, 2 then 4 then 8, 11 give 0, 4, 11.
    draw.push_back(g == last ? getMaxCardOf(group) : getMinCardOf(group));
  }
  return draw;
}
