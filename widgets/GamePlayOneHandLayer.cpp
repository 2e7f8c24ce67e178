/*
 * Builds a settings panel with two linked switches: one turns one-hand play on or off, the other
 * picks the side of the buttons and can be used only while the first is on. Texts and switches
 * exist twice, once per language, and a language change just swaps which set is shown. Taps write
 * straight to GameSettings and then fire oneHandChangeEvent, so a listener reads the new values.
 */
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

  RefPtr<MenuItem> close =
      WidgetKit::closeButton(frame, [this](MenuItem*) { closeButtonCallback(); });

  const bool rightFirst = GameSettings::PlayPassButtonRight;
  const auto oneHandTapped =
      WidgetKit::twinSwitch(oneHandToggleVi_, oneHandToggleEn_, [this] { onehandOnOffCalback(); });
  const auto sideTapped =
      WidgetKit::twinSwitch(playSideToggleVi_, playSideToggleEn_, [this] { bothOnSideCallback(); });

  std::vector<RefPtr<MenuItem>> moreGames, oneHands, sides;
  std::vector<Node*> sidePictures;
  // The false pass fills the Vi members and index 0 of the lists, the true pass the En members and
  // index 1.
  for (const bool english : {false, true}) {
    Node* title = WidgetKit::addTitle(*this, frame, "onehand/onehand_title", english);
    RefPtr<MenuItem> more =
        WidgetKit::moreGamesButton(frame, english, [this](MenuItem*) { moregameButtonCallback(); });

    platform::Sprite* oneHand =
        WidgetKit::addLanguageSprite(*this, "onehand/txt_onehand_control", english);
    const Size oneHandSize = oneHand->contentSize();
    oneHand->setPosition(
        -0.225f * oneHandSize.width,
        title->positionY() - title->contentSize().height - 0.5f * oneHandSize.height);

    // A reference to the member, so the assignment below stores the new switch where
    // showPlaySideAvailable looks for it.
    RefPtr<MenuItemToggle>& oneHandToggle = english ? oneHandToggleEn_ : oneHandToggleVi_;
    oneHandToggle = WidgetKit::settingSwitch(GameSettings::OneHandEnabled, "settings/btn_sound_on",
                                             "settings/btn_sound_off", english, oneHandTapped);
    WidgetKit::placeRightOf(*oneHandToggle, *oneHand, frame, 1.15f,
                            -0.1f * oneHand->contentSize().height);

    platform::Sprite* side =
        WidgetKit::addLanguageSprite(*this, "onehand/txt_playpass_on", english);
    const Size sideSize = side->contentSize();
    // Its left edge lines up with the one-hand label's.
    side->setPosition(oneHand->positionX() - 0.5f * oneHandSize.width + 0.5f * sideSize.width,
                      oneHand->positionY() - 2 * oneHandSize.height);

    RefPtr<MenuItemToggle>& sideToggle = english ? playSideToggleEn_ : playSideToggleVi_;
    sideToggle = WidgetKit::settingSwitch(rightFirst, "settings/btn_playbtn_on_right",
                                          "settings/btn_playbtn_on_left", english, sideTapped);
    WidgetKit::placeRightOf(*sideToggle, *side, frame, 0.75f);

    (english ? itemsEn_ : itemsVi_) = {title, more.get(),      oneHand, oneHandToggle.get(),
                                       side,  sideToggle.get()};
    dimmedItems_.push_back(side);
    const auto& pictures = sideToggle->subItems();
    // Both pictures of the switch go into the dimmed list, so whichever one is showing has the
    // right opacity.
    sidePictures.push_back(pictures[rightFirst ? 1 : 0].get());
    sidePictures.push_back(pictures[rightFirst ? 0 : 1].get());
    moreGames.push_back(more);
    oneHands.push_back(oneHandToggle);
    sides.push_back(sideToggle);
  }
  dimmedItems_.insert(dimmedItems_.end(), sidePictures.begin(), sidePictures.end());

  // New switches start enabled, so only the off state needs applying. This has to wait until both
  // side switches exist and the dimmed list is complete.
  if (!GameSettings::OneHandEnabled) showPlaySideAvailable();
  WidgetKit::addPanelMenu(
      *this, frame,
      {close, moreGames[0], moreGames[1], oneHands[0], oneHands[1], sides[0], sides[1]});
  // Both languages have been built visible on top of each other, so one set is hidden last, once
  // both item lists are filled.
  updateLanguageItems();
}

void GamePlayOneHandLayer::LanguageChange() { updateLanguageItems(); }

void GamePlayOneHandLayer::updateLanguageItems() {
  // Language 0 shows the Vi set, any other value the En set.
  const bool english = GameSettings::SelectedLanguage != 0;
  WidgetKit::setShown(itemsVi_, !english);
  WidgetKit::setShown(itemsEn_, english);
}

void GamePlayOneHandLayer::showPlaySideAvailable() {
  const bool available = GameSettings::OneHandEnabled;
  for (MenuItemToggle* toggle : {playSideToggleVi_.get(), playSideToggleEn_.get()}) {
    // The switches are empty until build has made them.
    if (toggle) toggle->setEnabled(available);
  }
  WidgetKit::setOpacity(dimmedItems_, available ? 255 : kDimmedOpacity);
}

void GamePlayOneHandLayer::onehandOnOffCalback() {
  // The setting flips before the event and before the dimming, since showPlaySideAvailable reads
  // it to decide: turned off, the side switches are disabled and their items drop to opacity 56.
  GameSettings::OneHandEnabled = !GameSettings::OneHandEnabled;
  if (oneHandChangeEvent) oneHandChangeEvent();
  showPlaySideAvailable();
}

void GamePlayOneHandLayer::bothOnSideCallback() {
  // Only the setting changes here; availability depends on the one-hand setting alone, so no
  // dimming is needed.
  GameSettings::PlayPassButtonRight = !GameSettings::PlayPassButtonRight;
  if (oneHandChangeEvent) oneHandChangeEvent();
}

void GamePlayOneHandLayer::moregameButtonCallback() { WidgetKit::openDeveloperApps(); }

void GamePlayOneHandLayer::closeButtonCallback() { WidgetKit::closePanel(closeCallback); }
