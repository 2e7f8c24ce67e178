/*
 * Checks how a table scene stores an unfinished hand in the key-value store and brings it back. A
 * fixed seed gives a repeatable hand, which is put into a scene; saveGameState only posts the
 * work, so the store changes once the posted tasks run or the director steps. Restoring goes
 * through loadSaveGameData on a fresh scene, which reads the store and sets both the hand and the
 * static GameSettings. Because those settings and the card histories are shared by the whole
 * process, the fixture sets them up before a test and resets them after it. The later suites
 * damage one stored text at a time and expect the whole record to be refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/GameSettings.h"
#include "foundation/GameUtils.h"
#include "platform/Director.h"
#include "platform/MainThread.h"
#include "platform/UserDefault.h"
#include "rules/CardHelper.h"
#include "table/GamePlayScene.h"
#include "tests/support/GameStateFixtures.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/TempFolder.h"

namespace {

using Write = platform::UserDefault::Write;

// The order matters: storedTexts() reports values in this order and clearedTexts() is compared
// with it position by position, so a key added or moved here must be changed there too.
const char* const kKeys[] = {"game_key_have_save_data", "game_key_save_data_1",
                             "game_key_save_data_2",    "game_key_save_data_3",
                             "game_key_save_data_4",    "game_key_save_data_5",
                             "game_key_give_up_money"};

// Table scenes start a worker thread each, so these suites run under TSan as well. The
// scenes are not run: saving and restoring work on the live state and the store alone.
class TableSaveThreaded : public platform::testing::PlatformTest {
 protected:
  // LoadGame comes first because the lines after it override individual settings; in the other
  // order a load could replace them. Tests rely on these values, for instance a bet of 1000 and
  // level 0.
  TableSaveThreaded() {
    GameSettings::LoadGame();
    GameSettings::SelectedBetLimit = 1000;
    GameSettings::FavoriteGameMode = 0;
    GameSettings::FavoriteTableMode = 0;
    GameSettings::SelectedGameLevel = 0;
  }
  // The settings are static and outlive the fixture, so a bet or level changed by one test would
  // otherwise leak into the next.
  ~TableSaveThreaded() override {
    GameSettings::LoadGame();
    GameSettings::SelectedBetLimit = 1000;
    GameSettings::SelectedGameLevel = 0;
    CardHelper::sharedCardHelper()->resetHistories();
  }

  static platform::RefPtr<GamePlayScene> newScene() {
    platform::RefPtr<GamePlayScene> scene = GamePlayScene::createScene();
    EXPECT_TRUE(scene);
    return scene;
  }

  // A placement hand (code 1) dealt from seed and played on with first legal moves.
  static GameState handInProgress(std::uint32_t seed, int moves) {
    // The loop ends early when the hand does, so moves is an upper limit: 6 leaves a hand in
    // progress, while a large number such as 400 plays it out. Callers that depend on either
    // outcome assert isGameEnd().
    GameState state = gamefixtures::dealHand(1, seed);
    for (int i = 0; i < moves && !state.isGameEnd(); ++i)
      state.realGameMove(state.getRandomMoveForCurrentPlayer());
    return state;
  }

  // Saves state through a scene and runs the posted save, as the next tick would.
  void saveThroughScene(const GameState& state) {
    platform::RefPtr<GamePlayScene> scene = newScene();
    scene->gameState = state;
    scene->saveGameState();
    platform::MainThread::runPosted();
  }

  // Turns each stored value into text so that one vector comparison covers the record. A key that
  // was never written gives "<absent>", which keeps it distinct from a key cleared to an empty
  // string. Values are expected to be bool or string; std::get throws for another type.
  std::vector<std::string> storedTexts() {
    std::vector<std::string> texts;
    for (const char* key : kKeys) {
      const auto value = store().find(key);
      if (!value)
        texts.push_back("<absent>");
      else if (const bool* flag = std::get_if<bool>(&*value))
        texts.push_back(*flag ? "true" : "false");
      else
        texts.push_back(std::get<std::string>(*value));
    }
    return texts;
  }

  // One entry per key of kKeys: the flag, the five data texts, then the give-up amount, which is
  // cleared to "0" and not to an empty text.
  static std::vector<std::string> clearedTexts() { return {"false", "", "", "", "", "", "0"}; }
};

TEST_F(TableSaveThreaded, SaveWritesTheEightKeysInOrderAtTheNextTick) {
  const GameState state = handInProgress(11, 6);
  ASSERT_FALSE(state.isGameEnd());
  GameSettings::SelectedBetLimit = 5000;
  GameSettings::SelectedGameLevel = 2;

  platform::RefPtr<GamePlayScene> scene = newScene();
  scene->gameState = state;
  // Dropping earlier entries here leaves only the writes of this save in the log.
  store().clearWriteLog();
  scene->saveGameState();
  EXPECT_TRUE(store().writeLog().empty()) << "the save waits for the next tick";
  platform::MainThread::runPosted();

  std::vector<int> values = state.getGameStateValues();
  // The state's own values are followed by game mode 0, table mode 0 and level 2, the settings in
  // force when the save is made. Restoring and the damage cases below count these three from the
  // end.
  values.insert(values.end(), {0, 0, 2});
  const GameUtils& codec = *GameUtils::sharedGameUtils;
  // The flag is written twice: false before the data and true only after all five texts, so a
  // record whose writing stopped midway does not read as a saved hand. The amount is the points
  // for giving up times the bet.
  const std::vector<Write> expected = {
      {"game_key_have_save_data", false},
      {"game_key_save_data_1", state.getTurnHistoriesStr()},
      {"game_key_save_data_2", state.getBombHistoriesStr()},
      {"game_key_save_data_3", state.getPlayersStructStr()},
      {"game_key_save_data_4", std::string("5000")},
      {"game_key_save_data_5", codec.VectorIntToString(values)},
      {"game_key_have_save_data", true},
      {"game_key_give_up_money", (BigInt(state.getGiveUpPoint(0)) * BigInt(5000)).toString()},
  };
  EXPECT_EQ(store().writeLog(), expected);
  // Giving up is a loss, so the stored amount carries a minus sign; BigInt makes this a comparison
  // of numbers and not of text.
  EXPECT_LT(BigInt(store().getString("game_key_give_up_money")), BigInt(0));
}

TEST_F(TableSaveThreaded, TheFirstTurnOfATableStoresTheMandatoryCardLast) {
  const GameState state = gamefixtures::dealHand(1, 3);
  ASSERT_TRUE(state.isFirstTurn());
  saveThroughScene(state);
  const std::vector<int> values =
      GameUtils::sharedGameUtils->StringToVectorInt(store().getString("game_key_save_data_5"));
  ASSERT_GE(values.size(), 4u);
  // The last three values are game mode, table mode and level, so the fourth from the end is the
  // last value of the state itself.
  EXPECT_EQ(values[values.size() - 4], state.getMandatoryCard());
}

TEST_F(TableSaveThreaded, TheLastPostedOfASaveAndAClearDecides) {
  platform::RefPtr<GamePlayScene> scene = newScene();
  scene->gameState = handInProgress(5, 3);

  // Both calls are queued before a single runPosted, so the result shows that the tasks run in the
  // order they were posted. The second half queues them the other way round.
  scene->saveGameState();
  scene->clearGameState();
  platform::MainThread::runPosted();
  EXPECT_EQ(storedTexts(), clearedTexts());

  scene->clearGameState();
  scene->saveGameState();
  platform::MainThread::runPosted();
  EXPECT_TRUE(store().getBool("game_key_have_save_data", false));
}

TEST_F(TableSaveThreaded, AFinishedHandIsNeverSaved) {
  GameState state = handInProgress(5, 400);
  ASSERT_TRUE(state.isGameEnd());
  store().clearWriteLog();
  saveThroughScene(state);
  EXPECT_TRUE(store().writeLog().empty());
}

// The posted save holds the scene, so a table released before the next tick still saves
// (and nothing reads a freed scene).
TEST_F(TableSaveThreaded, APostedSaveOutlivesTheScene) {
  platform::RefPtr<GamePlayScene> scene = newScene();
  scene->gameState = handInProgress(9, 4);
  scene->saveGameState();
  // Gives up the test's own reference while the save is still queued.
  scene.reset();
  platform::MainThread::runPosted();
  EXPECT_TRUE(store().getBool("game_key_have_save_data", false));
}

// On a file-backed store the whole record reaches the file in the one write at the end of
// the tick that ran the save, so the file never holds half a record.
TEST_F(TableSaveThreaded, TheRecordReachesTheFileInOneWrite) {
  platform::testing::TempFolder folder;
  const std::filesystem::path file = folder / "UserDefault.store";
  platform::UserDefault::install(std::make_unique<platform::UserDefault>(file));
  const GameState state = handInProgress(13, 5);
  platform::RefPtr<GamePlayScene> scene = newScene();
  scene->gameState = state;
  scene->saveGameState();
  // Counted after the save is posted but before the tick, so the difference of one belongs to the
  // step below.
  const std::size_t writesBefore = store().fileWriteCount();
  platform::Director::shared().step(1.0 / 60);
  // The count and the file are looked at only after the pending write is done.
  ASSERT_TRUE(store().waitUntilWritten());
  EXPECT_EQ(store().fileWriteCount(), writesBefore + 1);

  // A second store opened on the same path reads what is in the file, not what the installed store
  // holds in memory.
  const platform::UserDefault reread(file);
  EXPECT_TRUE(reread.getBool("game_key_have_save_data", false));
  EXPECT_EQ(reread.getString("game_key_save_data_1"), state.getTurnHistoriesStr());
  EXPECT_EQ(reread.getString("game_key_save_data_3"), state.getPlayersStructStr());
  // Puts a store without a file back while the temporary folder still exists, since folder is
  // destroyed when the test returns.
  platform::UserDefault::install(std::make_unique<platform::UserDefault>());
}

TEST_F(TableSaveThreaded, ARestoredHandAndItsSettingsMatchTheSavedOnes) {
  const GameState original = handInProgress(21, 9);
  ASSERT_FALSE(original.isGameEnd());
  GameSettings::SelectedBetLimit = BigInt(500000000);
  GameSettings::SelectedGameLevel = 1;
  saveThroughScene(original);

  // Both settings are moved away from the saved values, so the matches below can only come from
  // the store.
  GameSettings::SelectedBetLimit = 1000;
  GameSettings::SelectedGameLevel = 0;
  platform::RefPtr<GamePlayScene> scene = newScene();
  ASSERT_TRUE(scene->loadSaveGameData());
  EXPECT_EQ(GameSettings::SelectedBetLimit, BigInt(500000000));
  EXPECT_EQ(GameSettings::SelectedGameLevel, 1);
  EXPECT_EQ(GameSettings::FavoriteGameMode, 0);
  EXPECT_EQ(GameSettings::FavoriteTableMode, 0);
  const GameState& restored = scene->gameState;
  EXPECT_EQ(restored.turnHistories, original.turnHistories);
  EXPECT_EQ(restored.bombHistories, original.bombHistories);
  EXPECT_EQ(restored.getAllPlayers(), original.getAllPlayers());
  EXPECT_EQ(restored.getCurrentTableCards(), original.getCurrentTableCards());
  EXPECT_EQ(restored.getCurrentPlayerTurn(), original.getCurrentPlayerTurn());
  EXPECT_EQ(restored.getMandatoryCard(), original.getMandatoryCard());
  EXPECT_EQ(restored.previousWinner, -1);
  EXPECT_TRUE(store().getBool("game_key_have_save_data", false)) << "a resume keeps the save";
}

TEST_F(TableSaveThreaded, WithoutASavedHandNothingIsRestoredOrWritten) {
  // The text is unreadable but the have-save flag is not set. An attempt to restore it would end
  // in a refusal that clears the record, and the empty write log shows that this did not happen.
  store().setString("game_key_save_data_3", "garbage");
  store().clearWriteLog();
  platform::RefPtr<GamePlayScene> scene = newScene();
  EXPECT_FALSE(scene->loadSaveGameData());
  EXPECT_TRUE(store().writeLog().empty());
}

// A damaged or inconsistent save is refused as a whole: the settings stay as they were, a
// new hand is set up and the save is cleared, so it is not offered again.
struct Damage {
  // Becomes the test's name suffix, so it must be unique and made of letters and digits.
  const char* name;
  // Runs on a store that already holds a complete, valid save.
  std::function<void(platform::UserDefault&)> apply;
};

// GoogleTest finds this by argument lookup and prints the case name in failure messages.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

// Leaves the have-save flag true, so loading still goes on to examine the damaged text.
void replaceIn(platform::UserDefault& store, const char* key, std::string text) {
  store.setString(key, text);
}

const Damage kDamages[] = {
    {"GarbagePlayers", [](auto& s) { replaceIn(s, "game_key_save_data_3", "x#*#**7#"); }},
    {"NoPlayers", [](auto& s) { replaceIn(s, "game_key_save_data_3", ""); }},
    {"TruncatedPlayers",
     [](auto& s) {
       const std::string text = s.getString("game_key_save_data_3");
       replaceIn(s, "game_key_save_data_3", text.substr(0, text.size() / 2));
     }},
    {"ACardPlayedTwice",
     [](auto& s) {
       const GameUtils& codec = *GameUtils::sharedGameUtils;
       std::vector<Turn> turns = codec.StringToTurnsHistories(s.getString("game_key_save_data_1"));
       // Repeating the first turn at the end puts its cards on the table twice. front() needs at
       // least one turn, which the moves played before the save provide.
       turns.push_back(turns.front());
       replaceIn(s, "game_key_save_data_1", codec.TurnsHistoriesToString(turns));
     }},
    {"BetNotANumber", [](auto& s) { replaceIn(s, "game_key_save_data_4", "12a00"); }},
    {"BetZero", [](auto& s) { replaceIn(s, "game_key_save_data_4", "0"); }},
    {"BetNegative", [](auto& s) { replaceIn(s, "game_key_save_data_4", "-1000"); }},
    // A table is only played at the slider's bets (1000 is one of them in game mode 0).
    {"BetNotOnTheSlider", [](auto& s) { replaceIn(s, "game_key_save_data_4", "1001"); }},
    {"BetBeyondEveryWallet",
     [](auto& s) { replaceIn(s, "game_key_save_data_4", "1" + std::string(30, '0')); }},
    {"BetOfAnotherGameMode",
     [](auto& s) {
       const std::string values = s.getString("game_key_save_data_5");
       // Searching backwards finds the separators before level, table mode and game mode. A text
       // ending in "*0*0*0" becomes "*2*0*0": only the game mode changes, while the bet stays
       // 1000.
       const std::size_t level = values.rfind('*');
       const std::size_t table = values.rfind('*', level - 1);
       const std::size_t mode = values.rfind('*', table - 1);
       replaceIn(s, "game_key_save_data_5", values.substr(0, mode) + "*2" + values.substr(table));
     }},
    {"LevelOutOfRange",
     [](auto& s) {
       const std::string values = s.getString("game_key_save_data_5");
       // Cuts at the last separator, so an ending of "*0*0*0" becomes "*0*0*7".
       replaceIn(s, "game_key_save_data_5", values.substr(0, values.rfind('*')) + "*7");
     }},
    {"TableModeOutOfRange",
     [](auto& s) { replaceIn(s, "game_key_save_data_5", "-1*5*-1*-1*0*-1*0"); }},
    {"SeatToMoveOutOfRange",
     [](auto& s) { replaceIn(s, "game_key_save_data_5", "-1*9*-1*0*0*0"); }},
    {"NoValues", [](auto& s) { replaceIn(s, "game_key_save_data_5", ""); }},
    {"OnlyTheFlagLeft",
     [](auto& s) {
       for (const char* key :
            {"game_key_save_data_1", "game_key_save_data_2", "game_key_save_data_3",
             "game_key_save_data_4", "game_key_save_data_5"})
         replaceIn(s, key, "");
     }},
};

class DamagedSaveThreaded : public TableSaveThreaded,
                            public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSaveThreaded, IsRefusedClearedAndLeavesTheSettings) {
  saveThroughScene(handInProgress(17, 7));
  GetParam().apply(store());
  // The save was made at bet 1000 and level 0. Different values here reveal a loader that applies
  // settings before it has accepted the whole record.
  GameSettings::SelectedBetLimit = 2000;
  GameSettings::SelectedGameLevel = 1;

  platform::RefPtr<GamePlayScene> scene = newScene();
  EXPECT_FALSE(scene->loadSaveGameData());
  EXPECT_EQ(GameSettings::SelectedBetLimit, BigInt(2000));
  EXPECT_EQ(GameSettings::SelectedGameLevel, 1);
  EXPECT_EQ(GameSettings::FavoriteGameMode, 0);
  EXPECT_EQ(GameSettings::FavoriteTableMode, 0);
  // No posted tasks are run after the load, so the record must already be cleared when
  // loadSaveGameData returns.
  EXPECT_EQ(storedTexts(), clearedTexts());
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedSaveThreaded, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// A table told to resume a damaged save deals a new hand instead and runs on.
TEST_F(TableSaveThreaded, ATableResumingADamagedSaveStartsANewHand) {
  saveThroughScene(handInProgress(17, 7));
  store().setString("game_key_save_data_3", "1*2*3");

  platform::RefPtr<GamePlayScene> scene = newScene();
  // The tag must be set before the scene runs, as it is what asks the table to resume; a table
  // that deals anew drops it, which is checked below.
  scene->setTag(GamePlayScene::kResumeTag);
  platform::Director::shared().runWithScene(scene);
  stepFrames(3);
  EXPECT_NE(scene->tag(), GamePlayScene::kResumeTag);
  EXPECT_EQ(storedTexts(), clearedTexts());
}

}  // namespace
