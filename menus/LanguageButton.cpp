/*
 * Makes and re-pictures buttons whose two images depend on the selected language; the file names
 * are looked up at each call, so a button keeps its old pictures until reskin() is called on it.
 */
#include "menus/LanguageButton.h"

#include "foundation/GameSettings.h"
#include "widgets/WidgetKit.h"

namespace LanguageButton {

platform::RefPtr<platform::MenuItemSprite> create(const std::string& normalBase,
                                                  const std::string& pressedBase,
                                                  platform::MenuItem::Callback callback) {
  return WidgetKit::pictureButton(GameSettings::GetLanguageFilepath(normalBase),
                                  GameSettings::GetLanguageFilepath(pressedBase),
                                  std::move(callback));
}

void reskin(platform::MenuItemSprite& button, const std::string& normalBase,
            const std::string& pressedBase) {
  // Swaps the two images and leaves the callback and position as the panel set them.
  button.setNormalImage(WidgetKit::pictureSprite(GameSettings::GetLanguageFilepath(normalBase)));
  button.setSelectedImage(WidgetKit::pictureSprite(GameSettings::GetLanguageFilepath(pressedBase)));
}

}  // namespace LanguageButton
