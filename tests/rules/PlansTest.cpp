// Cuts of fragments, whole-hand plans, leading plans, win patterns and the smart sort
// order. Exact outputs are checked after emptying the memo tables, since a stored record
// answers for every later call with the same key.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rules/CardHelper.h"
#include "tests/rules/CardNotation.h"

namespace {

using cardnotation::Cards;
using cardnotation::Hand;
using cardnotation::Moves;

// The helper is one shared instance, so records stored by one test would still be there for the
// next without the reset in SetUp.
CardHelper& helper() { return *CardHelper::sharedCardHelper(); }

class PlansTest : public ::testing::Test {
 protected:
  // Runs before each test. Tests that loop over a table of cases reset again per case, because a
  // case may repeat the cards of an earlier one with another flag.
  void SetUp() override { helper().resetHistories(); }
};

// One row of the cut tables. The moves are compared as an ordered list, so a right cut in a
// different order fails. The flag takes the role of the operation under test: withWhole for
// FragmentToBestMoves, the merge flag for AutoFragment.
struct CutCase {
  const char* name;
  const char* cards;
  bool withWhole;
  std::vector<const char*> moves;
};

// In the case names a digit or x stands for one rank, going upwards: 1 is a single card, x is two
// or more. So 1xxx1 is 3s, 4s 4c, 5s 5c, 6s 6c, 7s, and its eight cards become two straights of
// four. A straight that stops at a rank with several cards takes the highest of them, as 6c in 3s
// 4s 5s 6c, and leaves the lower one to the next straight. With withWhole an extra straight may
// come first; its cards recur in the later moves, so the result is then a cover and no partition.
TEST_F(PlansTest, FragmentToBestMovesCutsByShape) {
  const std::vector<CutCase> cases = {
      {"straight is one move", "3s 4s 5s", false, {"3s 4s 5s"}},
      {"pair chain is one move", "3s 3c 4s 4c 5s 5c", true, {"3s 3c 4s 4c 5s 5c"}},
      {"four is one move", "9s 9c 9d 9h", true, {"9s 9c 9d 9h"}},
      {"two ranks: each group", "3s 3c 3d 4s", false, {"3s 3c 3d", "4s"}},
      {"1xx: three groups", "3s 4s 4c 5s 5c", false, {"3s", "4s 4c", "5s 5c"}},
      {"x1x: three groups", "3s 3c 4s 5s 5c", false, {"3s 3c", "4s", "5s 5c"}},
      {"11x: the draw", "3s 4s 5s 5c", false, {"3s 4s 5c", "5s"}},
      {"xxx: the bombs", "3s 3c 4s 4c 5s 5c 5d", false, {"3s 3c 4s 4c 5s 5c", "5d"}},
      {"row 1: 1xxx1", "3s 4s 4c 5s 5c 6s 6c 7s", false, {"3s 4s 5s 6c", "4c 5c 6s 7s"}},
      {"row 1 before row 6",
       "3s 4s 4c 5s 5c 6s 7s 8s 8c 9s 9c Ts Tc Js",
       false,
       {"3s 4s 5s 6s 7s 8s 9s Tc", "8c 9c Ts Js", "4c", "5c"}},
      {"row 2: 1xxxx1",
       "3s 4s 4c 5s 5c 6s 6c 7s 7c 8s",
       false,
       {"3s 4s 5s 6s 7c", "4c 5c 6c 7s 8s"}},
      {"row 3 and a draw across the gap",
       "4s 4d 5s 5c 5d 5h 6c 6h 7s 8d 8h 9s 9d",
       false,
       {"4s 5s 6c 7s 8d 9d", "4d 5c 6h 8h 9s", "5d 5h"}},
      {"row 4", "3s 3c 4s 5s 6s 7s", false, {"3s 3c", "4s 5s 6s 7s"}},
      {"row 4, only multi: offered",
       "3s 3c 4s 5s 6s 7s",
       true,
       {"3s 4s 5s 6s 7s", "3s 3c", "4s 5s 6s 7s"}},
      {"row 4, other multis: no offer", "3s 3c 4s 5s 6s 6c", true, {"3s 3c", "4s 5s 6c", "6s"}},
      {"row 5, only multi: offered", "3s 4s 5s 6s 6c", true, {"3s 4s 5s 6c", "6s 6c", "3s 4s 5s"}},
      {"row 6: 1xx1", "3s 4s 5s 5c 6s 6c 7s", false, {"3s 4s 5s 6c", "5c 6s 7s"}},
      {"row 6, then 1x1", "3s 4s 4c 5s 5c 5d 6s", false, {"3s 4s 5d", "4c 5s 6s", "5c"}},
      {"row 7: lone pair", "3s 4s 5s 5c 6s 7s", false, {"3s 4s 5c", "5s 6s 7s"}},
      {"row 7 with withWhole",
       "3s 4s 5s 5c 6s 7s",
       true,
       {"3s 4s 5s 6s 7s", "3s 4s 5c", "5s 6s 7s"}},
      {"row 8: lone four", "4s 5s 6s 6c 6d 6h 7s 8s", false, {"4s 5s 6s 7s 8s", "6c 6d 6h"}},
      {"row 9: x1x11", "3s 4s 4c 5s 6s 6c 7s 8s", false, {"3s 4s 5s 6c", "4c", "6s 7s 8s"}},
      {"row 9 with withWhole",
       "3s 4s 4c 5s 6s 6c 7s 8s",
       true,
       {"3s 4s 5s 6s 7s 8s", "3s 4s 5s 6c", "4c", "6s 7s 8s"}},
      {"row 10", "3s 4s 5s 6s 6c 6d 7s", false, {"3s 4s 5s 6s 7s", "6c 6d"}},
      {"row 10 offers nothing", "3s 4s 5s 6s 6c 6d 7s", true, {"3s 4s 5s 6s 7s", "6c 6d"}},
  };
  for (const CutCase& c : cases) {
    helper().resetHistories();
    // Seat 1 is arbitrary here: the seat is part of the memo key and does not shape the cut.
    EXPECT_EQ(helper().FragmentToBestMoves(1, Hand(c.cards), c.withWhole), Moves(c.moves))
        << c.name;
  }
  // An empty fragment gives an empty list, even when the whole straight is asked for.
  EXPECT_TRUE(helper().FragmentToBestMoves(1, {}, true).empty());
}

// Ids above 51 are no cards of the deck, but a cut must still end: three far-apart groups
// of two that are no bomb leave a pass that places nothing, and are emitted as they are.
TEST_F(PlansTest, FragmentToBestMovesEndsWhenAPassPlacesNothing) {
  // Four ids make a rank, so these are ranks 13, 15 and 17, all above the deck's highest, 51 / 4 =
  // 12. No two are neighbours, so neither a straight nor a pair chain can join them.
  const CardSet odd = {52, 53, 60, 61, 68, 69};
  EXPECT_EQ(helper().FragmentToBestMoves(0, odd, false), (MoveList{{52, 53}, {60, 61}, {68, 69}}));
}

TEST_F(PlansTest, FragmentToBestMovesMemoisesEachFlagApart) {
  const CardSet fragment = Hand("3s 3c 4s 5s 6s 7s");
  const MoveList plain = helper().FragmentToBestMoves(2, fragment, false);
  const MoveList whole = helper().FragmentToBestMoves(2, fragment, true);
  // The two cuts must differ, or the later checks could not tell which record answered.
  EXPECT_NE(plain, whole);
  // One record for each value of the flag, under the same seat and cards.
  EXPECT_EQ(helper().historiesRecordCount(), 2u);
  // Asking again returns each flag's own cut and, as the count below shows, stores nothing more.
  EXPECT_EQ(helper().FragmentToBestMoves(2, fragment, false), plain);
  EXPECT_EQ(helper().FragmentToBestMoves(2, fragment, true), whole);
  EXPECT_EQ(helper().historiesRecordCount(), 2u);
  // A fragment of two cards adds no record, so the count stays at two.
  helper().FragmentToBestMoves(2, Hand("3s 4s"), false);
  EXPECT_EQ(helper().historiesRecordCount(), 2u);
}

// The longest straight is taken out before the pairs are looked at, the reverse of the shape cut.
// From 3s 3c 4s 4c 5s 6s 7s it takes 3s to 7s and leaves 3c and 4c as singles, where the shape cut
// without the offer keeps both pairs and a straight of three. What is left is cut again, so 4c 5c
// 6c can still form a straight.
TEST_F(PlansTest, MaxDrawFragmentTakesTheStraightFirst) {
  const std::vector<CutCase> cases = {
      {"pairs below a straight", "3s 3c 4s 4c 5s 6s 7s", true, {"3s 4s 5s 6s 7s", "3c", "4c"}},
      {"lone pair", "3s 4s 5s 5c 6s 7s", true, {"3s 4s 5s 6s 7s", "5c"}},
      {"two ranks: no straight", "5s 5c 6s", true, {"5s 5c", "6s"}},
      {"rest is a straight", "3s 4s 4c 5s 5c 6s 6c 7s", true, {"3s 4s 5s 6s 7s", "4c 5c 6c"}},
  };
  for (const CutCase& c : cases) {
    helper().resetHistories();
    // The flag of the row is not passed on, as this operation takes just a seat and cards.
    EXPECT_EQ(helper().MaxDrawFragment(0, Hand(c.cards)), Moves(c.moves)) << c.name;
  }
}

// With merging on, the shape cut comes first and then those straight-first moves whose kind it
// does not hold yet; suits do not count. For 3s 4s 5s 5c 6s 7s the straight-first cut is 3s to 7s
// and 5c. The shape cut already offers that straight, so 5c alone is appended.
TEST_F(PlansTest, AutoFragmentMergesStraightFirstMovesNewInKind) {
  const std::vector<CutCase> cases = {
      {"without merge: the shape cut",
       "3s 3c 4s 4c 5s 6s 7s",
       false,
       {"3s 3c", "4s 4c", "5s 6s 7s"}},
      {"all straight-first moves new",
       "3s 3c 4s 4c 5s 6s 7s",
       true,
       {"3s 3c", "4s 5s 6s 7s", "4s 4c", "5s 6s 7s", "3s 4s 5s 6s 7s", "3c", "4c"}},
      {"offered straight is like the max draw",
       "3s 4s 5s 5c 6s 7s",
       true,
       {"3s 4s 5s 6s 7s", "3s 4s 5c", "5s 6s 7s", "5c"}},
      {"like in other suits is skipped",
       "3s 3c 4s 4c 5s 5c 5d",
       true,
       {"3s 3c 4s 4c 5s 5c", "5d", "3s 4s 5d"}},
      {"both cuts agree", "3s 4s 5s 6s 6c 6d 7s", true, {"3s 4s 5s 6s 7s", "6c 6d"}},
  };
  for (const CutCase& c : cases) {
    helper().resetHistories();
    // The third argument is keepBombsIn, held at false, and the row's flag is passed as the merge
    // flag.
    EXPECT_EQ(helper().AutoFragment(3, Hand(c.cards), false, c.withWhole), Moves(c.moves))
        << c.name;
  }
}

TEST_F(PlansTest, AutoFragmentIgnoresKeepBombsInButKeysOnIt) {
  const CardSet fragment = Hand("3s 3c 4s 4c 5s 6s 7s");
  const MoveList kept = helper().AutoFragment(1, fragment, true, true);
  // Counting from here leaves out however many records the first call made; the call with the
  // other keepBombsIn value must then add exactly one.
  const std::size_t records = helper().historiesRecordCount();
  EXPECT_EQ(helper().AutoFragment(1, fragment, false, true), kept);
  EXPECT_EQ(helper().historiesRecordCount(), records + 1);
  // Without merging, the result is the plain shape cut, with no whole straight offered.
  EXPECT_EQ(helper().AutoFragment(1, fragment, false, false),
            helper().FragmentToBestMoves(1, fragment, false));
}

// One row of the plan table, its two flags in the order in which SmartFragmentCards takes them.
struct PlanCase {
  const char* name;
  const char* hand;
  bool keepBombsIn;
  bool mergeMaxDraw;
  std::vector<const char*> plan;
};

// In each expected plan the moves ascend by their last card, so 8c stands before 7s 8s 9s; bombs
// set aside follow after all of them. With keepBombsIn a bomb keeps its place among the other
// moves. With mergeMaxDraw the bomb's cards are also offered in smaller moves while the whole bomb
// stays at the end, so cards recur: four 9s give 9s 9c, 9s 9c 9d and 9h as well. Of five pairs in
// a row the upper four form the bomb and the lowest pair is left over.
TEST_F(PlansTest, SmartFragmentCardsPlansTheHand) {
  const std::vector<PlanCase> cases = {
      {"four set aside",
       "3s 4s 5s 5c 6s 7s 9s 9c 9d 9h Js Qs 2h",
       false,
       false,
       {"3s 4s 5c", "5s 6s 7s", "Js", "Qs", "2h", "9s 9c 9d 9h"}},
      {"four kept in its block",
       "3s 4s 5s 5c 6s 7s 9s 9c 9d 9h Js Qs 2h",
       true,
       false,
       {"3s 4s 5c", "5s 6s 7s", "9s 9c 9d 9h", "Js", "Qs", "2h"}},
      {"four reviewed",
       "3s 4s 5s 5c 6s 7s 9s 9c 9d 9h Js Qs 2h",
       false,
       true,
       {"3s 4s 5c", "5c", "5s 6s 7s", "3s 4s 5s 6s 7s", "9s 9c", "9s 9c 9d", "9h", "Js", "Qs", "2h",
        "9s 9c 9d 9h"}},
      {"pair chain set aside",
       "3s 3c 4s 4c 5s 5c 7s 8s 8c 9s Qs Ks As",
       false,
       false,
       {"8c", "7s 8s 9s", "Qs Ks As", "3s 3c 4s 4c 5s 5c"}},
      {"pair chain reviewed",
       "3s 3c 4s 4c 5s 5c 7s 8s 8c 9s Qs Ks As",
       false,
       true,
       {"3s 4s 5c", "5s 5c", "5c", "8c", "7s 8s 9s", "Qs Ks As", "3s 3c 4s 4c 5s 5c"}},
      {"four inside a block",
       "4s 5s 6s 6c 6d 6h 7s 8s Ts Js Qs Ks 2c",
       false,
       false,
       {"4s", "5s", "7s", "8s", "Ts Js Qs Ks", "2c", "6s 6c 6d 6h"}},
      {"four inside a block reviewed",
       "4s 5s 6s 6c 6d 6h 7s 8s Ts Js Qs Ks 2c",
       false,
       true,
       {"4s", "5s", "6c 6d 6h", "7s", "4s 5s 6s 7s 8s", "8s", "Ts Js Qs Ks", "2c", "6s 6c 6d 6h"}},
      {"five pairs are cut",
       "3s 3c 4s 4c 5s 5c 6s 6c 7s 7c",
       false,
       false,
       {"3s 3c", "4s 4c 5s 5c 6s 6c 7s 7c"}},
      {"four first, chain last",
       "3s 3c 3d 3h 5s 5c 6s 6c 7s 7c 9s",
       false,
       false,
       {"9s", "3s 3c 3d 3h", "5s 5c 6s 6c 7s 7c"}},
      {"bombs kept as blocks",
       "3s 3c 3d 3h 5s 5c 6s 6c 7s 7c 9s",
       true,
       false,
       {"3s 3c 3d 3h", "5s 5c 6s 6c 7s 7c", "9s"}},
      {"review meets a fragment again",
       "3s 3c 3d 3h 5s 5c 6s 6c 7s 7c 9s",
       false,
       true,
       {"3s 3c", "3s 3c", "3s 3c 3d", "3s 3c 3d", "3h", "3h", "5s 6s 7c", "7s 7c", "7c", "9s",
        "3s 3c 3d 3h", "5s 5c 6s 6c 7s 7c"}},
      {"long block cut across a gap",
       "4s 4d 5s 5c 5d 5h 6c 6h 7s 8d 8h 9s 9d",
       true,
       false,
       {"5d 5h", "4d 5c 6h 8h 9s", "4s 5s 6c 7s 8d 9d"}},
      {"2s only", "2s 2d 2h", false, false, {"2s 2d 2h"}},
      {"four 2s", "2s 2c 2d 2h", false, false, {"2s 2c 2d 2h"}},
      {"four 2s reviewed",
       "2s 2c 2d 2h",
       false,
       true,
       {"2s 2c", "2s 2c 2d", "2h", "2s 2c 2d 2h", "2s 2c 2d 2h"}},
      {"two cards", "5s 2h", false, false, {"5s", "2h"}},
      {"empty hand", "", false, true, {}},
  };
  for (const PlanCase& c : cases) {
    // Several rows repeat a hand with other flags, and block cuts share the table with plans, so
    // each row starts from empty tables.
    helper().resetHistories();
    EXPECT_EQ(helper().SmartFragmentCards(2, Hand(c.hand), c.keepBombsIn, c.mergeMaxDraw),
              Moves(c.plan))
        << c.name;
  }
}

// The seat is part of the key: a repeat for seat 1 stores nothing, while seat 3 gets the same plan
// but has to store records of its own.
TEST_F(PlansTest, SmartFragmentCardsRemembersPerSeat) {
  const CardSet hand = Hand("3s 4s 5s 5c 6s 7s 9s 9c 9d 9h Js Qs 2h");
  const MoveList plan = helper().SmartFragmentCards(1, hand, false, false);
  const std::size_t records = helper().historiesRecordCount();
  EXPECT_EQ(helper().SmartFragmentCards(1, hand, false, false), plan);
  EXPECT_EQ(helper().historiesRecordCount(), records);
  EXPECT_EQ(helper().SmartFragmentCards(3, hand, false, false), plan);
  EXPECT_GT(helper().historiesRecordCount(), records);
}

// AutoFragment and SmartFragmentCards share one table: whichever stored a card list first
// answers the other.
TEST_F(PlansTest, PlanAndBlockShareTheirMemo) {
  // These ranks run on from 3 to 7, so the hand is a single block and both operations look it up
  // under the same key.
  const CardSet cards = Hand("3s 3c 4s 4c 5s 6s 7s");
  const MoveList plan =
      Moves({"3s 3c", "3c", "4s 4c", "4c", "3s 4s 5s 6s 7s", "4s 5s 6s 7s", "5s 6s 7s"});
  // The block cut holds the same seven moves as the plan in another order. That order alone shows
  // which operation filled the table.
  const MoveList block =
      Moves({"3s 3c", "4s 5s 6s 7s", "4s 4c", "5s 6s 7s", "3s 4s 5s 6s 7s", "3c", "4c"});

  EXPECT_EQ(helper().SmartFragmentCards(0, cards, false, true), plan);
  EXPECT_EQ(helper().AutoFragment(0, cards, false, true), plan);

  // Without this reset the plan stored above would answer again and the opposite call order would
  // go untested.
  helper().resetHistories();
  EXPECT_EQ(helper().AutoFragment(0, cards, false, true), block);
  EXPECT_EQ(helper().SmartFragmentCards(0, cards, false, true), block);
}

// Cards keeps the written order, which makes the first input unsorted, yet the result must ascend.
// In the second, the chain of four pairs takes 6s and 6c and leaves 6d. In the third, the four 7s
// and the chain of 9s, tens and jacks both go.
TEST_F(PlansTest, RemoveBombsKeepsTheRestAscending) {
  EXPECT_EQ(helper().removeBombs(Cards("9s 3s 5c")), Hand("3s 5c 9s"));
  EXPECT_EQ(helper().removeBombs(Hand("3s 3c 4s 4c 5s 5c 6s 6c 6d")), Hand("6d"));
  EXPECT_EQ(helper().removeBombs(Hand("3s 7s 7c 7d 7h 9s 9c Ts Tc Js Jc 2h")), Hand("3s 2h"));
  EXPECT_TRUE(helper().removeBombs({}).empty());
}

TEST_F(PlansTest, MinSingleFragmentCardsPrefersFewerSingles) {
  // Setting the four 5s aside leaves four singles; keeping them in leaves none.
  const CardSet fewerKept = Hand("3s 4s 5s 5c 5d 5h 6s 7s");
  // With the 5s aside, 3s, 4s, 6s and 7s are singles. Kept in, 5s closes the straight and the
  // other three 5s form a triple.
  EXPECT_EQ(helper().MinSingleFragmentCards(1, fewerKept, true),
            Moves({"5c 5d 5h", "3s 4s 5s 6s 7s"}));
  // With the last argument false no comparison is made, and the plan with bombs aside is returned
  // despite its four singles.
  EXPECT_EQ(helper().MinSingleFragmentCards(1, fewerKept, false),
            helper().SmartFragmentCards(1, fewerKept, false, false));
  // One single either way: the tie keeps the bombs aside.
  EXPECT_EQ(helper().MinSingleFragmentCards(1, Hand("3s 3c 3d 3h 9s"), true),
            Moves({"9s", "3s 3c 3d 3h"}));
  // With no bomb in the hand there is nothing to keep in, so the plain plan is expected.
  const CardSet noBomb = Hand("3s 5s 7s 7c");
  EXPECT_EQ(helper().MinSingleFragmentCards(1, noBomb, true),
            helper().SmartFragmentCards(1, noBomb, false, false));
}

// A hand without a bomb gets the merged plan. Otherwise the plans with the bomb kept in and set
// aside are compared by length: the merged plan is chosen if keeping it in is shorter and takes at
// most three moves, else the plan with the bomb aside.
TEST_F(PlansTest, SmartStartTurnFragmentCardsChoosesTheLeadingPlan) {
  const CardSet noBomb = Hand("3s 3c 4s 4c 5s 6s 7s 9s");
  EXPECT_EQ(helper().SmartStartTurnFragmentCards(2, noBomb),
            helper().SmartFragmentCards(2, noBomb, false, true));
  // Keeping the bomb in gives two moves against five: the merged plan.
  const CardSet shortKept = Hand("3s 4s 5s 5c 5d 5h 6s 7s");
  EXPECT_EQ(helper().SmartStartTurnFragmentCards(2, shortKept),
            helper().SmartFragmentCards(2, shortKept, false, true));
  // Keeping the bomb in is no shorter: the plan with the bomb aside.
  const CardSet notShorter = Hand("3s 3c 3d 3h 9s");
  EXPECT_EQ(helper().SmartStartTurnFragmentCards(2, notShorter), Moves({"9s", "3s 3c 3d 3h"}));
  // Shorter but more than three moves long: the plan with the bomb aside.
  const CardSet longKept = Hand("3s 4s 5s 5c 5d 5h 6s 7s 9s Js Ks");
  const MoveList aside = helper().SmartFragmentCards(2, longKept, false, false);
  const MoveList kept = helper().SmartFragmentCards(2, longKept, true, false);
  // These assertions pin down the premise: if the kept plan were short, or no shorter than the
  // other, the last check would exercise a different branch. Here it is five moves against eight.
  ASSERT_GT(kept.size(), 3u);
  ASSERT_LT(kept.size(), aside.size());
  EXPECT_EQ(helper().SmartStartTurnFragmentCards(2, longKept), aside);
}

// A hand that is one move is returned whole. A hand of two moves gives the one that nothing of its
// kind can beat, to be led first: the ace of hearts tops a straight, the ace of spades does not.
// Three moves give nothing, even with the 2 of hearts among them. An empty result thus means no
// pattern or an empty hand.
TEST_F(PlansTest, IsWinPatterFindsTheUnbeatableFirstMove) {
  struct WinCase {
    const char* name;
    const char* hand;
    const char* move;
  };
  const std::vector<WinCase> cases = {
      {"straight", "3s 4s 5s 6s", "3s 4s 5s 6s"},
      {"pair", "9s 9h", "9s 9h"},
      {"triple", "9s 9c 9h", "9s 9c 9h"},
      {"bomb", "3s 3c 4s 4c 5s 5c", "3s 3c 4s 4c 5s 5c"},
      {"empty hand", "", ""},
      {"2 of hearts", "5s 5c 2h", "2h"},
      {"bomb then a single", "3s 3c 3d 3h 9s", "3s 3c 3d 3h"},
      {"triple of 2s with the 2 of spades", "5s 2s 2c 2d", "2s 2c 2d"},
      {"triple of 2s with the 2 of hearts", "5s 2c 2d 2h", "2c 2d 2h"},
      {"straight to the ace of hearts", "5s Qs Ks Ah", "Qs Ks Ah"},
      {"straight to another ace", "5s Qs Ks As", ""},
      {"no pattern", "5s 5c 7s", ""},
      {"three moves", "3s 5s 2h", ""},
  };
  for (const WinCase& c : cases) {
    helper().resetHistories();
    EXPECT_EQ(helper().IsWinPatter(1, Hand(c.hand)), Hand(c.move)) << c.name;
  }
}

// The groups run pairs, triples, straights, bombs, 2s, singles.
TEST_F(PlansTest, VMSmartSortCardsGroupsThePlanForDisplay) {
  EXPECT_EQ(helper().VMSmartSortCards(Hand("3s 4s 5s 7s 7c 9s 9c 9d Js Qs Qc Qd Qh 2h")),
            Moves({"7s 7c", "9s 9c 9d", "3s 4s 5s", "Qs Qc Qd Qh", "2h", "Js"}));
  // A four of 2s goes with the 2s, not with the bombs.
  EXPECT_EQ(helper().VMSmartSortCards(Hand("5s 5c 9s 2s 2c 2d 2h")),
            Moves({"5s 5c", "2s 2c 2d 2h", "9s"}));
  // SmartSortCards joins the groups into one list. Singles run from high to low, unlike the
  // ascending 2s below, so the expected value uses Cards to keep the written order.
  EXPECT_EQ(helper().SmartSortCards(Hand("3s 5s 7s 9s Js")), Cards("Js 9s 7s 5s 3s"));
  EXPECT_EQ(helper().SmartSortCards(Hand("2s 2d 2h")), Cards("2s 2d 2h"));
  EXPECT_TRUE(helper().SmartSortCards({}).empty());
}

// A long block cut across a gap leaves an Invalid move of seven cards in the plan; it is
// shown with the straights so the hand keeps every card.
TEST_F(PlansTest, SmartSortCardsKeepsAnInvalidCutWithTheStraights) {
  const CardSet hand = Hand("3s 3c 4s 4c 4d 5s 5c 6s 6c 7s 7c 8s 9s 9c Ts Tc");
  // Asserted first, since the display checks mean little unless the plan really holds the move
  // that skips from 7c to 9c. The moves have 1, 7 and 8 cards, all 16 of the hand.
  ASSERT_EQ(helper().SmartFragmentCards(0, hand, false, false),
            Moves({"4d", "3c 4c 5c 6c 7c 9c Ts", "3s 4s 5s 6s 7s 8s 9s Tc"}));
  // The invalid move keeps its plan order ahead of the real straight, and the single 4d moves from
  // first to last.
  EXPECT_EQ(helper().VMSmartSortCards(hand),
            Moves({"3c 4c 5c 6c 7c 9c Ts", "3s 4s 5s 6s 7s 8s 9s Tc", "4d"}));
  EXPECT_EQ(helper().SmartSortCards(hand),
            Cards("3c 4c 5c 6c 7c 9c Ts 3s 4s 5s 6s 7s 8s 9s Tc 4d"));
}

}  // namespace
