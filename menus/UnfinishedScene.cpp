/*
 * Builds and drives the popup that offers to resume or surrender a saved hand. The parts are made
 * once in build, laid out from the size of a measuring picture, and afterwards only shown, hidden
 * or reskinned. Taps reach three handlers, which leave for the table or report through the two
 * callbacks; hiding is left to the owner. isClosing_ ties this together: RunOutAction sets it, the
 * handlers test it first and RunInAction clears it.
 */
#include "menus/UnfinishedScene.h"

#include <string>

#include "foundation/GameScenes.h"
#include "foundation/GameSettings.h"
#include "foundation/SavedHandKeys.h"
#include "menus/LanguageButton.h"
#include "menus/TableStart.h"
#include "platform/ActionInstant.h"
#include "platform/ActionProperty.h"
#include "platform/ActionTiming.h"
#include "platform/Director.h"
#include "platform/Ease.h"
#include "platform/FileUtils.h"
#include "platform/LayerColor.h"
#include "platform/Menu.h"
#include "platform/UserDefault.h"
#include "widgets/WidgetKit.h"

using platform::MenuItem;
using platform::RefPtr;
using platform::Size;
using platform::Vec2;

namespace {

constexpr float kLabelFit = 0.75f;  // of the give-up button's width
constexpr char kContinueActive[] = "savegame/ms_btn_yescontinue_active";
constexpr char kContinueDisable[] = "savegame/ms_btn_yescontinue_disable";

}  // namespace

BigInt UnfinishedScene::storedGiveUpMoney() {
  // A missing key falls back to "0". A stored "-500" is returned as it is, while "500" becomes 0
  // in the next line.
  BigInt amount(platform::UserDefault::shared().getString(SavedHandKeys::kGiveUpKey, "0"));
  return amount > BigInt(0) ? BigInt(0) : amount;
}

void UnfinishedScene::build() {
  const platform::Director& director = platform::Director::shared();
  const Size visible = director.visibleSize();
  const Vec2 origin = director.visibleOrigin();
  centerPos_ = {origin.x + visible.width / 2, origin.y + visible.height / 2};
  // The buttons are placed by this picture's size; it is never shown.
  const Size frame = platform::FileUtils::shared()
                         .pictureSize("savegame/ms_btn_savegame_background_size.png")
                         .value_or(Size{});

  RefPtr<platform::LayerColor> dim = platform::LayerColor::create({128, 128, 128, 100}, visible);
  dim->setPosition(0, 0);
  addChild(dim, 0);

  backgroundSprite_ = WidgetKit::pictureSprite(
      GameSettings::GetLanguageFilepath("savegame/ms_btn_savegame_background"));
  backgroundSprite_->setPosition(centerPos_);
  addChild(backgroundSprite_, 0);

  continueButton_ = LanguageButton::create(kContinueActive, kContinueDisable,
                                           [this](MenuItem*) { continueBtnCallback(); });
  // The y lies 0.75 button heights above the frame's bottom edge: with a frame 400 high and a
  // button 80 high it is 200 - 60 = 140 below the centre. Without a measured size the frame is 0
  // by 0 and the buttons gather around the centre.
  continueButton_->setPosition(centerPos_.x, centerPos_.y - frame.height / 2 +
                                                 0.75f * continueButton_->contentSize().height);

  giveUpButton_ = WidgetKit::pictureButton("savegame/ms_btn_nogiveup_active.png",
                                           "savegame/ms_btn_nogiveup_disable.png",
                                           [this](MenuItem*) { giveupBtnCallback(); });
  giveUpButton_->setPosition(centerPos_.x,
                             continueButton_->positionY() + giveUpButton_->contentSize().height);

  closeButton_ =
      WidgetKit::pictureButton("options/btn_close_active.png", "options/btn_close_disable.png",
                               [this](MenuItem*) { closeButtonCallback(); });
  const Size closeSize = closeButton_->contentSize();
  closeButton_->setPosition(centerPos_.x + frame.width / 2 - 0.075f * closeSize.width,
                            centerPos_.y + frame.height / 2 - 0.075f * closeSize.height);

  giveUpLabel_ =
      platform::LabelTTF::create("0", "fonts/times.ttf", 60 * director.contentScaleFactor());
  // Needs giveUpButton_ as well as the label, since the text is fitted to the button's width; the
  // "0" above is replaced here.
  updateGiveUpLabel();
  const Size button = giveUpButton_->contentSize();
  giveUpLabel_->setPosition(button.width / 2, button.height / 2);
  // As a child of the button, the label is placed in the button's space and scales in with it, so
  // RunInAction need not list it.
  giveUpButton_->addChild(giveUpLabel_);

  RefPtr<platform::Menu> menu =
      platform::Menu::create({continueButton_, giveUpButton_, closeButton_});
  menu->setPosition(0, 0);
  addChild(menu, 10);
}

void UnfinishedScene::updateGiveUpLabel() {
  GameSettings::GiveUpMoney = storedGiveUpMoney();
  // Language 1 gets the English text, any other value the Vietnamese one. The bracket opened here
  // is closed by the "$)" below.
  const char* prefix = GameSettings::SelectedLanguage == 1 ? "I surrender!(" : "Xử tôi thua!(";
  giveUpLabel_->setString(prefix + GameSettings::GiveUpMoney.toChipFormat() + "$)");
  const float width = giveUpLabel_->contentSize().width;
  const float room = kLabelFit * giveUpButton_->contentSize().width;
  // With a button 400 wide the room is 300, so a label 375 wide is scaled to 0.8.
  if (width > room) giveUpLabel_->setScale(room / width);
}

void UnfinishedScene::RunInAction() {
  // A fade-out still running would hide the popup just shown.
  stopAllActions();
  setVisible(true);
  isClosing_ = false;
  // The dim layer is not among these parts, so it appears at once; parts still null before build
  // are skipped.
  for (platform::Node* part : {static_cast<platform::Node*>(backgroundSprite_.get()),
                               static_cast<platform::Node*>(continueButton_.get()),
                               static_cast<platform::Node*>(giveUpButton_.get()),
                               static_cast<platform::Node*>(closeButton_.get())}) {
    if (!part) continue;
    part->setVisible(true);
    // ScaleTo captures its start value when it is run, so the scale must be 0 before that. Each
    // part gets its own action because a running action belongs to one target.
    part->setScale(0);
    part->runAction(platform::Ease::backInOut(platform::ScaleTo::create(0.25, 1)));
  }
}

void UnfinishedScene::RunOutAction() {
  isClosing_ = true;
  // Hiding is the last step of the sequence, so it waits for the fade. If RunInAction stops the
  // sequence first, the hide never fires.
  runAction(platform::Sequence::create({platform::FadeTo::create(0.15, 0),
                                        platform::CallBack::create([this] { runoutCallback(); })}));
}

void UnfinishedScene::runoutCallback() { setVisible(false); }

void UnfinishedScene::continueBtnCallback() {
  if (isClosing_) return;
  WidgetKit::playButtonClick();
  // The result is not needed: if no table can be made, nothing is replaced and the popup stays
  // open with its buttons active.
  TableStart::replaceMenuByTable(GameScenes::kResumeTag);
}

void UnfinishedScene::giveupBtnCallback() {
  if (isClosing_) return;
  WidgetKit::playButtonClick();
  if (giveUpCallback) giveUpCallback();
  if (closeCallback) closeCallback();
}

void UnfinishedScene::closeButtonCallback() {
  if (isClosing_) return;
  if (closeCallback) closeCallback();
}

void UnfinishedScene::LanguageChange() {
  // Before build there is nothing to reload, and build itself picks the pictures of the language
  // selected by then.
  if (!backgroundSprite_) return;
  backgroundSprite_->setTexture(
      GameSettings::GetLanguageFilepath("savegame/ms_btn_savegame_background"));
  LanguageButton::reskin(*continueButton_, kContinueActive, kContinueDisable);
  // The give-up button keeps its pictures in both languages; only its label changes.
  updateGiveUpLabel();
}
