/*
 * Runs the game's settings through load, save and repair, and pins down the texts they are stored
 * as. The settings are globals shared by the whole process: LoadGame fills them from the installed
 * UserDefault store and the wall clock, and SaveGame puts them back into the store. A test
 * therefore writes keys first, loads, and only then looks at the globals; a test of saving loads
 * first, so that the globals start from known values. The corrupt-store cases share one table and
 * one test body, and the text tests at the end call the list converters directly, with no store
 * prepared.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "foundation/GameSettings.h"
#include "platform/Log.h"
#include "platform/UserDefault.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::UserDefault;
namespace gs = GameSettings;

// Takes plain ints, so an amount beyond the int range must be built from text with
// BigInt(std::string_view(...)) instead, as the tests of large amounts do.
std::vector<BigInt> amounts(std::vector<int> values) {
  return std::vector<BigInt>(values.begin(), values.end());
}

// The twelve prices after the migration, by blade position. A 0 marks a blade that is already
// owned, so the first one is owned from the start. The tests below copy this list and set single
// positions to 0 to describe a player's purchases.
const std::vector<BigInt> kNewBladePrices =
    amounts({0, 50000, 100000, 200000, 500000, 1000000, 2000000, 5000000, 10000000, 20000000,
             50000000, 100000000});
// Eight tables and, below, nine decks. The lengths matter as much as the values: a loaded list is
// padded or cut to them, and the highest selectable index is one less.
const std::vector<BigInt> kDefaultTables =
    amounts({0, 100000, 500000, 1000000, 2000000, 5000000, 10000000, 20000000});
const std::vector<BigInt> kDefaultDecks =
    amounts({0, 5000000, 5000000, 5000000, 5000000, 5000000, 5000000, 5000000, 5000000});

// Each test works on store(), writing keys there before LoadGame or reading them after SaveGame.
class GameSettingsLoad : public platform::testing::PlatformTest {
 protected:
  // The moment at which the manual clock starts. Bonus times are given relative to it, so the
  // expected waits hold only while a test leaves the clock where it is.
  static constexpr double kNow = platform::testing::ManualClock::kDefaultWallStart;
};

TEST_F(GameSettingsLoad, EmptyStoreGivesANewPlayer) {
  gs::LoadGame();
  EXPECT_TRUE(gs::EnableEffects);
  EXPECT_EQ(gs::TotalHumanChip, BigInt(100000));
  EXPECT_EQ(gs::TotalHumanMedal, BigInt(0));
  EXPECT_EQ(gs::TotalGameJackpots, amounts({1000000, 1000000, 1000000}));
  EXPECT_EQ(gs::BladesStatus, kNewBladePrices);
  EXPECT_EQ(gs::TablesStatus, kDefaultTables);
  EXPECT_EQ(gs::DeckStatus, kDefaultDecks);
  // The flag is raised in memory only. Until the next SaveGame the store still counts as not
  // migrated, so a program that ends before saving migrates again at its next launch.
  EXPECT_TRUE(gs::UpdateV9);
  EXPECT_FALSE(store().contains("game_key_update_v9"));  // LoadGame saves nothing
  EXPECT_TRUE(store().entries().empty());
  EXPECT_EQ(gs::BonusChestRemainTime, 0.0f);  // never opened: the chest is ready at once
  // DBL_MIN is the smallest positive normal double, practically zero, and not a negative number.
  // As a last opening it lies so far back that the wait has long run out.
  EXPECT_EQ(gs::LastBonusTime, DBL_MIN);
  EXPECT_EQ(gs::PlayerNames, (std::vector<std::string>{"Player Human", "Player Machine",
                                                       "Player Machine", "Player Machine"}));
  EXPECT_EQ(gs::PlayerAvatars, (std::vector<int>{0, 1, 2, 3}));
  // Unlike the other counters and indices, this one starts at -1, and a stored value out of range
  // also falls back to -1.
  EXPECT_EQ(gs::DoubleChipCount, -1);
  EXPECT_TRUE(gs::PlayButtonOnRight);
  EXPECT_FALSE(gs::OneHandEnabled);
  EXPECT_FALSE(gs::PlayPassButtonRight);
  EXPECT_FALSE(gs::FirstJackpotForHuman);
  EXPECT_EQ(gs::MissingMoney, BigInt(0));
  EXPECT_EQ(gs::ShareIndex, 0);
  EXPECT_EQ(gs::FirstTimeCount, 0);
}

// Without the stored flag, a blade list is taken as the old one of eight entries. Only its zeros
// are carried over, by position; its prices are dropped for the new ones. Position 2 held 200000
// and becomes 100000, while position 1 held 0 and stays 0 instead of taking 50000.
TEST_F(GameSettingsLoad, BladePriceMigrationKeepsOwnedBladesInPlace) {
  store().setString("game_key_blades_prices", "0#0#200000#500000#1000000#2000000#5000000#10000000");
  gs::LoadGame();
  EXPECT_EQ(gs::BladesStatus, amounts({0, 0, 100000, 200000, 500000, 1000000, 2000000, 5000000,
                                       10000000, 20000000, 50000000, 100000000}));
  EXPECT_TRUE(gs::UpdateV9);
  // Loading migrates the globals but leaves the stored flag alone; SaveGame is what records it.
  EXPECT_FALSE(store().getBool("game_key_update_v9", false));
}

TEST_F(GameSettingsLoad, MigrationDropsOwnedEntriesBeyondTwelve) {
  std::string old;
  // Builds 5#0#5#5#5#5#5#5#5#5#5#5#0#0, fourteen entries with zeros at positions 1, 12 and 13. The
  // last two have no place in the new list of twelve, so only position 1 may show up as owned.
  // Position 0 ends as 0 because that is its new price, not because of the stored 5.
  for (int i = 0; i < 14; ++i) old += i == 0 ? "5" : (i == 1 || i >= 12 ? "#0" : "#5");
  store().setString("game_key_blades_prices", old);
  gs::LoadGame();
  std::vector<BigInt> expected = kNewBladePrices;
  expected[1] = 0;
  EXPECT_EQ(gs::BladesStatus, expected);
}

TEST_F(GameSettingsLoad, MigrationRunsOnceThenTheStoredListHolds) {
  gs::LoadGame();
  gs::BladesStatus[5] = 0;
  // Saves the list together with the raised flag, so the next load takes the stored list as
  // already migrated and the purchase at position 5 comes back.
  gs::SaveGame();
  gs::LoadGame();
  std::vector<BigInt> expected = kNewBladePrices;
  expected[5] = 0;
  EXPECT_EQ(gs::BladesStatus, expected);
}

// The wait is 1800 seconds from the last opening, and it is worked out at each load: opened 100
// seconds ago leaves 1700. It stops at 0, so 5000 seconds ago gives 0 and not -3200.
TEST_F(GameSettingsLoad, BonusClockFollowsTheWallClock) {
  struct Case {
    double secondsAgo;
    float remaining;
  };
  for (const Case& c : {Case{100, 1700}, Case{1800, 0}, Case{1799.5, 0.5f}, Case{5000, 0}}) {
    store().setDouble("game_last_bonus_time", kNow - c.secondsAgo);
    store().setFloat("game_bonus_chest_time", 12.0f);  // always replaced
    gs::LoadGame();
    EXPECT_EQ(gs::BonusChestRemainTime, c.remaining) << c.secondsAgo;
  }
  // A last opening in the future, as after the device's clock was set back, is not cut to the full
  // wait: 60 seconds ahead gives 1800 + 60.
  store().setDouble("game_last_bonus_time", kNow + 60);
  gs::LoadGame();
  EXPECT_EQ(gs::BonusChestRemainTime, 1860.0f);
}

TEST_F(GameSettingsLoad, ReadsBackASavedSoundSwitchOff) {
  store().setBool("settings_game_enable_effect", false);
  gs::LoadGame();
  EXPECT_FALSE(gs::EnableEffects);
}

TEST_F(GameSettingsLoad, NegativeMissingMoneyRoundTrips) {
  gs::LoadGame();
  gs::MissingMoney = BigInt(-2500);
  gs::SaveGame();
  EXPECT_EQ(store().getString("game_key_forfeit_money"), "-2500");
  // Clears the global so that the value found after the load can only have come from the store.
  gs::MissingMoney = 0;
  gs::LoadGame();
  EXPECT_EQ(gs::MissingMoney, BigInt(-2500));
}

// A stored amount is read only as the decimal text the settings write; any other text
// would read as 0 (an empty wallet that the menu refills, a result lost) and takes the
// default instead, with one warning that names the key and the text as stored.
TEST_F(GameSettingsLoad, StoredAmountsAreReadStrictlyAndAnUnreadableOneIsNamed) {
  struct Case {
    const char* name;
    const char* key;
    std::optional<std::string> stored;  // nothing: stored as an int
    std::string expected;
    const char* warned;  // the text the warning shows; null: no warning
  };
  // Wallet and result treat a minus differently: a wallet of -5 is kept but still warned about,
  // while a result of -2500 is an ordinary value and passes silently. Leading zeros are accepted
  // and vanish in the number, and length is no limit. In the warning, bytes that cannot be printed
  // appear as hex escapes.
  const Case cases[] = {
      {"wallet of letters", "game_human_total_chip", "abc", "100000", "\"abc\""},
      {"wallet below zero stays for the refill", "game_human_total_chip", "-5", "-5", "\"-5\""},
      {"wallet with a plus sign", "game_human_total_chip", "+5", "100000", "\"+5\""},
      {"wallet with a blank", "game_human_total_chip", " 5", "100000", "\" 5\""},
      {"wallet with a tail", "game_human_total_chip", "12x", "100000", "\"12x\""},
      {"empty wallet text", "game_human_total_chip", "", "100000", "\"\""},
      {"wallet of raw bytes", "game_human_total_chip", std::string("\x01\xff", 2), "100000",
       "\"\\x01\\xff\""},
      {"wallet stored as an int", "game_human_total_chip", std::nullopt, "100000", "(not a text)"},
      {"wallet with leading zeros", "game_human_total_chip", "000120", "120", nullptr},
      {"wallet beyond every int", "game_human_total_chip", "123456789012345678901234567890",
       "123456789012345678901234567890", nullptr},
      {"result in exponent form", "game_key_forfeit_money", "1e3", "0", "\"1e3\""},
      {"result of a lone minus", "game_key_forfeit_money", "-", "0", "\"-\""},
      {"result below zero", "game_key_forfeit_money", "-2500", "-2500", nullptr},
      {"medals with a decimal point", "game_human_total_medal", "1.5", "0", "\"1.5\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each case a fresh store and an empty log; otherwise keys and warnings of earlier cases
    // would spoil the counts below.
    platform::testing::resetPlatformServices();
    if (c.stored) {
      store().setString(c.key, *c.stored);
    } else {
      // A value of the wrong type under the right key: 5 would be a fine amount as text, but as an
      // int it is not converted.
      store().setInt(c.key, 5);
    }
    gs::LoadGame();
    const std::string key = c.key;
    // Any key other than the two named here is compared with the medals, so a case for a further
    // key needs its own branch.
    const BigInt& read = key == "game_human_total_chip"    ? gs::TotalHumanChip
                         : key == "game_key_forfeit_money" ? gs::MissingMoney
                                                           : gs::TotalHumanMedal;
    EXPECT_EQ(read, BigInt(c.expected));
    if (c.warned) {
      // The warning must contain the key, one blank and the shown text in a row. The second check
      // makes sure that nothing else was logged, which also means that the keys absent from the
      // store load without a warning.
      EXPECT_EQ(platform::Log::count(key + " " + c.warned), 1u);
      EXPECT_EQ(platform::Log::entries().size(), 1u);
    } else {
      EXPECT_EQ(platform::Log::count(key), 0u);
    }
  }
}

TEST_F(GameSettingsLoad, SaveThenLoadGivesEveryGlobalBack) {
  gs::LoadGame();
  gs::EnableEffects = false;
  // The first jackpot and the wallet are larger than any 64-bit integer, so a detour through a
  // machine integer would lose them. The string_view constructor is needed because no literal can
  // hold such numbers.
  gs::TotalGameJackpots = {BigInt(std::string_view("123456789012345678901")), BigInt(7), BigInt(0)};
  gs::TotalHumanChip = BigInt(std::string_view("98765432109876543210"));
  gs::TotalHumanMedal = 42;
  // A time with a fine fraction, so that storing it at less than double precision would show in
  // the exact comparison after the load.
  gs::LastBonusTime = kNow - 1234.000244140625 + 1e-7;
  gs::FavoriteGameMode = 2;
  gs::FavoriteTableMode = 1;
  gs::SelectedLanguage = 1;
  gs::BladesStatus[3] = 0;
  gs::TablesStatus[7] = 0;
  gs::DeckStatus[8] = 0;
  // The last valid positions of the twelve blades, eight tables and nine decks, which an
  // off-by-one range check would reset to 0.
  gs::SelectedBladeIndex = 11;
  gs::SelectedTableIndex = 7;
  gs::SelectedDeck = 8;
  gs::SelectedCardback = 7;
  gs::DoubleChipCount = 1;
  gs::Total100Hand = 99;
  gs::FirstJackpotForHuman = true;
  // Each name has a key of its own and is not joined with the others, so a # inside a name does
  // not split it. Quotes, a line break, an empty name and letters beyond ASCII must survive as
  // well.
  gs::PlayerNames = {"Ana # * \"quoted\"\nnew line", "", "Bé Tư", "x"};
  gs::PlayerAvatars = {22, 10, 20, 29};
  gs::SortMode = 1;
  gs::MissingMoney = BigInt(-77);
  gs::PlayButtonOnRight = false;
  gs::OneHandEnabled = true;
  gs::PlayPassButtonRight = true;
  gs::ShareIndex = 3;
  gs::FirstTimeCount = 2;

  // Copies, not references: LoadGame overwrites the globals, and these keep what they held before
  // the save. BonusChestRemainTime is not compared, since each load works it out anew from
  // LastBonusTime.
  const auto jackpots = gs::TotalGameJackpots;
  const auto chip = gs::TotalHumanChip;
  const double lastBonus = gs::LastBonusTime;
  const auto blades = gs::BladesStatus;
  const auto tables = gs::TablesStatus;
  const auto decks = gs::DeckStatus;
  const auto names = gs::PlayerNames;
  gs::SaveGame();

  gs::LoadGame();
  EXPECT_FALSE(gs::EnableEffects);
  EXPECT_EQ(gs::TotalGameJackpots, jackpots);
  EXPECT_EQ(gs::TotalHumanChip, chip);
  EXPECT_EQ(gs::TotalHumanMedal, BigInt(42));
  EXPECT_EQ(gs::LastBonusTime, lastBonus);  // bit for bit
  EXPECT_EQ(gs::FavoriteGameMode, 2);
  EXPECT_EQ(gs::FavoriteTableMode, 1);
  EXPECT_EQ(gs::SelectedLanguage, 1);
  EXPECT_EQ(gs::BladesStatus, blades);
  EXPECT_EQ(gs::TablesStatus, tables);
  EXPECT_EQ(gs::DeckStatus, decks);
  EXPECT_EQ(gs::SelectedBladeIndex, 11);
  EXPECT_EQ(gs::SelectedTableIndex, 7);
  EXPECT_EQ(gs::SelectedDeck, 8);
  EXPECT_EQ(gs::SelectedCardback, 7);
  EXPECT_EQ(gs::DoubleChipCount, 1);
  EXPECT_EQ(gs::Total100Hand, 99);
  EXPECT_TRUE(gs::FirstJackpotForHuman);
  EXPECT_EQ(gs::PlayerNames, names);
  EXPECT_EQ(gs::PlayerAvatars, (std::vector<int>{22, 10, 20, 29}));
  EXPECT_EQ(gs::SortMode, 1);
  EXPECT_EQ(gs::MissingMoney, BigInt(-77));
  EXPECT_FALSE(gs::PlayButtonOnRight);
  EXPECT_TRUE(gs::OneHandEnabled);
  EXPECT_TRUE(gs::PlayPassButtonRight);
  EXPECT_TRUE(gs::UpdateV9);
  EXPECT_EQ(gs::ShareIndex, 3);
  EXPECT_EQ(gs::FirstTimeCount, 2);
}

TEST_F(GameSettingsLoad, SaveWritesTheThirtyTwoKeysInOrderWithTheirTypes) {
  // The order must match the alternatives of the store's value variant, because the enumerators
  // are compared with its index() below: Bool is 0 and String is 4.
  enum Type { Bool, Int, Float, Double, String };
  struct Key {
    const char* name;
    Type type;
  };
  // Order counts here, not only presence: entry i is compared with the i-th write. A new setting
  // needs its row at the place where SaveGame writes it.
  const Key expected[] = {
      {"settings_game_enable_effect", Bool}, {"total_game_jackpots", String},
      {"game_human_total_chip", String},     {"game_human_total_medal", String},
      {"game_bonus_chest_time", Float},      {"game_last_bonus_time", Double},
      {"game_key_favorite_mode", Int},       {"game_key_favorite_table", Int},
      {"game_key_selected_language", Int},   {"game_key_blades_prices", String},
      {"game_key_tables_prices", String},    {"game_key_decks_prices", String},
      {"game_key_selected_blade", Int},      {"game_key_selected_table", Int},
      {"game_key_selected_deck", Int},       {"game_key_selected_cardback", Int},
      {"game_key_double_chip", Int},         {"game_key_total_hand_100", Int},
      {"game_key_first_jp_for_human", Bool}, {"game_key_player_name_0", String},
      {"game_key_player_name_1", String},    {"game_key_player_name_2", String},
      {"game_key_player_name_3", String},    {"game_key_player_avatars", String},
      {"game_key_sort_mode", Int},           {"game_key_forfeit_money", String},
      {"game_key_playbutton_onright", Bool}, {"game_key_onehand_enabled", Bool},
      {"game_key_play_pass_on_right", Bool}, {"game_key_update_v9", Bool},
      {"game_key_share_index", Int},         {"game_key_first_time_count", Int},
  };
  // Puts the defaults of an empty store into the globals, on which the three texts checked at the
  // end depend.
  gs::LoadGame();
  store().clearWriteLog();
  gs::SaveGame();
  const auto& log = store().writeLog();
  // Stops the test on a different count, since the loop uses one index for both lists.
  ASSERT_EQ(log.size(), std::size(expected));
  for (std::size_t i = 0; i < log.size(); ++i) {
    EXPECT_EQ(log[i].key, expected[i].name) << i;
    EXPECT_EQ(static_cast<int>(log[i].value.index()), static_cast<int>(expected[i].type))
        << expected[i].name;
  }
  EXPECT_EQ(store().getString("total_game_jackpots"), "1000000#1000000#1000000");
  EXPECT_EQ(store().getString("game_key_player_avatars"), "0#1#2#3");
  EXPECT_EQ(store().getString("game_human_total_chip"), "100000");
}

// SaveGame only changes the store in memory. Whoever needs the values to outlast the process must
// have the store written to its file separately.
TEST_F(GameSettingsLoad, SaveHandsTheValuesToTheStoreWithoutFlushing) {
  const platform::testing::TempFolder folder;
  UserDefault::install(std::make_unique<UserDefault>(folder / "store"));
  gs::LoadGame();
  gs::SaveGame();
  EXPECT_EQ(store().fileWriteCount(), 0u);
  EXPECT_TRUE(store().hasUnsavedChanges());
  // Done while folder is still in scope, so that the store placed in it is not left installed
  // after the folder object is gone.
  platform::testing::resetPlatformServices();
}

// A damaged store: every value that could break a screen takes its default.
struct CorruptCase {
  // Becomes part of the test's name, so it must be unique in the table and made of letters, digits
  // and underscores only, as GoogleTest requires.
  const char* name;
  // Runs before LoadGame and damages the store; check runs after it and looks at the globals.
  // Neither may rely on a fixture member, as the table exists before any test does.
  std::function<void(UserDefault&)> write;
  std::function<void()> check;
};

const CorruptCase kCorruptCases[] = {
    {"ShortJackpotListIsPadded", [](UserDefault& s) { s.setString("total_game_jackpots", "5#6"); },
     [] {
       // Padding goes by position: the two stored amounts stay and only the third takes its
       // default.
       EXPECT_EQ(gs::TotalGameJackpots, amounts({5, 6, 1000000}));
     }},
    {"LongJackpotListIsCut",
     [](UserDefault& s) { s.setString("total_game_jackpots", "1#2#3#4#5"); },
     [] {
       EXPECT_EQ(gs::TotalGameJackpots, amounts({1, 2, 3}));
     }},
    {"EmptyDeckListTakesTheDefaults",
     [](UserDefault& s) { s.setString("game_key_decks_prices", ""); },
     [] { EXPECT_EQ(gs::DeckStatus, kDefaultDecks); }},
    {"TextPieceReadsAsZeroThenListIsPadded",
     [](UserDefault& s) { s.setString("game_key_tables_prices", "abc"); },
     [] { EXPECT_EQ(gs::TablesStatus, kDefaultTables); }},
    {"MigratedBladeListIsPaddedAndCut",
     [](UserDefault& s) {
       // With the flag set the list counts as migrated, so its prices are believed: the 7 at
       // position 2 stays, where a migration would have put 100000. Positions 3 to 11 are filled
       // from the new prices.
       s.setBool("game_key_update_v9", true);
       s.setString("game_key_blades_prices", "0#0#7");
     },
     [] {
       std::vector<BigInt> expected = kNewBladePrices;
       expected[1] = 0;
       expected[2] = 7;
       EXPECT_EQ(gs::BladesStatus, expected);
     }},
    {"NegativePricesTakeTheirPositionsDefault",
     [](UserDefault& s) {
       s.setBool("game_key_update_v9", true);
       // Thirteen entries: the two negative ones, at positions 1 and 11, take 50000 and 100000000,
       // and the thirteenth is cut off. Their neighbours keep the stored prices, so one bad entry
       // does not cost the whole list.
       s.setString("game_key_blades_prices", "0#-1#3#4#5#6#7#8#9#10#11#-99999999999999999999#13");
       s.setString("game_key_tables_prices", "0#-100000#5#5#5#5#5#5");
       // Minus zero is read as plain 0 and stays an owned deck; only the -8 at the end is
       // replaced.
       s.setString("game_key_decks_prices", "-0#1#2#3#4#5#6#7#-8");
     },
     [] {
       EXPECT_EQ(gs::BladesStatus, amounts({0, 50000, 3, 4, 5, 6, 7, 8, 9, 10, 11, 100000000}));
       EXPECT_EQ(gs::TablesStatus, amounts({0, 100000, 5, 5, 5, 5, 5, 5}));
       EXPECT_EQ(gs::DeckStatus, amounts({0, 1, 2, 3, 4, 5, 6, 7, 5000000}));
     }},
    {"AvatarsOutOfRangeTakeTheSeatsDefault",
     [](UserDefault& s) { s.setString("game_key_player_avatars", "29#30#-1"); },
     [] {
       // Avatars run from 0 to 29. Here 29 is kept, 30 and -1 fall back to their seats' own
       // numbers 1 and 2, and the missing fourth becomes 3.
       EXPECT_EQ(gs::PlayerAvatars, (std::vector<int>{29, 1, 2, 3}));
     }},
    {"TooManyAvatarsAreCut",
     [](UserDefault& s) { s.setString("game_key_player_avatars", "4#5#6#7#8#9"); },
     [] {
       EXPECT_EQ(gs::PlayerAvatars, (std::vector<int>{4, 5, 6, 7}));
     }},
    {"IndicesAboveRange",
     [](UserDefault& s) {
       // Every value here is one above the highest that is kept. A bad index falls back to its
       // default and is not pulled to the nearest valid one: blade 12 becomes 0, not 11.
       s.setInt("game_key_favorite_mode", 3);
       s.setInt("game_key_favorite_table", 3);
       s.setInt("game_key_selected_blade", 12);
       s.setInt("game_key_selected_table", 8);
       s.setInt("game_key_selected_deck", 9);
       s.setInt("game_key_selected_cardback", 8);
       s.setInt("game_key_double_chip", 3);
       s.setInt("game_key_first_time_count", 3);
       s.setInt("game_key_share_index", 4);
     },
     [] {
       EXPECT_EQ(gs::FavoriteGameMode, 0);
       EXPECT_EQ(gs::FavoriteTableMode, 0);
       EXPECT_EQ(gs::SelectedBladeIndex, 0);
       EXPECT_EQ(gs::SelectedTableIndex, 0);
       EXPECT_EQ(gs::SelectedDeck, 0);
       EXPECT_EQ(gs::SelectedCardback, 0);
       EXPECT_EQ(gs::DoubleChipCount, -1);
       EXPECT_EQ(gs::FirstTimeCount, 0);
       EXPECT_EQ(gs::ShareIndex, 0);
     }},
    {"IndicesBelowRange",
     [](UserDefault& s) {
       for (const char* key :
            {"game_key_favorite_mode", "game_key_favorite_table", "game_key_selected_blade",
             "game_key_selected_table", "game_key_selected_deck", "game_key_selected_cardback",
             "game_key_first_time_count", "game_key_share_index"}) {
         s.setInt(key, INT_MIN);
       }
       // Set apart from the loop because -1 is this counter's own default; -2 is the first value
       // below it.
       s.setInt("game_key_double_chip", -2);
     },
     [] {
       EXPECT_EQ(gs::FavoriteGameMode, 0);
       EXPECT_EQ(gs::SelectedBladeIndex, 0);
       EXPECT_EQ(gs::SelectedCardback, 0);
       EXPECT_EQ(gs::DoubleChipCount, -1);
       EXPECT_EQ(gs::ShareIndex, 0);
     }},
    {"IndicesAtTheirLimitsAreKept",
     [](UserDefault& s) {
       // The counterpart of the case above its range: these are the highest values that load
       // unchanged, so both cases must move together when a list grows.
       s.setInt("game_key_favorite_mode", 2);
       s.setInt("game_key_favorite_table", 2);
       s.setInt("game_key_selected_blade", 11);
       s.setInt("game_key_selected_table", 7);
       s.setInt("game_key_selected_deck", 8);
       s.setInt("game_key_selected_cardback", 7);
       s.setInt("game_key_double_chip", 2);
       s.setInt("game_key_first_time_count", 2);
       s.setInt("game_key_share_index", 3);
     },
     [] {
       EXPECT_EQ(gs::FavoriteGameMode, 2);
       EXPECT_EQ(gs::FavoriteTableMode, 2);
       EXPECT_EQ(gs::SelectedBladeIndex, 11);
       EXPECT_EQ(gs::SelectedTableIndex, 7);
       EXPECT_EQ(gs::SelectedDeck, 8);
       EXPECT_EQ(gs::SelectedCardback, 7);
       EXPECT_EQ(gs::DoubleChipCount, 2);
       EXPECT_EQ(gs::FirstTimeCount, 2);
       EXPECT_EQ(gs::ShareIndex, 3);
     }},
    {"NotANumberBonusTimeOpensTheChest",
     [](UserDefault& s) {
       // A NaN compares false with everything, so a range check written as a comparison can let it
       // through, and the remaining wait would become NaN too.
       s.setDouble("game_last_bonus_time", std::numeric_limits<double>::quiet_NaN());
     },
     [] {
       EXPECT_EQ(gs::LastBonusTime, DBL_MIN);
       EXPECT_EQ(gs::BonusChestRemainTime, 0.0f);
     }},
    {"InfiniteBonusTimeOpensTheChest",
     [](UserDefault& s) {
       // Taken as it is, an endlessly late opening would leave an endless wait. It counts as never
       // opened instead.
       s.setDouble("game_last_bonus_time", std::numeric_limits<double>::infinity());
     },
     [] {
       EXPECT_EQ(gs::LastBonusTime, DBL_MIN);
       EXPECT_EQ(gs::BonusChestRemainTime, 0.0f);
     }},
    {"ValuesOfAnotherTypeReadAsMissing",
     [](UserDefault& s) {
       // Each value would be usable if it were converted: blade 5 exists, and 0 could mean off.
       // The defaults show that a value of another type is ignored and not converted.
       s.setString("game_key_selected_blade", "5");
       s.setInt("game_human_total_chip", 5);
       s.setInt("settings_game_enable_effect", 0);
     },
     [] {
       EXPECT_EQ(gs::SelectedBladeIndex, 0);
       EXPECT_EQ(gs::TotalHumanChip, BigInt(100000));
       EXPECT_TRUE(gs::EnableEffects);
     }},
};

class GameSettingsCorrupt : public platform::testing::PlatformTest,
                            public testing::WithParamInterface<CorruptCase> {};

// The sizes are checked for every case, whatever it damaged: after a load these lists have their
// fixed lengths, so code may index them by blade, table, deck or seat.
TEST_P(GameSettingsCorrupt, LoadRepairs) {
  GetParam().write(store());
  gs::LoadGame();
  GetParam().check();
  EXPECT_EQ(gs::TotalGameJackpots.size(), 3u);
  EXPECT_EQ(gs::BladesStatus.size(), 12u);
  EXPECT_EQ(gs::TablesStatus.size(), 8u);
  EXPECT_EQ(gs::DeckStatus.size(), 9u);
  EXPECT_EQ(gs::PlayerAvatars.size(), 4u);
  EXPECT_EQ(gs::PlayerNames.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Store, GameSettingsCorrupt, testing::ValuesIn(kCorruptCases),
                         [](const testing::TestParamInfo<CorruptCase>& info) {
                           // Names the run after its case, as in
                           // Store/GameSettingsCorrupt.LoadRepairs/IndicesAboveRange, so a failure
                           // or a test filter shows the damage and not a number.
                           return std::string(info.param.name);
                         });

TEST(GameSettingsText, LanguageFilepath) {
  // These tests have no fixture, so the language is kept here and put back by hand. The EXPECT
  // checks do not leave the test early, so the last line is reached even after a mismatch.
  const int saved = gs::SelectedLanguage;
  gs::SelectedLanguage = 0;
  EXPECT_EQ(gs::GetLanguageFilepath("x"), "x_vi.png");
  gs::SelectedLanguage = 1;
  EXPECT_EQ(gs::GetLanguageFilepath("x"), "x_en.png");
  // Only 0 selects the Vietnamese ending; 2 gets the English one, just as 1 does.
  gs::SelectedLanguage = 2;
  EXPECT_EQ(gs::GetLanguageFilepath("menu/play"), "menu/play_en.png");
  gs::SelectedLanguage = saved;
}

// The separator stands between numbers only, never at the end, as the reader would take a trailing
// # for one more entry of 0.
TEST(GameSettingsText, IntListWriter) {
  EXPECT_EQ(gs::vectorIntToString({}), "");
  EXPECT_EQ(gs::vectorIntToString({7}), "7");
  EXPECT_EQ(gs::vectorIntToString({22, 10, 20, 21}), "22#10#20#21");
  EXPECT_EQ(gs::vectorIntToString({-1, INT_MIN}), "-1#-2147483648");
}

TEST(GameSettingsText, IntListReader) {
  struct Case {
    const char* text;
    std::vector<int> values;
  };
  // A text has one entry more than it has separators, except the empty text, which has none: "#"
  // gives two zeros. Within a piece, leading blanks and a plus sign are accepted and reading stops
  // at the first other character, so "  7x" is 7. A piece without digits, or one outside the int
  // range, gives 0 and is not clamped: 2147483648 does not become INT_MAX.
  const Case cases[] = {
      {"", {}},
      {"1##2", {1, 0, 2}},
      {"1#", {1, 0}},
      {"#", {0, 0}},
      {"22#10#20#21", {22, 10, 20, 21}},
      {"  7x#+5#-3", {7, 5, -3}},
      {"2147483647#-2147483648", {INT_MAX, INT_MIN}},
      {"2147483648#-2147483649#99999999999999999999", {0, 0, 0}},
      {"abc#-#+#  ", {0, 0, 0, 0}},
      {"0012#\t9", {12, 9}},
  };
  for (const Case& c : cases) EXPECT_EQ(gs::stringToVectorInt(c.text), c.values) << c.text;
}

TEST(GameSettingsText, AmountLists) {
  EXPECT_EQ(gs::vectorToString({}), "");
  EXPECT_EQ(gs::vectorToString(amounts({1000000, 1000000, 1000000})), "1000000#1000000#1000000");
  EXPECT_EQ(gs::vectorToString({BigInt(std::string_view("-123456789012")), BigInt(0)}),
            "-123456789012#0");
  EXPECT_TRUE(gs::stringToVector("").empty());
  // The five pieces are 1, -2500, an empty one, x and the empty one after the last separator; the
  // last three read as 0. Lists are thus more lenient than single amounts, where a text like x
  // gives the default and a warning.
  EXPECT_EQ(gs::stringToVector("1#-2500##x#"), amounts({1, -2500, 0, 0, 0}));
  EXPECT_EQ(gs::stringToVector("123456789012345678901").front().toString(),
            "123456789012345678901");
}

// These three functions can still be called but have no effect: the readers return empty results
// and the writer leaves the store without an entry. Code that needs a language path or saved lists
// must use GetLanguageFilepath, LoadGame and SaveGame.
TEST_F(GameSettingsLoad, OldInterfaceDoesNothing) {
  EXPECT_EQ(gs::ReplaceLanguageFilepath("x"), "");
  EXPECT_TRUE(gs::LoadGameKeyToBigIntArray("total_game_jackpots").empty());
  gs::SaveBigIntArrayToGameKey(amounts({1, 2}), "total_game_jackpots");
  EXPECT_TRUE(store().entries().empty());
}

}  // namespace
