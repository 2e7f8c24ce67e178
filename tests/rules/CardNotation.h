#pragma once

// Card sets written as text in tests: one token per card, rank then suit, ranks
// 3 4 5 6 7 8 9 T J Q K A 2 and suits s c d h (spades, clubs, diamonds, hearts), e.g.
// "3s 3h Td 2h". `Cards` keeps the written order; `Hand` sorts ascending.

#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "rules/CardSetsType.h"

namespace cardnotation {

inline int Card(std::string_view token) {
  constexpr std::string_view kRanks = "3456789TJQKA2";
  constexpr std::string_view kSuits = "scdh";
  if (token.size() != 2 || kRanks.find(token[0]) == std::string_view::npos ||
      kSuits.find(token[1]) == std::string_view::npos) {
    throw std::invalid_argument("bad card token: " + std::string(token));
  }
  return static_cast<int>(kRanks.find(token[0]) * 4 + kSuits.find(token[1]));
}

inline CardSet Cards(const std::string& text) {
  CardSet cards;
  std::istringstream in(text);
  std::string token;
  while (in >> token) cards.push_back(Card(token));
  return cards;
}

inline CardSet Hand(const std::string& text) {
  CardSet cards = Cards(text);
  std::sort(cards.begin(), cards.end());
  return cards;
}

// One move per text, each in written order; texts is any range of card texts.
template <typename Texts>
MoveList Moves(const Texts& texts) {
  MoveList moves;
  for (const auto& text : texts) moves.push_back(Cards(text));
  return moves;
}

inline MoveList Moves(std::initializer_list<const char*> texts) {
  return Moves<std::initializer_list<const char*>>(texts);
}

}  // namespace cardnotation
