/*
 * Plays seeded hands to their end and checks moves, cards, points and events on the way.
 * `Recorder` stamps every event with the index of the move that fired it, and `CheckEvents` uses
 * those stamps to test the order of events around the last play. Each finished line is then
 * replayed with `move` on a copy taken before the first play, which has to reach the same players
 * and winner silently.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "game/GameState.h"
#include "rules/CardHelper.h"
#include "tests/support/PlatformTest.h"

namespace {

// Whole hands played move by move on the live state, every seat taking the first legal
// move, over many seeded deals in every game code. One state per code plays its hands in
// a row, so hands after a winner and after an instant win are covered as well.

enum class Event { NewTurn, First, Second, Third, Last, Death, Bomb, Finished, LuckyWin };

struct Fired {
  Event event;
  // -1 for events that concern no single seat; for a bomb score, the seat of the bomber.
  int seat;
  int moveIndex;  // the move being applied when the event fired
};

// The handlers capture `this`, so a bound recorder must stay at its address for as long as the
// state can fire events.
struct Recorder {
  std::vector<Fired> fired;
  int moveIndex = 0;

  void bind(GameState& state) {
    state.gameNewTurnEvent = [this] { fired.push_back({Event::NewTurn, -1, moveIndex}); };
    state.handFinishedEvent = [this] { fired.push_back({Event::Finished, -1, moveIndex}); };
    // Not recorded, because any call is already a failure.
    state.winEvent = [](int seat) { ADD_FAILURE() << "winEvent fired for seat " << seat; };
    state.firstWinEvent = [this](int seat) { fired.push_back({Event::First, seat, moveIndex}); };
    state.secondWinEvent = [this](int seat) { fired.push_back({Event::Second, seat, moveIndex}); };
    state.thirdWinEvent = [this](int seat) { fired.push_back({Event::Third, seat, moveIndex}); };
    state.lastWinEvent = [this](int seat) { fired.push_back({Event::Last, seat, moveIndex}); };
    state.playerDeathEvent = [this](int seat) { fired.push_back({Event::Death, seat, moveIndex}); };
    state.bombScoreEvent = [this](BombScore score) {
      EXPECT_GT(score.points, 0);
      fired.push_back({Event::Bomb, score.bomberSeat, moveIndex});
    };
    state.luckyWinEvent = [this](int seat, std::vector<int> cards) {
      EXPECT_FALSE(cards.empty());
      fired.push_back({Event::LuckyWin, seat, moveIndex});
    };
  }

  int count(Event event) const {
    return static_cast<int>(std::count_if(fired.begin(), fired.end(),
                                          [event](const Fired& f) { return f.event == event; }));
  }
};

struct WholeHandCode {
  int gameMode;
  int deckMode;
};

// `PlatformTest` is already the test base, so the parameter comes in through the interface class
// alone.
class WholeHand : public platform::testing::PlatformTest,
                  public ::testing::WithParamInterface<WholeHandCode> {
 protected:
  ~WholeHand() override {
    // The shuffle source is static and would otherwise carry the last seed into whatever test runs
    // next.
    GameState::setShuffleSource({});
    CardHelper::sharedCardHelper()->resetHistories();
  }
};

constexpr int kHandsPerCode = 1000;
// Turns a hand that never ends into a failed assertion instead of a hanging test.
constexpr int kMaxMoves = 250;

bool IsPlacement(Event event) {
  return event == Event::First || event == Event::Second || event == Event::Third ||
         event == Event::Last || event == Event::Death;
}

// `lastMove` is the index of the final play, one less than the recorder's counter. A failed ASSERT
// leaves only this function, so the caller has to look for failures itself.
void CheckEvents(const Recorder& recorder, const GameState& state, int lastMove) {
  const std::vector<Fired>& fired = recorder.fired;
  ASSERT_FALSE(fired.empty());
  EXPECT_EQ(recorder.count(Event::Finished), 1);
  EXPECT_EQ(fired.back().event, Event::Finished);
  EXPECT_EQ(recorder.count(Event::First), 1);
  EXPECT_EQ(recorder.count(Event::LuckyWin), 0);
  // A hand-ending play fires no round event.
  for (const Fired& f : fired) {
    if (f.moveIndex == lastMove) {
      EXPECT_NE(f.event, Event::NewTurn);
    }
  }
  // Seats in each final state match the events that put them there.
  const auto seatsIn = [&state](int playerState) {
    int count = 0;
    for (int seat = 0; seat < 4; ++seat)
      count += state.getAllPlayers()[seat].playerState == playerState;
    return count;
  };
  EXPECT_EQ(recorder.count(Event::Death), seatsIn(PlayerState::Death));
  std::vector<int> deaths;
  for (const Fired& f : fired) {
    if (f.event == Event::Death) deaths.push_back(f.seat);
  }
  EXPECT_TRUE(std::is_sorted(deaths.begin(), deaths.end()));
  const auto firstAt = std::find_if(fired.begin(), fired.end(),
                                    [](const Fired& f) { return f.event == Event::First; });
  EXPECT_EQ(firstAt->seat, state.getWinner());
  // A bomb score of the last play comes right before the hand end.
  for (std::size_t i = 0; i + 1 < fired.size(); ++i) {
    if (fired[i].event == Event::Bomb && fired[i].moveIndex == lastMove) {
      // With five events a bomb score of the last play must sit at index 3, just before `Finished`
      // at 4.
      EXPECT_EQ(i + 2, fired.size());
    }
  }
  if (state.gameMode == 1) {
    EXPECT_EQ(seatsIn(PlayerState::First), 1);
    EXPECT_EQ(recorder.count(Event::Second), seatsIn(PlayerState::Second));
    EXPECT_EQ(recorder.count(Event::Third), seatsIn(PlayerState::Third));
    EXPECT_EQ(recorder.count(Event::Last), seatsIn(PlayerState::Last));
    // The first place fires before the frozen seats are processed.
    for (const Fired& f : fired) {
      if (f.event == Event::Death) {
        // `f` refers to an element of `fired`, and a vector is contiguous, so a higher address
        // means a later event.
        EXPECT_GT(&f, &*firstAt);
      }
    }
  } else {
    // Codes 2..6: the deaths in seat order, the first place, the bomb score, the hand end,
    // all from the last play.
    std::vector<Event> last;
    for (const Fired& f : fired) {
      if (IsPlacement(f.event)) {
        EXPECT_EQ(f.moveIndex, lastMove);
      }
      if (f.moveIndex == lastMove) last.push_back(f.event);
    }
    std::vector<Event> expected(deaths.size(), Event::Death);
    expected.push_back(Event::First);
    // A bomb may also have scored in an earlier round, so it is expected only when the last play
    // fired one. This fixes its position: two deaths and a bomb must read Death, Death, First,
    // Bomb, Finished.
    if (recorder.count(Event::Bomb) > 0 &&
        std::find(last.begin(), last.end(), Event::Bomb) != last.end()) {
      expected.push_back(Event::Bomb);
    }
    expected.push_back(Event::Finished);
    EXPECT_EQ(last, expected);
  }
}

TEST_P(WholeHand, HandsRunToTheirEndWithTheirInvariants) {
  const WholeHandCode code = GetParam();
  CardHelper& helper = *CardHelper::sharedCardHelper();
  GameState state;
  Recorder recorder;
  recorder.bind(state);
  int luckyWins = 0;
  int secondHands = 0;
  for (std::uint32_t hand = 0; hand < kHandsPerCode; ++hand) {
    SCOPED_TRACE(::testing::Message()
                 << "game code " << code.gameMode << " deck " << code.deckMode << " hand " << hand);
    // Hands stay below 1000, so game codes never share a seed: code 3 uses 3000 to 3999. The two
    // deck modes of one code do share theirs.
    const std::uint32_t seed = 1000 * static_cast<std::uint32_t>(code.gameMode) + hand;
    // Set before `NewGame` so that the coming deal uses it. The seed is captured by value because
    // the static source outlives this pass of the loop.
    GameState::setShuffleSource([seed](DeckOfCards& deck) { deck.shuffleDeckOfCards(seed); });
    recorder.fired.clear();
    recorder.moveIndex = 0;
    // The periods 3 and 5 bring up all four combinations of the two flags within 15 hands.
    ASSERT_TRUE(state.NewGame(code.gameMode, code.deckMode, hand % 3 == 0, hand % 5 != 0));
    secondHands += state.previousWinner != -1;
    // The body is empty because the call itself does the dealing; -1 means that it is done.
    while (state.getNextDealCardPlayer() != -1) {
    }
    std::vector<int> dealt;
    for (const Player& player : state.getAllPlayers())
      dealt.insert(dealt.end(), player.cards.begin(), player.cards.end());
    std::sort(dealt.begin(), dealt.end());

    const int lucky = state.checkLuckyWin();
    // An instant win ends the hand without a play, so the checks on moves and points are skipped.
    // The memo tables are emptied here as well, since `continue` passes over the reset at the end
    // of the loop.
    if (lucky != -1) {
      ++luckyWins;
      ASSERT_EQ(recorder.count(Event::LuckyWin), 1);
      EXPECT_EQ(recorder.fired.front().seat, lucky);
      EXPECT_TRUE(state.isPlayerInGame(lucky));
      state.LuckyWinGame();
      EXPECT_TRUE(state.isGameEnd());
      helper.resetHistories();
      continue;
    }
    ASSERT_TRUE(recorder.fired.empty());

    // Copied after the deal and before the first play, so that the replay starts from the same
    // cards.
    GameState replay = state;
    std::vector<std::vector<int>> line;
    std::vector<int> played;
    while (!state.isGameEnd() && recorder.moveIndex < kMaxMoves) {
      const std::vector<int> move = state.getRandomMoveForCurrentPlayer();
      const MoveList legal = state.getAllLegalMoves();
      ASSERT_FALSE(legal.empty());
      ASSERT_TRUE(state.isAccurateMove(move));
      ASSERT_TRUE(state.checkFirtTurnMove(move));
      // A play that opens a round has nothing to beat, and a pass beats nothing.
      if (!state.IsNewTurnLoop() && !move.empty()) {
        ASSERT_TRUE(helper.IsValidBeatCard(state.getCurrentTableCards(), move));
      }
      played.insert(played.end(), move.begin(), move.end());
      line.push_back(move);
      state.realGameMove(move);
      // Raised only after the move, so events fired during a play carry that play's own index.
      ++recorder.moveIndex;
    }
    ASSERT_TRUE(state.isGameEnd()) << "the hand did not end within " << kMaxMoves << " moves";

    // Every card dealt was played once or is still in a hand.
    std::vector<int> accounted = played;
    for (const Player& player : state.getAllPlayers())
      accounted.insert(accounted.end(), player.cards.begin(), player.cards.end());
    // Sorted lists are compared with their repeats, so a card played twice is caught as well as a
    // lost one.
    std::sort(accounted.begin(), accounted.end());
    EXPECT_EQ(accounted, dealt);

    int endGamePoints = 0;
    int deathCardPoints = 0;
    for (int seat = 0; seat < 4; ++seat) {
      endGamePoints += state.getPlayerEndGamePoint(seat);
      deathCardPoints += state.getPlayerDeathCardPoint(seat);
    }
    // Points only pass between seats: what the losers pay, the others receive.
    EXPECT_EQ(endGamePoints, 0);
    EXPECT_EQ(deathCardPoints, 0);
    CheckEvents(recorder, state, recorder.moveIndex - 1);

    // The same line played by the search's `move` on a copy gives the same result and
    // fires nothing.
    const std::size_t firedBefore = recorder.fired.size();
    for (const std::vector<int>& move : line) replay.move(move);
    EXPECT_EQ(recorder.fired.size(), firedBefore);
    EXPECT_TRUE(replay.isGameEnd());
    EXPECT_EQ(replay.getWinner(), state.getWinner());
    EXPECT_EQ(replay.getAllPlayers(), state.getAllPlayers());
    // Passes count too, as `line` holds them as empty moves.
    EXPECT_EQ(replay.pathMoves.size(), line.size());
    helper.resetHistories();
    // Also catches failures inside `CheckEvents`, and stops one broken rule from being reported
    // for hundreds of further hands.
    if (::testing::Test::HasFailure()) break;
  }
  // The seeds reach the hands after a winner; instant wins are rare but possible.
  EXPECT_GT(secondHands, kHandsPerCode / 2);
  // Only written to the test report: the number of instant wins is not checked.
  RecordProperty("luckyWins", luckyWins);
}

// The two-seat codes 2, 4 and 6 run with both deck modes, the four-seat codes with deck 0 only.
const WholeHandCode kCodes[] = {{1, 0}, {2, 0}, {2, 1}, {3, 0}, {4, 0},
                                {4, 1}, {5, 0}, {6, 0}, {6, 1}};

INSTANTIATE_TEST_SUITE_P(EveryCode, WholeHand, ::testing::ValuesIn(kCodes), [](const auto& info) {
  return "Code" + std::to_string(info.param.gameMode) + "Deck" +
         std::to_string(info.param.deckMode);
});

}  // namespace
