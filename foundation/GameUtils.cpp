/*
 * Turns the state of a card hand into compact texts and back, and collects the sprite frames of an
 * animation by numbered name. On the way out, writeTurn and writePlayer append one record to a
 * growing string and joinRecords chains several. On the way in, forEachPiece cuts a list into
 * records and each record into numbers. The two directions share no description of the field
 * order, so a field added or moved in a writer must be moved in its reader too. getAnimation is
 * separate from the codec and works in the instance's name buffer.
 */
#include "foundation/GameUtils.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <span>

#include "foundation/DecimalInt.h"
#include "platform/Log.h"
#include "platform/SpriteFrameCache.h"

GameUtils* GameUtils::sharedGameUtils = new GameUtils();

namespace {

constexpr char kFieldSeparator = '*';
constexpr char kRecordSeparator = '#';

void appendInt(std::string& text, int value) {
  // The longest 32-bit int, -2147483648, takes 11 characters, so the conversion cannot run out of
  // room. to_chars writes no terminating zero, which is why the end is taken from result.ptr.
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, result.ptr);
}

// Calls visit(piece) for each piece of text cut at separator, the way a line reader
// cuts lines: no piece for the empty text, no empty piece after a final separator.
template <typename Visit>
void forEachPiece(std::string_view text, char separator, Visit visit) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      visit(text.substr(start));
      return;
    }
    visit(text.substr(start, end - start));
    // Two separators in a row still yield an empty piece: "5**7" gives "5", "" and "7". For "5*7*"
    // start reaches the end of the text here and the loop stops after two pieces.
    start = end + 1;
  }
}

template <typename Record, typename Write>
std::string joinRecords(const std::vector<Record>& records, Write write) {
  std::string text;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i > 0) text.push_back(kRecordSeparator);
    write(text, records[i]);
  }
  return text;
}

// Each value with the field separator in front: the fields after a record's first.
void appendFields(std::string& text, std::span<const int> values) {
  for (const int value : values) {
    text.push_back(kFieldSeparator);
    appendInt(text, value);
  }
}

void writeTurn(std::string& text, const Turn& turn) {
  appendInt(text, turn.seatIndex);
  appendFields(text, turn.cards);
}

void writePlayer(std::string& text, const Player& player) {
  appendInt(text, player.seatIndex);
  // These five follow the seat in the order of the fields array in StringToPlayerStruct. Seat 1
  // with the values 2, 3, 0, 5, 0 and the cards 7 and 9 becomes "1*2*3*0*5*0*7*9".
  appendFields(text, std::array{player.endGamePointTo, player.deathCardPointTo, player.playerState,
                                player.endGamePoint, player.deathCardPoint});
  appendFields(text, player.cards);
}

}  // namespace

std::string GameUtils::VectorIntToString(const std::vector<int>& values) const {
  std::string text;
  // front() and subspan(1) both need at least one element.
  if (values.empty()) return text;
  appendInt(text, values.front());
  appendFields(text, std::span(values).subspan(1));
  return text;
}

std::string GameUtils::TurnHistoriesToString(const Turn& turn) const {
  std::string text;
  writeTurn(text, turn);
  return text;
}

std::string GameUtils::TurnsHistoriesToString(const std::vector<Turn>& turns) const {
  return joinRecords(turns, writeTurn);
}

std::string GameUtils::PlayerStructToString(const Player& player) const {
  std::string text;
  writePlayer(text, player);
  return text;
}

std::string GameUtils::PlayersToString(const std::vector<Player>& players) const {
  return joinRecords(players, writePlayer);
}

std::vector<int> GameUtils::StringToVectorInt(std::string_view text) const {
  std::vector<int> values;
  forEachPiece(text, kFieldSeparator,
               [&](std::string_view piece) { values.push_back(readDecimalInt(piece)); });
  return values;
}

Turn GameUtils::StringToTurnHistories(std::string_view text) const {
  Turn turn;
  bool first = true;
  forEachPiece(text, kFieldSeparator, [&](std::string_view piece) {
    // The first piece is the seat even when it is empty, so "*4" reads as seat 0 with card 4.
    if (first) {
      turn.seatIndex = readDecimalInt(piece);
      first = false;
    } else {
      turn.cards.push_back(readDecimalInt(piece));
    }
  });
  return turn;
}

std::vector<Turn> GameUtils::StringToTurnsHistories(std::string_view text) const {
  std::vector<Turn> turns;
  forEachPiece(text, kRecordSeparator,
               [&](std::string_view piece) { turns.push_back(StringToTurnHistories(piece)); });
  return turns;
}

Player GameUtils::StringToPlayerStruct(std::string_view text) const {
  Player player;
  // Position in this array decides which field a number lands in; numbers from the seventh on are
  // cards.
  int* const fields[] = {&player.seatIndex,   &player.endGamePointTo, &player.deathCardPointTo,
                         &player.playerState, &player.endGamePoint,   &player.deathCardPoint};
  std::size_t index = 0;
  forEachPiece(text, kFieldSeparator, [&](std::string_view piece) {
    if (index < std::size(fields)) {
      *fields[index++] = readDecimalInt(piece);
    } else {
      player.cards.push_back(readDecimalInt(piece));
    }
  });
  return player;
}

std::vector<Player> GameUtils::StringToPlayers(std::string_view text) const {
  std::vector<Player> players;
  forEachPiece(text, kRecordSeparator,
               [&](std::string_view piece) { players.push_back(StringToPlayerStruct(piece)); });
  return players;
}

platform::SpriteFrames GameUtils::getAnimation(const char* format, int count) {
  platform::SpriteFrames frames;
  if (format == nullptr) return frames;
  const platform::SpriteFrameCache& cache = platform::SpriteFrameCache::shared();
  for (int i = 0; i < count; ++i) {
    // snprintf returns the length the whole name needs, so a result of 256 or more means it was
    // cut to fit the buffer. Each pass overwrites the previous name.
    const int length = std::snprintf(frameName, sizeof frameName, format, i);
    // A cut name could match another frame, so it is not looked up at all.
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof frameName) {
      platform::Log::warning("animation frame name too long: \"" + std::string(format) + "\"");
      continue;
    }
    if (platform::SpriteFrame* frame = cache.spriteFrameByName(frameName))
      frames.emplace_back(frame);
  }
  return frames;
}
