/*
 * Builds the share popup and keeps its reward picture in step with GameSettings::ShareIndex. The
 * index is read when the popup is built, on each run-in and on a language change, since it can
 * move on between these. Sharing itself is handed to MonetizeHelper, and nothing here changes the
 * index.
 */
#include "menus/ShareScene.h"

#include <cstdio>
#include <string>

#include "foundation/GameSettings.h"
#include "foundation/MonetizeHelper.h"
#include "widgets/WidgetKit.h"

using platform::MenuItem;

namespace {

constexpr char kBackground[] = "sharescene/share_scene_background";
constexpr char kShareButton[] = "sharescene/btn_share";

bool isRewardedShare(int shareIndex) {
  return shareIndex >= 0 && shareIndex < ShareScene::kRewardedShares;
}

// The content picture of the share rewarded next.
std::string contentPicture(int shareIndex) {
  // The fixed text takes 25 characters and an int at most 11, so with the closing zero 37 of the
  // 48 bytes are used at most.
  char name[48];
  std::snprintf(name, sizeof name, "sharescene/share_content_%d", shareIndex);
  return GameSettings::GetLanguageFilepath(name);
}

}  // namespace

void ShareScene::build() {
  addDimLayer();
  const platform::Size size = WidgetKit::pictureSprite(kRateSizePicture)->contentSize();
  backgroundSprite = WidgetKit::pictureSprite(GameSettings::GetLanguageFilepath(kBackground));
  backgroundSprite->setPosition(centerPos);
  addChild(backgroundSprite, 0);

  if (isRewardedShare(GameSettings::ShareIndex)) {
    contentSprite = WidgetKit::pictureSprite(contentPicture(GameSettings::ShareIndex));
    // The picture sits slightly above the middle: a measuring picture 600 high lifts it by 39.
    contentSprite->setPosition(centerPos.x, backgroundSprite->positionY() + 0.065f * size.height);
    addChild(contentSprite, 0);
  }

  shareButton =
      languageButton(Source::Files, kShareButton, [this](MenuItem*) { shareBtnCallback(); });
  laterButton =
      languageButton(Source::Files, kLaterButton, [this](MenuItem*) { laterBtnCallback(); });
  placeButtonRow(*shareButton, *laterButton, size, 0.6f);
  addMenu({shareButton, laterButton}, 10);
  // contentSprite is null in this list when the index was outside 0 to 2 at build time.
  setRunInParts(
      {backgroundSprite.get(), shareButton.get(), laterButton.get(), contentSprite.get()});
}

void ShareScene::RunInAction() {
  // The picture is swapped before the run-in starts, so the popup does not come in with the
  // previous reward.
  showContentOfShareIndex();
  SidePopup::RunInAction();
}

void ShareScene::shareBtnCallback() {
  MonetizeHelper::sharedMonetizeHelper()->ShareAppOnFacebook();
}

void ShareScene::LanguageChange() {
  if (!backgroundSprite) return;
  backgroundSprite->setTexture(GameSettings::GetLanguageFilepath(kBackground));
  reloadLanguageButton(*shareButton, Source::Files, kShareButton);
  reloadLanguageButton(*laterButton, Source::Files, kLaterButton);
  showContentOfShareIndex();
}

void ShareScene::showContentOfShareIndex() {
  // Once the index reaches 3 an existing picture keeps its last content, as there is no further
  // reward to show.
  if (contentSprite && isRewardedShare(GameSettings::ShareIndex)) {
    contentSprite->setTexture(contentPicture(GameSettings::ShareIndex));
  }
}
