/*
 * Lays out and animates a small popup whose parts a subclass makes. addDimLayer has to run before
 * placeButtonRow, which measures from the centre it computes. Opening scales the parts named by
 * setRunInParts, while closing fades the popup node itself and ends in runoutCallback, which hides
 * it. The later button changes nothing here and only reports to the owner.
 */
#include "menus/SidePopup.h"

#include "platform/ActionInstant.h"
#include "platform/ActionProperty.h"
#include "platform/ActionTiming.h"
#include "platform/Director.h"
#include "platform/Ease.h"
#include "platform/LayerColor.h"
#include "platform/Menu.h"
#include "widgets/WidgetKit.h"

#include "foundation/GameSettings.h"

namespace {

constexpr double kRunInSeconds = 0.25;
constexpr double kRunOutSeconds = 0.15;

}  // namespace

void SidePopup::addDimLayer() {
  const platform::Director& director = platform::Director::shared();
  const platform::Size visible = director.visibleSize();
  const platform::Vec2 origin = director.visibleOrigin();
  centerPos = {origin.x + visible.width / 2, origin.y + visible.height / 2};
  addChild(platform::LayerColor::create({128, 128, 128, 100}, visible), 0);
}

namespace {

platform::RefPtr<platform::Sprite> languagePicture(SidePopup::Source source,
                                                   const std::string& name) {
  // The path depends on the language selected at this moment, so it is worked out on every call
  // rather than kept.
  const std::string picture = GameSettings::GetLanguageFilepath(name);
  return source == SidePopup::Source::Frames ? WidgetKit::frameSprite(picture)
                                             : WidgetKit::pictureSprite(picture);
}

}  // namespace

platform::RefPtr<platform::MenuItemSprite> SidePopup::languageButton(
    Source source, const std::string& baseName, platform::MenuItem::Callback callback) {
  return platform::MenuItemSprite::create(languagePicture(source, baseName + "_active"),
                                          languagePicture(source, baseName + "_disable"), nullptr,
                                          std::move(callback));
}

void SidePopup::reloadLanguageButton(platform::MenuItemSprite& button, Source source,
                                     const std::string& baseName) {
  button.setNormalImage(languagePicture(source, baseName + "_active"));
  button.setSelectedImage(languagePicture(source, baseName + "_disable"));
}

void SidePopup::placeButtonRow(platform::Node& action, platform::Node& later, platform::Size size,
                               float rise) const {
  const platform::Size actionSize = action.contentSize();
  // For a popup of 600 x 400 centred at (500, 300), an action button of 200 x 80 and a rise of
  // 0.75, this gives x = 500 + 300 - 120 = 680 and y = 300 - 200 + 60 = 160. A later button of the
  // same width goes to x = 320.
  action.setPosition(centerPos.x + size.width / 2 - 0.6f * actionSize.width,
                     centerPos.y - size.height / 2 + rise * actionSize.height);
  later.setPosition(centerPos.x - size.width / 2 + 0.6f * later.contentSize().width,
                    action.positionY());
}

platform::RefPtr<platform::Menu> SidePopup::addMenu(
    const std::vector<platform::RefPtr<platform::MenuItem>>& items, int z) {
  platform::RefPtr<platform::Menu> menu = platform::Menu::create(items);
  // At (0, 0) the menu adds no offset, so item positions computed from centerPos hold unchanged.
  menu->setPosition(0, 0);
  addChild(menu, z);
  return menu;
}

void SidePopup::RunInAction() {
  // Drops a pending run-out together with its last step, which would otherwise hide the popup just
  // opened.
  stopAllActions();
  setVisible(true);
  for (platform::Node* part : runInParts) {
    if (!part) continue;
    part->setVisible(true);
    part->setScale(0);
    part->runAction(platform::Ease::backInOut(platform::ScaleTo::create(kRunInSeconds, 1)));
  }
}

void SidePopup::RunOutAction() {
  runAction(platform::Sequence::create({platform::FadeOut::create(kRunOutSeconds),
                                        platform::CallBack::create([this] { runoutCallback(); })}));
}

void SidePopup::runoutCallback() { setVisible(false); }

void SidePopup::laterBtnCallback() {
  if (closeCallback) closeCallback();
}
