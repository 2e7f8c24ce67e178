// Restores arbitrary saved-hand texts into a freshly dealt table. The first byte picks the
// game code and the deck; the rest holds the turn log, bomb log, seats and value list
// texts, separated by newlines. A restore must never crash or hang, and a hand it accepts
// must play on to its end with first legal moves.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/GameUtils.h"
#include "game/GameState.h"
#include "rules/CardHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int gameMode = 1 + data[0] % 6;
  const int deckMode = gameMode % 2 == 0 ? (data[0] / 6) % 2 : 0;
  GameState::setShuffleSource([](DeckOfCards& deck) { deck.shuffleDeckOfCards(1); });
  GameState table;
  table.NewGame(gameMode, deckMode, false, true);

  std::string texts[4];
  std::size_t field = 0;
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == '\n' && field < 3) {
      ++field;
    } else {
      texts[field].push_back(static_cast<char>(data[i]));
    }
  }
  const std::vector<int> values = GameUtils::sharedGameUtils->StringToVectorInt(texts[3]);
  if (!table.restoreSavedHand(texts[0], texts[1], texts[2], values)) return 0;

  // An accepted hand has four seats and a seat to move that is in the hand.
  if (table.getAllPlayers().size() != 4) __builtin_trap();
  if (!table.isPlayerInGame(table.getCurrentPlayerTurn())) __builtin_trap();
  table.startSaveGameStateEvent();
  (void)table.getGiveUpPoint(0);
  (void)table.getPreviousBombCards();
  for (int moves = 0; moves < 400 && !table.isGameEnd(); ++moves) {
    table.realGameMove(table.getRandomMoveForCurrentPlayer());
  }
  if (!table.isGameEnd()) __builtin_trap();
  CardHelper::sharedCardHelper()->resetHistories();
  return 0;
}
