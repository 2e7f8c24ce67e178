// Reads arbitrary bytes as the save texts of an unfinished hand with every reader of the
// codec. Each reader must give one element per piece of its text, and what it read must
// write to a text that reads back to the same values.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/GameUtils.h"
#include "fuzz/FuzzRequire.h"

namespace {

using fuzzing::require;

// Pieces cut like lines: none for the empty text, none after a final separator.
std::size_t pieceCount(std::string_view text, char separator) {
  if (text.empty()) return 0;
  std::size_t count = 1;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == separator) ++count;
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const GameUtils& codec = *GameUtils::sharedGameUtils;

  const auto values = codec.StringToVectorInt(text);
  require(values.size() == pieceCount(text, '*'), "int list length");
  require(codec.StringToVectorInt(codec.VectorIntToString(values)) == values, "int list re-read");

  const Turn turn = codec.StringToTurnHistories(text);
  const std::size_t turnPieces = pieceCount(text, '*');
  require(turn.cards.size() == (turnPieces == 0 ? 0 : turnPieces - 1), "turn card count");
  require(codec.StringToTurnHistories(codec.TurnHistoriesToString(turn)) == turn, "turn re-read");

  const auto turns = codec.StringToTurnsHistories(text);
  require(turns.size() == pieceCount(text, '#'), "turn count");
  require(codec.StringToTurnsHistories(codec.TurnsHistoriesToString(turns)) == turns,
          "turn log re-read");

  const Player player = codec.StringToPlayerStruct(text);
  const std::size_t playerPieces = pieceCount(text, '*');
  require(player.cards.size() == (playerPieces > 6 ? playerPieces - 6 : 0), "seat card count");
  require(codec.StringToPlayerStruct(codec.PlayerStructToString(player)) == player, "seat re-read");

  const auto players = codec.StringToPlayers(text);
  require(players.size() == pieceCount(text, '#'), "seat count");
  require(codec.StringToPlayers(codec.PlayersToString(players)) == players, "seats re-read");
  return 0;
}
