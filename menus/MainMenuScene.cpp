/*
 * Puts the main menu together and routes its buttons to its panels. A scene tagged
 * kImmediateBuildTag adds all parts in one call; otherwise a loading overlay covers the stage
 * while loadResource() adds them in timed stages, each scheduling the next. Both paths end in
 * finishBuild(), which switches the buttons on. From then on the enabled state of the button menu
 * is the lock that keeps one panel open at a time: a handler that opens a panel switches it off,
 * and the panel's close callback switches it on again. Panels are made once, hidden, and reused.
 */
#include "menus/MainMenuScene.h"

#include <algorithm>
#include <array>
#include <memory>

#include "foundation/GameSettings.h"
#include "foundation/MonetizeHelper.h"
#include "foundation/SavedHandKeys.h"
#include "menus/BladeScene.h"
#include "menus/BonusChest.h"
#include "menus/DeckScene.h"
#include "menus/LoadingLayer.h"
#include "menus/MenuScaleItem.h"
#include "menus/MoreChipScene.h"
#include "menus/OptionLayer.h"
#include "menus/RateScene.h"
#include "menus/ShareScene.h"
#include "menus/TableScene.h"
#include "menus/UnfinishedScene.h"
#include "platform/ActionInstant.h"
#include "platform/ActionProperty.h"
#include "platform/ActionTiming.h"
#include "platform/ClippingNode.h"
#include "platform/Director.h"
#include "platform/DrawNode.h"
#include "platform/InputDispatcher.h"
#include "platform/KeyListener.h"
#include "platform/LabelTTF.h"
#include "widgets/ChipLabel.h"
#include "widgets/DotsMoveLayer.h"
#include "widgets/GamePlaySettingsLayer.h"
#include "widgets/WidgetKit.h"

using platform::Director;
using platform::MenuItem;
using platform::MenuItemSprite;
using platform::RefPtr;
using platform::Size;
using platform::Vec2;

namespace {

// Back to front: the chest lies above the buttons, popups above the chest, panels above popups,
// and the loading overlay above them all, so parts built beneath it stay covered.
constexpr int kButtonsZ = 2000;
constexpr int kChestZ = 3000;
constexpr int kPopupZ = 3023;
constexpr int kPanelZ = 4000;
constexpr int kOverlayZ = 5000;
constexpr int kDotCount = 10;
constexpr float kChipFontSize = 40;
constexpr int kFullBalanceWidthBelow = 100000;

Size pictureSize(const std::string& file) { return WidgetKit::pictureSprite(file)->contentSize(); }

}  // namespace

RefPtr<MainMenuScene> MainMenuScene::createScene() {
  return platform::Node::createInitialized<MainMenuScene>();
}

bool MainMenuScene::init() {
  if (!platform::Scene::init()) return false;
  // Registered before build() has added anything. The handler uses none of the built parts, so a
  // back key that arrives during loading finds nothing missing.
  auto listener = platform::KeyListener::create();
  listener->onKeyReleased = [this](platform::KeyCode key) { onBackKeyReleased(key); };
  platform::InputDispatcher::shared().addKeyListener(*this, listener);
  return true;
}

void MainMenuScene::build() {
  scheduleUpdate();
  convertLegacyBalance();
  // Keeps the order of the stages in loadResource(). The chest reads the state of the button menu
  // and so follows the buttons; finishBuild() needs the menu, the chest and the settings panel and
  // so comes last.
  if (tag() == kImmediateBuildTag) {
    addBackground();
    addButtonsAndChipDisplay(true);
    addOptionsPanel();
    addBladeShop();
    addTableShop();
    addDeckShop();
    addBonusChest();
    addSettingsPanel();
    addPopups();
    finishBuild();
    return;
  }
  RefPtr<LoadingLayer> overlay = platform::makeRef<LoadingLayer>();
  // The overlay's pictures are its children; without cascading, the fades would change only the
  // layer itself and leave them opaque.
  overlay->setCascadeOpacityEnabled(true);
  overlay->setCascadeColorEnabled(true);
  addChild(overlay, kOverlayZ);
  loadingLayer = overlay.get();
  overlay->runAction(platform::Sequence::create(
      {platform::FadeIn::create(0.25), platform::CallBack::create([this] { loadResource(); })}));
}

// Runs one stage per call. loadStep moves on before the work starts, so the call that a stage
// schedules finds the next number, and a call after stage 8 does nothing. The delays of stages 0
// to 7 add up to 0.65 s; with the overlay's fade in (0.25 s), its last wait (0.5 s) and its fade
// out (0.25 s), loading takes at least 1.65 s.
void MainMenuScene::loadResource() {
  const int stage = loadStep++;
  switch (stage) {
    case 0:
      addBackground();
      advanceStage(5.75f, 0.05f);
      break;
    case 1:
      addButtonsAndChipDisplay(false);
      advanceStage(35.75f, 0.15f);
      break;
    case 2:
      addOptionsPanel();
      addBladeShop();
      advanceStage(56.75f, 0.05f);
      break;
    case 3:
      addTableShop();
      advanceStage(66.75f, 0.05f);
      break;
    case 4:
      addDeckShop();
      advanceStage(73.75f, 0.1f);
      break;
    case 5:
      addBonusChest();
      advanceStage(78.75f, 0.05f);
      break;
    case 6:
      addSettingsPanel();
      advanceStage(83.75f, 0.15f);
      break;
    case 7:
      // The bar and the next call come first here; the popups are built after them.
      advanceStage(93.75f, 0.05f);
      addPopups();
      break;
    case 8:
      loadingLayer->UpdateLoadingState(100);
      // The buttons come alive once the overlay no longer covers them.
      loadingLayer->runAction(
          platform::Sequence::create({platform::Delay::create(0.5), platform::FadeOut::create(0.25),
                                      platform::CallBack::create([this] { finishBuild(); })}));
      break;
    default:
      break;
  }
}

// The next stage runs as a delayed action and not as a direct call, so control returns to the main
// loop and the new bar position can be drawn before more parts are built.
void MainMenuScene::advanceStage(float percent, float delay) {
  loadingLayer->UpdateLoadingState(percent);
  runAction(platform::Sequence::create(
      {platform::Delay::create(delay), platform::CallBack::create([this] { loadResource(); })}));
}

void MainMenuScene::addBackground() {
  const Director& director = Director::shared();
  const Size visible = director.visibleSize();
  const Vec2 origin = director.visibleOrigin();
  auto background = WidgetKit::frameSprite("gamebkgr_0.png");
  background->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
  const Size own = background->contentSize();
  // The larger ratio makes the picture cover the whole area and crops the rest. A 1024 x 768
  // picture on 1280 x 720 gives max(1.25, 0.94) = 1.25 and becomes 1280 x 960, 240 too high. An
  // empty picture is skipped to avoid dividing by zero.
  if (own.width > 0 && own.height > 0) {
    background->setScale(std::max(visible.width / own.width, visible.height / own.height));
  }
  addChild(background, 0);
  addChild(platform::makeRef<DotsMoveLayer>(kDotCount), 0);
}

void MainMenuScene::addButtonsAndChipDisplay(bool immediate) {
  const Size visible = Director::shared().visibleSize();
  auto button = [this](const char* normal, const char* pressed, void (MainMenuScene::*handler)()) {
    return WidgetKit::pictureButton(normal, pressed,
                                    [this, handler](MenuItem*) { (this->*handler)(); });
  };

  auto back = button("mainmenu/btn_back_active.png", "mainmenu/btn_back_disable.png",
                     &MainMenuScene::exitBtnCallback);
  const Size backSize = back->contentSize();
  back->setPosition(0.75f * backSize.width, visible.height - 0.75f * backSize.height);
  const float rowY = back->positionY();

  auto watchAds = button("mainmenu/btn_watch_ads_active.png", "mainmenu/btn_watch_ads_disable.png",
                         &MainMenuScene::adsBtnCallback);
  watchAds->setPositionY(0.5f * watchAds->contentSize().height);

  auto settings = button("mainmenu/btn_settings_active.png", "mainmenu/btn_settings_disable.png",
                         &MainMenuScene::settingsBtnCallback);
  settings->setPosition(visible.width - 0.75f * settings->contentSize().width, rowY);
  const float step = 1.25f * settings->contentSize().width;

  auto tableShop =
      button("mainmenu/btn_table_shop_active.png", "mainmenu/btn_table_shop_disable.png",
             &MainMenuScene::tableShopBtnCallback);
  auto bladeShop =
      button("mainmenu/btn_blade_shop_active.png", "mainmenu/btn_blade_shop_disable.png",
             &MainMenuScene::bladeShopBtnCallback);
  // Despite its pictures and handler name, this button opens the deck shop.
  auto deckShop = button("mainmenu/btn_email_active.png", "mainmenu/btn_email_disable.png",
                         &MainMenuScene::emailBtnCallback);
  auto rate = button("mainmenu/btn_rate_active.png", "mainmenu/btn_rate_disable.png",
                     &MainMenuScene::rateBtnCallback);
  auto share = button("sharescene/btn_share_active.png", "sharescene/btn_share_disable.png",
                      &MainMenuScene::shareBtnCallback);
  // The row is filled leftwards from the settings button. With a visible width of 1280 and a
  // settings button 100 wide, settings sits at 1205 and the step is 125, so the others land at
  // 1080, 955, 830, 705 and 580.
  float x = settings->positionX();
  for (MenuItemSprite* item :
       {tableShop.get(), bladeShop.get(), deckShop.get(), rate.get(), share.get()}) {
    x -= step;
    item->setPosition(x, rowY);
  }

  auto moreGames =
      WidgetKit::pictureButton(GameSettings::GetLanguageFilepath("mainmenu/btn_moregame_active"),
                               GameSettings::GetLanguageFilepath("mainmenu/btn_moregame_disable"),
                               [this](MenuItem*) { moreGameBtnCallback(); });
  // These two depend on each other in turn: this button takes its height from watch-ads, whose x
  // then follows from this button's place and width, edge to edge.
  moreGames->setPosition(settings->positionX(), watchAds->positionY());
  watchAds->setPositionX(moreGames->positionX() - moreGames->contentSize().width / 2 -
                         watchAds->contentSize().width / 2);

  watchAdsItem = watchAds.get();
  shareItem = share.get();
  moreGamesItem = moreGames.get();

  addChipDisplay(immediate, *back);

  auto title = WidgetKit::pictureSprite("mainmenu/mainscene-title.png");
  const float titleLift = immediate ? 0.65f : 0.5f;
  title->setPosition(visible.width / 2, rowY - rate->contentSize().height / 2 -
                                            titleLift * title->contentSize().height);
  addChild(title, 1);

  auto play = MenuScaleItem::create("mainmenu/button-play.png",
                                    [this](MenuItem*) { playButtonCallback(); });
  play->setScaleFactor(0.25f);
  play->setPosition(visible.width / 2, title->positionY() / 2);

  auto menu = platform::Menu::create(
      {back, play, watchAds, settings, tableShop, bladeShop, rate, share, moreGames, deckShop});
  menu->setPosition(0, 0);
  // Off until finishBuild(), because the handlers use panels that are added in later stages.
  menu->setEnabled(false);
  watchAds->setVisible(false);
  watchAds->setEnabled(false);
  addChild(menu, kButtonsZ);
  buttonMenu = menu.get();
}

void MainMenuScene::addChipDisplay(bool immediate, const platform::Node& back) {
  const float rowY = back.positionY();
  auto icon = WidgetKit::pictureSprite("mainmenu/dolar_icon.png");
  const Size iconSize = icon->contentSize();

  auto label =
      platform::LabelTTF::create(GameSettings::TotalHumanChip.toChipFormat(), "fonts/times.ttf",
                                 kChipFontSize * Director::shared().contentScaleFactor());
  label->setAnchorPoint({0, 0.5f});
  // The label is only ever scaled down: 80 high on a background of 50 it gets 0.625, while a lower
  // one keeps its size.
  const Size backgroundSize = pictureSize("mainmenu/label_background.png");
  if (backgroundSize.height < label->contentSize().height) {
    label->setScale(backgroundSize.height / label->contentSize().height);
  }

  RefPtr<ChipLabel> chips = platform::makeRef<ChipLabel>(label, GameSettings::TotalHumanChip);
  chips->chipRunOutCallback = [this](platform::Ref*) { outOfChipCallback(); };

  // Small balances get the background of "$100.000", so it does not shrink below that.
  float labelWidth = label->contentSize().width * label->scale();
  // The label serves as its own ruler: the sample text is set, measured and replaced within this
  // call, so it is not drawn. A balance of 5000 thus gets the sample's width, while exactly 100000
  // is measured by its own text.
  if (GameSettings::TotalHumanChip < BigInt(kFullBalanceWidthBelow)) {
    label->setString("$100.000");
    labelWidth = label->contentSize().width;
    // Appended, not "literal" + string: GCC 12 at -O3 warns of a false overlap.
    label->setString(std::string("$").append(GameSettings::TotalHumanChip.toChipFormat()));
  }

  // This call also adds the background to the scene at z 1. It must come before the icon and the
  // chips are added at the same z, since equal z draws in order of adding and a later background
  // would cover them.
  platform::ClippingNode* background =
      getClippingBackground("mainmenu/label_background.png", labelWidth + iconSize.width);
  icon->setPosition(back.positionX() + 1.5f * back.contentSize().width, rowY);
  addChild(icon, 1);
  // The background's origin is the middle of its left edge, so it starts under the icon's centre,
  // and the chips begin at the icon's right edge.
  background->setPosition(icon->position());
  addChild(chips, 1);
  chips->setPosition(icon->positionX() + iconSize.width / 2, rowY);

  const float widthShare = immediate ? 0.64f : 0.8f;
  chips->SetMaxTextSize(
      {widthShare * background->contentSize().width, 0.8f * label->contentSize().height});
  chipLabel = chips.get();
  chipBackgroundNode = background;
}

// Shows only the right part of the picture, width wide, so its right end stays whole at any
// shorter width. The anchor shifts the picture left by the surplus: a picture 400 wide shown at
// 250 gets anchor (400 - 250) / 400 = 0.375 and spans -150 to 250, and the stencil from 0 to 250
// cuts off the first 150. The node is added to the scene here, so the caller only positions it.
platform::ClippingNode* MainMenuScene::getClippingBackground(const std::string& file, float width) {
  auto clipping = platform::ClippingNode::create();
  auto stencil = platform::DrawNode::create(2);
  auto picture = WidgetKit::pictureSprite(file);
  const Size size = picture->contentSize();
  if (size.width > 0) picture->setAnchorPoint({(size.width - width) / size.width, 0.5f});
  clipping->addChild(picture);

  const std::array<Vec2, 4> corners{Vec2{0, -size.height / 2}, Vec2{width, -size.height / 2},
                                    Vec2{width, size.height / 2}, Vec2{0, size.height / 2}};
  const platform::Color4F green{0, 1, 0, 1};
  stencil->drawPolygon(corners, green, 0, green);
  clipping->setStencil(stencil);
  clipping->setContentSize({width, size.height});
  addChild(clipping, 1);
  return clipping.get();
}

void MainMenuScene::addOptionsPanel() {
  RefPtr<OptionLayer> panel = platform::makeRef<OptionLayer>();
  addChild(panel, kPanelZ);
  panel->setVisible(false);
  panel->closeCallback = [this] { optionMenuCloseCallback(); };
  optionLayer = panel.get();
}

namespace {

// Adds a shop hidden at the panels' z and binds it; the shop hides itself on close.
template <typename Shop>
Shop* addShop(platform::Node& scene, std::function<void()> onClose,
              std::function<void(int, BigInt)> onUnlock) {
  RefPtr<Shop> shop = platform::makeRef<Shop>();
  scene.addChild(shop, kPanelZ);
  shop->setVisible(false);
  shop->closeCallback = std::move(onClose);
  shop->unlockCallback = std::move(onUnlock);
  return shop.get();
}

}  // namespace

void MainMenuScene::addBladeShop() {
  bladeScene = addShop<BladeScene>(
      *this, [this] { bladesSceneCloseCallback(); },
      [this](int index, BigInt amount) { onBladeUnlockCallback(index, std::move(amount)); });
}

void MainMenuScene::addTableShop() {
  tableScene = addShop<TableScene>(
      *this, [this] { tablesSceneCloseCallback(); },
      [this](int index, BigInt amount) { onTableUnlockCallback(index, std::move(amount)); });
}

void MainMenuScene::addDeckShop() {
  deckScene = addShop<DeckScene>(
      *this, [this] { deckSceneCloseCallback(); },
      [this](int index, BigInt amount) { onDeckUnlockCallback(index, std::move(amount)); });
}

void MainMenuScene::addBonusChest() {
  RefPtr<BonusChest> chest = platform::makeRef<BonusChest>();
  // A new chest starts enabled, so it takes over the state of the buttons, which are still off
  // while the scene is built. It has to be added before it is positioned: its content size is set
  // in its build(), when it enters the stage.
  chest->setMenuEnabled(buttonMenu->isEnabled());
  addChild(chest, kChestZ);
  // The watch-ads picture is measured only, so the chest sits on the bottom row.
  chest->setPosition(chest->contentSize().width / 2,
                     pictureSize("mainmenu/btn_watch_ads_active.png").height / 2);
  chest->chestOpenEventCallback = [this](platform::Ref* sender, BigInt reward) {
    onChestOpenEvent(sender, std::move(reward));
  };
  bonusChest = chest.get();
}

void MainMenuScene::addSettingsPanel() {
  const Director& director = Director::shared();
  const Size visible = director.visibleSize();
  const Vec2 origin = director.visibleOrigin();
  RefPtr<GamePlaySettingsLayer> panel = platform::makeRef<GamePlaySettingsLayer>();
  panel->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
  addChild(panel, kPanelZ);
  panel->setVisible(false);
  panel->closeCallback = [this] { onSettingsCloseCallback(); };
  panel->languageChangeEvent = [this] { onLanguageChageCallback(); };
  settingsLayer = panel.get();
}

namespace {

// Adds a popup hidden at the popups' z, centred on its anchor, with its close handler.
template <typename Popup>
Popup* addPopup(platform::Node& scene, std::function<void()> onClose) {
  RefPtr<Popup> popup = platform::makeRef<Popup>();
  popup->setAnchorPoint({0.5f, 0.5f});
  scene.addChild(popup, kPopupZ);
  popup->closeCallback = std::move(onClose);
  popup->setVisible(false);
  return popup.get();
}

}  // namespace

void MainMenuScene::addPopups() {
  rateScene = addPopup<RateScene>(*this, [this] { RateSceneCloseCallback(); });
  shareScene = addPopup<ShareScene>(*this, [this] { shareSceneCloseCallback(); });
  unfinishedScene = addPopup<UnfinishedScene>(*this, [this] { unfinishedSceneCloseCallback(); });
  // This popup has a second way out besides closing: giving up the saved hand, which has its own
  // handler.
  unfinishedScene->giveUpCallback = [this] { unfinishedHandGiveUpCallback(); };
  moreChipScene = addPopup<MoreChipScene>(*this, [this] { MoreChipCloseCallback(); });
}

// Order matters here. addMissingMoney() runs before the wallet test, so the test sees the balance
// it leaves. The settings panel opens last, because its handler switches the menu off; enabling
// the menu after it would leave the buttons live beneath the panel. It opens by itself only in the
// immediate build with Total100Hand still at 0, and through the button's handler, so it makes the
// click too.
void MainMenuScene::finishBuild() {
  addMissingMoney();
  if (tag() != kImmediateBuildTag) watchAdsAllowed = true;
  setMenuEnabled(true);
  buildFinished = true;
  if (GameSettings::TotalHumanChip <= BigInt(0)) resetEmptyWallet();
  if (tag() == kImmediateBuildTag && GameSettings::Total100Hand == 0) settingsBtnCallback();
}

// The chest has a menu of its own, so both are switched together; going through buttonMenu alone
// would let the chest be tapped beneath an open panel. Needs the buttons to be built; the chest
// may still be absent.
void MainMenuScene::setMenuEnabled(bool enabled) {
  buttonMenu->setEnabled(enabled);
  if (bonusChest) bonusChest->setMenuEnabled(enabled);
}

// ---- Buttons.

void MainMenuScene::onBackKeyReleased(platform::KeyCode key) {
  // Open panels are not consulted: the key saves and ends the game even while one is showing.
  if (key != platform::KeyCode::Back) return;
  GameSettings::SaveGame();
  Director::shared().end();
}

void MainMenuScene::exitBtnCallback() {
  WidgetKit::playButtonClick();
  GameSettings::SaveGame();
  Director::shared().end();
}

void MainMenuScene::playButtonCallback() {
  // Play acts at the end of its bounce; a panel opened by another button meanwhile keeps
  // the menu off, and one panel at a time stays open.
  if (!buttonMenu->isEnabled()) return;
  if (SavedHandKeys::hasSavedHand()) {
    showUnfinishedScene();
    return;
  }
  optionLayer->setVisible(true);
  optionLayer->UpdateBaseOnVisibility();
  setMenuEnabled(false);
  // Reached only when the options panel opens; with a saved hand the level stays as it was.
  GameSettings::SelectedGameLevel = 0;
}

void MainMenuScene::showUnfinishedScene() {
  unfinishedScene->RunInAction();
  setMenuEnabled(false);
}

// The loaded flag and the button go together, so the button cannot ask for the same ad twice. No
// panel of this scene opens, so the menu stays on.
void MainMenuScene::adsBtnCallback() {
  MonetizeHelper::sharedMonetizeHelper()->ShowRewardedVideoAd();
  GameSettings::IsRewardedVideoAdLoaded = false;
  watchAdsItem->setVisible(false);
  watchAdsItem->setEnabled(false);
}

void MainMenuScene::settingsBtnCallback() {
  WidgetKit::playButtonClick();
  settingsLayer->setVisible(true);
  setMenuEnabled(false);
}

void MainMenuScene::tableShopBtnCallback() {
  WidgetKit::playButtonClick();
  tableScene->setVisible(true);
  setMenuEnabled(false);
}

void MainMenuScene::bladeShopBtnCallback() {
  WidgetKit::playButtonClick();
  bladeScene->setVisible(true);
  setMenuEnabled(false);
}

// Opens the deck shop, and unlike the other two shop handlers plays no click.
void MainMenuScene::emailBtnCallback() {
  deckScene->setVisible(true);
  setMenuEnabled(false);
}

void MainMenuScene::rateBtnCallback() {
  WidgetKit::playButtonClick();
  rateScene->RunInAction();
  setMenuEnabled(false);
}

void MainMenuScene::shareBtnCallback() {
  WidgetKit::playButtonClick();
  // At 0, 1 or 2 the popup opens; from 3 on the share call is made directly, and the menu stays on
  // because no popup will close and switch it back.
  if (GameSettings::ShareIndex > 2) {
    MonetizeHelper::sharedMonetizeHelper()->ShareAppOnFacebook();
    return;
  }
  shareScene->RunInAction();
  setMenuEnabled(false);
}

void MainMenuScene::moreGameBtnCallback() {
  WidgetKit::playButtonClick();
  MonetizeHelper::sharedMonetizeHelper()->OpenDeveloperApps();
}

// ---- Panels.

void MainMenuScene::optionMenuCloseCallback() {
  setMenuEnabled(true);
  optionLayer->setVisible(false);
}

void MainMenuScene::onSettingsCloseCallback() {
  // Closing is the moment the settings are saved; the handler does it before the panel is hidden.
  GameSettings::SaveGame();
  settingsLayer->setVisible(false);
  setMenuEnabled(true);
}

// Panels are built once and kept hidden, so each must be told to change its language pictures; a
// new panel with such pictures has to be added here. The more-games button is the scene's own
// picture chosen by language and gets both of its states replaced. All of these must exist, which
// holds because the settings panel can only be opened after the build.
void MainMenuScene::onLanguageChageCallback() {
  optionLayer->LanguageChange();
  bladeScene->LanguageChange();
  tableScene->LanguageChange();
  deckScene->LanguageChange();
  shareScene->LanguageChange();
  unfinishedScene->LanguageChange();
  rateScene->LanguageChange();
  moreChipScene->LanguageChange();
  moreGamesItem->setNormalImage(
      WidgetKit::pictureSprite(GameSettings::GetLanguageFilepath("mainmenu/btn_moregame_active")));
  moreGamesItem->setSelectedImage(
      WidgetKit::pictureSprite(GameSettings::GetLanguageFilepath("mainmenu/btn_moregame_disable")));
}

// Unlike the options and settings panels, the shops need no hiding here; only the lock on the
// buttons is released.
void MainMenuScene::bladesSceneCloseCallback() { setMenuEnabled(true); }

void MainMenuScene::tablesSceneCloseCallback() { setMenuEnabled(true); }

void MainMenuScene::deckSceneCloseCallback() { setMenuEnabled(true); }

// Popups are opened by RunInAction() and dismissed by RunOutAction(), not by setting their
// visibility here. The menu comes on first, so the buttons do not wait for the popup to leave; the
// other popup handlers do the same.
void MainMenuScene::RateSceneCloseCallback() {
  setMenuEnabled(true);
  rateScene->RunOutAction();
}

void MainMenuScene::shareSceneCloseCallback() {
  setMenuEnabled(true);
  shareScene->RunOutAction();
}

// Leaves the saved hand alone, so the next tap on play asks again.
void MainMenuScene::unfinishedSceneCloseCallback() {
  setMenuEnabled(true);
  unfinishedScene->RunOutAction();
}

void MainMenuScene::MoreChipCloseCallback() {
  setMenuEnabled(true);
  moreChipScene->RunOutAction();
}
