/*
 * Checks the deck: its initial order, seeded shuffling, dealing in blocks of 13, and its printers.
 * Mode 0 uses the 52-card array and mode 1 the 40-card one, which holds cards 12 to 51; the tests
 * for mode 2 expect no shuffle and no deal. Shuffles work in place on the current order, so the
 * tests sort what was dealt before they compare it with the full range.
 */
#include <gtest/gtest.h>

#include <set>

#include "rules/CardHelper.h"
#include "rules/DeckOfCards.h"

namespace {

CardSet ascending(int first, int count) {
  CardSet cards;
  for (int i = 0; i < count; ++i) cards.push_back(first + i);
  return cards;
}

TEST(DeckOfCards, DefaultDeckIsDefined) {
  const DeckOfCards deck;
  EXPECT_EQ(CardSet(deck.fullDeck.begin(), deck.fullDeck.end()), ascending(0, 52));
  // Card 12 is the six of spades, so the short deck lacks the ranks 3, 4 and 5.
  EXPECT_EQ(CardSet(deck.shortDeck.begin(), deck.shortDeck.end()), ascending(12, 40));
  EXPECT_EQ(deck.deckMode, 0);
  EXPECT_EQ(deck.getQuorvanHandForPlayer(1), ascending(13, 13));
}

TEST(DeckOfCards, FullDeckBlocksHoldEveryCardOnce) {
  DeckOfCards deck;
  deck.setDeckMode(0);
  deck.shuffleDeckOfCards(12345u);
  // A multiset keeps duplicates, so a card dealt twice would make the comparison below fail
  // instead of vanishing.
  std::multiset<int> dealt;
  for (int block = 0; block < 4; ++block) {
    const CardSet hand = deck.getQuorvanHandForPlayer(block);
    ASSERT_EQ(hand.size(), 13u);
    EXPECT_TRUE(std::is_sorted(hand.begin(), hand.end()));
    dealt.insert(hand.begin(), hand.end());
  }
  EXPECT_EQ(CardSet(dealt.begin(), dealt.end()), ascending(0, 52));
  EXPECT_EQ(CardSet(deck.shortDeck.begin(), deck.shortDeck.end()), ascending(12, 40))
      << "only the array of the current mode is shuffled";
}

TEST(DeckOfCards, ShortDeckDealsTwoHands) {
  DeckOfCards deck;
  deck.setDeckMode(1);
  deck.shuffleDeckOfCards(777u);
  std::set<int> dealt;
  for (int block : {0, 1}) {
    const CardSet hand = deck.getQuorvanHandForPlayer(block);
    ASSERT_EQ(hand.size(), 13u);
    dealt.insert(hand.begin(), hand.end());
  }
  EXPECT_EQ(dealt.size(), 26u);
  EXPECT_GE(*dealt.begin(), 12);
  EXPECT_LE(*dealt.rbegin(), 51);
  EXPECT_EQ(CardSet(deck.fullDeck.begin(), deck.fullDeck.end()), ascending(0, 52));
}

TEST(DeckOfCards, BlocksPastTheEndDealOnlyExistingCards) {
  DeckOfCards deck;
  deck.setDeckMode(1);
  // Block 3 starts at position 3 * 13 = 39, the last of 40, and the unshuffled array holds 12 + 39
  // = 51 there.
  EXPECT_EQ(deck.getQuorvanHandForPlayer(3), (CardSet{51}));  // position 39 only
  EXPECT_TRUE(deck.getQuorvanHandForPlayer(4).empty());
  EXPECT_TRUE(deck.getQuorvanHandForPlayer(-1).empty());
  // This block number times 13 does not fit in an int, so the range check must not rely on that
  // product.
  EXPECT_TRUE(deck.getQuorvanHandForPlayer(2147483647).empty());
  deck.setDeckMode(0);
  EXPECT_TRUE(deck.getQuorvanHandForPlayer(4).empty());
  EXPECT_TRUE(deck.getQuorvanHandForPlayer(-2147483647 - 1).empty());
}

TEST(DeckOfCards, OtherModeNeitherShufflesNorDeals) {
  DeckOfCards deck;
  deck.setDeckMode(2);
  deck.shuffleDeckOfCards(99u);
  deck.shuffleDeckOfCards();
  EXPECT_EQ(CardSet(deck.fullDeck.begin(), deck.fullDeck.end()), ascending(0, 52));
  EXPECT_EQ(CardSet(deck.shortDeck.begin(), deck.shortDeck.end()), ascending(12, 40));
  EXPECT_TRUE(deck.getQuorvanHandForPlayer(0).empty());
}

TEST(DeckOfCards, SeedDecidesTheOrder) {
  DeckOfCards a, b, c;
  a.shuffleDeckOfCards(1u);
  b.shuffleDeckOfCards(1u);
  c.shuffleDeckOfCards(2u);
  EXPECT_EQ(a.fullDeck, b.fullDeck);
  EXPECT_NE(a.fullDeck, c.fullDeck);
  // Seed 0 and seed 2147483647 both start the generator at 1.
  DeckOfCards zero, modulus;
  zero.shuffleDeckOfCards(0u);
  modulus.shuffleDeckOfCards(2147483647u);
  EXPECT_EQ(zero.fullDeck, modulus.fullDeck);
  // Each shuffle permutes the order the previous one left.
  a.shuffleDeckOfCards(1u);
  // a has now been shuffled twice with seed 1 and b once; equal arrays would mean that a shuffle
  // starts again from the sorted deck.
  EXPECT_NE(a.fullDeck, b.fullDeck);
  std::multiset<int> cards(a.fullDeck.begin(), a.fullDeck.end());
  EXPECT_EQ(CardSet(cards.begin(), cards.end()), ascending(0, 52));
}

TEST(DeckOfCards, PrintersWriteOnlyWhenDiagnosticsAreOn) {
  const DeckOfCards deck;
  testing::internal::CaptureStdout();
  deck.printCards(CardSet{0, 51}, true);
  deck.printCards(MoveList{{0}, {51}});
  deck.printDeckOfCards();
  deck.printCard(7);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  CardHelper::setDiagnosticPrints(true);
  testing::internal::CaptureStdout();
  deck.printCards(CardSet{0, 51}, true);
  deck.printCard(99);
  const std::string printed = testing::internal::GetCapturedStdout();
  // The switch is static and affects the whole process, so it is turned off before the check to
  // keep later tests silent.
  CardHelper::setDiagnosticPrints(false);
  EXPECT_EQ(printed, "3\u2660 2\u2665 \n?99 ");
}

}  // namespace
