/*
 * Checks how CardHelper classifies card sets, answers small queries about them and decides which
 * move may be played on which. Hands are written as text and turned into card numbers, rank times
 * 4 plus suit, mostly sorted ascending before the rules see them. Classification is tested twice:
 * on named examples and on every subset of several 13-card hands, where a second classifier that
 * counts ranks gives the expected type. Beating is tested with a full matrix of 2s and bombs and a
 * list of ordinary cases.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "rules/CardHelper.h"
#include "tests/rules/CardNotation.h"

using cardnotation::Cards;
using cardnotation::Hand;

namespace {

CardHelper& rules() { return *CardHelper::sharedCardHelper(); }

struct TypeCase {
  const char* name;
  const char* cards;
  CardSetsType type;
};

const TypeCase kTypeCases[] = {
    {"empty", "", CardSetsType::Invalid},
    {"single", "7d", CardSetsType::Single},
    {"pair", "9s 9h", CardSetsType::Pair},
    {"pair of 2s", "2c 2h", CardSetsType::Pair},
    {"two ranks", "9s Th", CardSetsType::Invalid},
    {"triple", "5s 5c 5h", CardSetsType::ThreeKinds},
    {"three-card straight", "Qs Kd Ac", CardSetsType::Runs},
    {"straight through the 2", "Ks Ad 2c", CardSetsType::Invalid},
    {"straight 2-3-4 is none", "3s 4d 2c", CardSetsType::Invalid},
    {"four of a kind", "8s 8c 8d 8h", CardSetsType::FourKinds},
    {"mixed-suit four straight", "3s 4h 5d 6c", CardSetsType::Runs},
    {"straight with a double rank", "3s 4s 4h 5d", CardSetsType::Invalid},
    {"three consecutive pairs", "3s 3c 4d 4h 5s 5h", CardSetsType::ThreeSequencePairs},
    {"pairs up to the 2", "Ks Kh As Ah 2s 2h", CardSetsType::Invalid},
    {"six-card straight", "3s 4s 5s 6s 7s 8s", CardSetsType::Runs},
    {"four consecutive pairs", "9s 9c Ts Th Js Jd Qc Qh", CardSetsType::FourSequencePairs},
    {"five consecutive pairs", "3s 3c 4s 4c 5s 5c 6s 6c 7s 7c", CardSetsType::Invalid},
    {"twelve-card straight", "3s 4s 5s 6s 7s 8s 9s Ts Js Qs Ks As", CardSetsType::Runs},
    {"thirteen cards", "3s 4s 5s 6s 7s 8s 9s Ts Js Qs Ks As 2s", CardSetsType::Invalid},
    {"five-card gap", "3s 4s 5s 6s 8s", CardSetsType::Invalid},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TypeCase. Failures then show the case name instead of raw bytes.
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }

class GetCardSetsTypeCases : public testing::TestWithParam<TypeCase> {};

TEST_P(GetCardSetsTypeCases, Classifies) {
  const TypeCase& c = GetParam();
  EXPECT_EQ(rules().GetCardSetsType(Hand(c.cards)), c.type);
}

INSTANTIATE_TEST_SUITE_P(Examples, GetCardSetsTypeCases, testing::ValuesIn(kTypeCases),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so "two
                           // ranks" becomes two_ranks. Names in kTypeCases must stay distinct
                           // after this replacement.
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

// The set types written from their definitions, by counting ranks.
CardSetsType referenceType(const CardSet& set) {
  // The longest valid set is the straight from 3 to ace, one card for each of 12 ranks.
  if (set.empty() || set.size() > 12) return CardSetsType::Invalid;
  std::array<int, 13> perRank{};
  for (int card : set) ++perRank[static_cast<std::size_t>(card / 4)];
  int lowest = -1, highest = -1, ranks = 0, singles = 0, doubles = 0;
  for (int r = 0; r < 13; ++r) {
    if (perRank[r] == 0) continue;
    if (lowest < 0) lowest = r;
    highest = r;
    ++ranks;
    // Each comparison adds 0 or 1. A rank held three or four times counts in neither sum, so it
    // stops singles or doubles from reaching ranks.
    singles += perRank[r] == 1;
    doubles += perRank[r] == 2;
  }
  // Without a gap the span equals the number of ranks: ranks 0, 1, 2, 3 and 5 span 6 but are only
  // 5, so they fail. Rank 12, the 2, may not be part of a straight or a pair chain.
  const bool consecutive = highest - lowest + 1 == ranks && highest < 12;
  if (set.size() == 1) return CardSetsType::Single;
  if (ranks == 1 && set.size() == 2) return CardSetsType::Pair;
  if (ranks == 1 && set.size() == 3) return CardSetsType::ThreeKinds;
  if (ranks == 1 && set.size() == 4) return CardSetsType::FourKinds;
  if (consecutive && singles == ranks && ranks >= 3) return CardSetsType::Runs;
  if (consecutive && doubles == ranks && ranks == 3) return CardSetsType::ThreeSequencePairs;
  if (consecutive && doubles == ranks && ranks == 4) return CardSetsType::FourSequencePairs;
  return CardSetsType::Invalid;
}

void checkAllSubsets(const CardSet& hand) {
  // The loop doubles with each card: 13 cards give 8192 subsets. A failed ASSERT leaves only this
  // function, and the calling test goes on with its next hand.
  ASSERT_LE(hand.size(), 14u);
  for (unsigned mask = 0; mask < (1u << hand.size()); ++mask) {
    CardSet subset;
    for (std::size_t i = 0; i < hand.size(); ++i) {
      // Bit i selects card i, so a subset keeps the ascending order of the hand. Mask 0 checks the
      // empty set.
      if (mask & (1u << i)) subset.push_back(hand[i]);
    }
    const CardSetsType expected = referenceType(subset);
    ASSERT_EQ(rules().GetCardSetsType(subset), expected) << "mask " << mask;
    const bool bomb = expected == CardSetsType::FourKinds ||
                      expected == CardSetsType::ThreeSequencePairs ||
                      expected == CardSetsType::FourSequencePairs;
    ASSERT_EQ(rules().IsBomb(subset), bomb) << "mask " << mask;
  }
}

TEST(GetCardSetsType, MatchesDefinitionsOnEverySubset) {
  // Pair chains, a four of a kind, straights and 2s.
  checkAllSubsets(Hand("3s 3h 4c 4d 5s 5h 6d 7c 7h 7d 7s 2c 2h"));
  // Five neighbouring pairs up to the ace, then three 2s: chains that are too long and chains that
  // run into the 2s both occur among the subsets.
  checkAllSubsets(Hand("Ts Th Jc Jd Qs Qh Kd Kh As Ah 2c 2d 2h"));
  // One card of each rank, so every gap pattern occurs; the full hand is Invalid while its lowest
  // twelve cards form a straight.
  checkAllSubsets(Hand("3s 4c 5d 6h 7s 8c 9d Th Js Qc Kd Ah 2s"));
  std::mt19937 engine(20261226);
  for (int round = 0; round < 4; ++round) {
    CardSet deck(52);
    for (int i = 0; i < 52; ++i) deck[static_cast<std::size_t>(i)] = i;
    std::shuffle(deck.begin(), deck.end(), engine);
    CardSet hand(deck.begin(), deck.begin() + 13);
    std::sort(hand.begin(), hand.end());
    checkAllSubsets(hand);
  }
}

TEST(CardSetPredicates, RunsAndPairChains) {
  EXPECT_TRUE(rules().IsRuns(Hand("Qs Kd Ac")));
  EXPECT_FALSE(rules().IsRuns(Hand("Ks Ad 2c")));
  EXPECT_FALSE(rules().IsRuns(Hand("3s 4s 4h 5d")));
  EXPECT_FALSE(rules().IsRuns(Hand("3s 4s")));
  EXPECT_TRUE(rules().IsSequencePairs(Hand("3s 3c 4d 4h 5s 5h"), 3));
  EXPECT_FALSE(rules().IsSequencePairs(Hand("3s 3c 4d 4h 5s 5h"), 4));
  // Two neighbouring pairs are no chain even when exactly two are asked for.
  EXPECT_FALSE(rules().IsSequencePairs(Hand("3s 3c 4d 4h"), 2));
  EXPECT_FALSE(rules().IsSequencePairs(Hand("3s 3c 4d 4h 5s 5h"), -3));
  // The arguments are card numbers: 0 and 3 are both 3s, while 3 and 4 are neighbours of different
  // ranks.
  EXPECT_TRUE(rules().IsPair(0, 3));
  EXPECT_FALSE(rules().IsPair(3, 4));
}

TEST(CardSetQueries, MinMaxAndEmptySets) {
  EXPECT_EQ(rules().getMaxCardOf({}), -1);
  EXPECT_EQ(rules().getMinCardOf({}), -1);
  EXPECT_EQ(rules().getMaxCardOf({9, 51, 3}), 51);
  EXPECT_EQ(rules().getMinCardOf({9, 51, 3}), 3);
  // The highest card decides, 9 against 10; that 4 is above 1 does not count.
  EXPECT_TRUE(rules().CompareCardSets({4, 9}, {1, 10}));
  EXPECT_FALSE(rules().CompareCardSets({1, 10}, {4, 9}));
  // An empty set is lower than any card and not lower than itself.
  EXPECT_TRUE(rules().CompareCardSets({}, {0}));
  EXPECT_FALSE(rules().CompareCardSets({0}, {}));
  EXPECT_FALSE(rules().CompareCardSets({}, {}));
}

TEST(CardSetQueries, TopDrawColoursAndCategories) {
  // Only a straight that ends in the ace of hearts passes. The pair and the triple below hold that
  // ace too and are still refused.
  EXPECT_TRUE(rules().isTopDraw(Hand("Qs Kd Ah")));
  EXPECT_FALSE(rules().isTopDraw(Hand("Qs Kd As")));
  EXPECT_FALSE(rules().isTopDraw(Hand("As Ah")));
  EXPECT_FALSE(rules().isTopDraw(Hand("Ac Ad Ah")));

  const CardSet set = Cards("7h 3s 5c 9d");
  // Colour 0 picks spades and clubs, colour 5 diamonds and hearts, and the order of the given set
  // is kept.
  EXPECT_EQ(rules().getCardWithColor(set, 0), Cards("3s 5c"));
  EXPECT_EQ(rules().getCardWithColor(set, 5), Cards("7h 9d"));
  EXPECT_EQ(rules().GetCardCategories(4, Cards("7h 3s 7c 7d")), Cards("7h 7c 7d"));
  EXPECT_TRUE(rules().GetCardCategories(0, Cards("7h")).empty());
}

TEST(CardSetQueries, RemoveCards) {
  CardSet hand = {3, 7, 9, 7};
  // One copy goes for each listed card, so the second 7 stays; 99 is not in the hand and is
  // ignored.
  rules().removeCards(hand, CardSet{7, 99});
  EXPECT_EQ(hand, (CardSet{3, 9, 7}));
  rules().removeCards(hand, 3);
  rules().removeCards(hand, 42);
  EXPECT_EQ(hand, (CardSet{9, 7}));
}

TEST(CardSetQueries, ChipFormatString) {
  struct Case {
    double amount;
    const char* text;
  };
  // The fraction is cut off, not rounded: 1234567.89 ends in 567. The last row lists the exact
  // value of the double nearest to 1e30.
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1.000"},
      {1234567.89, "1.234.567"},
      {100000, "100.000"},
      // The sign stays in front of the grouped digits.
      {-123, "-123"},
      {-123456, "-123.456"},
      {-1234.5, "-1.234"},
      // Far beyond any small buffer.
      {1e30, "1.000.000.000.000.000.019.884.624.838.656"},
  };
  for (const Case& c : cases) EXPECT_EQ(rules().GetChipFormatString(c.amount), c.text) << c.amount;
}

TEST(CardSetQueries, GetPoint) {
  // The highest card number plus an addend for the type: 2 for a single, 6 for a straight. A set
  // of no type, such as 3s 9h, gets the bare card number 27.
  EXPECT_EQ(rules().GetPoint(Cards("7h")), 19 + 2);
  EXPECT_EQ(rules().GetPoint(Cards("5h 3s 4c")), 11 + 6);  // sorted first: a straight
  // Bombs score fixed values. A four scores above four pairs here, so these numbers do not give
  // the beating order checked in BombLadder.
  EXPECT_EQ(rules().GetPoint(Hand("8s 8c 8d 8h")), 7000);
  EXPECT_EQ(rules().GetPoint(Hand("3s 3c 4d 4h 5s 5h")), 5000);
  EXPECT_EQ(rules().GetPoint(Hand("9s 9c Ts Th Js Jd Qc Qh")), 6000);
  EXPECT_EQ(rules().GetPoint(Hand("3s 9h")), 27);
  EXPECT_EQ(rules().GetPoint({}), 0);
}

// Named sets of the bomb ladder, each beating exactly the sets listed for it.
struct LadderSet {
  const char* name;
  const char* cards;
};

// The position in this list is both the row and the column of the beats matrix, so a set added or
// moved here needs the same change there.
const LadderSet kLadder[] = {
    {"single 2s", "2s"},
    {"single 2h", "2h"},
    {"pair 2s 2c", "2s 2c"},
    {"pair 2d 2h", "2d 2h"},
    {"low three pairs", "3s 3c 4d 4h 5s 5c"},
    {"high three pairs", "3d 3h 4s 4c 5d 5h"},
    {"low four", "6s 6c 6d 6h"},
    {"high four", "Ks Kc Kd Kh"},
    {"low four pairs", "7s 7c 8s 8c 9s 9c Ts Tc"},
    {"high four pairs", "7d 7h 8d 8h 9d 9h Td Th"},
    {"triple of 2s", "2s 2c 2d"},
};

TEST(IsValidBeatCard, BombLadder) {
  // beats[m][t]: ladder set m may be played on ladder set t.
  const std::array<std::array<int, 11>, 11> beats = {{
      //     1s 1h ps ph 3l 3h 4l 4h 8l 8h t2
      /*1s*/ {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      /*1h*/ {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      /*ps*/ {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      /*ph*/ {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
      /*3l*/ {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      /*3h*/ {1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0},
      /*4l*/ {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
      /*4h*/ {1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0},
      /*8l*/ {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0},
      /*8h*/ {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0},
      /*t2*/ {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
  }};
  for (std::size_t m = 0; m < std::size(kLadder); ++m) {
    for (std::size_t t = 0; t < std::size(kLadder); ++t) {
      // The table comes first and the move second, the reverse of the matrix indices. The loops
      // also play each set on itself, where the zero diagonal says that an equal set does not
      // beat.
      EXPECT_EQ(rules().IsValidBeatCard(Hand(kLadder[t].cards), Hand(kLadder[m].cards)),
                beats[m][t] == 1)
          << kLadder[m].name << " on " << kLadder[t].name;
    }
  }
}

TEST(IsValidBeatCard, GeneralRule) {
  struct Case {
    const char* name;
    const char* table;
    const char* move;
    bool beats;
  };
  // With an empty table even 3s 9h, which is no valid type, is accepted, so a caller that leads
  // has to check the shape of the move itself. An empty move is refused on any table.
  const Case cases[] = {
      {"lead with anything", "", "3s 9h", true},
      {"pass on a lead", "", "", false},
      {"pass never beats", "3s", "", false},
      {"higher single by suit", "9s", "9h", true},
      {"lower single by suit", "9h", "9s", false},
      {"straight by top suit", "4s 5s 6c", "4s 5s 6h", true},
      {"longer straight", "4s 5s 6c", "7s 8s 9s Ts", false},
      {"pair on single", "9s", "Ts Th", false},
      {"triple of 2s falls to a higher one", "2s 2c 2d", "2s 2c 2h", true},
      {"higher pair", "9s 9h", "Tc Td", true},
      {"four pairs on a single ace", "Ah", "7s 7c 8s 8c 9s 9c Ts Tc", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rules().IsValidBeatCard(Hand(c.table), Hand(c.move)), c.beats) << c.name;
  }
}

}  // namespace
