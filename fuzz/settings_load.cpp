// Fills the user-default store with arbitrary values under the settings' keys, then loads
// the settings. Every list must have its fixed length, every index and mode its range,
// every price must be non-negative and the bonus time finite; saving and loading again
// must give back the same settings.
//
// Input: lines; in each line the first byte picks a key, the second the stored type, the
// rest is the value (raw bytes for numbers, so NaN, infinities and extreme ints appear).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/GameSettings.h"
#include "fuzz/FuzzRequire.h"
#include "platform/Clock.h"
#include "platform/UserDefault.h"

namespace {

using fuzzing::require;

namespace gs = GameSettings;

// The first byte of an input line, modulo the table size, picks a key: 'a' is 97 and 97 % 32 = 1,
// so it names total_game_jackpots. Adding or moving entries therefore changes what stored inputs
// mean.
const char* const kKeys[] = {
    "settings_game_enable_effect", "total_game_jackpots",         "game_human_total_chip",
    "game_human_total_medal",      "game_bonus_chest_time",       "game_last_bonus_time",
    "game_key_favorite_mode",      "game_key_favorite_table",     "game_key_selected_language",
    "game_key_blades_prices",      "game_key_tables_prices",      "game_key_decks_prices",
    "game_key_selected_blade",     "game_key_selected_table",     "game_key_selected_deck",
    "game_key_selected_cardback",  "game_key_double_chip",        "game_key_total_hand_100",
    "game_key_first_jp_for_human", "game_key_player_name_0",      "game_key_player_name_1",
    "game_key_player_name_2",      "game_key_player_name_3",      "game_key_player_avatars",
    "game_key_sort_mode",          "game_key_forfeit_money",      "game_key_playbutton_onright",
    "game_key_onehand_enabled",    "game_key_play_pass_on_right", "game_key_update_v9",
    "game_key_share_index",        "game_key_first_time_count"};

template <typename T>
T fromBytes(std::string_view bytes) {
  // Starts from zero, so a value shorter than T leaves its remaining bytes zero, and a longer one
  // is cut. Copying with memcpy needs no alignment from the input.
  T value{};
  std::memcpy(&value, bytes.data(), std::min(sizeof value, bytes.size()));
  return value;
}

// Key and type are picked independently, so any key can be stored as any of the five types. Lines
// under two bytes have no type byte and are skipped. The casts to unsigned char keep bytes from
// 0x80 up from giving negative indexes.
void store(platform::UserDefault& s, std::string_view line) {
  if (line.size() < 2) return;
  const char* key = kKeys[static_cast<unsigned char>(line[0]) % std::size(kKeys)];
  const std::string_view value = line.substr(2);
  switch (static_cast<unsigned char>(line[1]) % 5) {
    case 0:
      s.setString(key, value);
      break;
    case 1:
      s.setInt(key, fromBytes<int>(value));
      break;
    case 2:
      s.setFloat(key, fromBytes<float>(value));
      break;
    case 3:
      s.setDouble(key, fromBytes<double>(value));
      break;
    default:
      s.setBool(key, !value.empty() && (value[0] & 1) != 0);
      break;
  }
}

bool inRange(int value, int low, int high) { return value >= low && value <= high; }

bool noNegative(const std::vector<BigInt>& prices) {
  for (const BigInt& price : prices) {
    if (price < BigInt(0)) return false;
  }
  return true;
}

// Must hold after each load, whatever the store contained. The index limits follow the list
// lengths, as 12 blades allow 0 to 11 and 9 decks 0 to 8, so a changed length needs both checks
// changed.
void checkInvariants() {
  require(gs::TotalGameJackpots.size() == 3, "jackpot count");
  require(gs::BladesStatus.size() == 12, "blade count");
  require(gs::TablesStatus.size() == 8, "table count");
  require(gs::DeckStatus.size() == 9, "deck count");
  require(gs::PlayerAvatars.size() == 4, "avatar count");
  require(gs::PlayerNames.size() == 4, "name count");
  require(
      noNegative(gs::BladesStatus) && noNegative(gs::TablesStatus) && noNegative(gs::DeckStatus),
      "negative price");
  for (int avatar : gs::PlayerAvatars) require(inRange(avatar, 0, 29), "avatar range");
  require(inRange(gs::FavoriteGameMode, 0, 2), "game mode range");
  require(inRange(gs::FavoriteTableMode, 0, 2), "table mode range");
  require(inRange(gs::SelectedBladeIndex, 0, 11), "blade range");
  require(inRange(gs::SelectedTableIndex, 0, 7), "table range");
  require(inRange(gs::SelectedDeck, 0, 8), "deck range");
  require(inRange(gs::SelectedCardback, 0, 7), "card back range");
  require(inRange(gs::DoubleChipCount, -1, 2), "double chip range");
  require(inRange(gs::FirstTimeCount, 0, 2), "first time range");
  require(inRange(gs::ShareIndex, 0, 3), "share range");
  require(std::isfinite(gs::LastBonusTime), "bonus time not finite");
  // A comparison with NaN is false, so this one test rejects NaN as well as negative values;
  // positive infinity would pass.
  require(gs::BonusChestRemainTime >= 0.0f, "bonus clock negative or NaN");
  require(gs::UpdateV9, "migration flag");
}

// Holds copies, since the second load overwrites the globals. BonusChestRemainTime is left out of
// the comparison and only checked for its range.
struct Snapshot {
  bool enableEffects;
  std::vector<BigInt> jackpots;
  BigInt chip, medal;
  double lastBonus;
  int ints[12];
  std::vector<BigInt> blades, tables, decks;
  bool flags[5];
  std::vector<std::string> names;
  std::vector<int> avatars;
  BigInt missing;
  bool operator==(const Snapshot&) const = default;
};

// The initialisers match the members of Snapshot by position, so both orders must change together.
// The twelve ints fill their array exactly; one more would not compile until it grows.
Snapshot snapshot() {
  return {gs::EnableEffects,
          gs::TotalGameJackpots,
          gs::TotalHumanChip,
          gs::TotalHumanMedal,
          gs::LastBonusTime,
          {gs::FavoriteGameMode, gs::FavoriteTableMode, gs::SelectedLanguage,
           gs::SelectedBladeIndex, gs::SelectedTableIndex, gs::SelectedDeck, gs::SelectedCardback,
           gs::DoubleChipCount, gs::Total100Hand, gs::SortMode, gs::ShareIndex, gs::FirstTimeCount},
          gs::BladesStatus,
          gs::TablesStatus,
          gs::DeckStatus,
          {gs::FirstJackpotForHuman, gs::PlayButtonOnRight, gs::OneHandEnabled,
           gs::PlayPassButtonRight, gs::UpdateV9},
          gs::PlayerNames,
          gs::PlayerAvatars,
          gs::MissingMoney};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A constant wall time gives both loads the same clock and keeps a run repeatable.
  platform::Clock::setWallSource([] { return 1.7e9; });
  platform::UserDefault::install(std::make_unique<platform::UserDefault>());
  platform::UserDefault& s = platform::UserDefault::shared();
  s.setWriteLogEnabled(false);

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  // An input that ends in a newline yields one last empty line, which store ignores. Without a
  // further newline find returns npos, cut to the size: for "ab", newline, "cd" the lines start at
  // 0 and 3, then start becomes 6 and the loop ends.
  while (start <= input.size()) {
    const std::size_t end = std::min(input.find('\n', start), input.size());
    store(s, input.substr(start, end - start));
    start = end + 1;
  }

  gs::LoadGame();
  checkInvariants();
  // The reference is the first loaded state, not the input, because loading has to bring arbitrary
  // values into range.
  const Snapshot loaded = snapshot();
  gs::SaveGame();
  gs::LoadGame();
  checkInvariants();
  require(snapshot() == loaded, "save and load changed the settings");
  return 0;
}
