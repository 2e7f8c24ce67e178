#pragma once
// The settings panel of the game table and of the main menu: the sound switch, the choice
// of language, the side of the table's play button, the developer's other apps and a close
// button. It writes the GameSettings globals at once and never saves; the owner's close
// handler decides. Every picture exists once per language: both sets are built when the
// panel enters the stage and the set of the selected language is shown, while the close
// button and the two language switches belong to both. Owned by its scene; main thread.

#include <functional>
#include <string_view>
#include <vector>

#include "platform/MenuItem.h"
#include "platform/MenuItemToggle.h"
#include "platform/Node.h"

class GamePlaySettingsLayer : public platform::Node {
 public:
  GamePlaySettingsLayer() = default;

  // Unbound members are skipped.
  std::function<void()> closeCallback;        // the close button
  std::function<void()> languageChangeEvent;  // every language tap, after the panel re-skinned
  std::function<void()> playButtonSideEvent;  // after GameSettings::PlayButtonOnRight changed

  // Shows the set of GameSettings::SelectedLanguage and hides the other.
  void updateLanguageItems();

  // What the buttons do; a switch has already shown its other state when its handler runs.
  void soundButtonCallback();
  void moregameButtonCallback();
  void playButtonSettingCalback();
  void closeButtonCallback();
  // language: 0 Vietnamese, 1 English. The two language switches act as a radio group.
  void languageChangeCallback(int language);

  // The built switches and sets; null and empty until the panel has entered the stage.
  platform::MenuItemToggle* languageToggleVi() const { return languageToggleVi_.get(); }
  platform::MenuItemToggle* languageToggleEn() const { return languageToggleEn_.get(); }
  platform::MenuItemToggle* soundToggleVi() const { return soundToggleVi_.get(); }
  platform::MenuItemToggle* soundToggleEn() const { return soundToggleEn_.get(); }
  platform::MenuItemToggle* playSideToggleVi() const { return playSideToggleVi_.get(); }
  platform::MenuItemToggle* playSideToggleEn() const { return playSideToggleEn_.get(); }
  // In building order: title, more-games item, language label, sound label, sound switch,
  // play-button label, play-button switch.
  const std::vector<platform::Node*>& itemsVi() const { return itemsVi_; }
  const std::vector<platform::Node*>& itemsEn() const { return itemsEn_; }

  std::string_view typeName() const override { return "GamePlaySettingsLayer"; }

 protected:
  void build() override;

 private:
  platform::RefPtr<platform::MenuItemToggle> languageToggleVi_;
  platform::RefPtr<platform::MenuItemToggle> languageToggleEn_;
  platform::RefPtr<platform::MenuItemToggle> soundToggleVi_;
  platform::RefPtr<platform::MenuItemToggle> soundToggleEn_;
  platform::RefPtr<platform::MenuItemToggle> playSideToggleVi_;
  platform::RefPtr<platform::MenuItemToggle> playSideToggleEn_;
  std::vector<platform::Node*> itemsVi_;
  std::vector<platform::Node*> itemsEn_;
};
