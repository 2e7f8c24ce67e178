/*
 * Checks the move listings of the shared CardHelper against lists written as text and against
 * rules that must hold for seeded random hands. Text passes through Cards, Hand and Listing into
 * card numbers, the helper lists moves from them, and Text usually turns the result back into a
 * string so that both content and order are compared. The helper keeps memo tables that outlive a
 * single call, so what was listed earlier can change a later answer. For this reason the MoveLists
 * fixture empties them before a test, and some tests empty them again midway. The last test lists
 * from several threads while another thread clears the tables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "rules/CardHelper.h"
#include "tests/rules/CardNotation.h"

using cardnotation::Cards;
using cardnotation::Hand;

namespace {

// Returns the one shared instance by reference, so its memo tables carry over from test to test
// unless resetHistories is called.
CardHelper& rules() { return *CardHelper::sharedCardHelper(); }

// A move list written as moves separated by "|", each move in written order; "" is the
// empty list and "-" the pass.
MoveList Listing(const std::string& text) {
  MoveList moves;
  std::istringstream in(text);
  std::string move;
  // On an empty string the first getline already fails, so the result has no moves at all, which
  // differs from a list holding one pass.
  while (std::getline(in, move, '|')) {
    if (move.find('-') != std::string::npos) {
      moves.emplace_back();
    } else if (move.find_first_not_of(' ') != std::string::npos) {
      moves.push_back(Cards(move));
    }
  }
  return moves;
}

// The inverse of Listing, up to spacing. A card is rank index times four plus suit index: 4c is 5,
// since 5 / 4 picks '4' and 5 % 4 picks 'c'. Cards must lie in 0..51, because the lookups are not
// range-checked.
std::string Text(const MoveList& moves) {
  constexpr std::string_view kRanks = "3456789TJQKA2";
  constexpr std::string_view kSuits = "scdh";
  std::string text;
  for (const CardSet& move : moves) {
    // A pass also adds text, so a following move still gets its separator and a leading pass stays
    // visible.
    if (!text.empty()) text += " |";
    if (move.empty()) text += " -";
    for (int card : move) {
      text += ' ';
      text += kRanks[card / 4];
      text += kSuits[card % 4];
    }
  }
  return text;
}

// Every test starts from empty memo tables; the listings shown depend on them.
class MoveLists : public ::testing::Test {
 protected:
  // GoogleTest runs this before each test and each parameter value, including those of the
  // fixtures derived from this one.
  void SetUp() override { rules().resetHistories(); }
};

// One fragment and its listing in Listing's notation. The order of the expected moves is part of
// the check.
struct FragmentCase {
  const char* name;
  const char* fragment;
  bool allVariants;
  const char* expected;
};
// GoogleTest finds this by argument-dependent lookup and shows the case name in messages; without
// it the struct would be printed as raw bytes.
void PrintTo(const FragmentCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter to a fixture that already derives from ::testing::Test,
// which keeps the inherited reset.
class FragmentListing : public MoveLists, public ::testing::WithParamInterface<FragmentCase> {};

TEST_P(FragmentListing, ListsStraightsTriplesPairsSingles) {
  const FragmentCase& c = GetParam();
  // The third argument only selects the memo key here: FragmentListIsMemoisedPerSeatAndFlags gets
  // the same list with either value.
  EXPECT_EQ(Text(rules().GetAllMovesOfFragment(1, Hand(c.fragment), true, c.allVariants)),
            Text(Listing(c.expected)));
}

// Straights come first, longest to shortest, then triples, pairs and singles. Without every
// variant, a straight takes the lowest card of its lower ranks and the highest of its top rank, so
// 3s 3h 4c 5d 5h gives 3s 4c 5h, and a rank gives one pair, its two lowest cards. With every
// variant the top rank is walked downwards, 5h before 5d, while lower ranks go upwards. A triple
// is the three lowest cards of its rank under either setting, so four sevens give only 7s 7c 7d.
INSTANTIATE_TEST_SUITE_P(
    FragmentCases, FragmentListing,
    ::testing::Values(
        FragmentCase{"PairsAtBothEnds", "3s 3h 4c 5d 5h", false,
                     "3s 4c 5h | 3s 3h | 5d 5h | 3s | 3h | 4c | 5d | 5h"},
        FragmentCase{"PairsAtBothEndsEveryVariant", "3s 3h 4c 5d 5h", true,
                     "3s 4c 5h | 3s 4c 5d | 3h 4c 5h | 3h 4c 5d | 3s 3h | 5d 5h"
                     " | 3s | 3h | 4c | 5d | 5h"},
        FragmentCase{"LongestStraightsFirst", "3s 4s 4h 5c 6d", false,
                     "3s 4s 5c 6d | 3s 4s 5c | 4s 5c 6d | 4s 4h | 3s | 4s | 4h | 5c | 6d"},
        FragmentCase{"LongestStraightsFirstEveryVariant", "3s 4s 4h 5c 6d", true,
                     "3s 4s 5c 6d | 3s 4h 5c 6d | 3s 4s 5c | 3s 4h 5c | 4s 5c 6d | 4h 5c 6d"
                     " | 4s 4h | 3s | 4s | 4h | 5c | 6d"},
        FragmentCase{"TopGroupWalkedDown", "3s 4c 5s 5d 5h", true,
                     "3s 4c 5h | 3s 4c 5d | 3s 4c 5s | 5s 5d 5h | 5s 5d | 5s 5h | 5d 5h"
                     " | 3s | 4c | 5s | 5d | 5h"},
        FragmentCase{"FourOfAKindIsNoMove", "7s 7c 7d 7h 8s 9d", false,
                     "7s 8s 9d | 7s 7c 7d | 7s 7c | 7s | 7c | 7d | 7h | 8s | 9d"},
        FragmentCase{"FourOfAKindEveryVariant", "7s 7c 7d 7h 8s 9d", true,
                     "7s 8s 9d | 7c 8s 9d | 7d 8s 9d | 7h 8s 9d | 7s 7c 7d"
                     " | 7s 7c | 7s 7d | 7s 7h | 7c 7d | 7c 7h | 7d 7h"
                     " | 7s | 7c | 7d | 7h | 8s | 9d"},
        FragmentCase{"TwosNeverAStraight", "2s 2d 2h", false, "2s 2d 2h | 2s 2d | 2s | 2d | 2h"},
        FragmentCase{"TwosEveryVariant", "2s 2d 2h", true,
                     "2s 2d 2h | 2s 2d | 2s 2h | 2d 2h | 2s | 2d | 2h"},
        FragmentCase{"OneCard", "9h", false, "9h"},
        FragmentCase{"TwoCards", "9s 9h", false, "9s 9h | 9s | 9h"},
        FragmentCase{"Empty", "", true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Twelve ranks, one card each: straights of 11 cards (two) down to 3 cards (ten), by
// ascending top rank within each length, then the twelve singles; never 12 cards.
TEST_F(MoveLists, TwelveRankFragment) {
  const CardSet fragment = Hand("3s 4h 5c 6d 7s 8h 9c Td Js Qh Kc Ad");
  for (bool allVariants : {false, true}) {
    MoveList expected;
    // Length n has 13 - n starting points, so the straights number 2 + 3 + ... + 10 = 54, and the
    // singles bring the list to 66. With one card per rank there is nothing to vary, so both flag
    // values expect the same list.
    for (int length = 11; length >= 3; --length) {
      for (int start = 0; start + length <= 12; ++start) {
        expected.emplace_back(fragment.begin() + start, fragment.begin() + start + length);
      }
    }
    for (int card : fragment) expected.push_back({card});
    EXPECT_EQ(rules().GetAllMovesOfFragment(0, fragment, true, allVariants), expected);
  }
}

// These finders take the groups made by ScaleFragment, not a flat card set. A rank that tops the
// straight is walked from its highest card down, but the same rank in the middle goes upwards: 5h
// precedes 5s under 3s 4d, while 4d 5s 6c precedes 4d 5h 6c.
TEST_F(MoveLists, StraightFinderFamilyListsOneLengthEach) {
  const MoveList groups = rules().ScaleFragment(Hand("3s 3c 4d 5h 5s 6c"));
  EXPECT_EQ(Text(rules().GetAllExistDraw3(groups)),
            Text(Listing("3s 4d 5h | 3s 4d 5s | 3c 4d 5h | 3c 4d 5s | 4d 5s 6c | 4d 5h 6c")));
  EXPECT_EQ(Text(rules().GetAllExistDraw4(groups)),
            Text(Listing("3s 4d 5s 6c | 3s 4d 5h 6c | 3c 4d 5s 6c | 3c 4d 5h 6c")));
  // The groups cover four ranks, 3 to 6, so no straight of five exists.
  EXPECT_TRUE(rules().GetAllExistDraw5(groups).empty());
  const MoveList twelve = rules().ScaleFragment(Hand("3s 4h 5c 6d 7s 8h 9c Td Js Qh Kc Ad"));
  EXPECT_EQ(rules().GetAllExistDraw11(twelve).size(), 2u);
  EXPECT_EQ(rules().GetAllExistDraw10(twelve).size(), 3u);
  EXPECT_EQ(rules().GetAllExistDraw9(twelve).size(), 4u);
  EXPECT_EQ(rules().GetAllExistDraw8(twelve).size(), 5u);
  EXPECT_EQ(rules().GetAllExistDraw7(twelve).size(), 6u);
  EXPECT_EQ(rules().GetAllExistDraw6(twelve).size(), 7u);
}

// Four sevens hold six pairs, all of which are listed, but only one triple: 7h appears in none.
// The pairs come out ascending although the input is written out of order.
TEST_F(MoveLists, PairsAndTriplesOfAFragment) {
  EXPECT_EQ(Text(rules().GetAllExistPairs(Cards("7h 7s 7d 7c 9s"))),
            Text(Listing("7s 7c | 7s 7d | 7s 7h | 7c 7d | 7c 7h | 7d 7h")));
  EXPECT_EQ(Text(rules().GetAllExistThreeKinds(Hand("7s 7c 7d 7h 8s 8c 8d"))),
            Text(Listing("7s 7c 7d | 8s 8c 8d")));
}

// Seeded random hands of 0..13 cards, ascending.
std::vector<CardSet> RandomHands(unsigned seed, int count) {
  std::mt19937 random(seed);
  CardSet deck(52);
  for (int card = 0; card < 52; ++card) deck[card] = card;
  std::vector<CardSet> hands;
  for (int i = 0; i < count; ++i) {
    std::shuffle(deck.begin(), deck.end(), random);
    // The remainder of 14 gives sizes 0 to 13, so empty hands do occur and callers have to cope
    // with them.
    CardSet hand(deck.begin(), deck.begin() + static_cast<int>(random() % 14));
    // Later uses of std::includes and the subset comparison rely on this ascending order.
    std::sort(hand.begin(), hand.end());
    hands.push_back(std::move(hand));
  }
  return hands;
}

// With every variant the straights, pairs and singles listed are exactly the card sets of
// those kinds that the fragment holds, each once; the triples are the three lowest cards
// of each rank.
TEST_F(MoveLists, EveryVariantListsEverySubsetOfItsKinds) {
  for (const CardSet& hand : RandomHands(20261226, 120)) {
    for (const CardSet& fragment : rules().OriginalFragment(hand)) {
      // A multiset ignores order but keeps duplicates, so a move listed twice fails the
      // comparison.
      std::multiset<CardSet> expected;
      const std::size_t n = fragment.size();
      // Each mask from 1 to 2^n - 1 picks one non-empty subset. A hand has at most 13 cards, so
      // there are at most 8191 masks and the shift stays well within 32 bits.
      for (std::uint32_t mask = 1; mask < (1u << n); ++mask) {
        CardSet subset;
        for (std::size_t i = 0; i < n; ++i) {
          if (mask & (1u << i)) subset.push_back(fragment[i]);
        }
        const CardSetsType type = rules().GetCardSetsType(subset);
        // Runs of 12 cards are left out because the listing stops at 11.
        if ((type == CardSetsType::Runs && subset.size() <= 11) || type == CardSetsType::Pair ||
            type == CardSetsType::Single) {
          expected.insert(subset);
        }
      }
      // Triples are not taken from the masks: four cards of a rank have four three-card subsets,
      // but only the lowest one is listed.
      for (const CardSet& triple : rules().GetAllThreeKinds(fragment)) expected.insert(triple);
      const MoveList listed = rules().GetAllMovesOfFragment(0, fragment, true, true);
      EXPECT_EQ(std::multiset<CardSet>(listed.begin(), listed.end()), expected) << Text({fragment});
    }
  }
}

// The record count shows whether a call was answered from the memo: it grows when a new key is
// stored and stays put on a hit. The lists are equal throughout, so only the count can tell the
// two apart.
TEST_F(MoveLists, FragmentListIsMemoisedPerSeatAndFlags) {
  const CardSet fragment = Hand("3s 3h 4c 5d 5h");
  const MoveList first = rules().GetAllMovesOfFragment(3, fragment, true, false);
  EXPECT_EQ(rules().historiesRecordCount(), 1u);
  EXPECT_EQ(rules().GetAllMovesOfFragment(3, fragment, true, false), first);
  EXPECT_EQ(rules().historiesRecordCount(), 1u) << "a hit stores nothing";
  EXPECT_EQ(rules().GetAllMovesOfFragment(3, fragment, false, false), first);
  EXPECT_EQ(rules().historiesRecordCount(), 2u) << "the other key flag computes again";
  EXPECT_EQ(rules().GetAllMovesOfFragment(2, fragment, true, false), first);
  EXPECT_EQ(rules().historiesRecordCount(), 3u) << "another seat computes again";
  rules().GetAllMovesOfFragment(3, Hand("9s 9h"), true, false);
  rules().GetAllMovesOfFragment(3, Hand("9s 9h"), true, false);
  EXPECT_EQ(rules().historiesRecordCount(), 3u) << "two cards are never stored";
}

// The two flags are passed to GetAllMoves in this order, breakBombs before allVariants.
struct HandCase {
  const char* name;
  const char* hand;
  bool breakBombs;
  bool allVariants;
  const char* expected;
};
void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }

class HandListing : public MoveLists, public ::testing::WithParamInterface<HandCase> {};

TEST_P(HandListing, OrdersByTopCardWithBombsLast) {
  const HandCase& c = GetParam();
  const CardSet hand = Hand(c.hand);
  const MoveList moves = rules().GetAllMoves(0, hand, c.breakBombs, c.allVariants);
  EXPECT_EQ(Text(moves), Text(Listing(c.expected)));
  // Asking again with the tables filled must give the same list, so whatever the first call stored
  // may not alter the answer.
  EXPECT_EQ(rules().GetAllMoves(0, hand, c.breakBombs, c.allVariants), moves);
}

// Moves are ordered by top card alone, and ties do not keep the fragment's order: its listing puts
// Js Qs Ks As before Qs Ks As, yet the hand list has them the other way round. With bombs kept
// whole, their cards appear in no other move, which is why 7s 8s 9d is missing beside four sevens.
// With bombs broken, a rank from the bomb offers only its highest card as a single, 7h for the
// sevens and 5c, 6h and 7h for the chain, and the whole bomb still closes the list.
INSTANTIATE_TEST_SUITE_P(
    HandCases, HandListing,
    ::testing::Values(
        HandCase{"ExchangeSortCarriesTheStraight", "3s 4s 5s", false, false,
                 "3s | 4s | 3s 4s 5s | 5s"},
        HandCase{"BreakWithoutBombsChangesNothing", "3s 4s 5s", true, false,
                 "3s | 4s | 3s 4s 5s | 5s"},
        HandCase{"PairsAtBothEnds", "3s 3h 4c 5d 5h", false, false,
                 "3s | 3s 3h | 3h | 4c | 5d | 3s 4c 5h | 5d 5h | 5h"},
        HandCase{"AceAndTwosApart", "Js Qs Ks As 2s 2h", false, false,
                 "Js | Qs | Js Qs Ks | Ks | Qs Ks As | Js Qs Ks As | As | 2s | 2s 2h | 2h"},
        HandCase{"FourOfAKindKeptWhole", "7s 7c 7d 7h 8s 9d", false, false,
                 "8s | 9d | 7s 7c 7d 7h"},
        HandCase{"FourOfAKindBroken", "7s 7c 7d 7h 8s 9d", true, false,
                 "7s 7c | 7s 7c 7d | 7h | 8s | 7s 8s 9d | 9d | 7s 7c 7d 7h"},
        HandCase{"ThreePairChainBroken", "5s 5c 6d 6h 7s 7h Ks", true, false,
                 "5s 5c | 5c | 6d 6h | 6h | 5s 6d 7h | 7s 7h | 7h | Ks | 5s 5c 6d 6h 7s 7h"},
        HandCase{"FourPairChainBeforeFour", "3s 3c 4s 4h 5d 5h 6s 6c 9s 9c 9d 9h Ks", false, false,
                 "Ks | 3s 3c 4s 4h 5d 5h 6s 6c | 9s 9c 9d 9h"},
        HandCase{"OnlyAFourBroken", "7s 7c 7d 7h", true, false,
                 "7s 7c | 7s 7c 7d | 7h | 7s 7c 7d 7h"},
        // Each pair of the sevens replaces the one before it while its top card is higher.
        HandCase{"OnlyAFourBrokenEveryVariant", "7s 7c 7d 7h", true, true,
                 "7s 7c 7d | 7s 7h | 7h | 7s 7c 7d 7h"},
        HandCase{"TwoCards", "9s 9h", false, false, "9s | 9s 9h | 9h"},
        HandCase{"Empty", "", true, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The hand's and the fragment's listings share one memo key: whichever stored last
// answers both, until the tables are emptied.
TEST_F(MoveLists, HandListAnswersTheFragmentEqualToIt) {
  const CardSet hand = Hand("7s 7c 7d 7h 8s 9d");
  const MoveList handList = rules().GetAllMoves(2, hand, true, false);
  EXPECT_EQ(Text(rules().GetAllMovesOfFragment(2, hand, true, false)), Text(handList));
  rules().resetHistories();
  EXPECT_EQ(Text(rules().GetAllMovesOfFragment(2, hand, true, false)),
            Text(Listing("7s 8s 9d | 7s 7c 7d | 7s 7c | 7s | 7c | 7d | 7h | 8s | 9d")));
}

TEST_F(MoveLists, FragmentListAnswersTheHandEqualToIt) {
  // Listing this larger hand also stores its fragment 3s 4d 5c for seat 1, which sets up the
  // shared key used below.
  rules().GetAllMoves(1, Hand("3s 4d 5c 9h Ks"), true, false);
  const CardSet hand = Hand("3s 4d 5c");
  const char* fragmentOrder = "3s 4d 5c | 3s | 4d | 5c";
  const char* handOrder = "3s | 4d | 3s 4d 5c | 5c";
  EXPECT_EQ(Text(rules().GetAllMoves(1, hand, true, false)), Text(Listing(fragmentOrder)));
  EXPECT_EQ(Text(rules().GetAllMoves(1, hand, false, false)), Text(Listing(handOrder)))
      << "the fragment was stored with the first flag true only";
  EXPECT_EQ(Text(rules().GetAllMoves(0, hand, true, false)), Text(Listing(handOrder)))
      << "other seats have their own lists";
  rules().resetHistories();
  EXPECT_EQ(Text(rules().GetAllMoves(1, hand, true, false)), Text(Listing(handOrder)));
}

// std::includes requires both card sets to be ascending.
bool Contains(const CardSet& hand, const CardSet& move) {
  return std::includes(hand.begin(), hand.end(), move.begin(), move.end());
}

bool SharesACard(const CardSet& a, const CardSet& b) {
  return std::any_of(a.begin(), a.end(),
                     [&b](int card) { return std::find(b.begin(), b.end(), card) != b.end(); });
}

TEST_F(MoveLists, HandListPropertiesOverRandomHands) {
  for (const CardSet& hand : RandomHands(7, 400)) {
    const MoveList bombs = rules().getAllBombs(hand);
    // Indexed by allVariants, and filled only while bombs are kept whole.
    std::set<CardSet> plainVariants[2];
    for (bool breakBombs : {false, true}) {
      for (bool allVariants : {false, true}) {
        // Without this, a record left by an earlier listing could answer for this one in a
        // different order.
        rules().resetHistories();
        const MoveList moves = rules().GetAllMoves(0, hand, breakBombs, allVariants);
        SCOPED_TRACE(Text({hand}) + " breakBombs " + std::to_string(breakBombs) + " allVariants " +
                     std::to_string(allVariants) + ":" + Text(moves));
        // Has to hold before the subtraction below, which is unsigned and would wrap to a huge
        // count.
        ASSERT_GE(moves.size(), bombs.size());
        const std::size_t plain = moves.size() - bombs.size();
        // The tail keeps the order of getAllBombs, not that of sortMoves: in
        // FourPairChainBeforeFour the chain of four pairs stands ahead of the four nines.
        EXPECT_EQ(MoveList(moves.begin() + plain, moves.end()), bombs);
        for (std::size_t i = 0; i < plain; ++i) {
          const CardSet& move = moves[i];
          // Fatal on failure, because back() below must not be called on an empty move.
          ASSERT_FALSE(move.empty());
          EXPECT_TRUE(std::is_sorted(move.begin(), move.end()));
          EXPECT_TRUE(Contains(hand, move));
          EXPECT_NE(rules().GetCardSetsType(move), CardSetsType::Invalid);
          EXPECT_FALSE(rules().IsBomb(move));
          if (i > 0) {
            EXPECT_LE(moves[i - 1].back(), move.back());
          }
          if (!breakBombs) {
            for (const CardSet& bomb : bombs) EXPECT_FALSE(SharesACard(move, bomb));
            plainVariants[allVariants].insert(move);
          }
        }
      }
    }
    // One variant per top rank is a choice among every variant; each card outside the
    // bombs is offered alone.
    EXPECT_TRUE(std::includes(plainVariants[1].begin(), plainVariants[1].end(),
                              plainVariants[0].begin(), plainVariants[0].end()));
    for (int card : hand) {
      const bool inBomb = std::any_of(bombs.begin(), bombs.end(), [card](const CardSet& b) {
        return std::find(b.begin(), b.end(), card) != b.end();
      });
      // Bomb cards count zero here because only lists with bombs kept whole were collected.
      EXPECT_EQ(plainVariants[0].count({card}), inBomb ? 0u : 1u);
    }
  }
}

// Ordinary moves come first by top card: 9c is 25, Ah is 47 and 2s is 48. Bombs follow by kind,
// three pairs, then four of a kind, then four pairs, so four threes rank above a three-pair chain
// topped by nines. Chains of equal length go by top card.
TEST_F(MoveLists, SortMovesRanksBombsByWhatBeatsWhat) {
  MoveList moves = Listing("9s 9c 9d 9h | 3s 3c 4s 4h 5d 5h 6s 6c | Ks | 4s 4h 5d 5h 6s 6c | 3s");
  rules().sortMoves(moves);
  EXPECT_EQ(Text(moves),
            Text(Listing("3s | Ks | 4s 4h 5d 5h 6s 6c | 9s 9c 9d 9h | 3s 3c 4s 4h 5d 5h 6s 6c")));

  moves = Listing("7s 7c 8s 8h 9d 9h | Ah | 3s 3c 3d 3h | 3d 3h 4s 4c 5s 5d | 9s 9c | 2s");
  rules().sortMoves(moves);
  EXPECT_EQ(Text(moves), Text(Listing("9s 9c | Ah | 2s | 3d 3h 4s 4c 5s 5d | 7s 7c 8s 8h 9d 9h"
                                      " | 3s 3c 3d 3h")));

  for (const char* unchanged : {"", "Ks 2s"}) {
    moves = Listing(unchanged);
    rules().sortMoves(moves);
    EXPECT_EQ(moves, Listing(unchanged));
  }
}

// An empty table string means the seat leads and has nothing to beat.
struct TurnCase {
  const char* name;
  const char* hand;
  const char* table;
  const char* expected;
};
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class TurnMoves : public MoveLists, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnMoves, BeatTheTableAndMayPass) {
  const TurnCase& c = GetParam();
  EXPECT_EQ(Text(rules().SmartOnTurnMoves(1, Hand(c.hand), Hand(c.table))),
            Text(Listing(c.expected)));
}

// These cases pin when a pass is added: alone when nothing beats the table, after a single move
// that leaves cards in hand, and after two moves. There is none when the one move plays the hand
// out, when three moves are available, or when leading. In the bomb case the unbroken list holds
// only 3s and the four 2s, so the broken list supplies 2h.
INSTANTIATE_TEST_SUITE_P(
    Turns, TurnMoves,
    ::testing::Values(
        TurnCase{"LeadingOffersTheWholeList", "3s 4s 5s", "", "3s | 4s | 3s 4s 5s | 5s"},
        TurnCase{"NothingBeatsSoOnlyPass", "3s 4d", "2h", "-"},
        TurnCase{"PlayingOutNeedsNoPass", "9s", "8s", "9s"},
        TurnCase{"OneMoveLeavingCardsMayPass", "3s 9s", "8s", "9s | -"},
        TurnCase{"TwoMovesMayPass", "9s 9h", "8s", "9s | 9h | -"},
        TurnCase{"ThreeMovesNoPass", "9s Ts Js", "8s", "9s | Ts | Js"},
        // Four 2s cannot beat an ace; only breaking them can.
        TurnCase{"BreaksABombWhenNothingElseBeats", "3s 2s 2c 2d 2h", "Ah", "2h | -"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoveLists, TurnMovesOverRandomTables) {
  const std::vector<CardSet> hands = RandomHands(11, 300);
  for (std::size_t i = 0; i + 1 < hands.size(); ++i) {
    const CardSet& hand = hands[i];
    // Tables are listed for seat 2 and answers for seat 1, which keeps their memo records apart.
    // The two hands come from separate shuffles and may share cards, which is harmless as only the
    // beating relation is tested.
    const MoveList tables = rules().GetAllMoves(2, hands[i + 1], true, false);
    // Also keeps the remainder below from dividing by zero.
    if (hand.empty() || tables.empty()) continue;
    const CardSet& table = tables[i % tables.size()];
    const MoveList moves = rules().SmartOnTurnMoves(1, hand, table);
    SCOPED_TRACE(Text({hand}) + " on" + Text({table}) + ":" + Text(moves));
    ASSERT_FALSE(moves.empty());
    // An answer may come from the list with bombs whole or from the one with bombs broken, so
    // membership is tested against both together.
    MoveList candidates = rules().GetAllMoves(1, hand, false, false);
    const MoveList breaking = rules().GetAllMoves(1, hand, true, false);
    candidates.insert(candidates.end(), breaking.begin(), breaking.end());
    for (std::size_t m = 0; m < moves.size(); ++m) {
      if (moves[m].empty()) {
        // Since a pass at any earlier index fails, this also rules out a second pass.
        EXPECT_EQ(m + 1, moves.size()) << "the pass comes last";
        continue;
      }
      EXPECT_TRUE(rules().IsValidBeatCard(table, moves[m]));
      EXPECT_NE(std::find(candidates.begin(), candidates.end(), moves[m]), candidates.end());
    }
  }
}

struct LegalCase {
  const char* name;
  int n;
  const char* expected;
};
void PrintTo(const LegalCase& c, std::ostream* os) { *os << c.name; }

// Does not derive from MoveLists, so the memo tables are not emptied first and the expected lists
// must hold whatever ran before.
class LegalMoves : public ::testing::TestWithParam<LegalCase> {};

// The windows run over the lowest card of each rank, gaps and 2s included; the top card
// of a window is the second card of its rank when there is one.
TEST_P(LegalMoves, ListsOneKind) {
  const LegalCase& c = GetParam();
  EXPECT_EQ(Text(rules().GetAllLegalMoves(Hand("3s 3c 3h 4d 5s 5h 7c 2s"), c.n)),
            Text(Listing(c.expected)));
}

// The hand has five ranks, so a length of n has 5 - n + 1 windows: three for 3, two for 4, one for
// 5 and none for 6. In 3s 4d 5h the five is on top and gives its second card, while in 4d 5s 7c it
// is inside and gives its lowest. Length 2 lists pairs only, with no windows.
INSTANTIATE_TEST_SUITE_P(
    Lengths, LegalMoves,
    ::testing::Values(LegalCase{"Singles", 1, "3s | 3c | 3h | 4d | 5s | 5h | 7c | 2s"},
                      LegalCase{"Pairs", 2, "3s 3c | 3s 3h | 3c 3h | 5s 5h"},
                      LegalCase{"TriplesThenWindows", 3,
                                "3s 3c 3h | 3s 4d 5h | 4d 5s 7c | 5s 7c 2s"},
                      LegalCase{"FourCardWindows", 4, "3s 4d 5s 7c | 4d 5s 7c 2s"},
                      LegalCase{"OneWindow", 5, "3s 4d 5s 7c 2s"},
                      LegalCase{"MoreThanTheRanks", 6, ""}, LegalCase{"MoreThanTheCards", 9, ""},
                      LegalCase{"NoCardsAsked", 0, ""}, LegalCase{"NegativeCount", -2, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LegalRuns, EmptyForNoCardsOrNoLength) {
  EXPECT_TRUE(rules().GetAllLegalMoves({}, 1).empty());
  EXPECT_TRUE(rules().GetAllLegalRuns(Hand("3s 4s 5s"), 0).empty());
  EXPECT_TRUE(rules().GetAllLegalRuns(Hand("3s 4s 5s"), -1).empty());
  // Asked directly, the run finder does accept length 2, which GetAllLegalMoves answers with pairs
  // only.
  EXPECT_EQ(Text(rules().GetAllLegalRuns(Hand("3s 3d 4s"), 2)), Text(Listing("3s 4s")));
}

// Seats listed on three threads while a fourth empties the tables: every list equals the
// one computed alone. Only breakBombs false is asked, so no record of one operation can
// answer a key of the other and the lists do not depend on when the clearing lands.
TEST(MoveListsThreaded, ListsDoNotDependOnOtherThreads) {
  const std::vector<CardSet> hands = RandomHands(3, 30);
  std::vector<MoveList> expected[2];
  // The reference lists are computed for seat 0 before any thread starts and are only read
  // afterwards, so they need no lock. Comparing them with seats 0 to 2 also checks that the seat
  // does not affect the moves.
  for (bool allVariants : {false, true}) {
    for (const CardSet& hand : hands) {
      rules().resetHistories();
      expected[allVariants].push_back(rules().GetAllMoves(0, hand, false, allVariants));
    }
  }
  std::atomic<int> mismatches{0};
  std::atomic<bool> listing{true};
  std::vector<std::thread> seats;
  for (int seat = 0; seat < 3; ++seat) {
    // The seat is captured by value because the loop variable changes and goes out of scope while
    // the threads run.
    seats.emplace_back([&, seat] {
      for (int round = 0; round < 20; ++round) {
        for (std::size_t i = 0; i < hands.size(); ++i) {
          // Neighbouring seats use opposite flags within a round, and a seat spends ten of its
          // twenty rounds on each.
          const bool allVariants = (round + seat) % 2 == 1;
          if (rules().GetAllMoves(seat, hands[i], false, allVariants) != expected[allVariants][i]) {
            ++mismatches;
          }
        }
      }
    });
  }
  std::thread clearing([&] {
    while (listing) {
      rules().resetHistories();
      std::this_thread::yield();
    }
  });
  // The order matters: the seats finish while clearing is still going on, then the flag is
  // lowered, and only then is the clearing thread joined. Joining it before lowering the flag
  // would wait forever.
  for (std::thread& seat : seats) seat.join();
  listing = false;
  clearing.join();
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
