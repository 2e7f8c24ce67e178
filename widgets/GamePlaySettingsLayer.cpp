/*
 * Builds the table's settings panel with one set of labels and switches for each of two languages,
 * and shows the set that matches GameSettings::SelectedLanguage. Taps run the handlers below,
 * which write GameSettings first and then tell the table through the optional events. The two
 * language switches are shared by both sets and act as a radio pair. build has to finish both sets
 * before updateLanguageItems can hide one of them.
 */
#include "widgets/GamePlaySettingsLayer.h"

#include "foundation/GameSettings.h"
#include "widgets/WidgetKit.h"

using platform::MenuItem;
using platform::MenuItemToggle;
using platform::Node;
using platform::RefPtr;
using platform::Size;
using platform::Vec2;

void GamePlaySettingsLayer::build() {
  const WidgetKit::PanelFrame frame = WidgetKit::addSettingsBackdrop(*this);
  const Size b = frame.background;

  RefPtr<MenuItem> close =
      WidgetKit::closeButton(frame, [this](MenuItem*) { closeButtonCallback(); });

  // The language switches come first: the sound rows are laid out from their height.
  languageToggleVi_ = WidgetKit::pictureSwitch("settings/settings_language_vi_off.png",
                                               "settings/settings_language_vi_on.png",
                                               [this](MenuItem*) { languageChangeCallback(0); });
  languageToggleEn_ = WidgetKit::pictureSwitch("settings/settings_language_en_off.png",
                                               "settings/settings_language_en_on.png",
                                               [this](MenuItem*) { languageChangeCallback(1); });

  // The sound and side switches do not exist yet; the loop below assigns them, and the same
  // handler goes to both languages' switches.
  const auto soundTapped =
      WidgetKit::twinSwitch(soundToggleVi_, soundToggleEn_, [this] { soundButtonCallback(); });
  const auto sideTapped = WidgetKit::twinSwitch(playSideToggleVi_, playSideToggleEn_,
                                                [this] { playButtonSettingCalback(); });

  float viLanguageLabelY = 0;
  // These hold references to the menu items until the menu takes them; the item lists keep bare
  // pointers only.
  std::vector<RefPtr<MenuItem>> moreGames, sounds, sides;
  // Vietnamese comes first, so index 0 of the three vectors is Vietnamese and index 1 English.
  for (const bool english : {false, true}) {
    std::vector<Node*>& items = english ? itemsEn_ : itemsVi_;
    Node* title = WidgetKit::addTitle(*this, frame, "settings/settings_title", english);
    RefPtr<MenuItem> more =
        WidgetKit::moreGamesButton(frame, english, [this](MenuItem*) { moregameButtonCallback(); });

    platform::Sprite* language =
        WidgetKit::addLanguageSprite(*this, "settings/settings_language", english);
    const Size languageSize = language->contentSize();
    // With a background 600 wide and a label 100 wide, x is -300 + 85 = -215, which leaves 35
    // between the panel's edge and the label.
    language->setPosition(-0.5f * b.width + 0.85f * languageSize.width,
                          title->positionY() - title->contentSize().height - languageSize.height);
    if (!english) viLanguageLabelY = language->positionY();

    platform::Sprite* sound =
        WidgetKit::addLanguageSprite(*this, "settings/settings_sound", english);
    const Size soundSize = sound->contentSize();
    // Leaves room for the second language switch, which hangs below the label's row. With the
    // language label at 100 and both heights 40, the sound label lands at 100 - 70 - 50 = -20.
    sound->setPosition(language->positionX(), language->positionY() -
                                                  1.75f * languageToggleEn_->contentSize().height -
                                                  1.25f * soundSize.height);

    RefPtr<MenuItemToggle>& soundToggle = english ? soundToggleEn_ : soundToggleVi_;
    // The switch starts from the current setting, so the panel opens in agreement with the game.
    soundToggle = WidgetKit::settingSwitch(GameSettings::EnableEffects, "settings/btn_sound_on",
                                           "settings/btn_sound_off", english, soundTapped);
    WidgetKit::placeRightOf(*soundToggle, *sound, frame, 0.75f);

    platform::Sprite* side =
        WidgetKit::addLanguageSprite(*this, "settings/settings_playbtn_on", english);
    const Size sideSize = side->contentSize();
    // Its left edge lines up with the language label's.
    side->setPosition(language->positionX() + 0.5f * (sideSize.width - languageSize.width),
                      sound->positionY() - 1.75f * soundSize.height);

    RefPtr<MenuItemToggle>& sideToggle = english ? playSideToggleEn_ : playSideToggleVi_;
    sideToggle =
        WidgetKit::settingSwitch(GameSettings::PlayButtonOnRight, "settings/btn_playbtn_on_right",
                                 "settings/btn_playbtn_on_left", english, sideTapped);
    WidgetKit::placeRightOf(*sideToggle, *side, frame, 0.75f);

    items = {title, more.get(), language, sound, soundToggle.get(), side, sideToggle.get()};
    moreGames.push_back(more);
    sounds.push_back(soundToggle);
    sides.push_back(sideToggle);

    // The language switches are placed once, from the Vietnamese label's height. They are in
    // neither item list, so they stay on screen whichever set is shown.
    if (!english) {
      languageToggleVi_->setPosition(
          frame.centre +
          Vec2{0.5f * b.width - 0.75f * languageToggleVi_->contentSize().width, viLanguageLabelY});
      languageToggleEn_->setPosition(
          languageToggleVi_->positionX(),
          languageToggleVi_->positionY() - 1.35f * languageToggleEn_->contentSize().height);
      (GameSettings::SelectedLanguage == 0 ? languageToggleVi_ : languageToggleEn_)
          ->setSelectedIndex(1);
    }
  }

  WidgetKit::addPanelMenu(*this, frame,
                          {close, moreGames[0], moreGames[1], sounds[0], sounds[1], sides[0],
                           sides[1], languageToggleVi_, languageToggleEn_});
  // Both sets are visible until this call, which needs the two lists filled.
  updateLanguageItems();
}

void GamePlaySettingsLayer::updateLanguageItems() {
  // Any value other than 0 counts as English here.
  const bool english = GameSettings::SelectedLanguage != 0;
  WidgetKit::setShown(itemsVi_, !english);
  WidgetKit::setShown(itemsEn_, english);
}

void GamePlaySettingsLayer::soundButtonCallback() {
  // Clicks only while the sound is still on: switching it off clicks, switching it on not.
  WidgetKit::playButtonClick();
  GameSettings::EnableEffects = !GameSettings::EnableEffects;
}

void GamePlaySettingsLayer::playButtonSettingCalback() {
  WidgetKit::playButtonClick();
  GameSettings::PlayButtonOnRight = !GameSettings::PlayButtonOnRight;
  // Comes after the change, so the listener reads the new side.
  if (playButtonSideEvent) playButtonSideEvent();
}

void GamePlaySettingsLayer::moregameButtonCallback() { WidgetKit::openDeveloperApps(); }

void GamePlaySettingsLayer::closeButtonCallback() { WidgetKit::closePanel(closeCallback); }

void GamePlaySettingsLayer::languageChangeCallback(int language) {
  // The tapped switch has already moved to its other state; setting the current
  // language's switch makes the pair a radio group.
  if (GameSettings::SelectedLanguage != 0) {
    if (languageToggleEn_) languageToggleEn_->setSelectedIndex(language == 1 ? 1 : 0);
  } else if (languageToggleVi_) {
    languageToggleVi_->setSelectedIndex(language == 0 ? 1 : 0);
  }
  GameSettings::SelectedLanguage = language;
  updateLanguageItems();
  // The setting and this panel's own items are already up to date when the listener runs.
  if (languageChangeEvent) languageChangeEvent();
  WidgetKit::playButtonClick();
}
