#pragma once
// The main menu's pre-game panel: a stake tier (newbie, high roller, super high roller)
// that decides the bet slider's five values, the bet itself, and a table mode (four seats,
// two seats, two seats with 40 cards); Start checks that the wallet holds ten bets and
// replaces the main menu by a new table. Built when it enters the stage; created once and
// owned by the main menu, which shows it from Play and hides it from closeCallback. Main
// thread only.

#include <array>
#include <functional>

#include "menus/BetSlider.h"
#include "platform/LayerColor.h"
#include "platform/MenuItemSprite.h"
#include "platform/MenuItemToggle.h"
#include "platform/Node.h"
#include "platform/Sprite.h"

class OptionLayer : public platform::Node {
 public:
  static constexpr int kTierCount = 3;
  static constexpr int kTableModeCount = 3;
  // Tables are started in the card-count mode.
  static constexpr int kGameMode = 2;

  OptionLayer() = default;

  // The close button; skipped while unbound.
  std::function<void()> closeCallback;

  // Shows or hides the panel; the dim layer fades in to 200 or out to 0 over 0.25 s.
  void setVisible(bool visible) override;

  // Chooses the stake tier from the wallet, with the clicks of a press; the owner calls it
  // right after showing. The build chooses the same tier silently.
  void UpdateBaseOnVisibility();
  // The tier toggles' handler: the slider's values, limits and state for the tier.
  void gameLevelSelectCallback(int tier);
  // The table-mode toggles' handler; nothing is stored until Start.
  void tableModeSelectCallback(int mode);
  void startButtonCallback();
  void closeButtonCallback();
  // Reloads the language pictures after GameSettings::SelectedLanguage changed.
  void LanguageChange();

  // Built parts; null or empty until the panel has entered the stage.
  platform::LayerColor* dimLayer() const { return dimLayer_.get(); }
  BetSlider* betSlider() const { return betSlider_.get(); }
  const std::array<platform::RefPtr<platform::MenuItemToggle>, kTierCount>& levelTogglesVi() const {
    return levelTogglesVi_;
  }
  const std::array<platform::RefPtr<platform::MenuItemToggle>, kTierCount>& levelTogglesEn() const {
    return levelTogglesEn_;
  }
  const std::array<platform::RefPtr<platform::MenuItemToggle>, kTableModeCount>& tableModeToggles()
      const {
    return tableModeToggles_;
  }
  platform::Sprite* titleSprite() const { return titleSprite_.get(); }
  platform::Sprite* selectTableSprite() const { return selectTableSprite_.get(); }
  platform::MenuItemSprite* startButton() const { return startButton_.get(); }
  int selectedGameMode() const { return selectedGameMode_; }
  int selectedTableMode() const { return selectedTableMode_; }

  std::string_view typeName() const override { return "OptionLayer"; }

 protected:
  void build() override;

 private:
  using Toggles = std::array<platform::RefPtr<platform::MenuItemToggle>, kTierCount>;
  // One language's tier toggles, not yet placed.
  Toggles makeTierToggles(bool english);
  const Toggles& shownTierToggles() const;
  // The tier the wallet is offered first.
  static int walletTier();
  // gameLevelSelectCallback, with or without the clicks (its own and the slider's).
  void selectTier(int tier, bool click);
  void showLanguageTierToggles();

  platform::RefPtr<platform::LayerColor> dimLayer_;
  platform::RefPtr<BetSlider> betSlider_;
  Toggles levelTogglesVi_;
  Toggles levelTogglesEn_;
  int selectedGameMode_ = -1;
  std::array<platform::RefPtr<platform::MenuItemToggle>, kTableModeCount> tableModeToggles_;
  int selectedTableMode_ = -1;
  platform::RefPtr<platform::Sprite> titleSprite_;
  platform::RefPtr<platform::Sprite> selectTableSprite_;
  platform::RefPtr<platform::MenuItemSprite> startButton_;
};
