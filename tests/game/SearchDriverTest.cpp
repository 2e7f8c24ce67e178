#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/GameHistories.h"
#include "game/MonteCarloTreeSearch.h"
#include "rules/CardHelper.h"
#include "tests/rules/CardNotation.h"
#include "tests/support/GameStateFixtures.h"

namespace {

using cardnotation::Hand;

// A hand in progress with the given hands (written in card notation), seat to move and
// table; a later hand of the table unless firstHand is set.
GameState Position(int gameMode, const std::array<std::string, 4>& hands, int seat,
                   const std::string& table = "", std::array<int, 4> states = {-1, -1, -1, -1}) {
  gamefixtures::HandSetup setup;
  setup.gameMode = gameMode;
  for (int i = 0; i < 4; ++i) setup.hands[i] = Hand(hands[i]);
  setup.states = states;
  setup.currentSeat = seat;
  setup.table = Hand(table);
  return gamefixtures::makeHand(setup);
}

// The driver with a manual search clock: every clock read moves it on by `tick` ms and every
// wait by the time waited, so budgets are spent without real time passing.
class SearchDriver : public ::testing::Test {
 protected:
  SearchDriver() {
    rules().resetHistories();
    GameHistories::sharedGameHistories()->clear();
    GameState::g.seed(12345);
    search.setClock([this] {
      ++clockReads;
      now += tick;
      return now;
    });
    search.setSleep([this](std::int64_t millis) {
      ++sleeps;
      longestSleep = std::max(longestSleep, millis);
      now += millis;
    });
  }
  ~SearchDriver() override {
    rules().resetHistories();
    GameHistories::sharedGameHistories()->clear();
  }

  static CardHelper& rules() { return *CardHelper::sharedCardHelper(); }

  // Puts one record in the memo tables, so that a test can tell whether they were emptied.
  static void fillMemo() {
    rules().GetAllMoves(3, Hand("3s 4s 5s 6s 7s"), true, false);
    ASSERT_GT(rules().historiesRecordCount(), 0u);
  }

  // Runs the driver and returns the move and the milliseconds the clock moved on.
  CardSet Decide(GameState& live, std::int64_t* elapsed = nullptr) {
    const std::int64_t before = now;
    CardSet move = search.findBestMoveFor(&live);
    if (elapsed != nullptr) *elapsed = now - before;
    return move;
  }

  MonteCarloTreeSearch search;
  std::int64_t now = 1000;
  std::int64_t tick = 0;
  int clockReads = 0;
  int sleeps = 0;
  std::int64_t longestSleep = 0;
};

struct RuleCase {
  const char* name;
  int gameMode;
  std::array<std::string, 4> hands;
  int seat;
  std::string table;
  std::optional<std::string> expected;  // the move settled by rule; none: searched
  std::array<int, 4> states = {-1, -1, -1, -1};
};

class SearchDriverRules : public SearchDriver, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(SearchDriverRules, SettlesByRuleWithoutSearchingOrSearches) {
  const RuleCase& c = GetParam();
  GameState live = Position(c.gameMode, c.hands, c.seat, c.table, c.states);
  live.thinkTime = 0.05f;
  live.minThinkTime = 0.0f;
  tick = 1;
  fillMemo();
  const std::size_t recordsBefore = rules().historiesRecordCount();

  const CardSet move = Decide(live);
  const MonteCarloTreeSearch::MoveReport& report = search.getLastMoveReport();
  if (c.expected) {
    EXPECT_EQ(move, Hand(*c.expected));
    EXPECT_FALSE(report.searched);
    EXPECT_EQ(report.iterations, 0);
    // A settled move leaves the memo tables as they are.
    EXPECT_GE(rules().historiesRecordCount(), recordsBefore);
  } else {
    EXPECT_TRUE(report.searched);
    EXPECT_GT(report.iterations, 0);
    EXPECT_EQ(rules().historiesRecordCount(), 0u);
    EXPECT_TRUE(live.isAccurateMove(move));
  }
  EXPECT_FALSE(report.corrected);
  EXPECT_EQ(live.getSimulatePlayer(), c.seat);
}

const RuleCase kRuleCases[] = {
    {"FollowingATopDrawPasses",
     3,
     {"4c 8d", "3s 4s 5s 6s 7c 9d", "9h Jh Kh", "Qh Kd 2c"},
     1,
     "Tc Jd Qs Kc Ah",
     ""},
    {"SixCardsOnTheTableWithThreeInHandPasses",
     3,
     {"4c 8d", "2s 2c 2d", "9h Jh Kh", "Qh Kd 2h"},
     1,
     "3s 3c 4s 4d 5s 5c",
     ""},
    {"SixCardsOnTheTableWithFourInHandSearches",
     3,
     {"4c 8d", "7s 7c 7d 7h", "9h Jh Kh", "Qh Kd 2h"},
     1,
     "3s 3c 4s 4d 5s 5c",
     std::nullopt},
    {"AHandThatBeatsTheTableWholeIsPlayed",
     3,
     {"4c 8d", "9s 9h", "Th Jh Kh", "Qh Kd 2h"},
     1,
     "5s 5c",
     "9s 9h"},
    {"ALeadOfOneSetIsPlayed",
     3,
     {"4c 8d Js", "3s 4c 5d 6h 7s", "9h Jh Kh", "Qh Kd 2h"},
     1,
     "",
     "3s 4c 5d 6h 7s"},
    {"AnOpponentOnOneCardGetsTheLongestPlanMove",
     3,
     {"4c 8d Js", "3s 6c 7d 8h Ks Kh", "9h", "Qh Kd 2h"},
     1,
     "",
     "6c 7d 8h"},
    {"AnOpponentOnOneCardGetsTheLastOfEqualPlanMoves",
     5,
     {"4c 8d Js", "4s 4d 9s 9c", "9h", "Qh Kd 2h"},
     1,
     "",
     "9s 9c"},
    {"TheTwoOfHeartsWaitsAgainstOneLongHand",
     4,
     {"4c 6d 8d 9s Js Qd Kh Ad", "", "5s 2h", ""},
     2,
     "",
     "5s"},
    {"TheTwoOfHeartsLeadsAgainstAShortHand", 4, {"4c 6d 8d 9s Js", "", "5s 2h", ""}, 2, "", "2h"},
    {"TheTwoOfHeartsLeadsAgainstTwoOpponents",
     3,
     {"4c 6d 8d 9s Js Qd Kh", "4s 9h Th Jh Ac Ks", "5s 2h", "6s 7s 8s Tc Jd Qh"},
     2,
     "",
     "2h"},
    {"PlacementWithTwoOpponentsLeftSearches",
     1,
     {"4c 8d Js", "3s 6c 7d 8h Ks Kh", "9h", "Qh Kd 2h"},
     1,
     "",
     std::nullopt},
    {"PlacementWithOneOpponentLeftGetsTheLongestPlanMove",
     1,
     {"", "3s 6c 7d 8h Ks Kh", "9h", ""},
     1,
     "",
     "6c 7d 8h",
     {PlayerState::First, -1, -1, PlayerState::Second}},
};

INSTANTIATE_TEST_SUITE_P(Positions, SearchDriverRules, ::testing::ValuesIn(kRuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchDriver, AFinishedHandReturnsThePassAndTouchesNothing) {
  GameState live = Position(3, {"", "3s 4d", "9h", "Qh"}, 1);
  live.handOver = true;
  live.simulatePlayer = 2;
  GameHistories::sharedGameHistories()->checkBestHistories({Turn{{5}, 2}});
  fillMemo();
  const std::size_t records = rules().historiesRecordCount();

  EXPECT_EQ(Decide(live), CardSet{});
  EXPECT_EQ(live.getSimulatePlayer(), 2);
  EXPECT_EQ(GameHistories::sharedGameHistories()->getBestWinHistories().size(), 1u);
  EXPECT_EQ(rules().historiesRecordCount(), records);
  EXPECT_EQ(clockReads, 0);
  EXPECT_FALSE(search.getLastMoveReport().searched);
}

// Every field of the live state that the driver must leave alone.
struct Snapshot {
  explicit Snapshot(const GameState& s)
      : players(s.getAllPlayers()),
        table(s.getCurrentTableCards()),
        turns(s.turnHistories),
        bombs(s.bombHistories),
        path(s.pathMoves),
        values{s.gameMode,          s.winner,   s.previousWinner, s.mandatoryCard, s.finishedPlayer,
               s.currentPlayerTurn, s.handOver, s.inPlayout},
        budgets{s.thinkTime, s.minThinkTime},
        fullDeck(s.deck.fullDeck) {}
  bool operator==(const Snapshot&) const = default;

  std::vector<Player> players;
  std::vector<int> table;
  std::vector<Turn> turns;
  std::vector<Turn> bombs;
  std::vector<Turn> path;
  std::array<int, 8> values;
  std::array<float, 2> budgets;
  std::array<int, 52> fullDeck;
};

TEST_F(SearchDriver, TheLiveStateChangesOnlyInTheSearchingSeatAndFiresNoEvents) {
  const std::array<std::string, 4> hands = {"3c 5d 8s Tc Qh", "4s 6d 9c Jd Ks 2c", "4h 7c 9s Jh Ad",
                                            "6s 8c Th Kd 2s"};
  for (const std::string table : {"", "7h"}) {
    SCOPED_TRACE("table: " + table);
    GameState live = Position(3, hands, 1, table);
    live.thinkTime = 0.04f;
    live.minThinkTime = 0.0f;
    live.simulatePlayer = 3;
    gamefixtures::EventLog events;
    events.bind(live);
    const Snapshot before(live);
    tick = 1;

    const CardSet move = Decide(live);

    EXPECT_TRUE(search.getLastMoveReport().searched);
    EXPECT_TRUE(live.isAccurateMove(move));
    EXPECT_EQ(live.getSimulatePlayer(), 1);
    EXPECT_TRUE(Snapshot(live) == before);
    EXPECT_TRUE(events.events().empty());
  }
}

TEST_F(SearchDriver, ASearchedMoveReturnsWhenItsBudgetIsSpent) {
  GameState live =
      Position(3, {"3c 5d 8s Tc Qh", "4s 6d 9c Jd Ks 2c", "4h 7c 9s Jh Ad", "6s 8c Th Kd 2s"}, 1);
  live.thinkTime = 0.125f;
  tick = 1;
  std::int64_t elapsed = 0;
  Decide(live, &elapsed);
  // One read starts the clock and one per check follows it: checks at 1..124 ms each run an
  // iteration, the check at 125 ms ends the search. The final choice reads no clock.
  EXPECT_EQ(search.getLastMoveReport().iterations, 124);
  EXPECT_EQ(elapsed, 126);
  EXPECT_EQ(sleeps, 0);
}

TEST_F(SearchDriver, AnIterationLimitReplacesTheBudget) {
  GameState live =
      Position(3, {"3c 5d 8s Tc Qh", "4s 6d 9c Jd Ks 2c", "4h 7c 9s Jh Ad", "6s 8c Th Kd 2s"}, 1);
  live.thinkTime = 6.0f;
  search.setIterationLimit(30);
  const CardSet move = Decide(live);
  EXPECT_EQ(search.getLastMoveReport().iterations, 30);
  EXPECT_EQ(clockReads, 1);
  EXPECT_TRUE(live.isAccurateMove(move));
}

TEST_F(SearchDriver, AFullTreeWaitsOutTheBudgetAsleep) {
  GameState live =
      Position(3, {"3c 5d 8s Tc Qh", "4s 6d 9c Jd Ks 2c", "4h 7c 9s Jh Ad", "6s 8c Th Kd 2s"}, 1);
  live.thinkTime = 0.125f;
  search.setTreeByteCap(1);  // the root alone fills it
  std::int64_t elapsed = 0;
  const CardSet move = Decide(live, &elapsed);
  EXPECT_EQ(search.getLastMoveReport().iterations, 0);
  EXPECT_GE(elapsed, 125);
  EXPECT_LE(elapsed, 130);
  EXPECT_EQ(sleeps, 25);
  EXPECT_TRUE(live.isAccurateMove(move));
}

struct WaitCase {
  const char* name;
  float thinkTime;
  float minThinkTime;
  std::int64_t expectedWait;  // milliseconds from the start of the clock to the hand-over
};

class SearchDriverWait : public SearchDriver, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(SearchDriverWait, ASettledMoveIsHandedOverAfterTheShorterBudget) {
  const WaitCase& c = GetParam();
  GameState live = Position(3, {"4c 8d Js", "3s 4c 5d 6h 7s", "9h Jh Kh", "Qh Kd 2h"}, 1);
  live.thinkTime = c.thinkTime;
  live.minThinkTime = c.minThinkTime;
  std::int64_t elapsed = 0;
  EXPECT_EQ(Decide(live, &elapsed), Hand("3s 4c 5d 6h 7s"));
  EXPECT_EQ(elapsed, c.expectedWait);
  // It waits by sleeping a few milliseconds at a time, reading the clock twice per wait.
  EXPECT_LE(longestSleep, 5);
  EXPECT_LE(clockReads, 2 * sleeps + 3);
}

const WaitCase kWaitCases[] = {
    {"MinimumThinkTimeFirst", 2.0f, 1.0f, 1001},
    // 0.3f is a little above 0.3 s: the wait goes on at 300 ms and ends at 301 ms.
    {"ThinkTimeFirst", 0.3f, 1.0f, 301},
    {"FastPlayWaitsOneMillisecond", 0.3f, 0.0f, 1},
    // 0.7f is a little below 0.7 s, and the minimum is compared in double: 700 ms is past it.
    {"MinimumJustBelowAWholeMillisecond", 2.0f, 0.7f, 700},
    {"NoBudgetAtAll", 0.0f, 0.0f, 0},
};

INSTANTIATE_TEST_SUITE_P(Budgets, SearchDriverWait, ::testing::ValuesIn(kWaitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchDriver, LoweringTheBudgetsEndsASearchAtItsNextCheck) {
  GameState live =
      Position(3, {"3c 5d 8s Tc Qh", "4s 6d 9c Jd Ks 2c", "4h 7c 9s Jh Ad", "6s 8c Th Kd 2s"}, 1);
  live.thinkTime = 6.0f;
  int reads = 0;
  search.setClock([&] {
    // The table leaves after the tenth read: both budgets drop to 0.
    if (++reads == 10) {
      live.thinkTime = 0.0f;
      live.minThinkTime = 0.0f;
    }
    return ++now;
  });
  const CardSet move = Decide(live);
  EXPECT_EQ(reads, 10);
  EXPECT_EQ(search.getLastMoveReport().iterations, 8);
  EXPECT_TRUE(live.isAccurateMove(move));
}

TEST_F(SearchDriver, LoweringTheBudgetsEndsTheWaitOfASettledMove) {
  GameState live = Position(3, {"4c 8d Js", "3s 4c 5d 6h 7s", "9h Jh Kh", "Qh Kd 2h"}, 1);
  live.thinkTime = 6.0f;
  live.minThinkTime = 6.0f;
  search.setSleep([&](std::int64_t millis) {
    now += millis;
    if (++sleeps == 3) {
      live.thinkTime = 0.0f;
      live.minThinkTime = 0.0f;
    }
  });
  std::int64_t elapsed = 0;
  EXPECT_EQ(Decide(live, &elapsed), Hand("3s 4c 5d 6h 7s"));
  EXPECT_EQ(sleeps, 3);
  EXPECT_EQ(elapsed, 15);
}

TEST_F(SearchDriver, TheSameSeedAndClockGiveTheSameMove) {
  const GameState position = Position(
      1, {"3c 5d 8s Tc Qh Ac", "4s 6d 9c Jd Ks 2c", "4h 7c 9s Jh Ad", "6s 8c Th Kd 2s"}, 0);
  std::vector<CardSet> moves;
  std::vector<std::vector<MTCTNode::Statistics>> statistics;
  for (int run = 0; run < 2; ++run) {
    GameState live = position;
    live.thinkTime = 0.2f;
    GameState::g.seed(99);
    rules().resetHistories();
    now = 0;
    tick = 1;
    moves.push_back(Decide(live));
    std::vector<MTCTNode::Statistics> children;
    const MTCTNode* root = search.getRoot();
    for (std::size_t i = 0; i < root->getChildCount(); ++i) {
      children.push_back(root->getChild(i)->getStatistics());
    }
    statistics.push_back(children);
  }
  EXPECT_EQ(moves[0], moves[1]);
  EXPECT_EQ(statistics[0], statistics[1]);
  EXPECT_FALSE(statistics[0].empty());
}

TEST_F(SearchDriver, TheOpeningLeadOfATableHoldsTheMandatoryCard) {
  // The two-move win "2h, then 3s" would lead the 2 of hearts; the opening lead must hold
  // the 3 of spades.
  gamefixtures::HandSetup setup;
  setup.gameMode = 3;
  setup.hands = {Hand("3s 2h"), Hand("4s 6d 9c Jd Ks 2c"), Hand("4h 7c 9s Jh Ad"),
                 Hand("6s 8c Th Kd 2s")};
  setup.currentSeat = 0;
  setup.mandatoryCard = Hand("3s")[0];
  setup.previousWinner = -1;
  GameState live = gamefixtures::makeHand(setup);
  live.minThinkTime = 0.0f;

  const CardSet move = Decide(live);
  EXPECT_TRUE(live.checkFirtTurnMove(move));
  EXPECT_EQ(move, Hand("3s"));
  EXPECT_TRUE(search.getLastMoveReport().corrected);
}

}  // namespace
