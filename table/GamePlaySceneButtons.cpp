#include <string>

#include "foundation/GameSettings.h"
#include "menus/FirstTimeScene.h"
#include "menus/PlayerScene.h"
#include "platform/ActionMove.h"
#include "platform/ActionProperty.h"
#include "platform/MenuItemSprite.h"
#include "table/GamePlayScene.h"
#include "widgets/WidgetKit.h"

namespace {

constexpr double kSlideSeconds = 0.25;

const char* const kGameModeLabels[] = {"gm_tt_table", "gm_nat_table", "gm_pv_table"};

// A sprite of the selected language's picture file (name + "_vi.png" or "_en.png").
platform::RefPtr<platform::Sprite> languageSprite(const char* name) {
  return WidgetKit::pictureSprite(GameSettings::GetLanguageFilepath(name));
}

}  // namespace

// ---- Side panels. Opening one disables both table menus; only its close handler enables
// them again, so at most one is open at a time.

void GamePlayScene::showSidePanel(platform::Node* panel, bool shown) {
  if (sideMenu) sideMenu->setEnabled(!shown);
  if (buttonMenu) buttonMenu->setEnabled(!shown);
  if (panel) panel->setVisible(shown);
  // The cards see one ended touch now: a stroke begun on the table stops where the panel
  // opened, and one begun under the panel cannot carry on onto the table once it closes.
  if (blade) {
    blade->endStrokes();
    handTouchToTableCards(blade->touchState);
  }
}

bool GamePlayScene::sidePanelShown() const {
  const auto shown = [](const platform::Node* panel) { return panel && panel->isVisible(); };
  return shown(settingsLayer.get()) || shown(oneHandLayer.get()) ||
         shown(howToPlayLayer.get()) || shown(firstRunPanel);
}

void GamePlayScene::settingsButtonCallback() {
  WidgetKit::playButtonClick();
  showSidePanel(settingsLayer.get(), true);
}

void GamePlayScene::onehandButtonCallback() {
  WidgetKit::playButtonClick();
  showSidePanel(oneHandLayer.get(), true);
}

void GamePlayScene::howtoplayButtonCallback() {
  WidgetKit::playButtonClick();
  showSidePanel(howToPlayLayer.get(), true);
}

void GamePlayScene::onSettingsCloseCallback() { showSidePanel(settingsLayer.get(), false); }

void GamePlayScene::onOneHandLayerCloseCallback() { showSidePanel(oneHandLayer.get(), false); }

void GamePlayScene::onHowToPlayCloseCallback() { showSidePanel(howToPlayLayer.get(), false); }

void GamePlayScene::onFirstTimeCloseBtnCallback() { showSidePanel(firstRunPanel, false); }

void GamePlayScene::playerTapEvent(int seat) {
  if (!profilePanel) return;
  profilePanel->SetWhoPlayer(seat);
  profilePanel->setVisible(true);
}

void GamePlayScene::onPlayerAvatarChange(int seat, int) {
  if (GamePlayPlayer* panel = seatPanel(seat)) panel->UpdatePlayerInfo();
}

// ---- The top row.

void GamePlayScene::menumoveButtonCallback() {
  WidgetKit::playButtonClick();
  const bool opening = !sideMenuOpen;
  if (menuMoveButton)
    menuMoveButton->runAction(platform::RotateTo::create(kSlideSeconds, opening ? 180 : 360));
  const platform::Vec2 shift(opening ? sideMenuShift : -sideMenuShift, 0);
  for (const auto& item : sideMenuItems) {
    if (item) item->runAction(platform::MoveBy::create(kSlideSeconds, shift));
  }
  sideMenuOpen = opening;
}

// ---- Language. The settings panel has stored the language and re-skinned itself; the
// combination banners, the profile and the first-run panels keep the language they were
// built with.

void GamePlayScene::onLanguageChageCallback() {
  const bool english = GameSettings::SelectedLanguage == 1;
  const int mode = GameSettings::FavoriteGameMode;
  if (gameModeLabel && mode >= 0 && mode < static_cast<int>(std::size(kGameModeLabels)))
    gameModeLabel->setSpriteFrame(WidgetKit::languagePicture(kGameModeLabels[mode], english));
  if (passLabel) passLabel->setSpriteFrame(GameSettings::GetLanguageFilepath("game_state_pass"));

  if (auto* pass = dynamic_cast<platform::MenuItemSprite*>(passButton.get())) {
    pass->setNormalImage(languageSprite("buttons/btn_pass_active"));
    pass->setSelectedImage(languageSprite("buttons/btn_pass_dissable"));
  }
  if (auto* play = dynamic_cast<platform::MenuItemSprite*>(playButton.get())) {
    play->setNormalImage(languageSprite("buttons/btn_play_active"));
    play->setSelectedImage(languageSprite("buttons/btn_play_dissable"));
    play->setDisabledImage(languageSprite("buttons/btn_play_dissable"));
  }
  for (const auto& panel : seatPanels) {
    if (panel) panel->OnLanguageChangeCallback();
  }
  if (howToPlayLayer) howToPlayLayer->OnLanguageChange();
  if (oneHandLayer) oneHandLayer->LanguageChange();

  const std::string resultWin = GameSettings::GetLanguageFilepath("gamestate/result_win");
  if (resultWinSprite) resultWinSprite->setTexture(resultWin);
  if (resultWinEcho) resultWinEcho->setTexture(resultWin);

  if (auto* doubleChip = dynamic_cast<platform::MenuItemSprite*>(doubleChipButton.get())) {
    doubleChip->setNormalImage(languageSprite("doublechip/double_chip_btn_active"));
    // The pressed look is the disabled picture, as the set-up made it, so no picture of
    // the old language is left on the button.
    doubleChip->setSelectedImage(languageSprite("doublechip/double_chip_btn_disable"));
    doubleChip->setDisabledImage(languageSprite("doublechip/double_chip_btn_disable"));
  }
}
