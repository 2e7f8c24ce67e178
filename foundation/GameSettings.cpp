/*
 * Holds the game's settings and progress in namespace-level variables and moves them to and from
 * the platform::UserDefault key-value store. LoadGame fills the variables, converts an old blade
 * price list, repairs values outside their ranges and derives the bonus chest countdown from the
 * time of the last opening; SaveGame writes the variables back as they stand, without checking
 * them. Until LoadGame has run the variables hold built-in defaults, so a SaveGame before it would
 * replace the stored progress with those defaults. Lists are stored as one text with "#" between
 * the entries, and an entry's meaning depends on its position.
 */
#include "foundation/GameSettings.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/DecimalInt.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/UserDefault.h"

namespace GameSettings {

namespace {

// These key texts are the storage format: a changed key no longer finds its saved value, and the
// setting falls back to its default. LoadGame and SaveGame must use the same key with the same
// value type. A key need not resemble its variable: game_key_forfeit_money holds MissingMoney.
constexpr char kEnableEffects[] = "settings_game_enable_effect";
constexpr char kJackpots[] = "total_game_jackpots";
constexpr char kHumanChip[] = "game_human_total_chip";
constexpr char kHumanMedal[] = "game_human_total_medal";
constexpr char kBonusChestTime[] = "game_bonus_chest_time";
constexpr char kLastBonusTime[] = "game_last_bonus_time";
constexpr char kFavoriteMode[] = "game_key_favorite_mode";
constexpr char kFavoriteTable[] = "game_key_favorite_table";
constexpr char kLanguage[] = "game_key_selected_language";
constexpr char kBladePrices[] = "game_key_blades_prices";
constexpr char kTablePrices[] = "game_key_tables_prices";
constexpr char kDeckPrices[] = "game_key_decks_prices";
constexpr char kSelectedBlade[] = "game_key_selected_blade";
constexpr char kSelectedTable[] = "game_key_selected_table";
constexpr char kSelectedDeck[] = "game_key_selected_deck";
constexpr char kSelectedCardback[] = "game_key_selected_cardback";
// Indexed by seat, seat 0 being the human. The length of this array sets how many names are loaded
// and saved.
constexpr const char* kPlayerNameKeys[] = {"game_key_player_name_0", "game_key_player_name_1",
                                           "game_key_player_name_2", "game_key_player_name_3"};
constexpr char kDoubleChip[] = "game_key_double_chip";
constexpr char kTotalHand100[] = "game_key_total_hand_100";
constexpr char kFirstJackpot[] = "game_key_first_jp_for_human";
constexpr char kAvatars[] = "game_key_player_avatars";
constexpr char kSortMode[] = "game_key_sort_mode";
constexpr char kForfeitMoney[] = "game_key_forfeit_money";
constexpr char kPlayButtonRight[] = "game_key_playbutton_onright";
constexpr char kOneHand[] = "game_key_onehand_enabled";
constexpr char kPlayPassRight[] = "game_key_play_pass_on_right";
constexpr char kUpdateV9[] = "game_key_update_v9";
constexpr char kShareIndex[] = "game_key_share_index";
constexpr char kFirstTimeCount[] = "game_key_first_time_count";

constexpr char kDefaultJackpots[] = "1000000#1000000#1000000";
constexpr char kDefaultHumanChip[] = "100000";
// The blade list of installations before the twelve-blade shop; the migration replaces it.
constexpr char kDefaultOldBlades[] = "0#50000#200000#500000#1000000#2000000#5000000#10000000";
constexpr char kDefaultTables[] = "0#100000#500000#1000000#2000000#5000000#10000000#20000000";
constexpr char kDefaultDecks[] =
    "0#5000000#5000000#5000000#5000000#5000000#5000000#5000000#5000000";
constexpr char kDefaultAvatars[] = "0#1#2#3";
constexpr char kHumanName[] = "Player Human";
constexpr char kMachineName[] = "Player Machine";

constexpr float kBonusInterval = 1800.0f;  // seconds between two bonus chests
// So close to zero that subtracting it leaves a clock reading as it is; the time since the last
// opening then exceeds the interval and the chest counts as due.
constexpr double kNeverOpened = DBL_MIN;   // the smallest positive normal double
constexpr int kAvatarCount = 30;

// Price by blade position, where 0 means owned. The length also fixes the length of BladesStatus
// and, through repairLoadedValues, the highest selectable blade index (11 for these twelve), so
// inserting an entry in the middle would shift what players already own.
constexpr int kNewBladePrices[] = {0,       50000,   100000,   200000,   500000,   1000000,
                                   2000000, 5000000, 10000000, 20000000, 50000000, 100000000};

const std::vector<BigInt>& defaultBlades() {
  static const std::vector<BigInt> blades(std::begin(kNewBladePrices), std::end(kNewBladePrices));
  return blades;
}
// A default list of amounts, parsed from its text on first use.
template <const char* Text>
const std::vector<BigInt>& defaultAmounts() {
  // There is one instance, and so one list, per default text. As a function-local static it is
  // built on the first call, which lets the namespace-level variables further down use it during
  // their own initialisation. Callers copy the result, so changing a setting does not alter its
  // default.
  static const std::vector<BigInt> amounts = stringToVector(Text);
  return amounts;
}
const std::vector<int>& defaultAvatars() {
  static const std::vector<int> avatars = stringToVectorInt(kDefaultAvatars);
  return avatars;
}

// Splits at every "#": the empty text has no piece, otherwise one more piece than separators.
template <typename Read>
void forEachPiece(std::string_view text, Read read) {
  // Without this exit the loop would deliver one empty piece, which the number readers turn into
  // 0; an empty list would then come back as a list with one zero.
  if (text.empty()) return;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('#', start);
    // Empty pieces are passed on too, which keeps later entries in their positions: "5##7" gives
    // "5", "" and "7", and "5#" gives "5" and "". The views point into the caller's text, so read
    // must not keep them beyond its life.
    read(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

// The inverse of forEachPiece: {0, 500, 20} becomes "0#500#20", and an empty list becomes the
// empty text, which reads back as an empty list. The text from write must not contain "#", or one
// entry would return as two.
template <typename T, typename Write>
std::string joinPieces(const std::vector<T>& values, Write write) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i != 0) text.push_back('#');
    text += write(values[i]);
  }
  return text;
}

// Brings a stored list to its fixed length: missing positions take their default entry,
// extra entries are dropped.
template <typename T>
void fitLength(std::vector<T>& list, const std::vector<T>& defaults) {
  // With four defaults, a stored {7, 9} keeps both entries and gains the defaults of positions 2
  // and 3; a stored list of six loses its last two. When nothing is missing the inserted range is
  // empty.
  const std::size_t kept = std::min(list.size(), defaults.size());
  list.resize(kept);
  list.insert(list.end(), defaults.begin() + static_cast<std::ptrdiff_t>(kept), defaults.end());
}

// A negative price would pay the player for buying: it takes the default of its position.
void fitPrices(std::vector<BigInt>& prices, const std::vector<BigInt>& defaults) {
  // This must come first: it makes both lists equally long, which the shared index below relies
  // on.
  fitLength(prices, defaults);
  for (std::size_t i = 0; i < prices.size(); ++i) {
    if (prices[i] < BigInt(0)) prices[i] = defaults[i];
  }
}

// Both bounds are inclusive. A value outside them is replaced by the fallback, not moved to the
// nearest bound: a DoubleChipCount of 5 becomes -1, not 2.
void fitRange(int& value, int low, int high, int fallback) {
  if (value < low || value > high) value = fallback;
}

// Keeps every owned blade of the old shop owned at its position in the new one.
void migrateBladePrices() {
  // SaveGame stores this flag, so later loads skip the conversion and take the saved list as it
  // is.
  UpdateV9 = true;
  const std::vector<BigInt> old = std::move(BladesStatus);
  BladesStatus = defaultBlades();
  // Only ownership is carried over, the prices come from the new list. An old "0#50000#0#500000"
  // becomes 0, 50000, 0, 200000 and so on: position 2 stays owned, while position 3 takes its new
  // price.
  for (std::size_t i = 0; i < old.size() && i < BladesStatus.size(); ++i) {
    if (old[i] == BigInt(0)) BladesStatus[i] = BigInt(0);
  }
}

// Brings what LoadGame has read into the ranges the lists and selections allow. The upper limits
// of the blade, table and deck selections come from the default lists, to whose lengths the loaded
// lists have just been fitted, so each selection is a valid index into its list.
void repairLoadedValues() {
  fitLength(TotalGameJackpots, defaultAmounts<kDefaultJackpots>());
  fitPrices(BladesStatus, defaultBlades());
  fitPrices(TablesStatus, defaultAmounts<kDefaultTables>());
  fitPrices(DeckStatus, defaultAmounts<kDefaultDecks>());
  fitLength(PlayerAvatars, defaultAvatars());
  for (std::size_t seat = 0; seat < PlayerAvatars.size(); ++seat) {
    // The fallback is the seat's own default, so a stored 30 at seat 2 becomes avatar 2. Fitting
    // the length beforehand keeps seat within defaultAvatars().
    fitRange(PlayerAvatars[seat], 0, kAvatarCount - 1, defaultAvatars()[seat]);
  }
  fitRange(FavoriteGameMode, 0, 2, 0);
  fitRange(FavoriteTableMode, 0, 2, 0);
  fitRange(SelectedBladeIndex, 0, static_cast<int>(defaultBlades().size()) - 1, 0);
  fitRange(SelectedTableIndex, 0, static_cast<int>(defaultAmounts<kDefaultTables>().size()) - 1, 0);
  fitRange(SelectedDeck, 0, static_cast<int>(defaultAmounts<kDefaultDecks>().size()) - 1, 0);
  fitRange(SelectedCardback, 0, 7, 0);
  // 2: an instant win kept a doubling that was waiting for the next hand.
  fitRange(DoubleChipCount, -1, 2, -1);
  fitRange(FirstTimeCount, 0, 2, 0);
  fitRange(ShareIndex, 0, 3, 0);
  // A NaN would pass through the subtraction in recomputeBonusClock and make the countdown NaN as
  // well; positive infinity would make the wait endless.
  if (!std::isfinite(LastBonusTime)) LastBonusTime = kNeverOpened;
}

// Replaces the stored countdown, so time spent with the game closed counts towards the chest.
// Opened 600 seconds ago, it leaves 1200; after more than 1800 seconds it leaves 0. LastBonusTime
// must be finite here.
void recomputeBonusClock() {
  const double sinceOpened = platform::Clock::wallSeconds() - LastBonusTime;
  BonusChestRemainTime =
      sinceOpened > kBonusInterval ? 0.0f : static_cast<float>(kBonusInterval - sinceOpened);
}

// A stored text as a log line shows it: escaped, and no more than a line's worth.
std::string shownText(std::string_view text) {
  // Counts characters of the stored text before escaping, so the shown form can be longer.
  constexpr std::size_t kShown = 40;
  std::string shown = "\"";
  shown += platform::Log::printable(text.substr(0, kShown));
  shown += text.size() > kShown ? "...\"" : "\"";
  return shown;
}

// An amount is the decimal text that BigInt::toString writes; anything else would read as
// 0 and is not trusted: it takes the default, with a warning.
BigInt readAmount(const platform::UserDefault& store, const char* key, const char* fallback) {
  const std::optional<platform::UserDefault::Value> stored = store.find(key);
  // A missing key is normal on a first run, so the default is used without a warning. The fallback
  // itself must be decimal text, because this constructor silently reads anything else as 0.
  if (!stored) return BigInt(std::string_view(fallback));
  const std::string* text = std::get_if<std::string>(&*stored);
  // The pointer is null when the key holds another type than text; that case shares the warning
  // below with text that does not parse, such as "12a".
  if (text) {
    if (std::optional<BigInt> amount = BigInt::fromDecimal(*text)) return *amount;
  }
  platform::Log::warning(std::string("settings: the stored ") + key + " " +
                         (text ? shownText(*text) : "(not a text)") +
                         " is not a decimal amount; it takes its default " + fallback);
  return BigInt(std::string_view(fallback));
}

}  // namespace

// From here to FirstTimeCount the variables are persisted. A new one needs a key, a line in both
// LoadGame and SaveGame and, if it has a limited range, a check in repairLoadedValues.
bool EnableEffects = true;
std::vector<BigInt> TotalGameJackpots = defaultAmounts<kDefaultJackpots>();
BigInt TotalHumanChip = BigInt(std::string_view(kDefaultHumanChip));
BigInt TotalHumanMedal = 0;
float BonusChestRemainTime = kBonusInterval;
double LastBonusTime = kNeverOpened;
int FavoriteGameMode = 0;
int FavoriteTableMode = 0;
int SelectedLanguage = 0;
std::vector<BigInt> BladesStatus = defaultBlades();
std::vector<BigInt> TablesStatus = defaultAmounts<kDefaultTables>();
std::vector<BigInt> DeckStatus = defaultAmounts<kDefaultDecks>();
int SelectedBladeIndex = 0;
int SelectedTableIndex = 0;
int SelectedDeck = 0;
int SelectedCardback = 0;
int DoubleChipCount = -1;
int Total100Hand = 0;
bool FirstJackpotForHuman = false;
std::vector<std::string> PlayerNames = {kHumanName, kMachineName, kMachineName, kMachineName};
std::vector<int> PlayerAvatars = defaultAvatars();
int SortMode = 0;
BigInt MissingMoney = 0;
bool PlayButtonOnRight = true;
bool OneHandEnabled = false;
bool PlayPassButtonRight = false;
bool UpdateV9 = false;
int ShareIndex = 0;
int FirstTimeCount = 0;

// The variables from here on are neither loaded nor saved: they start with these values in each
// run, and a later LoadGame leaves them as they are.
float SharedFireworkScale = 1.0f;
bool IsRewardedVideoAdLoaded = false;
float RewardedAdsDelayTime = 0.0f;
BigInt RewardedChip = 0;
BigInt ShareRewardedChip = 0;
BigInt GiveUpMoney = 0;
BigInt SelectedBetLimit = 1000;
int SelectedGameLevel = 0;
std::vector<int> TableBetLimits = {10, 10, 20};
std::vector<int> MinRDBLs = {40, 40, 100};
std::vector<int> MaxRDBLs = {100, 100, 200};

void LoadGame() {
  const platform::UserDefault& store = platform::UserDefault::shared();
  EnableEffects = store.getBool(kEnableEffects, true);
  TotalHumanChip = readAmount(store, kHumanChip, kDefaultHumanChip);
  // readAmount accepts negative decimal text, so the sign is checked separately. The negative
  // amount is kept; only the warning is issued here.
  if (TotalHumanChip < BigInt(0)) {
    platform::Log::warning(std::string("settings: the stored ") + kHumanChip + " \"" +
                           TotalHumanChip.toString() +
                           "\" is below zero; the main menu refills the wallet");
  }
  TotalHumanMedal = readAmount(store, kHumanMedal, "0");
  TotalGameJackpots = stringToVector(store.getString(kJackpots, kDefaultJackpots));
  BonusChestRemainTime = store.getFloat(kBonusChestTime, kBonusInterval);
  LastBonusTime = store.getDouble(kLastBonusTime, kNeverOpened);
  FavoriteGameMode = store.getInt(kFavoriteMode, 0);
  FavoriteTableMode = store.getInt(kFavoriteTable, 0);
  SelectedLanguage = store.getInt(kLanguage, 0);
  // The fallback is the old list because a new installation has no UpdateV9 flag either and passes
  // through the migration. Only its position 0 is owned, so the result equals the new default
  // list.
  BladesStatus = stringToVector(store.getString(kBladePrices, kDefaultOldBlades));
  TablesStatus = stringToVector(store.getString(kTablePrices, kDefaultTables));
  DeckStatus = stringToVector(store.getString(kDeckPrices, kDefaultDecks));
  SelectedBladeIndex = store.getInt(kSelectedBlade, 0);
  SelectedTableIndex = store.getInt(kSelectedTable, 0);
  SelectedDeck = store.getInt(kSelectedDeck, 0);
  SelectedCardback = store.getInt(kSelectedCardback, 0);
  // Restores one entry per key before the loop assigns by index, whatever length the vector had
  // before.
  PlayerNames.resize(std::size(kPlayerNameKeys));
  for (std::size_t seat = 0; seat < PlayerNames.size(); ++seat) {
    PlayerNames[seat] =
        store.getString(kPlayerNameKeys[seat], seat == 0 ? kHumanName : kMachineName);
  }
  DoubleChipCount = store.getInt(kDoubleChip, -1);
  Total100Hand = store.getInt(kTotalHand100, 0);
  FirstJackpotForHuman = store.getBool(kFirstJackpot, false);
  PlayerAvatars = stringToVectorInt(store.getString(kAvatars, kDefaultAvatars));
  SortMode = store.getInt(kSortMode, 0);
  MissingMoney = readAmount(store, kForfeitMoney, "0");
  PlayButtonOnRight = store.getBool(kPlayButtonRight, true);
  OneHandEnabled = store.getBool(kOneHand, false);
  PlayPassButtonRight = store.getBool(kPlayPassRight, false);
  UpdateV9 = store.getBool(kUpdateV9, false);
  ShareIndex = store.getInt(kShareIndex, 0);
  FirstTimeCount = store.getInt(kFirstTimeCount, 0);

  if (!UpdateV9) migrateBladePrices();
  // Has to run before recomputeBonusClock, which needs the repaired LastBonusTime.
  repairLoadedValues();
  recomputeBonusClock();
}

void SaveGame() {
  platform::UserDefault& store = platform::UserDefault::shared();
  store.setBool(kEnableEffects, EnableEffects);
  store.setString(kJackpots, vectorToString(TotalGameJackpots));
  store.setString(kHumanChip, TotalHumanChip.toString());
  store.setString(kHumanMedal, TotalHumanMedal.toString());
  store.setFloat(kBonusChestTime, BonusChestRemainTime);
  store.setDouble(kLastBonusTime, LastBonusTime);
  store.setInt(kFavoriteMode, FavoriteGameMode);
  store.setInt(kFavoriteTable, FavoriteTableMode);
  store.setInt(kLanguage, SelectedLanguage);
  store.setString(kBladePrices, vectorToString(BladesStatus));
  store.setString(kTablePrices, vectorToString(TablesStatus));
  store.setString(kDeckPrices, vectorToString(DeckStatus));
  store.setInt(kSelectedBlade, SelectedBladeIndex);
  store.setInt(kSelectedTable, SelectedTableIndex);
  store.setInt(kSelectedDeck, SelectedDeck);
  store.setInt(kSelectedCardback, SelectedCardback);
  store.setInt(kDoubleChip, DoubleChipCount);
  store.setInt(kTotalHand100, Total100Hand);
  store.setBool(kFirstJackpot, FirstJackpotForHuman);
  for (std::size_t seat = 0; seat < std::size(kPlayerNameKeys); ++seat) {
    // PlayerNames may be shorter than the key table; seats without a name are stored as empty text
    // instead of being read past the end.
    store.setString(kPlayerNameKeys[seat], seat < PlayerNames.size() ? PlayerNames[seat] : "");
  }
  store.setString(kAvatars, vectorIntToString(PlayerAvatars));
  store.setInt(kSortMode, SortMode);
  store.setString(kForfeitMoney, MissingMoney.toString());
  store.setBool(kPlayButtonRight, PlayButtonOnRight);
  store.setBool(kOneHand, OneHandEnabled);
  store.setBool(kPlayPassRight, PlayPassButtonRight);
  store.setBool(kUpdateV9, UpdateV9);
  store.setInt(kShareIndex, ShareIndex);
  store.setInt(kFirstTimeCount, FirstTimeCount);
}

// Language 0 selects "_vi" and any other value "_en": "title" becomes "title_vi.png" or
// "title_en.png". The name is passed without its extension.
std::string GetLanguageFilepath(std::string name) {
  return std::move(name) + (SelectedLanguage == 0 ? "_vi" : "_en") + ".png";
}

std::string vectorIntToString(std::vector<int> values) {
  return joinPieces(values, [](int value) { return std::to_string(value); });
}

// Each piece follows readDecimalInt, so "3#x#12" gives 3, 0 and 12: an unreadable piece keeps its
// place as 0.
std::vector<int> stringToVectorInt(std::string text) {
  std::vector<int> values;
  forEachPiece(text,
               [&values](std::string_view piece) { values.push_back(readDecimalInt(piece)); });
  return values;
}

std::string vectorToString(std::vector<BigInt> values) {
  return joinPieces(values, [](const BigInt& value) { return value.toString(); });
}

// The result has as many entries as the text has pieces, none for the empty text; LoadGame relies
// on repairLoadedValues to bring it to the expected length.
std::vector<BigInt> stringToVector(std::string text) {
  std::vector<BigInt> values;
  // emplace_back is needed because BigInt's constructor from text is explicit. Unlike readAmount,
  // it turns a piece that is not decimal into 0 without a warning.
  forEachPiece(text, [&values](std::string_view piece) { values.emplace_back(piece); });
  return values;
}

std::string ReplaceLanguageFilepath(std::string) { return {}; }

std::vector<BigInt> LoadGameKeyToBigIntArray(std::string) { return {}; }

void SaveBigIntArrayToGameKey(std::vector<BigInt>, std::string) {}

}  // namespace GameSettings
