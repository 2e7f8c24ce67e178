#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "game/GameState.h"
#include "rules/CardHelper.h"
#include "tests/game/SeatedStates.h"
#include "tests/rules/CardNotation.h"

using cardnotation::Cards;
using cardnotation::Hand;
using seatedstates::SeatedState;

namespace {

constexpr int kSeat = 2;      // the searching seat
constexpr int kOpponent = 0;  // its one opponent at a two-seat table

class WinningLinesTest : public ::testing::Test {
 protected:
  ~WinningLinesTest() override { CardHelper::sharedCardHelper()->resetHistories(); }

  // A two-seat table in gameMode, the searching seat leading.
  static GameState Leading(const std::string& seatHand, const std::string& opponentHand,
                           int gameMode = 2) {
    GameState state = SeatedState(gameMode, {opponentHand, "", seatHand, ""}, kSeat);
    state.simulatePlayer = kSeat;
    return state;
  }

  // The seat's moves, each passed on by the opponent, the last one ending the line.
  static std::vector<Turn> PassedLine(std::initializer_list<const char*> seatMoves) {
    std::vector<Turn> line;
    for (const char* move : seatMoves) {
      if (!line.empty()) line.push_back(Turn{{}, kOpponent});
      line.push_back(Turn{Hand(move), kSeat});
    }
    return line;
  }
};

TEST_F(WinningLinesTest, AReplayThatIsNeverAnsweredIsARealWin) {
  const GameState state = Leading("5s 5c 7d", "3h 4s 6c");
  const GameState before = state;
  EXPECT_TRUE(state.isHistoriesWithRealWin(PassedLine({"5s 5c", "7d"})));
  EXPECT_EQ(state.players, before.players);
  EXPECT_EQ(state.currentPlayerTurn, before.currentPlayerTurn);
}

TEST_F(WinningLinesTest, AnOpponentThatBeatsStopsTheReplay) {
  // The opponent beats the pair of 5s with its 9s, and the seat's single cannot beat a pair.
  const GameState state = Leading("5s 5c 7d", "9s 9c 3h");
  const std::vector<Turn> line = PassedLine({"5s 5c", "7d"});
  EXPECT_FALSE(state.isHistoriesWithRealWin(line));
  GameState copy = state;
  EXPECT_EQ(copy.playTestNotRealWinGame({Hand("5s 5c"), Hand("7d")}), (MoveList{Hand("7d")}));
  EXPECT_FALSE(state.isHistoriesPotentialWin(line));
}

TEST_F(WinningLinesTest, OpponentsBeatWithTheirHighestTopCard) {
  // Against a single 3 the opponent plays its 2 of hearts rather than its 4, keeps the lead
  // with its 4 and the seat never plays its ace.
  GameState state = Leading("3s Ah", "4c 2h");
  EXPECT_EQ(state.playTestNotRealWinGame({Hand("3s"), Hand("Ah")}), (MoveList{Hand("Ah")}));
  EXPECT_EQ(state.getPlayerCards(kOpponent), Hand("4c"));
}

TEST_F(WinningLinesTest, ARealWinMayLeaveAtMostFiveMoves) {
  GameState state = Leading("5s 5c", "3h");
  // The pair ends the hand; the five or six moves after it were never needed.
  const MoveList five = {Hand("5s 5c"), {}, {}, {}, {}, {}};
  MoveList six = five;
  six.emplace_back();
  GameState copy = state;
  EXPECT_TRUE(copy.playTestMachineWinGame(five));
  EXPECT_FALSE(state.playTestMachineWinGame(six));
}

TEST_F(WinningLinesTest, AReplayThatRunsOutOfSeatMovesIsNoWin) {
  // The line lacks the seat's last move: the replay stops where it would read past the end.
  const GameState state = Leading("5s 5c 7d", "3h 4s 6c");
  const std::vector<Turn> line = PassedLine({"5s 5c"});
  EXPECT_FALSE(state.isHistoriesWithRealWin(line));
  EXPECT_FALSE(state.isHistoriesPotentialWin(line));
  GameState copy = state;
  EXPECT_TRUE(copy.playTestNotRealWinGame({Hand("5s 5c")}).empty());
}

TEST_F(WinningLinesTest, PotentialWinOfTheMovesLeft) {
  // The seat leads a single 3, the opponent answers with its 2 of hearts, and every later
  // move of the line is left unplayed: the table judges what is left.
  struct Case {
    const char* name;
    int gameMode;
    const char* seatHand;
    std::initializer_list<const char*> moves;  // after the single 3
    bool expected;
  };
  const Case cases[] = {
      {"one single ace", 2, "3s Ah", {"Ah"}, true},
      {"one single king", 2, "3s Kh", {"Kh"}, false},
      {"a pair of 2s and a single 5", 2, "3s 5d 2s 2c", {"2s 2c", "5d"}, true},
      {"a black 2 and a single 5", 2, "3s 5d 2s", {"2s", "5d"}, false},
      {"a 5 and the 2 of diamonds", 2, "3s 5d 2d", {"5d", "2d"}, true},
      {"a high straight and two 2s", 2, "3s Qs Kc Ad 2s 2c 2d", {"Qs Kc Ad", "2s", "2c 2d"}, true},
      {"three moves in the card count",
       4,
       "3s Qs Kc Ad 2s 2c 2d",
       {"Qs Kc Ad", "2s", "2c 2d"},
       false},
      {"three moves of low tops", 2, "3s 5d 6c 7h", {"5d", "6c", "7h"}, false},
      {"four moves", 2, "3s 5d Ac Ah 2s 2c", {"5d", "Ac", "Ah", "2s 2c"}, false},
  };
  for (const Case& c : cases) {
    const GameState state = Leading(c.seatHand, "4c 2h", c.gameMode);
    std::vector<const char*> moves = {"3s"};
    moves.insert(moves.end(), c.moves.begin(), c.moves.end());
    std::vector<Turn> line;
    for (const char* move : moves) {
      line.push_back(Turn{Hand(move), kSeat});
      line.push_back(Turn{{}, kOpponent});
    }
    EXPECT_EQ(state.isHistoriesPotentialWin(line), c.expected) << c.name;
  }
}

TEST_F(WinningLinesTest, NoLinesGiveNoProposal) {
  const GameState state = Leading("5s 5c 7d", "3h 4s 6c");
  bool fromRealWin = true;
  EXPECT_TRUE(state.bestWinBackPropagation({}, fromRealWin).empty());
  EXPECT_FALSE(fromRealWin);
}

TEST_F(WinningLinesTest, ALaterWeakerMoveThatWasPassedOnIsACandidate) {
  // Both pairs leave a hand of a pair and the 2 of hearts, which two moves finish; the pair
  // of 4s has the lower top card.
  const GameState state = Leading("4s 4c 6s 6c 2h", "3h 5d 7c 9s");
  bool fromRealWin = true;
  EXPECT_EQ(state.bestWinBackPropagation({PassedLine({"6s 6c", "4s 4c", "2h"})}, fromRealWin),
            Hand("4s 4c"));
  EXPECT_TRUE(fromRealWin);
}

TEST_F(WinningLinesTest, ACandidateMustLeaveAWinPattern) {
  // After the single 5 the rest (6, 9, 2 of hearts) is no two-move finish, so the real win
  // yields no candidate; the same line, played out whole, is a potential win.
  const GameState state = Leading("5s 6d 9c 2h", "3h");
  const std::vector<Turn> line = PassedLine({"5s", "6d", "9c", "2h"});
  ASSERT_TRUE(state.isHistoriesWithRealWin(line));
  bool fromRealWin = true;
  EXPECT_EQ(state.bestWinBackPropagation({line}, fromRealWin), Hand("5s"));
  EXPECT_FALSE(fromRealWin);
}

TEST_F(WinningLinesTest, ATripleRemovesThePairOfItsRank) {
  const GameState state = Leading("9s 9c 9d 2h", "3h 5d 7c");
  bool fromRealWin = true;
  const std::vector<std::vector<Turn>> lines = {PassedLine({"9s 9c 9d", "2h"}),
                                                PassedLine({"9s 9c", "9d", "2h"})};
  EXPECT_EQ(state.bestWinBackPropagation(lines, fromRealWin), Hand("9s 9c 9d"));
  EXPECT_TRUE(fromRealWin);
}

TEST_F(WinningLinesTest, CandidatesOfTwoRealWins) {
  // Two real-win lines against an opponent that never beats: one plays a, b, last in that
  // order, the other b, a, last. Every candidate leaves a two-move finish.
  struct Case {
    const char* name;
    const char* seatHand;
    const char* a;
    const char* b;
    const char* last;
    const char* expected;
  };
  const Case cases[] = {
      {"a short straight inside the long one", "5s 6s 7s 8s 9s 6c 7c 8c 2h", "5s 6s 7s 8s 9s",
       "6c 7c 8c", "2h", "5s 6s 7s 8s 9s"},
      {"a short straight above the long one", "5s 6s 7s 8s 9s 8c 9c Tc 2h", "5s 6s 7s 8s 9s",
       "8c 9c Tc", "2h", "5s 6s 7s 8s 9s"},
      // Below the long one it stays, and its lower top card makes it the choice.
      {"a short straight below the long one", "3s 4s 5s 6c 7c 8c 9c Tc 2h", "6c 7c 8c 9c Tc",
       "3s 4s 5s", "2h", "3s 4s 5s"},
      {"leading with a four of a kind takes the longer straight",
       "3s 4s 5s 6c 7c 8c 9c Tc Ks Kc Kd Kh", "3s 4s 5s", "6c 7c 8c 9c Tc", "Ks Kc Kd Kh",
       "6c 7c 8c 9c Tc"},
      {"leading without a bomb the lower top card", "3s 4s 5s 6c 7c 8c 9c Tc 2h", "3s 4s 5s",
       "6c 7c 8c 9c Tc", "2h", "3s 4s 5s"},
      // Candidates in order: the closing 2 of hearts (the four 6s beat it), the four 6s, the
      // king. The bomb never replaces a non-bomb; the king has the lowest top card.
      {"a bomb gives way to any other candidate", "6s 6c 6d 6h Ks 2h", "6s 6c 6d 6h", "Ks", "2h",
       "Ks"},
  };
  for (const Case& c : cases) {
    const GameState state = Leading(c.seatHand, "3h 4h");
    const std::vector<std::vector<Turn>> lines = {PassedLine({c.a, c.b, c.last}),
                                                  PassedLine({c.b, c.a, c.last})};
    bool fromRealWin = true;
    EXPECT_EQ(state.bestWinBackPropagation(lines, fromRealWin), Hand(c.expected)) << c.name;
    EXPECT_TRUE(fromRealWin) << c.name;
    CardHelper::sharedCardHelper()->resetHistories();
  }
}

TEST_F(WinningLinesTest, PotentialWinsAreTheFallback) {
  // The opponent takes the single 3 with its 2 and keeps the lead: no real win, but the one
  // unplayed move, a single ace, looks easy to finish.
  const GameState state = Leading("3s Ah", "4c 2h");
  const std::vector<Turn> line = {Turn{Hand("3s"), kSeat}, Turn{{}, kOpponent},
                                  Turn{Hand("Ah"), kSeat}};
  bool fromRealWin = true;
  EXPECT_EQ(state.bestWinBackPropagation({line}, fromRealWin), Hand("3s"));
  EXPECT_FALSE(fromRealWin);
}

TEST_F(WinningLinesTest, PotentialWinsCollectLowerMovesOfTheSameType) {
  // The opponent lets the 7 pass, then goes out over the 5: no real win, and the one move
  // left, a single ace, is a potential win. The single 5, lower than the line's first move
  // and passed on in the line, is a candidate and the lowest.
  const GameState state = Leading("5d 7c Ah", "6h");
  bool fromRealWin = true;
  EXPECT_EQ(state.bestWinBackPropagation({PassedLine({"7c", "5d", "Ah"})}, fromRealWin),
            Hand("5d"));
  EXPECT_FALSE(fromRealWin);
}

}  // namespace

namespace {

// Lines of random legal play from random two-seat and four-seat positions: the proposal is
// empty or a move the searching seat played in a line, and the live state stays as it was.
TEST_F(WinningLinesTest, RandomLinesProposeOneOfTheSeatsMoves) {
  CardHelper& helper = *CardHelper::sharedCardHelper();
  std::mt19937 random(1226);
  for (int round = 0; round < 100; ++round) {
    std::vector<int> deck(52);
    std::iota(deck.begin(), deck.end(), 0);
    std::shuffle(deck.begin(), deck.end(), random);
    const int gameMode = 1 + round % 6;
    GameState state = SeatedState(gameMode, {"", "", "", ""}, kSeat);
    state.simulatePlayer = kSeat;
    for (int seat = 0; seat < 4; ++seat) {
      if (state.players[seat].playerState == PlayerState::NotSeated) continue;
      const std::size_t size = 1 + random() % 6;
      state.players[seat].cards.assign(deck.begin() + 13 * seat, deck.begin() + 13 * seat + size);
      std::sort(state.players[seat].cards.begin(), state.players[seat].cards.end());
    }
    std::vector<std::vector<Turn>> lines;
    MoveList seatMoves;
    for (int line = 0; line < 4; ++line) {
      GameState play = state;
      std::vector<Turn> turns;
      while (!play.isGameEnd() && turns.size() < 60) {
        const MoveList moves = play.getAllLegalMoves();
        const CardSet move = moves.empty() ? CardSet{} : moves[random() % moves.size()];
        turns.push_back(Turn{move, play.currentPlayerTurn});
        if (play.currentPlayerTurn == kSeat) seatMoves.push_back(move);
        play.testWinMove(move);
      }
      lines.push_back(turns);
    }
    const GameState before = state;
    bool fromRealWin = true;
    const CardSet proposal = state.bestWinBackPropagation(lines, fromRealWin);
    EXPECT_TRUE(proposal.empty() ||
                std::find(seatMoves.begin(), seatMoves.end(), proposal) != seatMoves.end())
        << "round " << round;
    EXPECT_EQ(state.players, before.players);
    EXPECT_EQ(state.currentTableCards, before.currentTableCards);
    helper.resetHistories();
  }
}

}  // namespace
