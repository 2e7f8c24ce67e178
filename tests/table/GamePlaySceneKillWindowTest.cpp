#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "foundation/GameApplication.h"
#include "foundation/GameSettings.h"
#include "foundation/GameUtils.h"
#include "foundation/SavedHandKeys.h"
#include "platform/UserDefault.h"
#include "rules/CardHelper.h"
#include "tests/support/GameStateFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/table/TableHands.h"
#include "tests/table/TablePlayFixture.h"

namespace {

using platform::UserDefault;

// The process may be killed after any flush of the store: at the end of every tick, or when
// the application has gone to the background. Whatever the file holds then must be one
// state: the human's money (wallet plus MissingMoney) and the level's jackpot hold every
// result announced so far, and restarted from it, the game continues the saved hand (if
// any) so that every result of the hand is announced exactly once, none lost and none
// paid twice.
//
// A case plays one hand on a table whose store is a file. After every tick, after every
// move of the human (the application sent to the background right after the touch) and in
// the tick of the hand's end (sent to the background as well), the file is decoded and
// kept when it changed. Then, for each file kept, the game is started afresh from it and
// the saved hand played to its end; the human's money and the jackpot must be what they
// were before the hand plus the results announced along the way the hand went: the
// original's bombs up to the move the saved record holds, and whatever the continued hand
// announced. An instant win and the hand's own result decide the hand: the original's
// count only when the file holds no record still to be played. In a doubled hand every
// transfer to the human is paid twice, and the human's result uses the doubling up.
class TableKillWindowThreaded : public TablePlayFixture {
 protected:
  // A result of the hand, at the bet.
  struct Announcement {
    std::size_t move;  // moves in the turn log when it was announced
    BigInt money;      // the human's
    BigInt jackpot;    // the level's jackpot
    bool decidesHand;  // the hand's result or an instant win, not a bomb
  };

  // Records the announcements of the live state's events, then lets the table handle them.
  class MoneyLog {
   public:
    void bind(GameState& state) {
      GameState* live = &state;
      auto bomb = state.bombScoreEvent;
      state.bombScoreEvent = [this, live, bomb](BombScore score) {
        if (score.points > 0) {
          const BigInt points = GameSettings::SelectedBetLimit * BigInt(score.points);
          BigInt money;
          if (score.bomberSeat == 0) money = doubled() ? points + points : points;
          if (score.bombedSeat == 0) money = -points;
          entries.push_back({live->turnHistories.size(), money, points / jackpotDivisor(), false});
        }
        bomb(score);
      };
      auto lucky = state.luckyWinEvent;
      state.luckyWinEvent = [this, lucky](int seat, std::vector<int> cards) {
        const BigInt pot = GameSettings::TotalGameJackpots[GameSettings::SelectedGameLevel];
        entries.push_back({0, seat == 0 ? pot : BigInt(0), -pot, true});
        lucky(seat, std::move(cards));
      };
      auto death = state.playerDeathEvent;
      state.playerDeathEvent = [this, live, death](int seat) {
        if (seat == 0) announceResult(*live);
        death(seat);
      };
      auto finished = state.handFinishedEvent;
      state.handFinishedEvent = [this, live, finished] {
        announceResult(*live);
        const BigInt points = GameSettings::SelectedBetLimit * BigInt(live->getTotalGamePoint());
        entries.push_back({live->turnHistories.size(), BigInt(0), points / jackpotDivisor(), true});
        finished();
      };
    }
    std::vector<Announcement> entries;
    // The index of the human's result among the entries; the largest value until announced.
    std::size_t humanResult = std::numeric_limits<std::size_t>::max();

   private:
    static bool doubled() { return GameSettings::DoubleChipCount == 0; }
    static BigInt jackpotDivisor() { return BigInt(GameSettings::FavoriteTableMode == 0 ? 4 : 8); }
    // The human's result enters the money once, at the freeze of its seat or at the end;
    // in a doubled hand with every loss paid to the human a second time.
    void announceResult(const GameState& state) {
      if (humanResult < entries.size()) return;
      const BigInt bet = GameSettings::SelectedBetLimit;
      BigInt money =
          bet * BigInt(state.getPlayerEndGamePoint(0) + state.getPlayerDeathCardPoint(0));
      for (const Player& seat : doubled() ? state.getAllPlayers() : std::vector<Player>{}) {
        if (seat.playerState == PlayerState::NotSeated) continue;
        if (seat.endGamePointTo == 0 && seat.endGamePoint < 0)
          money -= bet * BigInt(seat.endGamePoint);
        if (seat.deathCardPointTo == 0 && seat.deathCardPoint < 0)
          money -= bet * BigInt(seat.deathCardPoint);
      }
      humanResult = entries.size();
      entries.push_back({state.turnHistories.size(), money, BigInt(0), true});
    }
  };

  // The store file after a flush, and how many announcements the hand had made by then.
  struct Snapshot {
    std::string text;
    std::size_t announced;
  };

  ~TableKillWindowThreaded() override {
    if (scene) scene->GameEnd();
    scene = nullptr;
    CardHelper::sharedCardHelper()->resetHistories();
    UserDefault::install(std::make_unique<UserDefault>());
  }

  // A new player's store in a file, a wealthy wallet, no help in the deal, and the modes,
  // bet and doubling of the case (a bet the slider offers in the mode).
  void startCase(int gameMode, int tableMode, bool doubled = false) {
    if (scene) scene->GameEnd();
    scene = nullptr;
    platform::testing::resetPlatformServices();
    platform::testing::loadAllSpriteSheets();
    CardHelper::sharedCardHelper()->resetHistories();
    std::filesystem::remove(storeFile());
    UserDefault::install(std::make_unique<UserDefault>(storeFile()));
    GameSettings::LoadGame();
    startWithAWealthyHuman();
    GameSettings::Total100Hand = 100;  // the deal helps nobody: the cases' deals stay as given
    GameSettings::FirstJackpotForHuman = true;
    GameSettings::FavoriteGameMode = gameMode;
    GameSettings::FavoriteTableMode = tableMode;
    GameSettings::SelectedBetLimit = gameMode == 2 ? 2000 : 1000;
    GameSettings::DoubleChipCount = doubled ? 0 : -1;
    GameSettings::SaveGame();
    original = MoneyLog();
    snapshots.clear();
  }

  // The table's first hand is dealt by the shuffle source; the log follows it from the deal.
  void openTableAndLog() {
    openTable();
    original.bind(scene->gameState);
    keepTheStateBefore();
  }

  // A hand in progress in place of the dealt one, saved as after the human's last move.
  void playHandInProgress(const gamefixtures::HandSetup& setup) {
    openTable();
    scene->tablePhase = 0;
    stepSeconds(0.6);
    original.bind(scene->gameState);
    keepTheStateBefore();
    playHand(setup);
    scene->saveGameState();
    stepFrames(1, kFrame);  // the save is written before the hand goes on
    if (scene->gameState.getCurrentPlayerTurn() != 0) scene->startMove(scene->gameState);
  }

  void keepTheStateBefore() {
    moneyBefore = humanMoney();
    jackpotsBefore = GameSettings::TotalGameJackpots;
    doubleChipBefore = GameSettings::DoubleChipCount;
  }

  std::filesystem::path storeFile() const { return folder / std::string(UserDefault::kFileName); }

  static std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  void snapshot() {
    // What the file holds once the snapshot of the last flush is written.
    ASSERT_TRUE(UserDefault::shared().waitUntilWritten());
    std::string text = fileText(storeFile());
    if (!snapshots.empty() && snapshots.back().text == text) return;
    ASSERT_TRUE(UserDefault::decode(text)) << "the file is whole after every flush";
    snapshots.push_back({std::move(text), original.entries.size()});
  }

  // The application leaves the screen (its handler flushes the store) and comes back.
  void background() {
    application.enterBackground();
    snapshot();
    application.enterForeground();
  }

  // Plays the hand of the running table out, the human taking the first legal move, and
  // keeps the file after every flush, until the table has dealt the next hand.
  void playAndKeepEveryFlush() {
    snapshot();
    bool ended = false;
    for (int tick = 0; tick < 60 * 60 && !(ended && scene->tablePhase == 1); ++tick) {
      waitForWorker();
      stepFrames(1, kFrame);
      snapshot();
      if (!ended && scene->gameState.isGameEnd()) {
        ended = true;
        background();
      }
      if (scene->isHumanTurn() && playFirstLegalMove(*scene)) background();
    }
    ASSERT_TRUE(ended);
    ASSERT_EQ(scene->tablePhase, 1);
    const std::size_t made = original.entries.size();
    EXPECT_EQ(humanMoney(), moneyBefore + sum(original.entries, made, -1, &Announcement::money));
    expectJackpot(sum(original.entries, made, -1, &Announcement::jackpot));
    scene->GameEnd();
    scene = nullptr;
  }

  // The announcements among the first `made` that a file holding a record of `movesSaved`
  // moves already includes: every one without a record (-1), else the bombs of those moves.
  static BigInt sum(const std::vector<Announcement>& entries, std::size_t made, long movesSaved,
                    BigInt Announcement::*amount) {
    BigInt total;
    for (std::size_t i = 0; i < made && i < entries.size(); ++i) {
      const Announcement& a = entries[i];
      if (movesSaved < 0 || (!a.decidesHand && a.move <= static_cast<std::size_t>(movesSaved)))
        total += a.*amount;
    }
    return total;
  }

  // The jackpot of the table's level moved by change; the other levels' did not move.
  void expectJackpot(const BigInt& change) const {
    std::vector<BigInt> expected = jackpotsBefore;
    expected[GameSettings::SelectedGameLevel] += change;
    EXPECT_EQ(GameSettings::TotalGameJackpots, expected);
  }

  // A doubled hand stays doubled until the human's result uses its doubling up.
  int doubleChipAfter(bool resultAnnounced) const {
    return resultAnnounced && doubleChipBefore == 0 ? -1 : doubleChipBefore;
  }

  // A new process: fresh platform services and a store holding what the file holds (the
  // continued hand's own writes stay in memory, so they cost no disk write).
  void restartFrom(const std::string& text) {
    platform::testing::resetPlatformServices();
    platform::testing::loadAllSpriteSheets();
    CardHelper::sharedCardHelper()->resetHistories();
    const std::optional<UserDefault::Entries> entries = UserDefault::decode(text);
    ASSERT_TRUE(entries);
    auto store = std::make_unique<UserDefault>();
    store->setWriteLogEnabled(false);
    for (const auto& [key, value] : *entries) {
      std::visit(
          [&store, &key](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, bool>) store->setBool(key, v);
            if constexpr (std::is_same_v<V, int>) store->setInt(key, v);
            if constexpr (std::is_same_v<V, float>) store->setFloat(key, v);
            if constexpr (std::is_same_v<V, double>) store->setDouble(key, v);
            if constexpr (std::is_same_v<V, std::string>) store->setString(key, v);
          },
          value);
    }
    UserDefault::install(std::move(store));
    GameSettings::LoadGame();
  }

  // Restarts from every file kept and checks the money once the game has gone on.
  void checkEveryRestart() {
    ASSERT_FALSE(snapshots.empty());
    std::size_t resumed = 0;
    for (std::size_t i = 0; i < snapshots.size(); ++i) {
      SCOPED_TRACE("file " + std::to_string(i) + " of " + std::to_string(snapshots.size()));
      const Snapshot& kept = snapshots[i];
      ASSERT_NO_FATAL_FAILURE(restartFrom(kept.text));
      // The file itself holds every result announced by its flush.
      EXPECT_EQ(humanMoney(),
                moneyBefore + sum(original.entries, kept.announced, -1, &Announcement::money));
      expectJackpot(sum(original.entries, kept.announced, -1, &Announcement::jackpot));
      EXPECT_EQ(GameSettings::DoubleChipCount,
                doubleChipAfter(original.humanResult < kept.announced));
      const UserDefault& restored = UserDefault::shared();
      long movesSaved = -1;
      MoneyLog continued;
      if (SavedHandKeys::hasSavedHand()) {
        movesSaved = static_cast<long>(
            GameUtils::sharedGameUtils
                ->StringToTurnsHistories(restored.getString(SavedHandKeys::kTurnsKey))
                .size());
        ++resumed;
        runScene(GamePlayScene::kResumeTag);
        continued.bind(scene->gameState);
        ASSERT_NO_FATAL_FAILURE(runSetUp());
        ASSERT_EQ(scene->tag(), GamePlayScene::kResumeTag) << "the saved hand was restored";
        ASSERT_NO_FATAL_FAILURE(playTheHandOut());
        stepFrames(2, kFrame);
        scene->GameEnd();
        scene = nullptr;
        EXPECT_EQ(GameSettings::DoubleChipCount,
                  doubleChipAfter(continued.humanResult < continued.entries.size()));
      }
      const auto expected = [&](BigInt Announcement::*amount) {
        return sum(original.entries, kept.announced, movesSaved, amount) +
               sum(continued.entries, continued.entries.size(), -1, amount);
      };
      EXPECT_EQ(humanMoney(), moneyBefore + expected(&Announcement::money))
          << (movesSaved < 0 ? "no saved hand" : "a saved hand");
      expectJackpot(expected(&Announcement::jackpot));
    }
    EXPECT_GT(resumed, 0u) << "some file held a hand to continue";
  }

  platform::testing::TempFolder folder{platform::testing::TempFolder::kInMemory};
  GameApplication application{nullptr};
  MoneyLog original;
  BigInt moneyBefore;
  std::vector<BigInt> jackpotsBefore;
  int doubleChipBefore = -1;
  std::vector<Snapshot> snapshots;
};

TEST_F(TableKillWindowThreaded, EveryFlushOfASeededHandRestartsWithTheResultsOnce) {
  struct Case {
    const char* name;
    int gameMode;   // GameSettings::FavoriteGameMode
    int tableMode;  // GameSettings::FavoriteTableMode
    std::uint32_t dealSeed;
    bool doubled = false;
  };
  for (const Case& c :
       {Case{"placement", 0, 0, 7}, Case{"placement", 0, 0, 12}, Case{"winner takes all", 1, 0, 5},
        Case{"card count", 2, 0, 3}, Case{"card count at two seats", 2, 1, 9},
        // Doubled: the human's winnings (it wins this deal) are paid twice.
        Case{"card count at two seats, doubled", 2, 1, 6, true}}) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.dealSeed));
    startCase(c.gameMode, c.tableMode, c.doubled);
    GameState::setShuffleSource(
        [seed = c.dealSeed](DeckOfCards& deck) { deck.shuffleDeckOfCards(seed); });
    openTableAndLog();
    ASSERT_NO_FATAL_FAILURE(playAndKeepEveryFlush());
    ASSERT_NO_FATAL_FAILURE(checkEveryRestart());
  }
}

// The first hand of a table won at once by the seat that holds four 3s with the lowest card.
TEST_F(TableKillWindowThreaded, EveryFlushAroundAnInstantWinRestartsWithTheWinOnce) {
  const std::array<std::vector<int>, 4> human = gamefixtures::fourThreesDeal();
  const std::array<std::vector<int>, 4> computer = {{human[2], human[1], human[0], human[3]}};
  struct Case {
    const char* name;
    std::array<std::vector<int>, 4> deal;
  };
  for (const Case& c : {Case{"the human wins", human}, Case{"a computer wins", computer}}) {
    SCOPED_TRACE(c.name);
    startCase(0, 0);
    GameSettings::TotalGameJackpots[GameSettings::SelectedGameLevel] = 50000;
    GameSettings::SaveGame();
    gamefixtures::dealEveryHandAs(c.deal);
    openTableAndLog();
    ASSERT_NO_FATAL_FAILURE(playAndKeepEveryFlush());
    ASSERT_NO_FATAL_FAILURE(checkEveryRestart());
  }
}

// Hands in progress where bombs score or the human's seat freezes.
TEST_F(TableKillWindowThreaded, EveryFlushAroundBombsAndFreezesRestartsWithTheResultsOnce) {
  struct Case {
    const char* name;
    int gameMode;  // GameSettings::FavoriteGameMode of the hand's code
    gamefixtures::HandSetup hand;
    bool doubled;
  };
  for (const Case& c :
       {Case{"a computer closes the round of the human's bomb", 0,
             tablehands::humanGoesOutWithABombOnATwo(1), false},
        Case{"the human's bomb ends the hand", 2, tablehands::humanGoesOutWithABombOnATwo(3),
             false},
        Case{"the human frozen while the hand goes on", 0,
             tablehands::humanFrozenWhileTheHandGoesOn(), false},
        // The bomb's chips close and their coins bring the bonus.
        Case{"a computer closes the round of the human's bomb, doubled", 0,
             tablehands::humanGoesOutWithABombOnATwo(1), true},
        // The results end the bomb's chips early: the bonus comes from the badge alone.
        Case{"the human's bomb ends the hand, doubled", 2,
             tablehands::humanGoesOutWithABombOnATwo(3), true}}) {
    SCOPED_TRACE(c.name);
    startCase(c.gameMode, 0, c.doubled);
    playHandInProgress(c.hand);
    ASSERT_NO_FATAL_FAILURE(playAndKeepEveryFlush());
    ASSERT_NO_FATAL_FAILURE(checkEveryRestart());
  }
}

}  // namespace
