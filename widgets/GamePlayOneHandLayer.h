#pragma once
// The game table's panel for one-handed play: one switch turns the one-hand layout of the
// table's buttons on or off (GameSettings::OneHandEnabled), a second chooses the side of
// the play and pass buttons (GameSettings::PlayPassButtonRight) and works only while
// one-hand play is on; a button opens the developer's other apps. It writes the settings
// at once and never saves. One picture set per language, as the settings panel; both sets
// are built when the panel enters the stage. Owned by the table scene; main thread only.

#include <functional>
#include <string_view>
#include <vector>

#include "platform/MenuItemToggle.h"
#include "platform/Node.h"

class GamePlayOneHandLayer : public platform::Node {
 public:
  GamePlayOneHandLayer() = default;

  // Unbound members are skipped.
  std::function<void()> closeCallback;       // the close button
  std::function<void()> oneHandChangeEvent;  // after either switch changed its setting

  // Re-skins the panel for GameSettings::SelectedLanguage, shown or hidden, so a language
  // chosen while the panel is closed is there when it opens.
  void LanguageChange();
  // Shows the set of the selected language and hides the other.
  void updateLanguageItems();

  // What the buttons do; a switch has already shown its other state when its handler runs.
  void onehandOnOffCalback();
  void bothOnSideCallback();
  void moregameButtonCallback();
  void closeButtonCallback();

  // The built parts; null and empty until the panel has entered the stage.
  platform::MenuItemToggle* oneHandToggleVi() const { return oneHandToggleVi_.get(); }
  platform::MenuItemToggle* oneHandToggleEn() const { return oneHandToggleEn_.get(); }
  platform::MenuItemToggle* playSideToggleVi() const { return playSideToggleVi_.get(); }
  platform::MenuItemToggle* playSideToggleEn() const { return playSideToggleEn_.get(); }
  // In building order: title, more-games item, one-hand label, one-hand switch, play/pass
  // label, play/pass switch.
  const std::vector<platform::Node*>& itemsVi() const { return itemsVi_; }
  const std::vector<platform::Node*>& itemsEn() const { return itemsEn_; }
  // Dimmed while one-hand play is off: the Vietnamese and the English play/pass label, then
  // the left and right pictures of the Vietnamese and of the English play/pass switch.
  const std::vector<platform::Node*>& dimmedItems() const { return dimmedItems_; }

  std::string_view typeName() const override { return "GamePlayOneHandLayer"; }

 protected:
  void build() override;

 private:
  // The play/pass switches react and the dimmed items show at full strength only while
  // one-hand play is on.
  void showPlaySideAvailable();

  platform::RefPtr<platform::MenuItemToggle> oneHandToggleVi_;
  platform::RefPtr<platform::MenuItemToggle> oneHandToggleEn_;
  platform::RefPtr<platform::MenuItemToggle> playSideToggleVi_;
  platform::RefPtr<platform::MenuItemToggle> playSideToggleEn_;
  std::vector<platform::Node*> itemsVi_;
  std::vector<platform::Node*> itemsEn_;
  std::vector<platform::Node*> dimmedItems_;
};
