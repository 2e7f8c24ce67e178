/*
 * Builds the popup once, with its clock and loading-text animations already attached but paused,
 * so that starting a wait only has to resume them. The clock's repeating sequence calls
 * coinAnimDoneCallback after each turn, and that counter is the wait's only timer. Both the watch
 * button and the end of a wait go through showReadyVideo, which closes the popup by the same path
 * as the later button.
 */
#include "menus/MoreChipScene.h"

#include "foundation/GameSettings.h"
#include "foundation/GameUtils.h"
#include "foundation/MonetizeHelper.h"
#include "platform/ActionInstant.h"
#include "platform/ActionTiming.h"
#include "platform/Director.h"
#include "platform/FrameAnimation.h"
#include "platform/MessageBox.h"
#include "widgets/WidgetKit.h"

using platform::MenuItem;
using platform::RefPtr;

namespace {

constexpr char kContent[] = "morechipcontent";
constexpr char kWatchButton[] = "btn_morechip_watch";
constexpr char kLaterButtonFrames[] = "btn_morechip_later";
constexpr int kLoadingTextFrames = 3;
constexpr double kLoadingTextFrameSeconds = 1.0;

// Language 1 gets the English text, every other value the Vietnamese one.
void showConnectionError() {
  if (GameSettings::SelectedLanguage == 1) {
    platform::MessageBox::show(
        "Can not download rewarded video ads, please check your internet connection and try "
        "again!",
        "Connection Error!");
  } else {
    platform::MessageBox::show(
        "Không tải được quảng cáo, vui lòng kiểm tra kết nối mạng của thiết bị và thử tải lại!",
        "Lỗi kết nối!");
  }
}

}  // namespace

platform::SpriteFrames MoreChipScene::getAnimation(const char* format, int count) {
  return GameUtils::sharedGameUtils->getAnimation(format, count);
}

void MoreChipScene::build() {
  addDimLayer();
  const platform::Size visible = platform::Director::shared().visibleSize();

  // The layer lies at z 10, over the content at z 0, and stays hidden until a wait begins.
  waitingLayer = platform::LayerColor::create({200, 200, 200, 200}, visible);
  waitingLayer->setVisible(false);
  addChild(waitingLayer, 10);

  clockSprite = WidgetKit::frameSprite("clock_0.png");
  clockSprite->setPosition(centerPos.x, centerPos.y + 0.5f * clockSprite->contentSize().height);
  waitingLayer->addChild(clockSprite, 0);
  // One turn is 17 frames of 0.1 s, 1.7 s in all, followed by the callback; ten turns make the 17
  // s wait.
  clockSprite->runAction(platform::RepeatForever::create(platform::Sequence::create(
      {platform::FrameAnimation::create(getAnimation("clock_%d.png", kClockFrames),
                                        kClockFrameSeconds),
       platform::CallBack::create([this] { coinAnimDoneCallback(); })})));
  // Paused from the start: a running clock would count turns while nobody is waiting.
  clockSprite->pauseActions();

  // Both languages get their sprite here, so a language change only has to switch which one is
  // visible.
  for (const bool english : {false, true}) {
    RefPtr<platform::Sprite>& text = english ? loadingTextEn : loadingTextVi;
    const char* pattern = english ? "loading_text_en_%d.png" : "loading_text_vi_%d.png";
    text = WidgetKit::frameSprite(english ? "loading_text_en_0.png" : "loading_text_vi_0.png");
    text->setPosition(centerPos.x, centerPos.y - 0.5f * text->contentSize().height);
    text->setVisible(false);
    waitingLayer->addChild(text, 0);
    text->runAction(platform::RepeatForever::create(platform::FrameAnimation::create(
        getAnimation(pattern, kLoadingTextFrames), kLoadingTextFrameSeconds)));
    text->pauseActions();
  }
  chooseLoadingText();

  contentSprite = WidgetKit::frameSprite(GameSettings::GetLanguageFilepath(kContent));
  contentSprite->setPosition(centerPos);
  addChild(contentSprite, 0);

  watchButton =
      languageButton(Source::Frames, kWatchButton, [this](MenuItem*) { watchCallback(); });
  laterButton =
      languageButton(Source::Frames, kLaterButtonFrames, [this](MenuItem*) { laterBtnCallback(); });
  placeButtonRow(*watchButton, *laterButton,
                 WidgetKit::frameSprite("morechipsize.png")->contentSize(), 0.75f);
  popupMenu = addMenu({watchButton, laterButton}, 2);
  setRunInParts({contentSprite.get(), watchButton.get(), laterButton.get()});
}

// Hides the former text before showing the new one, since both sit in the same place. On the first
// call, from build, there is no former text yet.
void MoreChipScene::chooseLoadingText() {
  if (loadingText) loadingText->setVisible(false);
  loadingText = GameSettings::SelectedLanguage == 1 ? loadingTextEn.get() : loadingTextVi.get();
  loadingText->setVisible(true);
}

bool MoreChipScene::showReadyVideo() {
  if (!GameSettings::IsRewardedVideoAdLoaded) return false;
  MonetizeHelper::sharedMonetizeHelper()->ShowRewardedVideoAd();
  // Cleared as soon as the video is shown, so one loaded video is not offered twice.
  GameSettings::IsRewardedVideoAdLoaded = false;
  laterBtnCallback();
  return true;
}

void MoreChipScene::watchCallback() {
  // Before build there is no menu and a tap does nothing; a ready video is shown without any wait.
  if (!popupMenu || showReadyVideo()) return;
  popupMenu->setEnabled(false);
  waitingLayer->setVisible(true);
  clockSprite->resumeActions();
  loadingText->resumeActions();
}

void MoreChipScene::coinAnimDoneCallback() {
  // The count goes from 0 to 9 over the first nine turns; on the tenth 9 + 1 is no longer below 10
  // and the wait ends.
  if (clockLoopCount + 1 < kWaitTurns) {
    ++clockLoopCount;
    return;
  }
  // The counter is reset and the buttons are enabled before the video check, because that check
  // may return early and the next wait needs all ten turns again.
  clockLoopCount = 0;
  clockSprite->pauseActions();
  waitingLayer->setVisible(false);
  popupMenu->setEnabled(true);
  if (showReadyVideo()) return;
  // The request comes after this wait is over, so a video it brings serves a later tap on watch.
  MonetizeHelper::sharedMonetizeHelper()->LoadRewardedVideoAd();
  showConnectionError();
}

void MoreChipScene::LanguageChange() {
  // Nothing to reload before build, which picks the current language itself.
  if (!contentSprite) return;
  contentSprite->setSpriteFrame(GameSettings::GetLanguageFilepath(kContent));
  reloadLanguageButton(*watchButton, Source::Frames, kWatchButton);
  reloadLanguageButton(*laterButton, Source::Frames, kLaterButtonFrames);
  chooseLoadingText();
}
