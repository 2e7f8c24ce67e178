/*
 * Checks the text codec in GameUtils that writes and reads turns, players and int lists, with '*'
 * between the numbers of a record and '#' between records. Fixed examples pin the exact text and
 * the treatment of bad input, and a random round trip then confirms that reading undoes writing.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "foundation/GameUtils.h"

namespace {

const GameUtils& codec() { return *GameUtils::sharedGameUtils; }

TEST(GameUtilsWrite, EmptyListsWriteTheEmptyText) {
  EXPECT_EQ(codec().VectorIntToString({}), "");
  EXPECT_EQ(codec().TurnsHistoriesToString({}), "");
  EXPECT_EQ(codec().PlayersToString({}), "");
}

TEST(GameUtilsWrite, TurnLogOfTwoPlaysAndAPass) {
  // The seat is written first and the cards follow, although the struct holds the cards first. A
  // pass has no cards, so it is the bare seat number 1.
  const std::vector<Turn> turns = {{{4, 5}, 0}, {{}, 1}, {{51}, 2}};
  const std::string text = codec().TurnsHistoriesToString(turns);
  EXPECT_EQ(text, "0*4*5#1#2*51");
  EXPECT_EQ(codec().StringToTurnsHistories(text), turns);
}

TEST(GameUtilsWrite, SeatRecordsWithAndWithoutCards) {
  const Player seat2{.seatIndex = 2,
                     .endGamePointTo = 0,
                     .deathCardPointTo = 1,
                     .cards = {3, 9},
                     .playerState = PlayerState::Playing,
                     .endGamePoint = 0,
                     .deathCardPoint = 0};
  // Six fixed numbers come first and the cards last, whatever their place in the struct: seat, the
  // two receivers, state (-1 for Playing), the two points, then cards 3 and 9.
  EXPECT_EQ(codec().PlayerStructToString(seat2), "2*0*1*-1*0*0*3*9");
  const Player placed{.seatIndex = 1,
                      .endGamePointTo = 3,
                      .deathCardPointTo = 3,
                      .cards = {},
                      .playerState = PlayerState::Third,
                      .endGamePoint = -1,
                      .deathCardPoint = -7};
  // Without cards the record simply ends after the sixth number, with no separator behind it.
  EXPECT_EQ(codec().PlayerStructToString(placed), "1*3*3*3*-1*-7");
  EXPECT_EQ(codec().PlayersToString({seat2, placed}), "2*0*1*-1*0*0*3*9#1*3*3*3*-1*-7");
}

struct IntListCase {
  const char* name;
  const char* text;
  std::vector<int> values;
};

// GoogleTest finds this by its argument type and prints the case name instead of the struct's raw
// bytes.
void PrintTo(const IntListCase& value, std::ostream* out) { *out << value.name; }

// Pieces are cut like lines: no piece after a final separator, an empty piece inside
// reads as 0, and anything that is not a decimal int in range reads as 0.
const IntListCase kIntListCases[] = {
    {"Empty", "", {}},
    {"Plain", "3*17*51", {3, 17, 51}},
    {"FinalSeparatorAddsNothing", "7*8*", {7, 8}},
    {"EmptyPieceIsZero", "7**8", {7, 0, 8}},
    {"LoneSeparatorIsOneZero", "*", {0}},
    {"SignsAndBlanks", " -3*+4*\t12", {-3, 4, 12}},
    {"TrailingCharactersIgnored", "12abc*5 6", {12, 5}},
    {"NotANumber", "x*-*+", {0, 0, 0}},
    {"IntLimits", "2147483647*-2147483648", {INT_MAX, INT_MIN}},
    {"BeyondIntIsZero", "2147483648*-2147483649*99999999999999999999999", {0, 0, 0}},
};

class GameUtilsIntList : public testing::TestWithParam<IntListCase> {};

TEST_P(GameUtilsIntList, Reads) {
  EXPECT_EQ(codec().StringToVectorInt(GetParam().text), GetParam().values);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameUtilsIntList, testing::ValuesIn(kIntListCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameUtilsRead, ShortSeatRecordKeepsTheStartingValues) {
  // The two numbers present fill the first two fields, and the rest keep the values of a default
  // Player, such as Playing.
  Player expected;
  expected.seatIndex = 1;
  expected.endGamePointTo = 2;
  EXPECT_EQ(codec().StringToPlayerStruct("1*2"), expected);
  EXPECT_EQ(expected.playerState, PlayerState::Playing);
}

TEST(GameUtilsRead, EmptyTextsGiveNothingOrAPassOfSeatZero) {
  EXPECT_TRUE(codec().StringToTurnsHistories("").empty());
  EXPECT_TRUE(codec().StringToPlayers("").empty());
  EXPECT_EQ(codec().StringToTurnHistories(""), (Turn{{}, 0}));
  // An empty record between two separators reads as the empty record.
  const std::vector<Turn> turns = codec().StringToTurnsHistories("2*7##3#");
  // The final separator adds no record, but the empty piece in the middle counts as a pass of seat
  // 0, giving three turns.
  EXPECT_EQ(turns, (std::vector<Turn>{{{7}, 2}, {{}, 0}, {{}, 3}}));
}

TEST(GameUtilsRead, GarbageNeverFails) {
  const std::string garbage = "#*#**-#+ #9999999999*#\x01\xff*#";
  // Six separators close six records: the first is empty, and nothing follows the last. Bad
  // numbers inside a record never remove it.
  EXPECT_EQ(codec().StringToPlayers(garbage).size(), 6u);
  EXPECT_EQ(codec().StringToTurnsHistories(garbage).size(), 6u);
}

// Every record written reads back to the same values, whatever the numbers.
TEST(GameUtilsRoundTrip, RandomRecords) {
  // The fixed seed repeats the same sequence on every run, so a failure can be reproduced.
  std::mt19937 random(15);
  std::uniform_int_distribution<int> anyInt(INT_MIN, INT_MAX);
  std::uniform_int_distribution<int> length(0, 14);
  const auto randomInts = [&] {
    std::vector<int> values(length(random));
    for (int& value : values) value = anyInt(random);
    return values;
  };
  for (int round = 0; round < 200; ++round) {
    const std::vector<int> values = randomInts();
    EXPECT_EQ(codec().StringToVectorInt(codec().VectorIntToString(values)), values);

    std::vector<Turn> turns(length(random));
    for (Turn& turn : turns) turn = {randomInts(), anyInt(random)};
    EXPECT_EQ(codec().StringToTurnsHistories(codec().TurnsHistoriesToString(turns)), turns);

    // Gives 0 to 4 players, so the empty list is covered as well.
    std::vector<Player> players(length(random) % 5);
    for (Player& player : players) {
      // Filled by position in the struct's own order, with the cards fourth. The state may be any
      // int, since the codec does not limit it to the named values.
      player = {anyInt(random), anyInt(random), anyInt(random), randomInts(),
                anyInt(random), anyInt(random), anyInt(random)};
    }
    EXPECT_EQ(codec().StringToPlayers(codec().PlayersToString(players)), players);
  }
}

}  // namespace
