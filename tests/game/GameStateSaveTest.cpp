/*
 * Saves a hand from one table, restores it into another and checks that it either comes back
 * exactly or is refused with nothing changed. `save` decodes the state's texts into records, a
 * damage case may edit those, and `restore` encodes them again for `restoreSavedHand`, so the
 * codec is tested in both directions. Seeded deals and first legal moves make the hands
 * repeatable. `snapshot` is compared before and after each refusal test.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <limits>
#include <random>

#include "foundation/GameUtils.h"
#include "game/GameState.h"
#include "rules/CardHelper.h"
#include "tests/rules/CardNotation.h"
#include "tests/support/GameStateFixtures.h"

namespace {

using cardnotation::Hand;
using gamefixtures::dealHand;
using gamefixtures::EventLog;
using gamefixtures::HandSetup;
using gamefixtures::makeHand;
using Events = std::vector<std::string>;

const GameUtils& codec() { return *GameUtils::sharedGameUtils; }

// The four items the table scene keeps of an unfinished hand, as records.
struct SavedHand {
  std::vector<Turn> turns;
  std::vector<Turn> bombs;
  std::vector<Player> players;
  // Table cards first, in any number, then three fixed entries: the finished player, the seat to
  // move and the mandatory card. Because the front varies in length, the damage cases index from
  // the end.
  std::vector<int> values;
};

// Goes through the codec instead of keeping the raw texts, so that a damage case can change a
// single field of a record.
SavedHand save(const GameState& state) {
  return {codec().StringToTurnsHistories(state.getTurnHistoriesStr()),
          codec().StringToTurnsHistories(state.getBombHistoriesStr()),
          codec().StringToPlayers(state.getPlayersStructStr()), state.getGameStateValues()};
}

bool restore(GameState& state, const SavedHand& saved) {
  return state.restoreSavedHand(codec().TurnsHistoriesToString(saved.turns),
                                codec().TurnsHistoriesToString(saved.bombs),
                                codec().PlayersToString(saved.players), saved.values);
}

// Everything a restore may change, to see that a refused restore changed nothing.
std::string snapshot(const GameState& state) {
  // The two winner fields are added by hand because neither the texts nor the value list holds
  // them.
  return state.getTurnHistoriesStr() + "|" + state.getBombHistoriesStr() + "|" +
         state.getPlayersStructStr() + "|" + codec().VectorIntToString(state.getGameStateValues()) +
         "|" + std::to_string(state.winner) + "|" + std::to_string(state.previousWinner);
}

void playUntil(GameState& state, const std::function<bool(const GameState&)>& stop) {
  // `stop` is asked before each move, so a state that already meets it is left as it is. The cap
  // of 400 moves ends the loop without an error, so callers have to check `isGameEnd` themselves.
  for (int moves = 0; moves < 400 && !state.isGameEnd() && !stop(state); ++moves) {
    state.realGameMove(state.getRandomMoveForCurrentPlayer());
  }
}

void playToTheEnd(GameState& state) {
  playUntil(state, [](const GameState&) { return false; });
}

// Hands played with first legal moves fill the card rules' memo tables; each test empties
// them again.
class PlayedHands : public testing::Test {
 protected:
  // Done in the destructor so that the tables are emptied even when an ASSERT leaves the test
  // early.
  ~PlayedHands() override { CardHelper::sharedCardHelper()->resetHistories(); }
};

// Saved at random points of random hands, every hand restores into a freshly dealt
// table exactly and plays on to the same result.
TEST_F(PlayedHands, SavedAtRandomPointsRestoresExactly) {
  std::mt19937 random(107);
  int restoredHands = 0;
  for (int gameMode = 1; gameMode <= 6; ++gameMode) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(testing::Message() << "code " << gameMode << " seed " << seed);
      GameState original = dealHand(gameMode, seed);
      // Compared with the length of the turn log. At 0 the stop condition holds at once and the
      // hand is saved before any move.
      const int moves = std::uniform_int_distribution<int>(0, 50)(random);
      playUntil(original, [&](const GameState& s) {
        return static_cast<int>(s.turnHistories.size()) >= moves;
      });
      if (original.isGameEnd()) continue;

      // Another seed gives the target a different deal, so a field the restore forgets shows up as
      // a difference.
      GameState restored = dealHand(gameMode, seed + 1000);
      ASSERT_TRUE(restore(restored, save(original)));
      ++restoredHands;
      // Has to run before the winner is compared: the saved values carry no winner, and in code 1
      // this call sets it from the players' states.
      restored.startSaveGameStateEvent();
      EXPECT_EQ(restored.turnHistories, original.turnHistories);
      EXPECT_EQ(restored.bombHistories, original.bombHistories);
      EXPECT_EQ(restored.getAllPlayers(), original.getAllPlayers());
      EXPECT_EQ(restored.getCurrentTableCards(), original.getCurrentTableCards());
      EXPECT_EQ(restored.finishedPlayer, original.finishedPlayer);
      EXPECT_EQ(restored.getCurrentPlayerTurn(), original.getCurrentPlayerTurn());
      EXPECT_EQ(restored.getMandatoryCard(), original.getMandatoryCard());
      // Outside code 1 nobody places before the hand ends, so an unfinished hand has no winner to
      // bring back.
      EXPECT_EQ(restored.getWinner(), gameMode == 1 ? original.getWinner() : -1);

      // Both tables pick moves by the same rule, so playing on also reveals differences in state
      // that the comparisons above don't read.
      playToTheEnd(original);
      playToTheEnd(restored);
      EXPECT_TRUE(restored.isGameEnd());
      EXPECT_EQ(restored.getAllPlayers(), original.getAllPlayers());
    }
  }
  // Most of the 72 hands are still going at the save point (the seeds fix which).
  EXPECT_GE(restoredHands, 40);
}

TEST_F(PlayedHands, SavedRightAfterARoundEnded) {
  GameState original = dealHand(3, 5);
  // The log length keeps the opening of the hand from counting as the round end looked for here.
  playUntil(original,
            [](const GameState& s) { return s.IsNewTurnLoop() && s.turnHistories.size() > 4; });
  ASSERT_FALSE(original.isGameEnd());
  EXPECT_EQ(original.getBombHistoriesStr(), "");
  GameState restored = dealHand(3, 6);
  // No cards on the table and no bomb log is a valid save between rounds and must not be taken for
  // damage.
  ASSERT_TRUE(restore(restored, save(original)));
  EXPECT_TRUE(restored.getCurrentTableCards().empty());
  EXPECT_TRUE(restored.bombHistories.empty());
}

// A hand in the middle of a round, with a pass since the last play, for the damage cases.
GameState handInARound() {
  // Game code 3 matters to the cases: a seat marked First is damage only where no places are given
  // during play.
  GameState state = dealHand(3, 11);
  // The size test has to come before `back()`, which needs a log that isn't empty. The pass at the
  // end gives `PassedSeatNotMarked` a seat to unmark, and the open round gives
  // `TableEmptiedMidRound` cards to remove.
  playUntil(state, [](const GameState& s) {
    return !s.IsNewTurnLoop() && s.turnHistories.size() >= 6 &&
           s.turnHistories.back().cards.empty();
  });
  return state;
}

struct DamageCase {
  const char* name;
  std::function<void(SavedHand&)> damage;
};

void PrintTo(const DamageCase& value, std::ostream* out) { *out << value.name; }

// Needs at least two values. In 8, 9, -1, 2, -1 it reads the 2.
int seatToMove(const SavedHand& saved) { return saved.values[saved.values.size() - 2]; }
// The next seat, wrapping from 3 to 0, so it is never the seat to move.
int otherSeat(const SavedHand& saved) { return (seatToMove(saved) + 1) % 4; }

const DamageCase kDamageCases[] = {
    {"EmptyTexts", [](SavedHand& s) { s = {}; }},
    {"FewerRecords", [](SavedHand& s) { s.players.pop_back(); }},
    {"MoreRecords", [](SavedHand& s) { s.players.push_back(s.players.back()); }},
    {"SeatsOutOfOrder",
     [](SavedHand& s) { std::swap(s.players[1].seatIndex, s.players[2].seatIndex); }},
    {"StateOutOfRange", [](SavedHand& s) { s.players[2].playerState = 9; }},
    {"NotSeatedAtAFourSeatTable",
     [](SavedHand& s) { s.players[3] = {3, 0, 0, {}, PlayerState::NotSeated, 0, 0}; }},
    {"ReceivingSeatOutOfRange", [](SavedHand& s) { s.players[1].endGamePointTo = 4; }},
    {"EndGamePointsBeyondAnyHand",
     [](SavedHand& s) { s.players[1].endGamePoint = std::numeric_limits<int>::max(); }},
    {"DeathCardPointsBeyondAnyHand",
     [](SavedHand& s) { s.players[2].deathCardPoint = std::numeric_limits<int>::min(); }},
    {"DuplicateCard",
     [](SavedHand& s) {
       s.players[2].cards.push_back(s.players[1].cards.back());
       // Sorting again keeps the hand ascending, so the refusal can't come from the order check
       // that `CardsNotAscending` covers.
       std::sort(s.players[2].cards.begin(), s.players[2].cards.end());
     }},
    {"CardsNotAscending",
     [](SavedHand& s) { std::swap(s.players[0].cards.front(), s.players[0].cards.back()); }},
    {"CardOutOfRange", [](SavedHand& s) { s.players[0].cards.back() = 52; }},
    {"PlayedCardStillInAHand",
     [](SavedHand& s) {
       // Relies on the first log entry being a play and not a pass, since `front()` of an empty
       // card list is undefined.
       const int played = s.turns.front().cards.front();
       std::vector<int>& cards = s.players[s.turns.front().seatIndex].cards;
       // Inserted at its sorted place for the same reason: 7 goes into 5, 9 as 5, 7, 9.
       cards.insert(std::lower_bound(cards.begin(), cards.end(), played), played);
     }},
    {"CardMissing", [](SavedHand& s) { s.players[0].cards.pop_back(); }},
    {"CurrentSeatOutOfRange", [](SavedHand& s) { s.values[s.values.size() - 2] = 4; }},
    {"CurrentSeatNegative", [](SavedHand& s) { s.values[s.values.size() - 2] = -1; }},
    {"MandatoryCardTheSeatLacks",
     [](SavedHand& s) { s.values.back() = s.players[otherSeat(s)].cards.front(); }},
    {"FinishedPlayerWithCards", [](SavedHand& s) { s.values[s.values.size() - 3] = otherSeat(s); }},
    {"LogSeatOutOfRange", [](SavedHand& s) { s.turns.front().seatIndex = 9; }},
    {"TableIsNotTheLastPlay", [](SavedHand& s) { s.values.insert(s.values.begin(), 0); }},
    {"TableEmptiedMidRound",
     [](SavedHand& s) { s.values.erase(s.values.begin(), s.values.end() - 3); }},
    {"PassedSeatNotMarked",
     [](SavedHand& s) { s.players[s.turns.back().seatIndex].playerState = PlayerState::Playing; }},
    {"BombLogNotInTheTurnLog",
     [](SavedHand& s) {
       // Card 51 and seat 2 are both in range, so range checks alone can't refuse this entry.
       s.bombs.push_back({{51}, 2});
     }},
    {"PlacedSeatOutsidePlacementScoring",
     [](SavedHand& s) { s.players[otherSeat(s)].playerState = PlayerState::First; }},
};

// `PlayedHands` already brings in `testing::Test`, so only the parameter interface is added;
// `TestWithParam` would add a second `Test` base.
class DamagedRestore : public PlayedHands, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedRestore, IsRefusedAndChangesNothing) {
  const GameState original = handInARound();
  SavedHand saved = save(original);
  GameState table = dealHand(3, 99);
  // The undamaged hand must be accepted first, or a refusal below would prove nothing about the
  // damage. A temporary copy takes it, so `table` keeps its own deal.
  ASSERT_TRUE(GameState(table).restoreSavedHand(
      original.getTurnHistoriesStr(), original.getBombHistoriesStr(),
      original.getPlayersStructStr(), original.getGameStateValues()));
  GetParam().damage(saved);
  const std::string before = snapshot(table);
  EXPECT_FALSE(restore(table, saved));
  EXPECT_EQ(snapshot(table), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedRestore, testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedRestoreTexts, GarbageIsRefused) {
  GameState table = dealHand(1, 3);
  const std::string before = snapshot(table);
  std::mt19937 random(3);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 200; ++round) {
    std::string texts[3];
    for (std::string& text : texts) {
      text.resize(random() % 80);
      // The remainder is 0 to 12, which stays within the 13 characters. Digits, minus signs and
      // `*` separators look more like saved data than arbitrary bytes would.
      for (char& c : text) c = "0123456789*#-"[byte(random) % 13];
    }
    std::vector<int> values(random() % 6);
    // Gives -128 to 127, so both negative and too large seats and cards turn up, in lists of 0 to
    // 5 values.
    for (int& value : values) value = byte(random) - 128;
    EXPECT_FALSE(table.restoreSavedHand(texts[0], texts[1], texts[2], values));
  }
  EXPECT_EQ(snapshot(table), before);
}

// The replay reads the players' states, not the log. It reports the death before the first place,
// whereas live play in code 1 fires the first place before the deaths.
TEST(SavedHandEvents, PlacementCodeReplaysDeathsAndPlaces) {
  const HandSetup setup = {.gameMode = 1,
                           .hands = {Hand("3s"), Hand("4s"), {}, Hand("5s")},
                           .states = {PlayerState::Playing, PlayerState::Death, PlayerState::First,
                                      PlayerState::Playing}};
  GameState state = makeHand(setup);
  EventLog log;
  log.bind(state);
  state.startSaveGameStateEvent();
  EXPECT_EQ(log.events(), (Events{"death 1", "first 2"}));
  EXPECT_EQ(state.getWinner(), 2);

  HandSetup cardCount = setup;
  cardCount.gameMode = 3;
  GameState other = makeHand(cardCount);
  log.bind(other);
  // The log still holds the events of the first state, which would fail the emptiness check.
  log.clear();
  other.startSaveGameStateEvent();
  EXPECT_TRUE(log.events().empty());
  EXPECT_EQ(other.getWinner(), -1);

  // With no handlers bound the winner must still be set, so that step can't depend on anyone
  // listening.
  GameState unbound = makeHand(setup);
  unbound.startSaveGameStateEvent();
  EXPECT_EQ(unbound.getWinner(), 2);
}

TEST(SavedHandValues, ShortListsSetOnlyWhatTheyReach) {
  GameState state;
  state.finishedPlayer = 3;
  state.currentTableCards = {7};
  // Values are taken from the end: 7 is the mandatory card and 1 the seat to move. The list stops
  // before the finished player, which keeps its 3, but the table cards are replaced by none.
  state.setGameStateValueFromVector({1, 7});
  EXPECT_EQ(state.getMandatoryCard(), 7);
  EXPECT_EQ(state.getCurrentPlayerTurn(), 1);
  EXPECT_EQ(state.finishedPlayer, 3);
  EXPECT_TRUE(state.getCurrentTableCards().empty());

  // Five values reach everything: the last three fill the fixed entries, and the 8 and 9 left in
  // front become the table.
  state.setGameStateValueFromString("8*9*-1*2*-1");
  EXPECT_EQ(state.getCurrentTableCards(), (std::vector<int>{8, 9}));
  EXPECT_EQ(state.finishedPlayer, -1);
  EXPECT_EQ(state.getCurrentPlayerTurn(), 2);
  EXPECT_EQ(state.getGameStateValues(), (std::vector<int>{8, 9, -1, 2, -1}));
}

}  // namespace
