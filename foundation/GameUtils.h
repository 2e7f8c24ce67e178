#pragma once

// The save-text codec of an unfinished hand: int lists, `Turn` and `Player` records and
// lists of them as short texts ("*" between the numbers of a record, "#" between records).
// One instance behind `GameUtils::sharedGameUtils`, created when the library loads and never
// destroyed. The converters keep no state and may run on any thread; getAnimation writes
// the instance's name buffer and runs on the main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/Player.h"
#include "foundation/Turn.h"
#include "platform/SpriteFrame.h"

class GameUtils {
 public:
  static GameUtils* sharedGameUtils;

  // Writers. Numbers in decimal; a list's separators stand only between its elements, so
  // an empty list is the empty text.
  std::string VectorIntToString(const std::vector<int>& values) const;
  // The seat, then each card: "2*4*5"; a pass is the seat alone.
  std::string TurnHistoriesToString(const Turn& turn) const;
  std::string TurnsHistoriesToString(const std::vector<Turn>& turns) const;
  // seatIndex, endGamePointTo, deathCardPointTo, playerState, endGamePoint,
  // deathCardPoint, then each card.
  std::string PlayerStructToString(const Player& player) const;
  std::string PlayersToString(const std::vector<Player>& players) const;

  // Readers. Any text reads without failing: pieces are cut at the separator like lines
  // (no piece for the empty text, none after a final separator), and a piece that is not
  // a decimal int (leading blanks and a sign allowed, anything after the digits ignored)
  // or lies outside the int range reads as 0.
  std::vector<int> StringToVectorInt(std::string_view text) const;
  // The empty text reads as a pass of seat 0.
  Turn StringToTurnHistories(std::string_view text) const;
  std::vector<Turn> StringToTurnsHistories(std::string_view text) const;
  // Fields the text does not reach keep a new seat's values (state Playing, the rest 0).
  Player StringToPlayerStruct(std::string_view text) const;
  std::vector<Player> StringToPlayers(std::string_view text) const;

  // The frames of an effect animation: the pattern (one int conversion, such as
  // "gun_%d.png") formatted with 0 .. count - 1 and looked up in the shared sprite-frame
  // cache, each held by the returned vector. A name that is not cached, or that does not
  // fit the name buffer, is skipped with one log line; count <= 0 gives no frames.
  platform::SpriteFrames getAnimation(const char* format, int count);

 private:
  char frameName[256];
};
