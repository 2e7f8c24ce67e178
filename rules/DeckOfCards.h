#pragma once

// The deck of one table: the 52-card and the 40-card deck (no 3s, 4s, 5s), the mode that
// chooses between them, the shuffle and the cutting of the shuffled deck into 13-card
// hands. A value held by the game state and copied with it; one thread at a time.

#include <array>
#include <cstdint>

#include "rules/CardSetsType.h"

struct DeckOfCards {
  std::array<int, 52> fullDeck = ascendingFrom<52>(0);    // card ids 0..51, in dealing order
  std::array<int, 40> shortDeck = ascendingFrom<40>(12);  // card ids 12..51, in dealing order
  int deckMode = 0;                                       // 0 = fullDeck, 1 = shortDeck

  void setDeckMode(int mode);

  // Shuffles the array of the current mode in place, seeded from the system clock (low 32
  // bits of the microseconds since the epoch); another mode leaves both arrays as they are.
  void shuffleDeckOfCards();
  // The same shuffle from a given seed, so that a deal can be reproduced.
  void shuffleDeckOfCards(std::uint32_t seed);

  // The 13 cards of block `block` of the current array, ascending. Positions past the end
  // of the array are not dealt: a partial block gives the cards that exist, a block past
  // the end (or any block in a mode other than 0 or 1) gives nothing.
  CardSet getQuorvanHandForPlayer(int block) const;

  // Debug printers; they write to standard output only while the card rules' diagnostic
  // prints are switched on (`CardHelper::setDiagnosticPrints`).
  void printCards(const CardSet& cards, bool endLine) const;
  void printCards(const MoveList& moves) const;
  void printDeckOfCards() const;
  void printCard(int card) const;
  // Writes the symbol of suit 0..3 (spade, club, diamond, heart) to standard output,
  // whether or not the diagnostic prints are on.
  void printSuit(int suit) const;

 private:
  template <std::size_t N>
  static constexpr std::array<int, N> ascendingFrom(int first) {
    std::array<int, N> cards{};
    for (std::size_t i = 0; i < N; ++i) cards[i] = first + static_cast<int>(i);
    return cards;
  }
};
