/*
 * Tells from one stored flag whether a hand can be resumed, and resets that hand's entries.
 */
#include "foundation/SavedHandKeys.h"

#include "platform/UserDefault.h"

namespace SavedHandKeys {

bool hasSavedHand() { return platform::UserDefault::shared().getBool(kHaveSaveKey, false); }

void clearSavedHand() {
  platform::UserDefault& store = platform::UserDefault::shared();
  // Goes first, so that hasSavedHand() cannot report a hand with half-emptied records.
  store.setBool(kHaveSaveKey, false);
  for (const char* key : {kTurnsKey, kBombsKey, kPlayersKey, kBetKey, kValuesKey})
    store.setString(key, "");
  store.setString(kGiveUpKey, "0");
}

}  // namespace SavedHandKeys
