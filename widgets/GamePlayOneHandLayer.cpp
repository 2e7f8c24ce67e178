#include "widgets/GamePlayOneHandLayer.h"

#include <utility>

#include "foundation/GameSettings.h"
#include "widgets/WidgetKit.h"

using platform::MenuItem;
using platform::MenuItemToggle;
using platform::Node;
using platform::RefPtr;
using platform::Size;
using platform::Vec2;

namespace {

constexpr std::uint8_t kDimmedOpacity = 56;

}  // namespace

void GamePlayOneHandLayer::build() {
  const WidgetKit::PanelFrame frame = WidgetKit::addSettingsBackdrop(*this);
  const Vec2 c = frame.centre;

  RefPtr<MenuItem> close =
      WidgetKit::closeButton(frame, [this](MenuItem*) { closeButtonCallback(); });

  // State 0 of a switch shows the value that holds now, so a tap shows the other one.
  const auto [oneHandFirst, oneHandSecond] =
      GameSettings::OneHandEnabled ? std::pair{"settings/btn_sound_on", "settings/btn_sound_off"}
                                   : std::pair{"settings/btn_sound_off", "settings/btn_sound_on"};
  const bool rightFirst = GameSettings::PlayPassButtonRight;
  const auto [sideFirst, sideSecond] =
      rightFirst ? std::pair{"settings/btn_playbtn_on_right", "settings/btn_playbtn_on_left"}
                 : std::pair{"settings/btn_playbtn_on_left", "settings/btn_playbtn_on_right"};
  const auto oneHandTapped =
      WidgetKit::twinSwitch(oneHandToggleVi_, oneHandToggleEn_, [this] { onehandOnOffCalback(); });
  const auto sideTapped =
      WidgetKit::twinSwitch(playSideToggleVi_, playSideToggleEn_, [this] { bothOnSideCallback(); });

  std::vector<RefPtr<MenuItem>> moreGames, oneHands, sides;
  std::vector<Node*> sidePictures;
  for (const bool english : {false, true}) {
    const auto picture = [english](const char* name) {
      return WidgetKit::languagePicture(name, english);
    };

    Node* title = WidgetKit::addTitle(*this, frame, "onehand/onehand_title", english);
    RefPtr<MenuItem> more =
        WidgetKit::moreGamesButton(frame, english, [this](MenuItem*) { moregameButtonCallback(); });

    RefPtr<platform::Sprite> oneHand =
        WidgetKit::pictureSprite(picture("onehand/txt_onehand_control"));
    const Size oneHandSize = oneHand->contentSize();
    oneHand->setPosition(
        -0.225f * oneHandSize.width,
        title->positionY() - title->contentSize().height - 0.5f * oneHandSize.height);
    addChild(oneHand, 0);

    RefPtr<MenuItemToggle>& oneHandToggle = english ? oneHandToggleEn_ : oneHandToggleVi_;
    oneHandToggle =
        WidgetKit::pictureSwitch(picture(oneHandFirst), picture(oneHandSecond), oneHandTapped);
    oneHandToggle->setPosition(c + Vec2{oneHand->positionX() + 0.5f * oneHandSize.width +
                                            1.15f * oneHandToggle->contentSize().width,
                                        oneHand->positionY() - 0.1f * oneHandSize.height});

    RefPtr<platform::Sprite> side = WidgetKit::pictureSprite(picture("onehand/txt_playpass_on"));
    const Size sideSize = side->contentSize();
    // Its left edge lines up with the one-hand label's.
    side->setPosition(oneHand->positionX() - 0.5f * oneHandSize.width + 0.5f * sideSize.width,
                      oneHand->positionY() - 2 * oneHandSize.height);
    addChild(side, 0);

    RefPtr<MenuItemToggle>& sideToggle = english ? playSideToggleEn_ : playSideToggleVi_;
    sideToggle = WidgetKit::pictureSwitch(picture(sideFirst), picture(sideSecond), sideTapped);
    sideToggle->setPosition(c + Vec2{side->positionX() + 0.5f * sideSize.width +
                                         0.75f * sideToggle->contentSize().width,
                                     side->positionY()});

    (english ? itemsEn_ : itemsVi_) = {
        title, more.get(), oneHand.get(), oneHandToggle.get(), side.get(), sideToggle.get()};
    dimmedItems_.push_back(side.get());
    const auto& pictures = sideToggle->subItems();
    sidePictures.push_back(pictures[rightFirst ? 1 : 0].get());
    sidePictures.push_back(pictures[rightFirst ? 0 : 1].get());
    moreGames.push_back(more);
    oneHands.push_back(oneHandToggle);
    sides.push_back(sideToggle);
  }
  dimmedItems_.insert(dimmedItems_.end(), sidePictures.begin(), sidePictures.end());

  if (!GameSettings::OneHandEnabled) showPlaySideAvailable();
  WidgetKit::addPanelMenu(
      *this, frame,
      {close, moreGames[0], moreGames[1], oneHands[0], oneHands[1], sides[0], sides[1]});
  updateLanguageItems();
}

void GamePlayOneHandLayer::LanguageChange() { updateLanguageItems(); }

void GamePlayOneHandLayer::updateLanguageItems() {
  const bool english = GameSettings::SelectedLanguage != 0;
  WidgetKit::setShown(itemsVi_, !english);
  WidgetKit::setShown(itemsEn_, english);
}

void GamePlayOneHandLayer::showPlaySideAvailable() {
  const bool available = GameSettings::OneHandEnabled;
  for (MenuItemToggle* toggle : {playSideToggleVi_.get(), playSideToggleEn_.get()}) {
    if (toggle) toggle->setEnabled(available);
  }
  WidgetKit::setOpacity(dimmedItems_, available ? 255 : kDimmedOpacity);
}

void GamePlayOneHandLayer::onehandOnOffCalback() {
  GameSettings::OneHandEnabled = !GameSettings::OneHandEnabled;
  if (oneHandChangeEvent) oneHandChangeEvent();
  showPlaySideAvailable();
}

void GamePlayOneHandLayer::bothOnSideCallback() {
  GameSettings::PlayPassButtonRight = !GameSettings::PlayPassButtonRight;
  if (oneHandChangeEvent) oneHandChangeEvent();
}

void GamePlayOneHandLayer::moregameButtonCallback() { WidgetKit::openDeveloperApps(); }

void GamePlayOneHandLayer::closeButtonCallback() { WidgetKit::closePanel(closeCallback); }
