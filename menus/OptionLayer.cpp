/*
 * Builds the pre-game panel and turns its taps into a stake tier, a table mode and, at last, a
 * table. Tier taps, the owner's refresh and the build itself all end in selectTier, which refills
 * the bet slider, lights one toggle and greys the slider when the wallet is too small for the
 * tier. Table-mode taps change only selectedTableMode_, which reaches GameSettings at Start. Both
 * language sets of tier toggles exist from the build on and only one is visible, so code that
 * lights a tier goes through shownTierToggles.
 */
#include "menus/OptionLayer.h"

#include <string>
#include <vector>

#include "foundation/GameSettings.h"
#include "menus/LanguageButton.h"
#include "menus/TableStart.h"
#include "platform/ActionProperty.h"
#include "platform/Director.h"
#include "platform/Menu.h"
#include "platform/MessageBox.h"
#include "widgets/WidgetKit.h"

using platform::MenuItem;
using platform::MenuItemToggle;
using platform::RefPtr;
using platform::Size;
using platform::Vec2;

namespace {

constexpr std::uint8_t kDimOpacity = 200;
constexpr double kDimFadeSeconds = 0.25;
constexpr char kStartActive[] = "options/btn_start_active";
constexpr char kStartDisable[] = "options/btn_start_disable";

// Picture names of the tiers without the state and language ("_active_vi.png").
constexpr const char* kTierPictures[OptionLayer::kTierCount] = {
    "mainmenu/newbie_btn", "mainmenu/highroller_btn", "mainmenu/supperhighroller_btn"};
constexpr const char* kTableModePictures[OptionLayer::kTableModeCount] = {
    "options/gm_4", "options/gm_2", "options/gm_6"};

// Wallets from which the high-roller and super-high-roller tiers are offered.
const BigInt& highRollerWallet() {
  // Constructed on the first call, so no other static initialiser can meet it before it exists.
  static const BigInt wallet(10000000);
  return wallet;
}
const BigInt& superHighRollerWallet() {
  static const BigInt wallet(100000000);
  return wallet;
}

// Index 1 is the lit look and 0 the unlit one: on = 2 sets 0, 0, 1, and on = -1 matches no toggle
// and puts all three out. Null entries are skipped, so it may run before the build.
void setRadio(const std::array<RefPtr<MenuItemToggle>, 3>& toggles, int on) {
  for (int i = 0; i < static_cast<int>(toggles.size()); ++i) {
    if (toggles[i]) toggles[i]->setSelectedIndex(i == on ? 1 : 0);
  }
}

}  // namespace

// The unlit picture goes first to match the indices setRadio uses. The handler copies tier,
// because the loop variable changes, but keeps a bare this, so the toggles must not outlive the
// panel.
OptionLayer::Toggles OptionLayer::makeTierToggles(bool english) {
  Toggles toggles;
  for (int tier = 0; tier < kTierCount; ++tier) {
    const std::string name = kTierPictures[tier];
    toggles[tier] =
        WidgetKit::pictureSwitch(WidgetKit::languagePicture(name + "_disable", english),
                                 WidgetKit::languagePicture(name + "_active", english),
                                 [this, tier](MenuItem*) { gameLevelSelectCallback(tier); });
  }
  return toggles;
}

// The rows are laid out from the top down, each placed from the one before: title, tiers, slider,
// table text, table modes. Changing one height or factor therefore shifts everything below it. The
// first tier is chosen last, since that needs the slider and both toggle sets.
void OptionLayer::build() {
  const platform::Director& director = platform::Director::shared();
  const Size visible = director.visibleSize();
  const Vec2 origin = director.visibleOrigin();
  const Vec2 centre{origin.x + visible.width / 2, origin.y + visible.height / 2};

  dimLayer_ = platform::LayerColor::create({128, 128, 128, kDimOpacity}, visible);
  dimLayer_->setPosition(0, 0);
  addChild(dimLayer_, 0);

  RefPtr<platform::Sprite> background = WidgetKit::pictureSprite("options/option_background.png");
  background->setPosition(centre);
  addChild(background, 0);
  const Size bg = background->contentSize();

  titleSprite_ =
      WidgetKit::pictureSprite(GameSettings::GetLanguageFilepath("options/option_title"));
  const float titleHeight = titleSprite_->contentSize().height;
  titleSprite_->setPosition(centre.x, background->positionY() + bg.height / 2 - titleHeight);
  addChild(titleSprite_, 0);

  RefPtr<MenuItem> close =
      WidgetKit::pictureButton("options/btn_close_active.png", "options/btn_close_disable.png",
                               [this](MenuItem*) { closeButtonCallback(); });
  const Size closeSize = close->contentSize();
  // Half the button's size in from the corner, so its outer edges meet the background's top and
  // right edges.
  close->setPosition(centre.x + bg.width / 2 - closeSize.width / 2,
                     centre.y + bg.height / 2 - closeSize.height / 2);

  startButton_ = LanguageButton::create(kStartActive, kStartDisable,
                                        [this](MenuItem*) { startButtonCallback(); });
  // The button's middle is 0.75 of its height above the background's bottom edge, which leaves a
  // quarter of its height free beneath it.
  startButton_->setPosition(centre.x,
                            centre.y - bg.height / 2 + 0.75f * startButton_->contentSize().height);

  // The tier row: high roller in the middle, the other two a little more than its width
  // to either side; both language sets share the places.
  levelTogglesVi_ = makeTierToggles(false);
  levelTogglesEn_ = makeTierToggles(true);
  // The Vietnamese high-roller toggle sets the spacing for both languages, so the English pictures
  // need about the same size.
  const Size tierSize = levelTogglesVi_[1]->contentSize();
  const Vec2 tierMiddle{centre.x,
                        titleSprite_->positionY() - titleHeight / 2 - 0.75f * tierSize.height};
  // For a toggle 200 wide the step is 215, which leaves a gap of 15 between neighbours.
  const float tierStep = 1.075f * tierSize.width;
  for (const Toggles* toggles : {&levelTogglesVi_, &levelTogglesEn_}) {
    (*toggles)[1]->setPosition(tierMiddle);
    (*toggles)[0]->setPosition(tierMiddle.x - tierStep, tierMiddle.y);
    (*toggles)[2]->setPosition(tierMiddle.x + tierStep, tierMiddle.y);
  }

  betSlider_ = platform::makeRef<BetSlider>();
  addChild(betSlider_, 0);
  const float sliderHeight = betSlider_->contentSize().height;
  betSlider_->setPosition(centre.x, tierMiddle.y - tierSize.height - 0.75f * sliderHeight);
  // Must be set before selectTier runs below, which looks up the slider's values by it; until here
  // it is -1.
  selectedGameMode_ = kGameMode;

  selectTableSprite_ =
      WidgetKit::pictureSprite(GameSettings::GetLanguageFilepath("mainmenu/select_table_text"));
  const float textHeight = selectTableSprite_->contentSize().height;
  selectTableSprite_->setPosition(centre.x,
                                  betSlider_->positionY() - sliderHeight / 2 - textHeight / 2);
  addChild(selectTableSprite_, 0);

  for (int mode = 0; mode < kTableModeCount; ++mode) {
    const std::string name = kTableModePictures[mode];
    tableModeToggles_[mode] =
        WidgetKit::pictureSwitch(name + "_disable.png", name + "_active.png",
                                 [this, mode](MenuItem*) { tableModeSelectCallback(mode); });
  }
  MenuItemToggle& twoSeats = *tableModeToggles_[1];
  const float twoSeatsWidth = twoSeats.contentSize().width;
  // With toggles 100 wide the outer two stand 170 from the middle one, a gap of 70.
  const float modeGap = 0.7f * tableModeToggles_[0]->contentSize().width;
  twoSeats.setPosition(centre.x, selectTableSprite_->positionY() - textHeight / 2 -
                                     0.75f * twoSeats.contentSize().height);
  tableModeToggles_[0]->setPosition(twoSeats.positionX() - twoSeatsWidth - modeGap,
                                    twoSeats.positionY());
  tableModeToggles_[2]->setPosition(twoSeats.positionX() + twoSeatsWidth + modeGap,
                                    twoSeats.positionY());

  // Both language sets go into the one menu; visibility alone decides which is in use. The menu
  // sits at (0, 0), so item positions computed in the panel's coordinates hold unchanged.
  std::vector<RefPtr<MenuItem>> items{close, startButton_};
  for (const Toggles* toggles : {&levelTogglesVi_, &levelTogglesEn_}) {
    items.insert(items.end(), toggles->begin(), toggles->end());
  }
  items.insert(items.end(), tableModeToggles_.begin(), tableModeToggles_.end());
  RefPtr<platform::Menu> menu = platform::Menu::create(items);
  menu->setPosition(0, 0);
  addChild(menu, 10);

  // A table mode out of range (only a damaged value could hold one) starts as four seats.
  const int favourite = GameSettings::FavoriteTableMode;
  selectedTableMode_ = favourite >= 0 && favourite < kTableModeCount ? favourite : 0;
  // Lit directly instead of through tableModeSelectCallback, which would play a click.
  tableModeToggles_[selectedTableMode_]->setSelectedIndex(1);
  showLanguageTierToggles();
  // Nothing is pressed while the menu builds: no click.
  selectTier(walletTier(), false);
}

// Before the build there is no dim layer and only the node's own flag changes. Later, a running
// fade is stopped first so that two fades never pull at the same opacity. Showing starts from 0,
// while hiding starts from whatever opacity the layer has reached.
void OptionLayer::setVisible(bool visible) {
  platform::Node::setVisible(visible);
  if (!dimLayer_) return;
  dimLayer_->stopAllActions();
  if (visible) dimLayer_->setOpacity(0);
  dimLayer_->runAction(platform::FadeTo::create(kDimFadeSeconds, visible ? kDimOpacity : 0));
}

// A wallet equal to a threshold already gets the higher tier: 9,999,999 gives 0, 10,000,000 gives
// 1 and 100,000,000 gives 2.
int OptionLayer::walletTier() {
  const BigInt& wallet = GameSettings::TotalHumanChip;
  if (wallet < highRollerWallet()) return 0;
  return wallet < superHighRollerWallet() ? 1 : 2;
}

void OptionLayer::UpdateBaseOnVisibility() { gameLevelSelectCallback(walletTier()); }

void OptionLayer::gameLevelSelectCallback(int tier) { selectTier(tier, true); }

// The slider may still be greyed from an earlier tier, so it returns to normal before it takes new
// values. Its clicks follow the click argument during these changes and are switched on again
// afterwards, so a silent selection does not mute the player's own later use.
void OptionLayer::selectTier(int tier, bool click) {
  if (betSlider_) {
    betSlider_->setClicksEnabled(click);
    betSlider_->SetNormalState();
    betSlider_->SetBetElment(BetSlider::getBetElements(selectedGameMode_, tier));
    betSlider_->UpdateMaxBetLimit();
    betSlider_->setClicksEnabled(true);
  }
  // Also lights a chosen tier again after a tap on it has switched its toggle off.
  setRadio(shownTierToggles(), tier);
  // A tier above the wallet's greys the slider; the bet it committed stays, and Start's
  // money check alone decides whether a table can start.
  const BigInt& wallet = GameSettings::TotalHumanChip;
  // With 5,000,000 chips tiers 1 and 2 are above the wallet; with 50,000,000 only tier 2 is. A
  // tier from walletTier never is, so only a tap can lead here.
  const bool aboveWallet =
      (wallet < superHighRollerWallet() && tier == 2) || (wallet < highRollerWallet() && tier >= 1);
  if (aboveWallet && betSlider_) betSlider_->SetDisableState();
  if (click) WidgetKit::playButtonClick();
}

// The range check comes first because mode indexes the toggle array. Only the old and the new
// toggle are touched, as the third is already off.
void OptionLayer::tableModeSelectCallback(int mode) {
  if (mode < 0 || mode >= kTableModeCount) return;
  if (mode != selectedTableMode_) {
    if (selectedTableMode_ >= 0) tableModeToggles_[selectedTableMode_]->setSelectedIndex(0);
    selectedTableMode_ = mode;
  }
  // The engine has just moved a tapped chosen toggle to off: it stays chosen.
  tableModeToggles_[mode]->setSelectedIndex(1);
  WidgetKit::playButtonClick();
}

void OptionLayer::startButtonCallback() {
  // Exactly ten bets are enough: a bet of 50,000 passes with 500,000 chips and is refused with
  // 499,999. A refusal returns before anything is stored, and the panel stays open.
  if (GameSettings::TotalHumanChip < GameSettings::SelectedBetLimit * 10) {
    if (GameSettings::SelectedLanguage == 0) {
      platform::MessageBox::show("Bạn không đủ tiền để chơi ở mức cược này!",
                                 "TÀI KHOẢN KHÔNG ĐỦ TIỀN");
    } else {
      platform::MessageBox::show("You do not have enough money to play at this limit.",
                                 "INSUFFICIENT BALANCE!");
    }
    return;
  }
  // Stored and saved before the menu is replaced; the next build of this panel reads
  // FavoriteTableMode back to light the same mode.
  GameSettings::FavoriteTableMode = selectedTableMode_;
  GameSettings::FavoriteGameMode = selectedGameMode_;
  GameSettings::SaveGame();
  WidgetKit::playButtonClick();
  // Stays the last statement: it replaces the menu that owns this panel, so no member should be
  // used after it.
  TableStart::replaceMenuByTable();
}

void OptionLayer::closeButtonCallback() { WidgetKit::closePanel(closeCallback); }

// The title stands for all built parts, since the build makes them together; before that there is
// nothing to reload. The table-mode pictures carry no language and stay as they are.
void OptionLayer::LanguageChange() {
  if (!titleSprite_) return;
  titleSprite_->setTexture(GameSettings::GetLanguageFilepath("options/option_title"));
  selectTableSprite_->setTexture(GameSettings::GetLanguageFilepath("mainmenu/select_table_text"));
  LanguageButton::reskin(*startButton_, kStartActive, kStartDisable);
  showLanguageTierToggles();
  setRadio(shownTierToggles(), -1);  // none on until the next showing chooses one
}

// Language 0 is Vietnamese and every other value counts as English. showLanguageTierToggles splits
// them the same way; if the two differed, selectTier would light toggles that are hidden.
const OptionLayer::Toggles& OptionLayer::shownTierToggles() const {
  return GameSettings::SelectedLanguage == 0 ? levelTogglesVi_ : levelTogglesEn_;
}

// Uses the toggles without a null check, so both sets must be filled first, as the build does.
void OptionLayer::showLanguageTierToggles() {
  const bool english = GameSettings::SelectedLanguage != 0;
  for (const RefPtr<MenuItemToggle>& toggle : levelTogglesVi_) toggle->setVisible(!english);
  for (const RefPtr<MenuItemToggle>& toggle : levelTogglesEn_) toggle->setVisible(english);
}
