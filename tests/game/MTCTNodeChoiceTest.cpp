/*
 * Checks which move MTCTNode::getBestMove picks from a root whose visit and win counters are
 * written by hand. RootState turns a Case into a seated position, Root adds the moves and counters
 * through makeRoot, and Check compares the answer with the expected one and confirms that moves
 * and children still line up. The last test replaces the written cases with random roots and
 * accepts a set of possible answers. The CardHelper is shared, so its histories are reset after
 * each root.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "game/GameState.h"
#include "game/MTCTNode.h"
#include "rules/CardHelper.h"
#include "tests/game/SeatedStates.h"
#include "tests/rules/CardNotation.h"

using cardnotation::Hand;
using seatedstates::SeatedState;

namespace {

constexpr int kSeat = 1;  // the searching seat, to move at every root

// One root entry: its move and its child's counters.
struct Entry {
  // An empty move is a pass. The rate a case turns on is wins divided by visits, so {"2c", 40, 16}
  // stands for 0.4.
  const char* move;
  int visits;
  int wins;
  int maxPoint = 0;
  int minPoint = 0;
};

// Opponents with six cards each, no bomb and no 2: they beat a single jack and a pair of
// queens, never an ace, a 2 or a four of a kind.
const std::array<std::string, 4> kOpponents = {"4c 5d 6h Td Kd Kh", "", "4d 5c 6d Th Jh Qh",
                                               "4h 5h 6c 9h Jd As"};

struct Case {
  const char* name;
  const char* hand;  // the searching seat's
  // The order matters as much as the counters: it decides what counts as an earlier move or the
  // upper half.
  std::vector<Entry> entries;
  const char* expected;
  const char* table = "";  // empty: the seat leads
  // The proposal handed to getBestMove; empty means there is none. It need not be one of the
  // entries.
  const char* pattern = "";
  bool fromRealWin = true;
  int gameMode = 3;
  std::array<std::string, 4> opponents = kOpponents;
  std::vector<int> passedSeats = {};
  int childCount = -1;  // entries with a child; -1 every entry
  bool firstTurn = false;
};

GameState RootState(const Case& c) {
  std::array<std::string, 4> hands = c.opponents;
  hands[kSeat] = c.hand;
  GameState state = SeatedState(c.gameMode, hands, kSeat);
  state.simulatePlayer = kSeat;
  state.currentTableCards = Hand(c.table);
  for (const int seat : c.passedSeats) state.players[seat].playerState = PlayerState::Passed;
  if (c.firstTurn) state.mandatoryCard = state.players[kSeat].cards.front();
  return state;
}

std::unique_ptr<MTCTNode> Root(const Case& c) {
  MoveList moves;
  std::vector<MTCTNode::Statistics> statistics;
  for (const Entry& entry : c.entries) {
    moves.push_back(Hand(entry.move));
    MTCTNode::Statistics counters;
    counters.realPlayed = entry.visits;
    counters.winCount = entry.wins;
    counters.maxPointOfWin = entry.maxPoint;
    counters.minPointOfLoss = entry.minPoint;
    statistics.push_back(counters);
  }
  // Fewer counters than moves leave the last moves without a child: childCount 1 with two entries
  // keeps the first entry's counters.
  if (c.childCount >= 0) statistics.resize(static_cast<std::size_t>(c.childCount));
  return MTCTNode::makeRoot(RootState(c), moves, statistics);
}

class MTCTNodeChoiceTest : public ::testing::Test {
 protected:
  ~MTCTNodeChoiceTest() override { CardHelper::sharedCardHelper()->resetHistories(); }

  static void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      std::unique_ptr<MTCTNode> root = Root(c);
      EXPECT_EQ(root->getBestMove(Hand(c.pattern), c.fromRealWin), Hand(c.expected)) << c.name;
      // Removals keep every move with its own child.
      ASSERT_EQ(root->getChildCount(), root->getLegalMoves().size()) << c.name;
      // One index serves both lists, so their sizes are asserted first. The last path move of a
      // child is the move that led to it.
      for (std::size_t i = 0; i < root->getChildCount(); ++i) {
        EXPECT_EQ(root->getChild(i)->getState().pathMoves.back().cards, root->getLegalMoves()[i])
            << c.name;
      }
      CardHelper::sharedCardHelper()->resetHistories();
    }
  }
};

// Seat 2 holds two cards.
const std::array<std::string, 4> kTwoCardsLeft = {"4c 5d 6h Td Kd Kh", "", "4d 5c",
                                                  "4h 5h 6c 9h Jd As"};

// A leading hand with a four of a kind and no low single: with nothing else to decide, the
// most visited move, the jack, is played.
constexpr const char* kLeadHand = "8s 8c 8d 8h Js Qc Qd Ah 2c";
// The entries all win half their visits, so only visits and order differ. Changing one entry by
// index, as the proposal cases do, isolates that entry.
const std::vector<Entry> kLeadEntries = {
    {"Js", 40, 20}, {"Qc Qd", 20, 10}, {"Ah", 10, 5}, {"2c", 10, 5}, {"8s 8c 8d 8h", 10, 5}};

// A following hand (a single 3 on the table) without bombs; its low pair makes a jack or
// higher give way to the earlier entries in the last step.
constexpr const char* kFollowHand = "3c 3d 9s Js Kc Ah";

TEST_F(MTCTNodeChoiceTest, UnfinishedRootPlaysTheFirstLegalMove) {
  const Case c = {.name = "fewer children than moves",
                  .hand = kFollowHand,
                  .entries = {{"Ah", 40, 40}, {"Kc", 1, 0}},
                  .expected = "",
                  .table = "3s",
                  .childCount = 1};
  const CardSet firstLegal = RootState(c).getRandomMoveForCurrentPlayer();
  // The ace won 40 of 40, so a choice based on the counters would favour it. The test tells the
  // two apart only if the first legal move is another one.
  ASSERT_NE(firstLegal, Hand("Ah"));
  EXPECT_EQ(Root(c)->getBestMove({}, true), firstLegal);
}

TEST_F(MTCTNodeChoiceTest, RootWithoutMovesPasses) {
  Check(
      {{.name = "no entries", .hand = kFollowHand, .entries = {}, .expected = "", .table = "3s"}});
}

TEST_F(MTCTNodeChoiceTest, EarlyRules) {
  // Ks is played with 5 visits against 40 for 7h, because 7h splits the four 7s. Next, three moves
  // that won every visit give 9s, while 2h at 39 of 40 is not among them; with a single perfect
  // move, the most visited 2h is taken instead. An opponent on one card makes Ah win over 9s and
  // its 40 visits, but not in gameMode 1. The last two cases share their entries, and firstTurn
  // alone changes the answer from Js to 2c.
  Check({
      {.name = "one opponent with two cards, the highest move keeping the bomb",
       .hand = "7s 7c 7d 7h 9s Ks",
       .entries = {{"9s", 10, 5}, {"Ks", 5, 2}, {"7h", 40, 30}, {"", 20, 10}},
       .expected = "Ks",
       .table = "5s",
       .opponents = {"4c 5d 6h Td Kd Kh", "", "3c 3h", "4h 5h 6c 9h Jd As"},
       .passedSeats = {0, 3}},
      {.name = "of the moves that always won, the plan's first with a win pattern",
       .hand = "9s Ks Kc 2h",
       .entries = {{"Ks", 30, 30}, {"9s", 10, 10}, {"Ks Kc", 10, 10}, {"2h", 40, 39}},
       .expected = "9s"},
      {.name = "one move that always won is not enough",
       .hand = "9s Ks Kc 2h",
       .entries = {{"2h", 40, 30}, {"9s", 10, 10}, {"Ks", 30, 29}, {"Ks Kc", 10, 9}},
       .expected = "2h"},
      {.name = "an opponent on one card is met with the highest single",
       .hand = kFollowHand,
       .entries = {{"9s", 40, 20}, {"Js", 10, 5}, {"Ah", 10, 5}, {"", 10, 5}},
       .expected = "Ah",
       .table = "3s",
       .opponents = {"4c", "", "4d 5c 6d Th Jh Qh", "4h 5h 6c 9h Jd As"}},
      {.name = "not in gameMode 1",
       .hand = "9s Kc Ah",
       .entries = {{"9s", 40, 20}, {"Kc", 10, 5}, {"Ah", 10, 5}, {"", 10, 5}},
       .expected = "9s",
       .table = "3s",
       .gameMode = 1,
       .opponents = {"4c", "", "4d 5c 6d Th Jh Qh", "4h 5h 6c 9h Jd As"}},
      {.name = "the most visited move opens the first hand",
       .hand = kLeadHand,
       .entries =
           {{"Js", 10, 5}, {"Qc Qd", 10, 5}, {"Ah", 10, 5}, {"2c", 40, 16}, {"8s 8c 8d 8h", 10, 5}},
       .expected = "2c",
       .firstTurn = true},
      {.name = "a leading most visited move in the upper half at 0.4 gives the smallest lead",
       .hand = kLeadHand,
       .entries =
           {{"Js", 10, 5}, {"Qc Qd", 10, 5}, {"Ah", 10, 5}, {"2c", 40, 16}, {"8s 8c 8d 8h", 10, 5}},
       .expected = "Js"},
  });
}

TEST_F(MTCTNodeChoiceTest, Proposal) {
  const auto lead = [](const char* name, std::vector<Entry> entries, const char* pattern,
                       const char* expected, bool fromRealWin = true) {
    return Case{.name = name,
                .hand = kLeadHand,
                .entries = std::move(entries),
                .expected = expected,
                .pattern = pattern,
                .fromRealWin = fromRealWin};
  };
  const auto withK = [](int visits, int wins, int at) {
    std::vector<Entry> entries = kLeadEntries;
    entries[static_cast<std::size_t>(at)].visits = visits;
    entries[static_cast<std::size_t>(at)].wins = wins;
    return entries;
  };
  // Wherever withK is used the jack's rate is 0.5. The pair at 0.4 passes even as a potential win,
  // at 0.3 it needs a real win, and at 0.1 its ratio of 0.2 is under a quarter and a real win does
  // not help. Of two equal queen pairs the first, at 2 of 20, would fail that ratio, so the
  // expected pair shows that the later one is read. The answer may also lie outside the entries:
  // after 2d 2h the pairs of 3, 4 and 5 remain and are returned.
  Check({
      lead("the most visited move without a proposal", kLeadEntries, "", "Js"),
      lead("a proposal that is not among the moves is ignored", kLeadEntries, "Qs", "Js"),
      // 39 of 40 is 0.975 in double precision, below the single-precision 0.975.
      lead("a leading bomb that won 39 of 40", withK(40, 39, 4), "8s 8c 8d 8h", "Js"),
      lead("a leading bomb that won 40 of 40 and nobody beats", withK(40, 40, 4), "8s 8c 8d 8h",
           "8s 8c 8d 8h"),
      lead(
          "an ace nobody beats, in the upper half, without a win pattern",
          {{"Js", 40, 20}, {"Qc Qd", 20, 10}, {"2c", 10, 5}, {"Ah", 10, 9}, {"8s 8c 8d 8h", 10, 5}},
          "Ah", "Js"),
      lead("a pair below the most visited by less than 0.1", withK(10, 4, 1), "Qc Qd", "Qc Qd",
           false),
      lead("0.2 - 0.1 is below the single-precision 0.1",
           {{"Js", 40, 8}, {"Qc Qd", 20, 2}, {"Ah", 10, 1}, {"2c", 10, 1}, {"8s 8c 8d 8h", 10, 1}},
           "Qc Qd", "Qc Qd", false),
      lead("trailing the most visited by 0.2 refuses a potential win", withK(10, 3, 1), "Qc Qd",
           "Js", false),
      lead("the same proposal from a real win", withK(10, 3, 1), "Qc Qd", "Qc Qd", true),
      lead("a rate below a quarter of the most visited", withK(10, 1, 1), "Qc Qd", "Js"),
      lead("a zero rate of the most visited never refuses by the ratio",
           {{"Js", 40, 0}, {"Qc Qd", 20, 2}, {"Ah", 10, 1}, {"2c", 10, 1}, {"8s 8c 8d 8h", 10, 1}},
           "Qc Qd", "Qc Qd"),
      lead("a leading proposal that never won", withK(10, 0, 1), "Qc Qd", "Js"),
      lead("the later of two equal moves is the proposal",
           {{"Js", 40, 20}, {"Qc Qd", 20, 2}, {"Ah", 10, 5}, {"2c", 10, 5}, {"Qc Qd", 20, 10}},
           "Qc Qd", "Qc Qd"),
      {.name = "against an opponent on two cards a pair proposal gives way to a single move",
       .hand = kLeadHand,
       .entries = kLeadEntries,
       .expected = "Js",
       .pattern = "Qc Qd",
       .opponents = kTwoCardsLeft},
      {.name = "a pair of 2s nobody beats, led from the upper half, gives way to the three "
               "pairs left behind",
       .hand = "3s 3c 4s 4c 5s 5c Js 2d 2h",
       .entries = {{"Js", 40, 20}, {"3s 3c", 10, 5}, {"2d 2h", 10, 5}},
       .expected = "3s 3c 4s 4c 5s 5c",
       .pattern = "2d 2h"},
      {.name = "when the most visited is a pair, the first sure single is played",
       .hand = kLeadHand,
       .entries = {{"Js", 10, 5},
                   {"Qc Qd", 40, 20},
                   {"Ah", 10, 10},
                   {"2c", 10, 5},
                   {"8s 8c 8d 8h", 10, 5}},
       .expected = "Ah",
       .pattern = "Qc Qd",
       .opponents = kTwoCardsLeft},
  });
}

TEST_F(MTCTNodeChoiceTest, ProposalWhileFollowing) {
  constexpr const char* kBombHand = "7s 7c 7d 7h Js Kc Ah";
  const auto follow = [](const char* name, std::vector<Entry> entries, const char* pattern,
                         const char* expected) {
    return Case{.name = name,
                .hand = kBombHand,
                .entries = std::move(entries),
                .expected = expected,
                .table = "3s",
                .pattern = pattern};
  };
  // Taking 7h splits the four 7s. It gives way to Kc at 15 of 30, but is kept when Kc stands at 1
  // of 40. In the last two cases the jack and the king both win half their visits, so the rate
  // cannot decide: Kc ranks above the most visited Js and is refused, Js ranks below the most
  // visited Kc and is played.
  Check({
      follow("a proposal breaking the bomb gives way to the most visited other move",
             {{"Js", 10, 5}, {"Kc", 30, 15}, {"Ah", 10, 5}, {"7h", 40, 20}, {"", 5, 2}}, "7h",
             "Kc"),
      // 1 of 40 is 0.025 in double precision, below the single-precision 0.025.
      follow("and is kept when that move is lost",
             {{"Js", 10, 5}, {"Kc", 40, 1}, {"Ah", 10, 5}, {"7h", 30, 20}, {"", 5, 2}}, "7h", "7h"),
      follow("a proposal that beats the most visited move is refused",
             {{"Js", 40, 20}, {"Kc", 30, 15}, {"Ah", 10, 5}, {"", 5, 2}}, "Kc", "Js"),
      follow("a proposal below the most visited move is played",
             {{"Js", 30, 15}, {"Kc", 40, 20}, {"Ah", 10, 5}, {"", 5, 2}}, "Js", "Js"),
  });
}

TEST_F(MTCTNodeChoiceTest, PruningAndMostVisited) {
  // Playing Ks leaves the run 5 6 7, two plays in all, while 5s, 6s or 7s leaves loose low cards,
  // so Ks with 20 visits wins over 6s with 40. With 6s as the only entry the removal leaves
  // nothing, and the answer is a pass although the hand could play. The last two cases do the same
  // for the four 7s: 7h goes and Kc, next with 30 visits, is taken, but with two 7s as the only
  // entries the result is again a pass.
  Check({
      {.name = "moves leaving more low singles go, the survivor finishes in two",
       .hand = "5s 6s 7s Ks",
       .entries = {{"5s", 10, 5}, {"6s", 40, 20}, {"7s", 10, 5}, {"Ks", 20, 10}, {"", 10, 5}},
       .expected = "Ks",
       .table = "3s"},
      {.name = "a list emptied by the removals passes",
       .hand = "5s 6s 7s Ks",
       .entries = {{"6s", 40, 20}},
       .expected = "",
       .table = "3s"},
      {.name = "a following bomb that is most visited",
       .hand = "7s 7c 7d 7h Js",
       .entries = {{"7s 7c 7d 7h", 40, 20}, {"", 10, 5}},
       .expected = "7s 7c 7d 7h",
       .table = "2s"},
      {.name = "a most visited move breaking the bomb gives way",
       .hand = "7s 7c 7d 7h 9s Js Kc Ah",
       .entries = {{"Js", 10, 5}, {"Kc", 30, 15}, {"Ah", 10, 5}, {"7h", 40, 20}, {"", 5, 2}},
       .expected = "Kc",
       .table = "3s"},
      {.name = "removing every move that breaks the bomb empties the list",
       .hand = "7s 7c 7d 7h 9s Js Kc",
       .entries = {{"7h", 40, 20}, {"7d", 30, 15}},
       .expected = "",
       .table = "3s"},
  });
}

TEST_F(MTCTNodeChoiceTest, WinRateBands) {
  // Following in gameMode 1 with the king most visited in the upper half at 0.25: the
  // discard scheme A keeps the king unless another move had three quarters of its visits.
  const auto schemeA = [](const char* name, int jack, int ace, const char* expected) {
    // The king's 40 visits put the limit at 30: a jack with 30 is taken, with 29 it is not.
    return Case{
        .name = name,
        .hand = kFollowHand,
        .entries = {{"9s", 10, 5}, {"Js", jack, 10}, {"Kc", 40, 10}, {"Ah", ace, 10}, {"", 5, 2}},
        .expected = expected,
        .table = "3s",
        .gameMode = 1};
  };
  // Leading with the 2 most visited in the upper half at 0.8: the scheme C, in the card
  // count, drops the 2 and the bomb and judges the jack, the pair and the ace.
  const auto schemeC = [](const char* name, int gameMode, int jack, int pair, int ace,
                          const char* expected, const char* pattern = "", int aceWins = 10) {
    return Case{.name = name,
                .hand = kLeadHand,
                .entries = {{"Js", jack, 5},
                            {"Qc Qd", pair, 5},
                            {"Ah", ace, aceWins},
                            {"2c", 40, 32},
                            {"8s 8c 8d 8h", 10, 5}},
                .expected = expected,
                .pattern = pattern,
                .gameMode = gameMode};
  };
  // Qs is in neither the hand nor the entries, so where it is expected it can only have come from
  // the pattern. Without a pattern the ace's 35 visits decide: 35 wins make it a sure move and the
  // answer is Js, 34 leave the 2 in place. In the last case the king, with the only point of win,
  // sits at position 2 and the ace at 3, past it, so the proposal returns.
  Check({
      schemeA("A: an earlier move with exactly 0.75 of the visits", 30, 10, "Js"),
      schemeA("A: an earlier move just below 0.75", 29, 10, "Kc"),
      // The ace moves from position 3 to 2 when the king is removed: u = 2 is not below the
      // king's old position 2, so the most visited of the first half, the jack, is judged.
      schemeA("A: u compared with v across the removal", 31, 35, "Js"),
      {.name = "B: leading at 0.6, the most visited earlier move with three quarters",
       .hand = kLeadHand,
       .entries = {{"Js", 10, 5},
                   {"Qc Qd", 30, 10},
                   {"Ah", 10, 5},
                   {"2c", 40, 24},
                   {"8s 8c 8d 8h", 10, 5}},
       .expected = "Qc Qd"},
      {.name = "B: below three quarters the proposal comes back, even one not among the moves",
       .hand = kLeadHand,
       .entries = {{"Js", 10, 5},
                   {"Qc Qd", 29, 10},
                   {"Ah", 10, 5},
                   {"2c", 40, 24},
                   {"8s 8c 8d 8h", 10, 5}},
       .expected = "Qs",
       .pattern = "Qs"},
      schemeC("C: an earlier move in the first half of the shortened list", 3, 10, 30, 10, "Qc Qd"),
      schemeC("C: the most visited of the first half with three quarters", 3, 30, 10, 35, "Js"),
      schemeC("C: without, the proposal", 3, 29, 10, 35, "Qs", "Qs"),
      schemeC("C: without a proposal, a sure later move", 3, 29, 10, 35, "Js", "", 35),
      schemeC("C: and without that, the kept move", 3, 29, 10, 35, "2c", "", 34),
      schemeC("gameMode 5: the most visited of the first half", 5, 10, 30, 35, "Qc Qd"),
      {.name = "a leading move that always won, past t, returns the proposal",
       .hand = "7s 7c 7d 7h 9s Js Kc Ah",
       .entries = {{"9s", 10, 5}, {"Js", 20, 10}, {"Kc", 10, 5, 5}, {"Ah", 50, 50}},
       .expected = "Qs",
       .pattern = "Qs"},
  });
}

// The hand and counters are those of the last win-rate case plus an entry for 7h. That one entry
// changes the answer from Qs to Js, so the order of taking the position and removing moves is part
// of the behaviour.
TEST_F(MTCTNodeChoiceTest, StalePointOfWinPosition) {
  // t is the king's position 3, taken before the bomb-breaking 7 is removed. The ace, which
  // always won, moves from 4 to 3: it is not above t, so the proposal is not returned and the
  // most visited of the first half is played.
  Check(
      {{.name = "t is not recomputed",
        .hand = "7s 7c 7d 7h 9s Js Kc Ah",
        .entries = {{"9s", 10, 5}, {"7h", 5, 2}, {"Js", 20, 10}, {"Kc", 10, 5, 5}, {"Ah", 50, 50}},
        .expected = "Js",
        .pattern = "Qs"}});
}

TEST_F(MTCTNodeChoiceTest, LossAndControl) {
  // The four 8s lead, most visited and never won; the ace has the best point of win.
  const std::vector<Entry> kLostBomb = {
      {"8s 8c 8d 8h", 40, 0}, {"Js", 10, 5}, {"Qc Qd", 10, 5}, {"Ah", 10, 5, 3}, {"2c", 10, 5}};
  // In the first case Js has the sole win, yet 1 of 40 counts as lost, and the worst results -5,
  // -5, -2, -5 make Kc the least bad. The two lost bomb cases differ only in the opponents: the
  // ace with its point of win of 3 is preferred until seat 2 is down to two cards. In the last
  // case the bomb wins half its visits and still yields to the queens, second with 30 visits,
  // although their rate is only a third.
  Check({
      // 1 of 40 is 0.025 in double precision, below the single-precision 0.025.
      {.name = "a lost position takes the least bad worst result",
       .hand = "9s Js Kc Ah",
       .entries =
           {{"9s", 10, 0, 0, -5}, {"Js", 40, 1, 0, -5}, {"Kc", 10, 0, 0, -2}, {"", 5, 0, 0, -5}},
       .expected = "Kc",
       .table = "3s"},
      {.name = "a lost leading bomb gives way to the best point of win",
       .hand = kLeadHand,
       .entries = kLostBomb,
       .expected = "Ah"},
      {.name = "with an opponent on two cards the lost bomb is played",
       .hand = kLeadHand,
       .entries = kLostBomb,
       .expected = "8s 8c 8d 8h",
       .opponents = kTwoCardsLeft},
      {.name = "a leading bomb nobody beats that leaves no playable set gives way",
       .hand = kLeadHand,
       .entries = {{"8s 8c 8d 8h", 40, 20},
                   {"Js", 10, 5},
                   {"Qc Qd", 30, 10},
                   {"Ah", 10, 5},
                   {"2c", 10, 5}},
       .expected = "Qc Qd"},
  });
}

TEST_F(MTCTNodeChoiceTest, PassOrPlay) {
  constexpr const char* kHand = "9s Js Kc 2c 2d";
  const auto pass = [](const char* name, int passWins, int jackWins, const char* expected,
                       int gameMode = 3, std::vector<int> passedSeats = {},
                       std::array<std::string, 4> opponents = kOpponents) {
    return Case{.name = name,
                .hand = kHand,
                .entries = {{"9s", 10, 5}, {"Js", 30, jackWins}, {"Kc", 10, 5}, {"", 40, passWins}},
                .expected = expected,
                .table = "3s",
                .gameMode = gameMode,
                .opponents = std::move(opponents),
                .passedSeats = std::move(passedSeats)};
  };
  // Seat 0 holds four 5s. With seats 2 and 3 passed it is the one opponent still in the round.
  const std::array<std::string, 4> humanBomb = {"5s 5c 5d 5h Td Kd", "", "4d 6d 7c Th Jh Qh",
                                                "4h 6h 6c 9h Jd As"};
  // The pass at 0.5 is under 1.25 times the jack's 14 of 30, about 0.58, so the jack is played. At
  // 24 of 40 the pass has 0.6 against 1.25 times 0.3, or 0.375, and is kept. The yardstick is the
  // most visited play, not the best rate: 9s at 0.5 would put the limit at 0.625 and turn the pass
  // down. The same 24 and 9 are overridden when seat 0 holds a bomb.
  Check({
      pass("a pass rate below 1.25 times the best play plays", 20, 14, "Js"),
      pass("a pass rate well above it passes", 24, 9, ""),
      pass("a zero rate of the best play never plays by the ratio", 4, 0, ""),
      pass("one opponent left and the human holds a bomb", 24, 9, "Js", 5, {2, 3}, humanBomb),
      pass("one opponent left, no bomb at the human's seat", 24, 9, "", 5, {2, 3}),
      {.name = "a bomb before the pass that beats the table",
       .hand = "7s 7c 7d 7h Js Kc",
       .entries = {{"Js", 5, 2}, {"7s 7c 7d 7h", 5, 2}, {"", 40, 20}},
       .expected = "7s 7c 7d 7h",
       .table = "2s"},
  });
}

// The four card entries each win half their visits, so the rate is not why Kc loses to Js. Of the
// entries before the king, the jack has the most visits, 20 against 10.
TEST_F(MTCTNodeChoiceTest, LowCardsFirst) {
  Check({{.name = "a king gives way to the most visited earlier move while low moves remain",
          .hand = kFollowHand,
          .entries = {{"9s", 10, 5}, {"Js", 20, 10}, {"Kc", 40, 20}, {"Ah", 10, 5}, {"", 5, 2}},
          .expected = "Js",
          .table = "3s"}});
}

}  // namespace

namespace {

// Works on its own copy of the cards, which must not be empty, since a size between 1 and
// cards.size() is drawn. Sorting puts the shuffled cards back in order.
CardSet RandomSubset(std::mt19937& random, CardSet cards) {
  std::shuffle(cards.begin(), cards.end(), random);
  cards.resize(std::uniform_int_distribution<std::size_t>(1, cards.size())(random));
  std::sort(cards.begin(), cards.end());
  return cards;
}

// Random positions, legal moves and counters: the choice returns one of the moves it may
// return and keeps every move with its child, whatever the numbers.
TEST_F(MTCTNodeChoiceTest, RandomRootsReturnAnAllowedMove) {
  CardHelper& helper = *CardHelper::sharedCardHelper();
  std::mt19937 random(20261226);
  for (int round = 0; round < 300; ++round) {
    std::vector<int> deck(52);
    std::iota(deck.begin(), deck.end(), 0);
    std::shuffle(deck.begin(), deck.end(), random);
    const int gameMode = std::array{1, 3, 5}[round % 3];
    GameState state = SeatedState(gameMode, {"", "", "", ""}, kSeat);
    state.simulatePlayer = kSeat;
    for (int seat = 0; seat < 4; ++seat) {
      // Each seat draws from its own 13 cards of the shuffled deck, so no card is held twice and
      // every hand has at least one.
      state.players[seat].cards =
          RandomSubset(random, CardSet(deck.begin() + 13 * seat, deck.begin() + 13 * (seat + 1)));
      if (seat != kSeat && random() % 4 == 0) state.players[seat].playerState = PlayerState::Passed;
    }
    if (random() % 2 == 0) {
      const MoveList leads = helper.GetAllMoves(0, state.players[0].cards, true, false);
      state.currentTableCards = leads[random() % leads.size()];
    }
    const MoveList moves = state.getAllLegalMoves();
    std::vector<MTCTNode::Statistics> statistics(moves.size());
    for (MTCTNode::Statistics& counters : statistics) {
      counters.realPlayed = static_cast<int>(random() % 41);
      counters.winCount =
          counters.realPlayed == 0 ? 0 : static_cast<int>(random() % (counters.realPlayed + 1));
      counters.maxPointOfWin = static_cast<int>(random() % 4);
      counters.minPointOfLoss = -static_cast<int>(random() % 4);
    }
    CardSet pattern;
    if (!moves.empty() && random() % 3 != 0) pattern = moves[random() % moves.size()];

    // An answer need not come from the move list: it may be the proposal, a pass, the state's own
    // minimum fragment move, or a bomb still in the hand once the proposal is taken out.
    MoveList allowed = moves;
    allowed.push_back(pattern);
    allowed.emplace_back();
    allowed.push_back(state.getMachineSmartMinFragmentMove());
    CardSet rest = state.players[kSeat].cards;
    helper.removeCards(rest, pattern);
    for (const CardSet& bomb : helper.getAllBombs(rest)) allowed.push_back(bomb);

    std::unique_ptr<MTCTNode> root = MTCTNode::makeRoot(state, moves, statistics);
    const CardSet chosen = root->getBestMove(pattern, random() % 2 == 0);
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), chosen), allowed.end())
        << "round " << round;
    ASSERT_EQ(root->getChildCount(), root->getLegalMoves().size());
    for (std::size_t i = 0; i < root->getChildCount(); ++i) {
      EXPECT_EQ(root->getChild(i)->getState().pathMoves.back().cards, root->getLegalMoves()[i]);
    }
    helper.resetHistories();
  }
}

}  // namespace
