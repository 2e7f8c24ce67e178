#pragma once
// Picture buttons of the menu panels whose pictures exist once per language: the normal
// and the pressed picture named by GameSettings::GetLanguageFilepath from two base names.
// Free functions; main thread only.

#include <string>

#include "platform/MenuItemSprite.h"

namespace LanguageButton {

// A button showing the selected language's pictures.
platform::RefPtr<platform::MenuItemSprite> create(const std::string& normalBase,
                                                  const std::string& pressedBase,
                                                  platform::MenuItem::Callback callback);
// Gives the button the selected language's pictures (after a language change).
void reskin(platform::MenuItemSprite& button, const std::string& normalBase,
            const std::string& pressedBase);

}  // namespace LanguageButton
