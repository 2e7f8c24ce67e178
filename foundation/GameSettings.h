#pragma once
// The settings, wallet, shop state and progress that the game keeps between runs, and the
// few run-time values that several screens share, as plain globals. LoadGame() reads the
// persisted ones from the shared user-default store, SaveGame() writes all of them back.
// Main thread only: code on other threads hands its changes to the main thread.
#include <string>
#include <vector>

#include "foundation/BigInt.h"

namespace GameSettings {

// Persisted, in the order SaveGame() writes them.
extern bool EnableEffects;                     // sound effects on
extern std::vector<BigInt> TotalGameJackpots;  // 3 pots, by SelectedGameLevel
extern BigInt TotalHumanChip;
extern BigInt TotalHumanMedal;
extern float BonusChestRemainTime;        // seconds; recomputed from LastBonusTime by LoadGame()
extern double LastBonusTime;              // seconds since 1970; the smallest normal double = never
extern int FavoriteGameMode;              // 0..2: placement, winner takes all, card count
extern int FavoriteTableMode;             // 0..2: four seats, two seats, two seats with 40 cards
extern int SelectedLanguage;              // 0 Vietnamese, anything else English
extern std::vector<BigInt> BladesStatus;  // 12 prices, 0 = owned
extern std::vector<BigInt> TablesStatus;  // 8 prices, 0 = owned
extern std::vector<BigInt> DeckStatus;    // 9 prices, 0 = owned
extern int SelectedBladeIndex;            // 0..11
extern int SelectedTableIndex;            // 0..7
extern int SelectedDeck;                  // 0..8
extern int SelectedCardback;              // 0..7
extern int DoubleChipCount;  // -1 none, 0 the current hand pays double, 1 (or 2) the next does
extern int Total100Hand;     // hands played, counted up to 100
extern bool FirstJackpotForHuman;
extern std::vector<std::string> PlayerNames;  // 4, by seat
extern std::vector<int> PlayerAvatars;        // 4, by seat, each 0..29
extern int SortMode;                          // 1 smart order, 0 ascending
extern BigInt MissingMoney;                   // result of the current hand not yet in the wallet
extern bool PlayButtonOnRight;
extern bool OneHandEnabled;
extern bool PlayPassButtonRight;
extern bool UpdateV9;       // the blade-price migration has run
extern int ShareIndex;      // 0..3 share rewards granted
extern int FirstTimeCount;  // 0..2 first-run progress

// Run time only.
extern float SharedFireworkScale;
extern bool IsRewardedVideoAdLoaded;
extern float RewardedAdsDelayTime;  // seconds before the video offer shows again
extern BigInt RewardedChip;         // pending reward of a watched video
extern BigInt ShareRewardedChip;    // pending reward of a share
extern BigInt GiveUpMoney;
extern BigInt SelectedBetLimit;
extern int SelectedGameLevel;            // 0..2
extern std::vector<int> TableBetLimits;  // by FavoriteGameMode
extern std::vector<int> MinRDBLs;        // by FavoriteGameMode
extern std::vector<int> MaxRDBLs;        // by FavoriteGameMode

// Reads every persisted global (missing keys give the defaults), runs the blade-price
// migration, repairs what a damaged store could hold (list lengths, indices out of range,
// negative prices, a non-finite bonus time, a wallet, medal count or MissingMoney that is
// not a decimal amount, each of these with a warning naming the key and the text) and
// recomputes the bonus clock. A wallet below zero is kept for the main menu's refill, with a
// warning. Saves nothing.
void LoadGame();
// Writes the 32 persisted keys in their fixed order; never flushes (the store persists
// the sets of one tick together).
void SaveGame();

// name + "_vi.png" for language 0, otherwise name + "_en.png".
std::string GetLanguageFilepath(std::string name);

// Lists as their decimal entries joined by "#"; the empty list is the empty text. A
// reader splits at every "#"; a piece without a leading number, or an int piece beyond
// the int range, reads as 0.
std::string vectorIntToString(std::vector<int> values);
std::vector<int> stringToVectorInt(std::string text);
std::string vectorToString(std::vector<BigInt> values);
std::vector<BigInt> stringToVector(std::string text);

// No-ops: the first two return the empty text and the empty list, the last stores nothing.
std::string ReplaceLanguageFilepath(std::string name);
std::vector<BigInt> LoadGameKeyToBigIntArray(std::string key);
void SaveBigIntArrayToGameKey(std::vector<BigInt> values, std::string key);

}  // namespace GameSettings
