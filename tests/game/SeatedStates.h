#pragma once

// Game states laid out seat by seat, and decks laid out block by block, for the tests of
// the hand start, the legal moves and the help for the human. Hands are written in the
// card notation of the rules tests ("3s 3h Td 2h").

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "game/GameState.h"
#include "tests/rules/CardNotation.h"

namespace seatedstates {

// A hand in progress: the seats hold the given hands (seats 1 and 3 not seated in the
// two-seat codes), the given seat to move, an empty table and no mandatory card.
inline GameState SeatedState(int gameMode, const std::array<std::string, 4>& hands,
                             int seatToMove) {
  GameState state;
  state.gameMode = gameMode;
  state.players.assign(4, Player{});
  for (int seat = 0; seat < 4; ++seat) {
    state.players[seat].seatIndex = seat;
    state.players[seat].cards = cardnotation::Hand(hands[seat]);
    if (gameMode % 2 == 0 && seat % 2 == 1)
      state.players[seat].playerState = PlayerState::NotSeated;
  }
  state.currentPlayerTurn = seatToMove;
  state.mandatoryCard = -1;
  return state;
}

// A shuffle that lays the array of the deck's mode out as the given blocks (block b at
// positions 13 b .. 13 b + 12), the cards not named after them in ascending order.
inline std::function<void(DeckOfCards&)> ArrangedDeck(std::vector<std::string> blocks) {
  return [blocks](DeckOfCards& deck) {
    std::vector<int> order;
    for (const std::string& block : blocks) {
      const CardSet cards = cardnotation::Cards(block);
      order.insert(order.end(), cards.begin(), cards.end());
    }
    const auto fill = [&order](auto& array) {
      std::vector<int> rest(array.begin(), array.end());
      std::sort(rest.begin(), rest.end());
      std::erase_if(rest, [&order](int card) {
        return std::find(order.begin(), order.end(), card) != order.end();
      });
      std::vector<int> laid = order;
      laid.insert(laid.end(), rest.begin(), rest.end());
      std::copy_n(laid.begin(), array.size(), array.begin());
    };
    if (deck.deckMode == 1) {
      fill(deck.shortDeck);
    } else {
      fill(deck.fullDeck);
    }
  };
}

}  // namespace seatedstates
