#pragma once
// Small building blocks shared by the table's widgets and panels: effect sounds that honour
// the sound setting, sprites, picture buttons and two-state switches made of picture files,
// the language picture sets, and the frame of the settings-style panels. Free functions;
// main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Menu.h"
#include "platform/MenuItem.h"
#include "platform/MenuItemSprite.h"
#include "platform/MenuItemToggle.h"
#include "platform/Node.h"
#include "platform/Sprite.h"

namespace WidgetKit {

// Plays the sound effect while GameSettings::EnableEffects is set.
void playEffect(std::string_view path);
// "Sounds/button_click.wav", the same way.
void playButtonClick();

// The offset of a damped noise shake at progress = elapsed / duration: full amplitude in the
// first half, fading linearly to 0 in the second, in a direction picked by GameHelper::noise at
// progress x frequency plus one draw of the shared random engine in [-1000, 1000).
platform::Vec2 noiseShakeOffset(double progress, double frequency, float amplitude);

// The name of a numbered picture or sound: the printf pattern with one %d filled in.
std::string numberedName(const char* pattern, int value);

// A sprite of a picture file, or of a sprite frame; an unknown picture (logged) gives an
// empty sprite, so a missing asset leaves a gap instead of breaking the layout.
platform::RefPtr<platform::Sprite> pictureSprite(std::string_view file);
platform::RefPtr<platform::Sprite> frameSprite(std::string_view frameName);

// A button of two picture files: the normal one and the one shown while pressed.
platform::RefPtr<platform::MenuItemSprite> pictureButton(std::string_view normal,
                                                         std::string_view pressed,
                                                         platform::MenuItem::Callback callback);
// A two-state switch: state 0 shows the first picture file, state 1 the second; each
// picture is also its own pressed picture.
platform::RefPtr<platform::MenuItemToggle> pictureSwitch(std::string_view first,
                                                         std::string_view second,
                                                         platform::MenuItem::Callback callback);

// The callback of one of two twin switches (the same setting in the two language sets):
// the other twin takes the tapped one's state, then handler runs. Both switches must
// outlive the callback.
platform::MenuItem::Callback twinSwitch(const platform::RefPtr<platform::MenuItemToggle>& first,
                                        const platform::RefPtr<platform::MenuItemToggle>& second,
                                        std::function<void()> handler);

// name + "_vi.png" or name + "_en.png": the picture of one language's set.
std::string languagePicture(std::string_view name, bool english);

void setShown(const std::vector<platform::Node*>& nodes, bool shown);
void setOpacity(const std::vector<platform::Node*>& nodes, std::uint8_t opacity);

// The frame shared by the settings-style panels, which lie at the visible centre: V the
// visible size, C the visible centre, B the size of the background picture. Sprites lie in
// the panel's space (origin at the background's centre); menu items in a menu at
// (-V.w / 2, -V.h / 2), at C plus their offsets.
struct PanelFrame {
  platform::Size visible;
  platform::Vec2 centre;
  platform::Size background;
};

// Adds the grey dim layer (128, 128, 128) at opacity 128 over the visible size and the
// settings background, both at z 0, and returns the frame.
PanelFrame addSettingsBackdrop(platform::Node& panel);
// The close button at the background's top-right corner.
platform::RefPtr<platform::MenuItemSprite> closeButton(const PanelFrame& frame,
                                                       platform::MenuItem::Callback callback);
// The more-games button of one language's set, centred near the background's bottom.
platform::RefPtr<platform::MenuItemSprite> moreGamesButton(const PanelFrame& frame, bool english,
                                                           platform::MenuItem::Callback callback);
// A sprite of one language's picture (name + "_vi.png" or "_en.png"), added to the panel
// at z 0 for its caller to place.
platform::Sprite* addLanguageSprite(platform::Node& panel, std::string_view name, bool english);
// The title sprite of one language's set, added at the top of the background; the title
// rows of both sets are laid out from it.
platform::Node* addTitle(platform::Node& panel, const PanelFrame& frame, std::string_view name,
                         bool english);
// The more-games button's work: a click, then the developer's other apps.
void openDeveloperApps();
// The close button's work: the owner's callback when bound, then a click.
void closePanel(const std::function<void()>& closeCallback);

// The switch of a setting in one language's set: state 0 shows the picture of the value
// that holds now (whenSet's while value is set), so a tap shows the other one.
platform::RefPtr<platform::MenuItemToggle> settingSwitch(bool value, std::string_view whenSet,
                                                         std::string_view whenClear, bool english,
                                                         platform::MenuItem::Callback callback);
// Places a menu item right of its label: at C + (label x + half the label's width + gap x
// the item's width, label y + dy).
void placeRightOf(platform::Node& item, const platform::Node& label, const PanelFrame& frame,
                  float gap, float dy = 0);

// Adds the panel's one menu, holding items in order, at z 10.
void addPanelMenu(platform::Node& panel, const PanelFrame& frame,
                  const std::vector<platform::RefPtr<platform::MenuItem>>& items);

}  // namespace WidgetKit
