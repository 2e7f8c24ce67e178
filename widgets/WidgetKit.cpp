/*
 * Gathers the helpers that widgets and settings-style panels are assembled from. A panel calls
 * addSettingsBackdrop first and passes the returned PanelFrame to the placing functions, which
 * work from its centre and background size. Sprites are added to the panel directly, while buttons
 * and switches are returned unattached, for the caller to collect and hand to addPanelMenu. The
 * picture helpers give an empty sprite when creation fails, so their callers use the result
 * without a null check.
 */
#include "widgets/WidgetKit.h"

#include <cstdio>
#include <string>

#include "foundation/GameHelper.h"
#include "foundation/GameSettings.h"
#include "foundation/MonetizeHelper.h"
#include "platform/AudioEngine.h"
#include "platform/Director.h"
#include "platform/LayerColor.h"
#include "platform/RandomEngine.h"
#include "platform/Sprite.h"

namespace WidgetKit {

using platform::MenuItem;
using platform::MenuItemSprite;
using platform::MenuItemToggle;
using platform::RefPtr;

// The setting is read on each call, so a change counts from the next sound on.
void playEffect(std::string_view path) {
  if (GameSettings::EnableEffects) platform::AudioEngine::shared().playEffect(std::string(path));
}

void playButtonClick() { playEffect("Sounds/button_click.wav"); }

platform::Vec2 noiseShakeOffset(double progress, double frequency, float amplitude) {
  // At progress 0.75 the damping is 1 - (1.5 - 1) = 0.5; from 1 on it is 0, so a late call gives
  // no offset but still takes a draw from the shared engine.
  const double damping = progress < 0.5 ? 1.0 : progress < 1.0 ? 1.0 - (2 * progress - 1) : 0.0;
  const double u = platform::RandomEngine::shared().uniformReal();
  const int n = static_cast<int>(frequency * progress + u * 2000 - 1000);
  const float strength = amplitude * static_cast<float>(damping);
  return strength *
         platform::Vec2(2 * GameHelper::noise(n, 0) - 1, 2 * GameHelper::noise(0, n) - 1);
}

// The pattern must hold one %d and no other conversion, as value is the only argument. A name
// longer than 127 characters is cut.
std::string numberedName(const char* pattern, int value) {
  char name[128];
  std::snprintf(name, sizeof name, pattern, value);
  return name;
}

RefPtr<platform::Sprite> pictureSprite(std::string_view file) {
  RefPtr<platform::Sprite> sprite = platform::Sprite::create(file);
  return sprite ? sprite : platform::Sprite::create();
}

RefPtr<platform::Sprite> frameSprite(std::string_view frameName) {
  RefPtr<platform::Sprite> sprite = platform::Sprite::createWithSpriteFrameName(frameName);
  return sprite ? sprite : platform::Sprite::create();
}

RefPtr<MenuItemSprite> pictureButton(std::string_view normal, std::string_view pressed,
                                     MenuItem::Callback callback) {
  return MenuItemSprite::createWithFiles(normal, pressed, {}, std::move(callback));
}

RefPtr<MenuItemToggle> pictureSwitch(std::string_view first, std::string_view second,
                                     MenuItem::Callback callback) {
  return MenuItemToggle::create({MenuItemSprite::createWithFiles(first, first),
                                 MenuItemSprite::createWithFiles(second, second)},
                                std::move(callback));
}

MenuItem::Callback twinSwitch(const RefPtr<MenuItemToggle>& first,
                              const RefPtr<MenuItemToggle>& second, std::function<void()> handler) {
  // Captures references to the caller's RefPtr variables, not copies, so the callback may be made
  // before the switches are assigned. Those variables themselves must stay in place as long as the
  // callback lives: members will do, locals will not. Any sender other than first is taken for
  // second.
  return [&first, &second, handler = std::move(handler)](MenuItem* sender) {
    const MenuItemToggle* tapped = sender == first.get() ? first.get() : second.get();
    MenuItemToggle* twin = tapped == first.get() ? second.get() : first.get();
    if (twin) twin->setSelectedIndex(tapped->selectedIndex());
    handler();
  };
}

std::string languagePicture(std::string_view name, bool english) {
  return std::string(name) + (english ? "_en.png" : "_vi.png");
}

// Here and in setOpacity the entries are used unchecked, so the list must hold no null.
void setShown(const std::vector<platform::Node*>& nodes, bool shown) {
  for (platform::Node* node : nodes) node->setVisible(shown);
}

void setOpacity(const std::vector<platform::Node*>& nodes, std::uint8_t opacity) {
  for (platform::Node* node : nodes) node->setOpacity(opacity);
}

PanelFrame addSettingsBackdrop(platform::Node& panel) {
  const platform::Director& director = platform::Director::shared();
  PanelFrame frame;
  frame.visible = director.visibleSize();
  const platform::Vec2 origin = director.visibleOrigin();
  frame.centre = {origin.x + frame.visible.width / 2, origin.y + frame.visible.height / 2};

  RefPtr<platform::LayerColor> dim =
      platform::LayerColor::create({128, 128, 128, 128}, frame.visible);
  // The panel's origin is the visible centre, so a layer of 800 x 600 starts at (-400, -300). It
  // shares z 0 with the background and is added first, to lie beneath it.
  dim->setPosition(-frame.visible.width / 2, -frame.visible.height / 2);
  panel.addChild(dim, 0);

  RefPtr<platform::Sprite> background = pictureSprite("settings/settings_background.png");
  background->setPosition(0, 0);
  frame.background = background->contentSize();
  panel.addChild(background, 0);
  return frame;
}

RefPtr<MenuItemSprite> closeButton(const PanelFrame& frame, MenuItem::Callback callback) {
  RefPtr<MenuItemSprite> item = pictureButton("options/btn_close_active.png",
                                              "options/btn_close_disable.png", std::move(callback));
  const platform::Size size = item->contentSize();
  // A background of 600 x 400 and a button of 40 x 40 give the offset (280, 180), which sets the
  // button's outer edges flush with the corner.
  item->setPosition(frame.centre +
                    platform::Vec2{0.5f * frame.background.width - 0.5f * size.width,
                                   0.5f * frame.background.height - 0.5f * size.height});
  return item;
}

RefPtr<MenuItemSprite> moreGamesButton(const PanelFrame& frame, bool english,
                                       MenuItem::Callback callback) {
  RefPtr<MenuItemSprite> item = pictureButton(
      languagePicture("settings/btn_more_games_active", english),
      languagePicture("settings/btn_more_games_disable", english), std::move(callback));
  // With a background 400 high and a button 50 high the offset is -200 + 75 = -125, leaving one
  // button height free below it.
  item->setPosition(frame.centre + platform::Vec2{0, -0.5f * frame.background.height +
                                                         1.5f * item->contentSize().height});
  return item;
}

platform::Sprite* addLanguageSprite(platform::Node& panel, std::string_view name, bool english) {
  RefPtr<platform::Sprite> sprite = pictureSprite(languagePicture(name, english));
  panel.addChild(sprite, 0);
  return sprite.get();
}

platform::Node* addTitle(platform::Node& panel, const PanelFrame& frame, std::string_view name,
                         bool english) {
  platform::Sprite* title = addLanguageSprite(panel, name, english);
  // A title 60 high on a background 400 high is centred at 140, so half its height stays free
  // above it.
  title->setPosition(0, 0.5f * frame.background.height - title->contentSize().height);
  return title;
}

// The index tells whether the value has changed, not whether it is set: with value false, index 0
// shows the clear picture and index 1 the set one. A callback must not read index 1 as true.
RefPtr<MenuItemToggle> settingSwitch(bool value, std::string_view whenSet,
                                     std::string_view whenClear, bool english,
                                     MenuItem::Callback callback) {
  const std::string set = languagePicture(whenSet, english);
  const std::string clear = languagePicture(whenClear, english);
  return value ? pictureSwitch(set, clear, std::move(callback))
               : pictureSwitch(clear, set, std::move(callback));
}

void placeRightOf(platform::Node& item, const platform::Node& label, const PanelFrame& frame,
                  float gap, float dy) {
  // The label's position is in panel space and the item's in menu space, hence the added centre. A
  // label at x -100, 80 wide, with gap 1 and an item 50 wide gives -100 + 40 + 50 = -10, the
  // item's centre.
  item.setPosition(frame.centre +
                   platform::Vec2{label.positionX() + 0.5f * label.contentSize().width +
                                      gap * item.contentSize().width,
                                  label.positionY() + dy});
}

void openDeveloperApps() {
  playButtonClick();
  MonetizeHelper::sharedMonetizeHelper()->OpenDeveloperApps();
}

void closePanel(const std::function<void()>& closeCallback) {
  if (closeCallback) closeCallback();
  playButtonClick();
}

void addPanelMenu(platform::Node& panel, const PanelFrame& frame,
                  const std::vector<RefPtr<MenuItem>>& items) {
  RefPtr<platform::Menu> menu = platform::Menu::create(items);
  // Undoes the centre added to each item's position: with a visible size of 800 x 600 and origin
  // (0, 0), an item at (400, 300) lands on the panel's origin. z 10 keeps the items above the
  // sprites at z 0.
  menu->setPosition(-frame.visible.width / 2, -frame.visible.height / 2);
  panel.addChild(menu, 10);
}

}  // namespace WidgetKit
