/*
 * Builds the popup from a content picture and two buttons, and reloads all three when the language
 * changes.
 */
#include "menus/RateScene.h"

#include "foundation/GameSettings.h"
#include "foundation/MonetizeHelper.h"
#include "widgets/WidgetKit.h"

using platform::MenuItem;

namespace {

constexpr char kContent[] = "ratescene/rate_contents";
constexpr char kRateButton[] = "ratescene/btn_rate";

}  // namespace

void RateScene::build() {
  addDimLayer();
  contentSprite = WidgetKit::pictureSprite(GameSettings::GetLanguageFilepath(kContent));
  contentSprite->setPosition(centerPos);
  addChild(contentSprite, 0);

  rateButton = languageButton(Source::Files, kRateButton, [this](MenuItem*) { rateBtnCallback(); });
  laterButton =
      languageButton(Source::Files, kLaterButton, [this](MenuItem*) { laterBtnCallback(); });
  // The row is measured from kRateSizePicture and not from the content picture, so a language
  // whose content picture has another size does not move the buttons.
  placeButtonRow(*rateButton, *laterButton,
                 WidgetKit::pictureSprite(kRateSizePicture)->contentSize(), 0.6f);
  addMenu({rateButton, laterButton}, 10);
  setRunInParts({contentSprite.get(), rateButton.get(), laterButton.get()});
}

void RateScene::rateBtnCallback() { MonetizeHelper::sharedMonetizeHelper()->OpenStoreReviewTask(); }

void RateScene::LanguageChange() {
  // Before build() there is nothing to reload, and build() itself reads the language selected at
  // that time.
  if (!contentSprite) return;
  contentSprite->setTexture(GameSettings::GetLanguageFilepath(kContent));
  reloadLanguageButton(*rateButton, Source::Files, kRateButton);
  reloadLanguageButton(*laterButton, Source::Files, kLaterButton);
}
