#pragma once
// The unfinished hand in the user-default store: the keys that the table writes and reads
// back to resume the hand, and the two operations that the main menu needs as well,
// whether a completed hand is saved and its clear. Main thread only, like the store.

namespace SavedHandKeys {

inline constexpr char kHaveSaveKey[] = "game_key_have_save_data";  // false while written
inline constexpr char kTurnsKey[] = "game_key_save_data_1";        // the move log
inline constexpr char kBombsKey[] = "game_key_save_data_2";        // the round's 2s and bombs
inline constexpr char kPlayersKey[] = "game_key_save_data_3";      // the four seats
inline constexpr char kBetKey[] = "game_key_save_data_4";          // the bet, decimal text
inline constexpr char kValuesKey[] = "game_key_save_data_5";       // hand values, then settings
inline constexpr char kGiveUpKey[] = "game_key_give_up_money";     // decimal text, 0 or less

// Whether the store holds a completed unfinished hand.
bool hasSavedHand();
// The flag false first, then the five records empty and the give-up amount "0".
void clearSavedHand();

}  // namespace SavedHandKeys
