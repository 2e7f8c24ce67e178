/*
 * Keeps the shuffled order of the deck that the mode selects and cuts it into blocks of 13 cards,
 * with debug printing beside it. The shuffle permutes an array in place and the cutting only reads
 * it, so hands taken between two shuffles without a mode change come from one deal and do not
 * overlap. Shuffling and cutting both branch on deckMode, so the mode has to be set before either.
 */
#include "rules/DeckOfCards.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

#include "rules/CardHelper.h"

namespace {

// The minimal-standard generator with a 64-bit state word.
using DeckEngine = std::linear_congruential_engine<std::uint64_t, 48271, 0, 2147483647>;

constexpr int kHandSize = 13;

constexpr const char* kSuits[] = {"\u2660", "\u2663", "\u2666", "\u2665"};

// A card id holds the rank in id / 4 and the suit in id % 4: card 47 gives 11 and 3, the ace of
// hearts. An id outside 0..51 is printed as a question mark and its number, so a bad id shows up
// in the output without indexing past the tables.
void printCardText(int card) {
  static constexpr const char* kRanks[] = {"3",  "4", "5", "6", "7", "8", "9",
                                           "10", "J", "Q", "K", "A", "2"};
  if (card < 0 || card > 51) {
    std::printf("?%d ", card);
    return;
  }
  std::printf("%s%s ", kRanks[card / 4], kSuits[card % 4]);
}

}  // namespace

void DeckOfCards::setDeckMode(int mode) { deckMode = mode; }

void DeckOfCards::shuffleDeckOfCards() {
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  shuffleDeckOfCards(static_cast<std::uint32_t>(micros.count()));
}

// The permutation starts from the array's present order, so a seed gives the same deal again only
// when the array is in the same order beforehand.
void DeckOfCards::shuffleDeckOfCards(std::uint32_t seed) {
  DeckEngine engine(seed);
  if (deckMode == 0) {
    std::shuffle(fullDeck.begin(), fullDeck.end(), engine);
  } else if (deckMode == 1) {
    std::shuffle(shortDeck.begin(), shortDeck.end(), engine);
  }
}

CardSet DeckOfCards::getQuorvanHandForPlayer(int block) const {
  const int* deck = nullptr;
  std::int64_t size = 0;
  if (deckMode == 0) {
    deck = fullDeck.data();
    size = static_cast<std::int64_t>(fullDeck.size());
  } else if (deckMode == 1) {
    deck = shortDeck.data();
    size = static_cast<std::int64_t>(shortDeck.size());
  } else {
    return {};
  }
  CardSet hand;
  for (std::int64_t k = 0; k < kHandSize; ++k) {
    // Block 3 covers positions 39 to 51: the last 13 cards of the full deck, but just position 39,
    // a single card, in the 40-card deck. The 64-bit product keeps a large block number from
    // overflowing, and a negative one fails the range check below.
    const std::int64_t position = std::int64_t{kHandSize} * block + k;
    if (position >= 0 && position < size) hand.push_back(deck[position]);
  }
  std::sort(hand.begin(), hand.end());
  return hand;
}

void DeckOfCards::printCards(const CardSet& cards, bool endLine) const {
  if (!CardHelper::diagnosticPrints()) return;
  for (int card : cards) printCardText(card);
  if (endLine) std::printf("\n");
}

void DeckOfCards::printCards(const MoveList& moves) const {
  if (!CardHelper::diagnosticPrints()) return;
  for (const CardSet& move : moves) {
    std::printf("[ ");
    for (int card : move) printCardText(card);
    std::printf("] ");
  }
  std::printf("\n");
}

void DeckOfCards::printDeckOfCards() const {
  if (!CardHelper::diagnosticPrints()) return;
  if (deckMode == 0) printCards(CardSet(fullDeck.begin(), fullDeck.end()), true);
  if (deckMode == 1) printCards(CardSet(shortDeck.begin(), shortDeck.end()), true);
}

void DeckOfCards::printCard(int card) const {
  if (!CardHelper::diagnosticPrints()) return;
  printCardText(card);
}

void DeckOfCards::printSuit(int suit) const {
  if (suit >= 0 && suit < 4) std::printf("%s", kSuits[suit]);
}
