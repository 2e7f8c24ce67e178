#pragma once
// The table's profile panel for one seat: the seat's name and avatar (see AvatarNamePanel)
// and, for a computer seat, three throwables that the human buys against it: a grenade
// for 10,000, a gun for 20,000 and a rocket for 50,000 chips. The panel only checks that
// the wallet can pay and hands the seat to the table, which charges the price and throws;
// it never changes the wallet itself. Created once by the table scene, shown on a tap on a
// seat panel, hidden by itself; main thread only.

#include <functional>

#include "foundation/BigInt.h"
#include "menus/AvatarNamePanel.h"
#include "platform/MenuItemSprite.h"

class PlayerScene : public AvatarNamePanel {
 public:
  static constexpr int kGrenadePrice = 10000;
  static constexpr int kGunPrice = 20000;
  static constexpr int kRocketPrice = 50000;

  PlayerScene() = default;

  // Fired with the computer seat (1..3) a throwable was bought against; the panel closes
  // right after. Unbound members make their buttons only click.
  std::function<void(int seat)> grenadeCallback;
  std::function<void(int seat)> gunShootCallback;
  std::function<void(int seat)> rocketCallback;

  // The shared steps, then the throwables: enabled for a computer seat, disabled (in
  // their "_disable" looks) for the human's.
  void SetWhoPlayer(int seat);
  // The title and name label of the selected language, and the items' unlock pictures.
  void LanguageChange();

  void grenadeButtonCallback();
  void gunShootButtonCallback();
  void rocketButtonCallback();

  // Whether the wallet can pay price now: the chips in it less a debit the table still
  // owes it (a negative GameSettings::MissingMoney).
  static bool canAfford(const BigInt& price);

  platform::MenuItemSprite* getGrenadeButton() const { return grenadeButton.get(); }
  platform::MenuItemSprite* getGunButton() const { return gunButton.get(); }
  platform::MenuItemSprite* getRocketButton() const { return rocketButton.get(); }

  std::string_view typeName() const override { return "PlayerScene"; }

 protected:
  void build() override;

 private:
  void buyThrowable(int price, const std::function<void(int)>& bought);

  platform::RefPtr<platform::MenuItemSprite> rocketButton;
  platform::RefPtr<platform::MenuItemSprite> grenadeButton;
  platform::RefPtr<platform::MenuItemSprite> gunButton;
};
