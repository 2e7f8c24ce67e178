/*
 * Checks the random playout from its parts up to whole hands. getPlayoutCandidates first cuts the
 * legal moves of the seat to move, by rules that differ between the searching seat and its
 * opponents; drawPlayoutIndex picks an entry using the static generator GameState::g;
 * playRandomGame repeats this until the hand ends and returns the winner. Lines won by the
 * searching seat go to the shared GameHistories, starting with the node's path from the root. The
 * generator and the histories are shared state, so tests seed the one and clear the other first.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "game/GameHistories.h"
#include "game/GameState.h"
#include "game/MTCTNode.h"
#include "rules/CardHelper.h"
#include "tests/rules/CardNotation.h"
#include "tests/support/GameStateFixtures.h"

namespace {

using cardnotation::Hand;
using gamefixtures::makeHand;

struct CandidateCase {
  const char* name;
  int gameMode;
  const char* hand;   // of the seat to move
  const char* table;  // "" when it leads
  bool searching;     // the seat to move is simulatePlayer
  MoveList expected;
};

// Lets the test framework print a failing parameter by its name and not as raw bytes.
std::ostream& operator<<(std::ostream& out, const CandidateCase& c) { return out << c.name; }

class PlayoutCandidates : public testing::TestWithParam<CandidateCase> {};

// The seat to move is seat 1; the searching seat is seat 1 itself or seat 0.
TEST_P(PlayoutCandidates, AreTheReducedLegalMoves) {
  const CandidateCase& c = GetParam();
  const bool twoSeats = c.gameMode % 2 == 0;
  // Even codes seat two players, at 0 and 2, so the mover is seat 2 there and seat 3 must stay
  // without cards.
  const int mover = twoSeats ? 2 : 1;
  gamefixtures::HandSetup setup{.gameMode = c.gameMode,
                                .hands = {Hand("Ac"), {}, Hand("Ad"), {}},
                                .currentSeat = mover,
                                .table = Hand(c.table)};
  if (!twoSeats) setup.hands[3] = Hand("As");
  setup.hands[mover] = Hand(c.hand);
  // Seat 0 is recorded as having played the table, so the mover is following another seat's cards
  // and not its own.
  if (!setup.table.empty()) setup.turns = {{setup.table, 0}};
  GameState state = makeHand(setup);
  // The same hand can give different candidates depending on this choice, since opponents are cut
  // down harder than the searching seat.
  state.simulatePlayer = c.searching ? mover : 0;
  EXPECT_EQ(state.getPlayoutCandidates(), c.expected);
}

// Over a 5, an opponent with 6, 9 and K is left with the king alone, its last move, while the
// searching seat in code 4 keeps all three. The pass is dropped for opponents, and in codes 3 and
// 4 for the searching seat as well, but only when another move exists; a seat that cannot beat the
// table still gets the pass, so the list is not empty.
const CandidateCase kCandidateCases[] = {
    {"OpponentLeadsItsWholeStraight", 1, "3s 4d 5h", "", false, {Hand("3s 4d 5h")}},
    {"SearchingSeatLeadsItsWholePair", 3, "9s 9h", "", true, {Hand("9s 9h")}},
    {"LeadOfAHandThatIsNoSetIsEveryMove", 1, "3s 9h", "", true, {Hand("3s"), Hand("9h")}},
    {"CodeOneSearchingSeatMayPass", 1, "3s 2h", "5s", true, {Hand("2h"), {}}},
    {"CodeThreeRemovesThePass", 3, "3s 2h", "5s", true, {Hand("2h")}},
    {"CodeFourRemovesThePass", 4, "6s 9h Kd", "5s", true, {Hand("6s"), Hand("9h"), Hand("Kd")}},
    {"CodeFiveKeepsThePass", 5, "3s 2h", "5s", true, {Hand("2h"), {}}},
    {"OpponentBeatsRatherThanPasses", 1, "3s 2h", "5s", false, {Hand("2h")}},
    {"OpponentFollowsWithItsLastMove", 1, "6s 9h Kd", "5s", false, {Hand("Kd")}},
    {"OpponentThatCannotBeatPasses", 1, "3s 4s", "2h", false, {{}}},
    {"SearchingSeatThatCannotBeatPasses", 3, "3s 4s", "2h", true, {{}}},
    {"OpponentPlaysItsLastCardsToGoOut", 5, "9h", "5s", false, {Hand("9h")}},
};

INSTANTIATE_TEST_SUITE_P(Table, PlayoutCandidates, testing::ValuesIn(kCandidateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A whole-hand lead still lists the seat's legal moves first: what that listing leaves in
// the memo tables answers later lookups of the same seat and cards.
TEST(PlayoutCandidatesMemo, WholeHandLeadStillListsTheLegalMoves) {
  CardHelper& rules = *CardHelper::sharedCardHelper();
  // Emptied first, so an entry found below can only come from the call under test.
  rules.resetHistories();
  const CardSet straight = Hand("3s 4d 5h");
  GameState state = makeHand(
      {.gameMode = 1, .hands = {Hand("Ac"), straight, Hand("Ad"), Hand("As")}, .currentSeat = 1});
  state.simulatePlayer = 0;
  ASSERT_EQ(state.getPlayoutCandidates(), MoveList{straight});
  EXPECT_TRUE(rules.lookupAMHistories(1, straight, true, false).has_value());
  rules.resetHistories();
}

// The plain front-to-back shuffle with the playout's mapping of a draw to an index.
std::size_t referenceShuffleFront(std::mt19937& engine, std::size_t count) {
  std::vector<std::size_t> entries(count);
  std::iota(entries.begin(), entries.end(), std::size_t{0});
  // Written as i + 1 < count so that a count of 0 does not wrap around. The loop makes count - 1
  // draws, though entry 0 is settled by the first one; the rest matter just for how far the engine
  // advances.
  for (std::size_t i = 0; i + 1 < count; ++i) {
    // Widened to 64 bits because the product with the remaining count would overflow 32.
    const std::uint64_t draw = static_cast<std::uint32_t>(engine());
    // Scales a 32-bit draw to 0 through count - i - 1 without a modulo: with 5 entries left, a
    // draw of 2147483648, half the range, gives (2147483648 * 5) >> 32 = 2.
    const std::size_t j = static_cast<std::size_t>((draw * (count - i)) >> 32);
    std::swap(entries[i], entries[i + j]);
  }
  // Needs a count of at least 1, as an empty vector has no front.
  return entries.front();
}

TEST(PlayoutShuffle, PicksTheFrontOfTheFullShuffleAndDrawsAsMuch) {
  for (const std::size_t count : {2u, 3u, 5u, 13u, 40u}) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
      GameState::g.seed(seed);
      std::mt19937 reference(seed);
      EXPECT_EQ(GameState::drawPlayoutIndex(count), referenceShuffleFront(reference, count))
          << count << " " << seed;
      // Equal engines mean equal numbers of draws: 13 entries must use up 12, even though the
      // first draw already decides the result. A shortcut that drew once would shift every later
      // choice in a seeded playout.
      EXPECT_EQ(GameState::g, reference) << count << " " << seed;
    }
  }
}

TEST(PlayoutShuffle, FewerThanTwoEntriesDrawNothing) {
  GameState::g.seed(3);
  const std::mt19937 before = GameState::g;
  // For an empty list the returned 0 is not a usable index, so a caller has to check for entries
  // itself.
  EXPECT_EQ(GameState::drawPlayoutIndex(0), 0u);
  EXPECT_EQ(GameState::drawPlayoutIndex(1), 0u);
  EXPECT_EQ(GameState::g, before);
}

TEST(PlayoutShuffle, EveryEntryCanComeFirst) {
  GameState::g.seed(8);
  std::vector<int> seen(5, 0);
  for (int i = 0; i < 500; ++i) ++seen[GameState::drawPlayoutIndex(5)];
  // An even spread of 500 draws over 5 entries gives about 100 for each, so 60 leaves wide room,
  // and the fixed seed makes the counts the same on every run.
  for (const int count : seen) EXPECT_GT(count, 60);
}

class Playout : public testing::Test {
 protected:
  void SetUp() override { GameHistories::sharedGameHistories()->clear(); }
  void TearDown() override { GameHistories::sharedGameHistories()->clear(); }

  // The deal has its own seed, apart from the generator that drives the moves, so a test can hold
  // one fixed and vary the other.
  static GameState dealt(int gameMode, std::uint32_t seed) {
    GameState state = gamefixtures::dealHand(gameMode, seed);
    state.updateSimulatePlayer();
    return state;
  }
};

TEST_F(Playout, EndsEveryHandWithASeatedWinner) {
  for (int gameMode = 1; gameMode <= 6; ++gameMode) {
    for (std::uint32_t seed = 1; seed <= 15; ++seed) {
      GameState::g.seed(seed);
      GameState state = dealt(gameMode, seed);
      const int winner = state.playRandomGame();
      ASSERT_TRUE(state.isGameEnd()) << gameMode << " " << seed;
      // Must stop the test on failure, as the winner is used as a seat index just below.
      ASSERT_GE(winner, 0);
      EXPECT_EQ(winner, state.getWinner());
      EXPECT_NE(state.getPlayerState(winner), PlayerState::NotSeated);
      EXPECT_TRUE(state.getPlayerCards(winner).empty());
      // The path belongs to the tree: the moves of a playout must not stay in it, or a node's
      // depth and path would be wrong afterwards.
      EXPECT_TRUE(state.pathMoves.empty());
      EXPECT_FALSE(state.inPlayout);
    }
  }
}

TEST_F(Playout, SameSeedReplaysTheSameHand) {
  const auto play = [](unsigned seed) {
    // Cleared on every call, so the histories compared below hold lines of this one playout and
    // not those of an earlier call.
    GameHistories::sharedGameHistories()->clear();
    GameState::g.seed(seed);
    GameState state = dealt(1, 99);
    state.playRandomGame();
    return std::make_pair(state.getAllPlayers(),
                          GameHistories::sharedGameHistories()->getBestWinHistories());
  };
  const auto first = play(2024);
  EXPECT_EQ(play(2024), first);
  bool anotherSeedDiffers = false;
  // Ten seeds are tried because a single other seed could happen to end with the same players; one
  // difference is enough to show that the seed has an effect.
  for (unsigned seed = 1; seed <= 10 && !anotherSeedDiffers; ++seed) {
    anotherSeedDiffers = play(seed).first != first.first;
  }
  EXPECT_TRUE(anotherSeedDiffers);
}

// A won line starts with the node's path from the root and replays to the same win.
TEST_F(Playout, WonLinesStartAtTheRootAndReplay) {
  GameState::g.seed(5);
  const GameState rootState = dealt(3, 31);
  MTCTNode root(rootState);
  // The child is one move below the root, so its path holds exactly the turn that must open every
  // stored line.
  MTCTNode* child = root.expand();
  ASSERT_NE(child, &root);
  const int seat = rootState.getSimulatePlayer();
  int wins = 0;
  // Playouts repeat on the same node until the searching seat wins once, at most 200 times, so the
  // histories are sure to hold a line when the check below passes.
  for (int i = 0; i < 200 && wins == 0; ++i) wins += child->simulate() == seat ? 1 : 0;
  ASSERT_GT(wins, 0);

  const auto lines = GameHistories::sharedGameHistories()->getBestWinHistories();
  ASSERT_FALSE(lines.empty());
  for (const std::vector<Turn>& line : lines) {
    // Only lines of the best length are kept, so all of them are equally long.
    EXPECT_EQ(static_cast<int>(line.size()), GameHistories::sharedGameHistories()->getBestLength());
    EXPECT_EQ(line.front(), child->getState().pathMoves.front());
    // A fresh copy for each line, since replaying changes the state.
    GameState replay = rootState;
    for (const Turn& turn : line) {
      ASSERT_FALSE(replay.isGameEnd());
      // Comparing seats before every move shows that passes are stored as turns too; a missing one
      // would put the next move on the wrong seat.
      ASSERT_EQ(replay.getCurrentPlayerTurn(), turn.seatIndex);
      replay.move(turn.cards);
    }
    EXPECT_TRUE(replay.isGameEnd());
    EXPECT_EQ(replay.getWinner(), seat);
  }
  EXPECT_EQ(child->getState().pathMoves.size(), 1u);  // the playouts ran on copies
}

TEST_F(Playout, LostPlayoutsOfferNoLine) {
  GameState state = makeHand({.gameMode = 3,
                              .hands = {Hand("3s 4d"), Hand("2h"), Hand("5c 6d"), Hand("7s 8h")},
                              .currentSeat = 1});
  state.simulatePlayer = 0;  // seat 1 leads its last card and wins at once
  GameState::g.seed(1);
  EXPECT_EQ(state.playRandomGame(), 1);
  EXPECT_TRUE(GameHistories::sharedGameHistories()->getBestWinHistories().empty());
}

TEST_F(Playout, FinishedHandPlaysNothing) {
  GameState state = makeHand({.gameMode = 3,
                              .hands = {Hand("9h"), Hand("5c 8d"), Hand("6d Qs"), Hand("7c Tc")},
                              .currentSeat = 0});
  state.updateSimulatePlayer();
  state.move(Hand("9h"));
  ASSERT_TRUE(state.isGameEnd());
  const GameState before = state;
  GameState::g.seed(4);
  const std::mt19937 generator = GameState::g;
  // The existing winner is returned as it stands. The searching seat did win this hand, yet no
  // line is stored, because no move was played out.
  EXPECT_EQ(state.playRandomGame(), 0);
  EXPECT_EQ(GameState::g, generator);
  EXPECT_EQ(state.getAllPlayers(), before.getAllPlayers());
  EXPECT_TRUE(GameHistories::sharedGameHistories()->getBestWinHistories().empty());
}

// A state no seat can ever lead in (its mandatory card is in no hand) would pass forever;
// the playout gives up without a winner.
TEST_F(Playout, HandThatCannotEndStopsWithoutAWinner) {
  GameState state = makeHand({.gameMode = 3,
                              .hands = {Hand("3s 4d"), Hand("5c 6d"), Hand("7s 8h"), Hand("9c Td")},
                              .currentSeat = 0,
                              .mandatoryCard = 51,
                              .previousWinner = -1});
  state.updateSimulatePlayer();
  GameState::g.seed(1);
  // Here -1 means no winner, so a caller must not use the result as a seat without checking it.
  EXPECT_EQ(state.playRandomGame(), -1);
  EXPECT_FALSE(state.isGameEnd());
  // The flag has to be cleared on this way out as well, not just when a hand ends normally.
  EXPECT_FALSE(state.inPlayout);
}

}  // namespace
