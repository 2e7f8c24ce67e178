/*
 * Checks the card rules that search a hand for fours, triples, pairs, chains of pairs and bombs,
 * and those that split a hand into runs of neighbouring ranks. A card is a number whose quotient
 * by 4 is its rank, from 0 for a 3 to 12 for a 2, so the codes 48 to 51 are the 2s. Hands are
 * mostly written as text and turned into such numbers. The chain search is also compared with a
 * step-by-step reference on random hands, and the bomb tests build on the same chains and fours.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "rules/CardHelper.h"
#include "tests/rules/CardNotation.h"

using cardnotation::Cards;
using cardnotation::Hand;
using cardnotation::Moves;

namespace {

CardHelper& rules() { return *CardHelper::sharedCardHelper(); }

// Sorts the cards inside each move but keeps the order of the moves, so the comparisons still
// check the order in which a finder reports its results.
MoveList sortedMoves(std::initializer_list<const char*> texts) {
  MoveList moves = Moves(texts);
  for (CardSet& move : moves) std::sort(move.begin(), move.end());
  return moves;
}

TEST(CombinationFinders, FoursAndTriples) {
  EXPECT_EQ(rules().GetAllFourKinds(Hand("3s 3c 3d 3h 5s 9s 9c 9d 9h")),
            sortedMoves({"3s 3c 3d 3h", "9s 9c 9d 9h"}));
  EXPECT_TRUE(rules().GetAllFourKinds(Hand("3s 3c 3d")).empty());
  // A four yields one triple, made of its three lowest cards, and not several overlapping ones.
  EXPECT_EQ(rules().GetAllThreeKinds(Hand("7s 7c 7d 7h")), sortedMoves({"7s 7c 7d"}));
  EXPECT_TRUE(rules().GetAllThreeKinds(Hand("7s 7c 8d 8h")).empty());
  EXPECT_EQ(rules().GetAllThreeKinds(Hand("4s 4c 4d 6h 8s 8c 8h")),
            sortedMoves({"4s 4c 4d", "8s 8c 8h"}));
}

TEST(CombinationFinders, PairsOfAFourAndOfATriple) {
  // Codes 8 and 9 share rank 2, and 20 and 21 rank 5. The input is out of order, while the result
  // comes back ascending.
  EXPECT_EQ(rules().GetAllPairs({9, 8, 21, 20}), (CardSet{8, 9, 20, 21}));
  // A triple gives one pair, a four two.
  EXPECT_EQ(rules().GetAllPairs(Hand("5s 5c 5d 7s 7c 7d 7h 9s")), Hand("5s 5c 7s 7c 7d 7h"));
  EXPECT_TRUE(rules().GetAllPairs(Hand("5s")).empty());
}

TEST(CombinationFinders, SequencePairs) {
  struct Case {
    const char* name;
    const char* hand;
    const char* chain;
  };
  // A chain needs at least three pairs. In the case with four 6s the pairs have the ranks 5, 6, 6,
  // 7: the second pair of 6s does not step up by one, so the count restarts there and reaches only
  // 2 with the 7s.
  const Case cases[] = {
      {"third card of a rank left out", "3s 3c 4s 4c 5s 5c 6s 6c 6d", "3s 3c 4s 4c 5s 5c 6s 6c"},
      {"restarts after a short chain", "3s 3c 4s 4c 6s 6c 7s 7c 8s 8c", "6s 6c 7s 7c 8s 8c"},
      {"stops before the 2s", "Qs Qc Ks Kc As Ac 2s 2c", "Qs Qc Ks Kc As Ac"},
      {"second pair of a rank ends the chain", "5s 5c 6s 6c 6d 6h 7s 7c", ""},
      {"lowest chain only", "3s 3c 4s 4c 5s 5c 8s 8c 9s 9c Ts Tc", "3s 3c 4s 4c 5s 5c"},
      {"five pairs", "3s 3c 4s 4c 5s 5c 6s 6c 7s 7c", "3s 3c 4s 4c 5s 5c 6s 6c 7s 7c"},
      {"two pairs", "3s 3c 4s 4c", ""},
      {"chain ending the hand after a restart", "3s 3c 5s 5c 6s 6c 7s 7c", "5s 5c 6s 6c 7s 7c"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rules().GetAllSequencePairs(Hand(c.hand)), Hand(c.chain)) << c.name;
  }
}

// The chain walk over the collected pairs of GetAllPairs, step by step.
CardSet referenceSequencePairs(const CardSet& hand) {
  const CardSet p = rules().GetAllPairs(hand);
  const std::size_t pairs = p.size() / 2;
  if (pairs < 3) return {};
  // j is the length of the current chain and b the index of its first pair. For pairs of 3, 4, 6,
  // 7, 8 the gap at k = 2 resets them to j = 1 and b = 2; the walk ends with j = 3 and returns the
  // cards at positions 4 to 9.
  std::size_t j = 1, b = 0;
  for (std::size_t k = 1; k < pairs; ++k) {
    // The bound of 48 is needed because a 2 has rank 12, directly after the ace's 11, and would
    // otherwise extend the chain.
    if (p[2 * k] / 4 == p[2 * k - 2] / 4 + 1 && p[2 * k] < 48) {
      ++j;
    } else if (j >= 3) {
      break;
    } else {
      j = 1;
      b = k;
    }
  }
  // The loop can also run out of pairs without a break, so the length has to be checked once more.
  if (j < 3) return {};
  return CardSet(p.begin() + static_cast<std::ptrdiff_t>(2 * b),
                 p.begin() + static_cast<std::ptrdiff_t>(2 * (b + j)));
}

TEST(CombinationFinders, SequencePairsMatchTheWalkOverCollectedPairs) {
  // The fixed seed gives the same hands on each run, so the round number in a failure message is
  // enough to find the hand again.
  std::mt19937 engine(3);
  for (int round = 0; round < 3000; ++round) {
    // Few ranks, so that chains, restarts and fours are common.
    CardSet deck;
    // Seven neighbouring ranks make 28 cards. The lowest rank runs from 0 to 6, and only 6 brings
    // in the 2s, with the codes 24 to 51.
    const int lowRank = static_cast<int>(engine() % 7);
    for (int card = 4 * lowRank; card < 4 * lowRank + 28; ++card) deck.push_back(card);
    std::shuffle(deck.begin(), deck.end(), engine);
    CardSet hand(deck.begin(), deck.begin() + 4 + static_cast<std::ptrdiff_t>(engine() % 12));
    // Half of the hands stay shuffled, so the finder must not rely on sorted input. The sizes run
    // from 4 to 15 cards.
    if (round % 2 == 0) std::sort(hand.begin(), hand.end());
    ASSERT_EQ(rules().GetAllSequencePairs(hand), referenceSequencePairs(hand)) << round;
  }
}

TEST(CombinationFinders, BombsInTheirOrder) {
  struct Case {
    const char* name;
    const char* hand;
    MoveList bombs;
  };
  // A four-pair chain is taken first, then the fours by rank, then a three-pair chain, each from
  // the cards still left. With four 8s, the chain 5 to 8 uses two of them and no four remains.
  // With four 7s and no four-pair chain, the four goes first, and the 6s, 8s and 9s left over form
  // no chain.
  const Case cases[] = {
      {"four-pair chain before the four", "3s 3c 4s 4c 5s 5c 6s 6c 9s 9c 9d 9h",
       sortedMoves({"3s 3c 4s 4c 5s 5c 6s 6c", "9s 9c 9d 9h"})},
      {"five pairs are no bomb", "3s 3c 4s 4c 5s 5c 6s 6c 7s 7c", {}},
      {"only the lower three-pair chain", "3s 3c 4s 4c 5s 5c 8s 8c 9s 9c Ts Tc",
       sortedMoves({"3s 3c 4s 4c 5s 5c"})},
      {"chain splits the four", "5s 5c 6s 6c 7s 7c 8s 8c 8d 8h 9s 9c",
       sortedMoves({"5s 5c 6s 6c 7s 7c 8s 8c"})},
      {"fours by rank then the three-pair chain", "3s 3c 4s 4c 5s 5c Js Jc Jd Jh 2s 2c 2d 2h",
       sortedMoves({"Js Jc Jd Jh", "2s 2c 2d 2h", "3s 3c 4s 4c 5s 5c"})},
      {"a four taken before its ranks' chain", "6s 6c 7s 7c 7d 7h 8s 8c 9s 9c",
       sortedMoves({"7s 7c 7d 7h"})},
  };
  for (const Case& c : cases) EXPECT_EQ(rules().getAllBombs(Hand(c.hand)), c.bombs) << c.name;
}

TEST(CombinationFinders, BombLossAfterMove) {
  const CardSet four = Hand("9s 9c 9d 9h");
  EXPECT_FALSE(rules().IsBombLossAfterMove(four, four)) << "plays the hand out";
  const CardSet hand = Hand("3s 5d 9s 9c 9d 9h Kh");
  EXPECT_TRUE(rules().IsBombLossAfterMove(hand, Cards("9d")));
  EXPECT_FALSE(rules().IsBombLossAfterMove(hand, Cards("5d")));
  EXPECT_FALSE(rules().IsBombLossAfterMove(hand, {}));
  EXPECT_FALSE(rules().IsBombLossAfterMove(Hand("3s 5d"), Cards("5d")));
  // Same number and types of bombs afterwards: a four-pair chain shrinking to three pairs
  // changes the type, a lower chain giving way to an equal one does not.
  const CardSet chain = Hand("3s 3c 4s 4c 5s 5c 6s 6c Kh");
  // Without the 3s the pairs 4, 5, 6 still form a bomb, so the number stays at one; the loss lies
  // in the change from four pairs to three.
  EXPECT_TRUE(rules().IsBombLossAfterMove(chain, Cards("3s")));
  EXPECT_FALSE(rules().IsBombLossAfterMove(Hand("3s 3c 3d 4s 4c 5s 5c"), Cards("3d")));
}

TEST(CombinationFinders, LossThreeKindInTSituation) {
  // The fragment around the triple is 5, 6 6 6, 7: one single card on each side. The false cases
  // below vary this by playing two cards, adding an 8 above, or leaving out the 5 below.
  const CardSet hand = Hand("5s 6s 6c 6d 7h Js Kd");
  EXPECT_TRUE(rules().IsLossThreeKindInTSituation(hand, Cards("6c")));
  EXPECT_FALSE(rules().IsLossThreeKindInTSituation(hand, Cards("Js")));
  EXPECT_FALSE(rules().IsLossThreeKindInTSituation(hand, Cards("6s 6c")));
  EXPECT_FALSE(rules().IsLossThreeKindInTSituation(Hand("5s 6s 6c 6d 7h 8h Kd"), Cards("6c")));
  EXPECT_FALSE(rules().IsLossThreeKindInTSituation(Hand("6s 6c 6d 7h"), Cards("6c")));
  // A card of the triple's rank that the hand does not hold picks the same fragment.
  EXPECT_TRUE(rules().IsLossThreeKindInTSituation(hand, Cards("6h")));
  // A card whose rank the hand lacks has no fragment.
  EXPECT_FALSE(rules().IsLossThreeKindInTSituation(hand, Cards("9h")));
  EXPECT_FALSE(rules().IsLossThreeKindInTSituation(Hand("3s 4d 2s 2c 2d Kh"), Cards("2s")));
}

TEST(Fragments, OriginalFragment) {
  struct Case {
    const char* name;
    const char* hand;
    MoveList fragments;
  };
  // A missing rank ends a fragment: without a 5, the 4s and the 6 are separated. The 2s form a
  // fragment of their own even after an ace, although their rank follows directly.
  const Case cases[] = {
      {"blocks with the 2s last", "3s 4c 4h 6d 9s Tc 2s 2h",
       sortedMoves({"3s 4c 4h", "6d", "9s Tc", "2s 2h"})},
      {"every rank", "3s 4s 5s 6s 7s 8s 9s Ts Js Qs Ks Ac Ah 2d",
       sortedMoves({"3s 4s 5s 6s 7s 8s 9s Ts Js Qs Ks Ac Ah", "2d"})},
      {"2s only", "2s 2d", sortedMoves({"2s 2d"})},
      {"ace and 2 apart", "Ks Ah 2c", sortedMoves({"Ks Ah", "2c"})},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rules().OriginalFragment(Hand(c.hand)), c.fragments) << c.name;
  }
  // Within a rank the cards keep the hand's order.
  EXPECT_EQ(rules().OriginalFragment(Cards("4h 3s 4c")), Moves({"3s 4h 4c"}));
}

TEST(Fragments, ScaleAndShape) {
  // Groups the cards by rank: 4 and 5 have rank 1, 21 and 22 rank 5. Both the groups and the cards
  // in them come out ascending.
  EXPECT_EQ(rules().ScaleFragment({22, 5, 4, 21}), (MoveList{{4, 5}, {21, 22}}));
  EXPECT_TRUE(rules().ScaleFragment({}).empty());
  // One character per rank: "1" for a single card and "x" for more, so the two 6s and the three 7s
  // look alike.
  EXPECT_EQ(rules().ToXMapScaleStr(Hand("5s 6s 6c 7s 7c 7d 8h")), "1xx1");
  EXPECT_EQ(rules().ToXMapScaleStr(Hand("5s")), "1");
  EXPECT_EQ(rules().ToXMapScaleStr({}), "");
}

TEST(Fragments, Draw) {
  const MoveList groups = {{4, 7}, {9, 10}, {13, 15}};
  // The arguments are the first group and the number of groups. Each group gives its first card
  // except the last one drawn, which gives its last: 4, 9 and then 15. With a single group that
  // leaves just its last card, 7.
  EXPECT_EQ(rules().getDraw(groups, 0, 3), (CardSet{4, 9, 15}));
  EXPECT_EQ(rules().getDraw(groups, 0, 1), (CardSet{7}));
  EXPECT_EQ(rules().getDraw(groups, 1, 2), (CardSet{9, 15}));
  // Ranges outside the groups draw nothing.
  EXPECT_TRUE(rules().getDraw(groups, 0, 0).empty());
  EXPECT_TRUE(rules().getDraw(groups, 0, 4).empty());
  EXPECT_TRUE(rules().getDraw(groups, -1, 2).empty());
  // One empty group inside the range makes the whole draw empty; it is not skipped.
  EXPECT_TRUE(rules().getDraw({{4}, {}, {13}}, 0, 3).empty());
}

}  // namespace
