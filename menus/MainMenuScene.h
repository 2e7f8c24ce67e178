#pragma once
// The main menu: the hub between the start-up loader and the table. It shows the wallet,
// the title, Play and the rows of buttons, owns the options panel, the three shops, the
// settings panel, the bonus chest and the rate, share, more-chips and unfinished-hand
// popups (each made once and kept hidden), and applies every chip change made on the menu
// side. A new menu is made for every arrival; tagged kImmediateBuildTag it builds itself
// at once, otherwise in nine timed stages behind a loading overlay. Main thread only.

#include <string>

#include "foundation/BigInt.h"
#include "foundation/GameScenes.h"
#include "platform/Menu.h"
#include "platform/MenuItemSprite.h"
#include "platform/Scene.h"

class BladeScene;
class BonusChest;
class ChipLabel;
class DeckScene;
class MoreChipScene;
class GamePlaySettingsLayer;
class LoadingLayer;
class OptionLayer;
class RateScene;
class ShareScene;
class TableScene;
class UnfinishedScene;

namespace platform {
class ClippingNode;
enum class KeyCode;
}  // namespace platform

class MainMenuScene : public platform::Scene {
 public:
  // The first menu after start-up: every sprite sheet is loaded, so it builds at once.
  static constexpr int kImmediateBuildTag = 1002;
  // A menu reached from the table after the player went broke (built in stages like an
  // untagged one).
  static constexpr int kBrokeTag = GameScenes::kBrokeTag;
  static constexpr int kStageCount = 9;

  // A new menu, initialised; null when it cannot be made. The caller tags it and replaces
  // the running scene by it.
  static platform::RefPtr<MainMenuScene> createScene();

  bool init() override;
  void update(float dt) override;

  // ---- Building.
  // Runs stage loadStep of the staged build and schedules the next one.
  void loadResource();
  // A clipping node added to the scene at z 1 that shows the rightmost width points of
  // the picture file.
  platform::ClippingNode* getClippingBackground(const std::string& file, float width);

  // ---- Buttons.
  void exitBtnCallback();
  void playButtonCallback();
  void showUnfinishedScene();
  void adsBtnCallback();
  void settingsBtnCallback();
  void tableShopBtnCallback();
  void bladeShopBtnCallback();
  void emailBtnCallback();
  void rateBtnCallback();
  void shareBtnCallback();
  void moreGameBtnCallback();
  void onBackKeyReleased(platform::KeyCode key);

  // ---- Panels.
  void optionMenuCloseCallback();
  void bladesSceneCloseCallback();
  void tablesSceneCloseCallback();
  void deckSceneCloseCallback();
  void onSettingsCloseCallback();
  void onLanguageChageCallback();
  void RateSceneCloseCallback();
  void shareSceneCloseCallback();
  void unfinishedSceneCloseCallback();
  void MoreChipCloseCallback();

  // ---- Money: every handler that changes the wallet.
  void onBladeUnlockCallback(int index, BigInt amount);
  void onTableUnlockCallback(int index, BigInt amount);
  void onDeckUnlockCallback(int index, BigInt amount);
  void onChestOpenEvent(platform::Ref* sender, BigInt reward);
  void unfinishedHandGiveUpCallback();
  void outOfChipCallback();

  // ---- What tests and owners look at; null until built.
  int nextLoadStep() const { return loadStep; }
  bool isBuildFinished() const { return buildFinished; }
  bool isWatchAdsAllowed() const { return watchAdsAllowed; }
  ChipLabel* chipDisplay() const { return chipLabel; }
  platform::Menu* menu() const { return buttonMenu; }
  platform::MenuItemSprite* watchAdsButton() const { return watchAdsItem; }
  platform::MenuItemSprite* shareButton() const { return shareItem; }
  platform::MenuItemSprite* moreGamesButton() const { return moreGamesItem; }
  platform::ClippingNode* chipBackground() const { return chipBackgroundNode; }
  GamePlaySettingsLayer* settingsPanel() const { return settingsLayer; }
  LoadingLayer* loadingOverlay() const { return loadingLayer; }
  OptionLayer* optionsPanel() const { return optionLayer; }
  BladeScene* bladeShop() const { return bladeScene; }
  TableScene* tableShop() const { return tableScene; }
  DeckScene* deckShop() const { return deckScene; }
  UnfinishedScene* unfinishedPopup() const { return unfinishedScene; }
  RateScene* ratePopup() const { return rateScene; }
  ShareScene* sharePopup() const { return shareScene; }
  MoreChipScene* moreChipPopup() const { return moreChipScene; }
  BonusChest* chest() const { return bonusChest; }

  std::string_view typeName() const override { return "MainMenuScene"; }

 protected:
  void build() override;

 private:
  // The parts of a build, shared by the immediate and the staged one.
  void addBackground();
  void addButtonsAndChipDisplay(bool immediate);
  void addChipDisplay(bool immediate, const platform::Node& back);
  void addOptionsPanel();
  void addBladeShop();
  void addTableShop();
  void addDeckShop();
  void addBonusChest();
  void addSettingsPanel();
  void addPopups();
  void finishBuild();
  // One stage's bar, then the next stage after delay seconds.
  void advanceStage(float percent, float delay);

  // A chip change by amount: the label counts it, the wallet takes it, the settings are
  // saved.
  void changeChips(const BigInt& amount);
  void convertLegacyBalance();
  void addMissingMoney();
  void resetEmptyWallet();
  // Pays a pending host reward once: the label counts it, the wallet takes it, the pending
  // amount is cleared and the settings saved. False when nothing positive was pending.
  bool payPendingReward(BigInt& pending);
  void payShareReward();
  // buttonMenu and the bonus chest's menu, on or off together.
  void setMenuEnabled(bool enabled);

  int loadStep = 0;
  bool watchAdsAllowed = false;
  ChipLabel* chipLabel = nullptr;
  OptionLayer* optionLayer = nullptr;
  BladeScene* bladeScene = nullptr;
  TableScene* tableScene = nullptr;
  DeckScene* deckScene = nullptr;
  platform::Menu* buttonMenu = nullptr;
  platform::MenuItemSprite* watchAdsItem = nullptr;
  platform::MenuItemSprite* shareItem = nullptr;
  platform::MenuItemSprite* moreGamesItem = nullptr;
  GamePlaySettingsLayer* settingsLayer = nullptr;
  LoadingLayer* loadingLayer = nullptr;
  RateScene* rateScene = nullptr;
  MoreChipScene* moreChipScene = nullptr;
  ShareScene* shareScene = nullptr;
  UnfinishedScene* unfinishedScene = nullptr;
  // Kept so that its menu follows buttonMenu.
  BonusChest* bonusChest = nullptr;
  // Rewards wait until the screen that shows them is complete.
  bool buildFinished = false;
  platform::ClippingNode* chipBackgroundNode = nullptr;
};
