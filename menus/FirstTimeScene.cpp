/*
 * Builds the greeting panel in one pass: the frame's buttons, edit and OK go into a single menu,
 * and the title, name label, avatars and name field follow. The edit button and the name label
 * share one height, and OK is placed below them from the two buttons' sizes.
 */
#include "menus/FirstTimeScene.h"

#include <vector>

#include "foundation/GameSettings.h"
#include "widgets/WidgetKit.h"

using platform::MenuItem;
using platform::MenuItemSprite;
using platform::RefPtr;

void FirstTimeScene::build() {
  addBackdrop();
  std::vector<RefPtr<MenuItem>> items = makeFrameButtons();

  const platform::Vec2 centre = getCenterPos();
  const platform::Size background = backgroundSize();
  // The edit button's baseline, shared by the name label.
  const float editY = centre.y - 0.275f * background.height;
  RefPtr<MenuItemSprite> edit =
      WidgetKit::pictureButton(GameSettings::GetLanguageFilepath("players/btn_edit_active"),
                               GameSettings::GetLanguageFilepath("players/btn_edit_disable"),
                               [this](MenuItem*) { editButtonCallback(); });
  // Anchored at its bottom edge, so editY is where the picture starts, not its middle.
  edit->setAnchorPoint({0.5f, 0});
  edit->setPosition(centre.x + 0.25f * background.width, editY);

  RefPtr<MenuItemSprite> ok =
      WidgetKit::pictureButton("mainmenu/btn_ok_active.png", "mainmenu/btn_ok_disable.png",
                               [this](MenuItem*) { closeButtonCallback(); });
  // With both buttons 80 high, OK lands 40 + 60 = 100 below editY.
  ok->setPosition(centre.x,
                  editY - 0.5f * edit->contentSize().height - 0.75f * ok->contentSize().height);
  items.insert(items.end(), {edit, ok});
  addMenu(items);

  addTitle("players/first_time_settings_title");
  addNameLabel()->setPosition(leftArrowX(), editY);
  addAvatarItems();
  addNameField();
}

void FirstTimeScene::editButtonCallback() {
  WidgetKit::playButtonClick();
  // Without a name field the click still sounds and nothing else happens.
  if (platform::TextField* field = getPlayerNameTextField()) field->attachWithIME();
}
