/*
 * Builds the parts of an avatar and name editor and keeps the page the carousel shows, the seat's
 * stored avatar and the check marks in step. The building steps lean on each other: the backdrop
 * sets the centre and sizes by which the other parts are placed, and the name field is measured
 * from the name label. SetWhoPlayer loads a seat from GameSettings into these parts. The arrows
 * then change the shown page alone, while a tapped check writes the avatar to GameSettings.
 * Closing stores the name and saves.
 */
#include "menus/AvatarNamePanel.h"

#include <cstdio>
#include <utility>

#include "foundation/BigInt.h"
#include "foundation/GameSettings.h"
#include "platform/ActionProperty.h"
#include "platform/Director.h"
#include "platform/LayerColor.h"
#include "platform/Menu.h"
#include "widgets/WidgetKit.h"

using platform::MenuItem;
using platform::MenuItemSprite;
using platform::RefPtr;
using platform::Vec2;

namespace {

constexpr char kItemBackground[] = "players/avatart_item_background.png";
constexpr char kArrowNormal[] = "bladesscene/btn_move_active.png";
constexpr char kArrowPressed[] = "bladesscene/btn_move_disable.png";
constexpr double kCheckFadeOnShow = 0.25;
constexpr double kCheckFadeOnChoice = 0.15;

// The avatar picture of an item, placed at this fraction of the item's height.
constexpr float kAvatarHeightFraction = 0.125f;

// Avatar 29 gives "players/avatar_29.png", 21 characters, so the buffer holds every index of the
// carousel with room to spare.
std::string avatarPicture(int avatar) {
  char name[32];
  std::snprintf(name, sizeof name, "players/avatar_%d.png", avatar);
  return name;
}

RefPtr<MenuItemSprite> arrowButton(MenuItem::Callback callback) {
  return MenuItemSprite::create(WidgetKit::pictureSprite(kArrowNormal),
                                WidgetKit::pictureSprite(kArrowPressed),
                                WidgetKit::pictureSprite(kArrowPressed), std::move(callback));
}

}  // namespace

void AvatarNamePanel::addBackdrop() {
  const platform::Director& director = platform::Director::shared();
  const platform::Size visible = director.visibleSize();
  const Vec2 origin = director.visibleOrigin();
  // The visible area need not start at (0, 0), so its origin is added to half its size.
  centerPos = {origin.x + visible.width / 2, origin.y + visible.height / 2};

  addChild(platform::LayerColor::create({128, 128, 128, 200}, visible), 0);

  RefPtr<platform::Sprite> background = WidgetKit::pictureSprite("options/option_background.png");
  background->setPosition(centerPos);
  backgroundSize_ = background->contentSize();
  addChild(background, 0);

  // Measured only; the items show their own copy.
  itemSize_ = WidgetKit::pictureSprite(kItemBackground)->contentSize();
}

float AvatarNamePanel::arrowY() const {
  // Measured down from the top edge of the background: with a centre at 360, a background 600 high
  // and items 200 high, the row lies at 360 + 300 - 170 = 490.
  return centerPos.y + backgroundSize_.height / 2 - 0.85f * itemSize_.height;
}

float AvatarNamePanel::leftArrowX() const {
  return moveLeftButton ? moveLeftButton->positionX() : centerPos.x;
}

std::vector<RefPtr<MenuItem>> AvatarNamePanel::makeFrameButtons() {
  RefPtr<MenuItemSprite> close =
      WidgetKit::pictureButton("options/btn_close_active.png", "options/btn_close_disable.png",
                               [this](MenuItem*) { closeButtonCallback(); });
  const platform::Size closeSize = close->contentSize();
  // The button's centre sits 0.35 of its size inside the corner, less than half, so 0.15 of it
  // hangs over each edge.
  close->setPosition(centerPos.x + backgroundSize_.width / 2 - 0.35f * closeSize.width,
                     centerPos.y + backgroundSize_.height / 2 - 0.35f * closeSize.height);

  moveLeftButton = arrowButton([this](MenuItem*) { moveLeftSelectItemCallback(); });
  const float arrowWidth = moveLeftButton->contentSize().width;
  moveLeftButton->setPosition(centerPos.x - backgroundSize_.width / 2 + 0.75f * arrowWidth,
                              arrowY());

  moveRightButton = arrowButton([this](MenuItem*) { moveRightSelectItemCallback(); });
  // Both arrows use the same pictures; the half turn makes this one point right, and the left
  // arrow's width serves for placing both.
  moveRightButton->setRotation(180);
  moveRightButton->setPosition(centerPos.x + backgroundSize_.width / 2 - 0.75f * arrowWidth,
                               arrowY());
  return {close, moveLeftButton, moveRightButton};
}

void AvatarNamePanel::addMenu(const std::vector<RefPtr<MenuItem>>& items) {
  RefPtr<platform::Menu> menu = platform::Menu::create(items);
  // With the menu at the origin, item positions worked out in the panel's coordinates hold
  // unchanged.
  menu->setPosition(0, 0);
  addChild(menu, 10);
}

void AvatarNamePanel::addTitle(const std::string& baseName) {
  titleSprite = WidgetKit::pictureSprite(GameSettings::GetLanguageFilepath(baseName));
  // Half the title's own height is taken off, so its top edge lies at 0.45 of the background
  // height above the centre: 30 below the upper edge for a height of 600.
  titleSprite->setPosition(
      platform::Director::shared().visibleSize().width / 2,
      centerPos.y + 0.45f * backgroundSize_.height - 0.5f * titleSprite->contentSize().height);
  addChild(titleSprite, 0);
}

platform::Sprite* AvatarNamePanel::addNameLabel() {
  enterNameSprite =
      WidgetKit::pictureSprite(GameSettings::GetLanguageFilepath("players/txt_enter_player_name"));
  enterNameSprite->setAnchorPoint({0, 0});
  addChild(enterNameSprite, 1);
  return enterNameSprite.get();
}

void AvatarNamePanel::addAvatarItems() {
  // The carousel starts on avatar 0 whichever avatar is checked; SetWhoPlayer brings the seat's
  // own page forward.
  currentIndex = 0;
  const int chosen = seatAvatar();
  const std::vector<BigInt> freePrices(kAvatarCount, BigInt(0));
  for (int i = 0; i < kAvatarCount; ++i) {
    RefPtr<ScrollMoveItem> item = platform::makeRef<ScrollMoveItem>(kItemBackground);
    addChild(item, 0);
    item->setPosition(centerPos);
    item->setPositionY(arrowY());
    item->setVisible(i == currentIndex);
    item->setCascadeOpacityEnabled(true);
    item->setItemFilePath(avatarPicture(i), kAvatarHeightFraction, false);
    avatarItems.push_back(item);
    item->itemIndex = i;
    item->setPriceUnlockStatus(BigInt(0));
    item->SetPriceStatus(freePrices);
    // The price argument is ignored because every avatar is set up with a price of zero.
    item->itemSelectedCallback = [this](int index, BigInt) {
      PlayerItemSelectedEventCallback(index);
    };
    // Each item holds the index of the chosen avatar, not just the chosen one, so a change of
    // choice must be written to all of them.
    item->selectedIndex = chosen;
  }
  avatarItems[chosen]->SetSelectedItem(1);
  updateMoveButtons();
}

void AvatarNamePanel::addNameField() {
  const float fontSize = 30 * platform::Director::shared().contentScaleFactor();
  playerNameTextField = platform::TextField::create("", "Arial", fontSize);
  playerNameTextField->setMaxLengthEnabled(true);
  playerNameTextField->setMaxLength(kNameLengthLimit);
  playerNameTextField->setAnchorPoint({0, 0});
  // The label must already be built and placed by the caller, since its size and position are read
  // once here. A label 200 wide puts the field 215 right of the label's left edge, a gap of 15.
  const platform::Size labelSize = enterNameSprite->contentSize();
  playerNameTextField->setContentSize(labelSize);
  playerNameTextField->setPosition(enterNameSprite->positionX() + 1.075f * labelSize.width,
                                   enterNameSprite->positionY());
  playerNameTextField->setEventListener(
      [this](platform::TextField* sender, platform::TextField::EventType type) {
        playerNameTextFieldEvent(sender, type);
      });
  addChild(playerNameTextField, 1);
}

int AvatarNamePanel::seatAvatar() const {
  const std::vector<int>& avatars = GameSettings::PlayerAvatars;
  // The cast turns a negative seat into a huge number, so this one comparison covers both ends of
  // the range.
  if (static_cast<std::size_t>(whoPlayer) >= avatars.size()) return 0;
  const int avatar = avatars[whoPlayer];
  // A stored value such as -1 or 30 counts as avatar 0, which lets callers index avatarItems with
  // the result unchecked.
  return avatar >= 0 && avatar < kAvatarCount ? avatar : 0;
}

void AvatarNamePanel::SetWhoPlayer(int seat) {
  if (!isSeat(seat)) return;
  whoPlayer = seat;
  currentIndex = seatAvatar();
  const int chosen = currentIndex;

  if (playerNameTextField) {
    // The two branches yield a temporary string, a copy of the stored name or an empty one;
    // binding it to the const reference keeps it alive for the calls below.
    const std::string& name = static_cast<std::size_t>(seat) < GameSettings::PlayerNames.size()
                                  ? GameSettings::PlayerNames[seat]
                                  : std::string();
    playerNameTextField->setString(name);
    // The field's own copy: stored text is outside input too.
    playerNameTextField->setPlaceholder(playerNameTextField->string());
  }
  // Before the items are built the seat is still remembered, and addAvatarItems picks up its
  // avatar through seatAvatar.
  if (avatarItems.empty()) return;

  for (int i = 0; i < kAvatarCount; ++i) {
    ScrollMoveItem& item = *avatarItems[i];
    if (i == currentIndex) {
      // A slide still running would carry the item off its place.
      item.stopAllActions();
      item.setVisible(true);
      item.setScale(1);
      item.setOpacity(255);
      item.setPosition(centerPos.x, arrowY());
      item.ResetItem();
    } else {
      item.setVisible(false);
    }
  }
  // All checks are cleared before one is set, so the mark of the seat edited before does not
  // linger.
  for (const RefPtr<ScrollMoveItem>& item : avatarItems) {
    item->SetSelectedItem(0);
    item->selectedIndex = chosen;
  }
  avatarItems[chosen]->SetSelectedItem(1);
  avatarItems[chosen]->RunMissFadeInOutAction(platform::FadeIn::create(kCheckFadeOnShow));
  updateMoveButtons();
}

void AvatarNamePanel::updateMoveButtons() {
  // The arrows exist only after makeFrameButtons has run.
  if (!moveLeftButton || !moveRightButton) return;
  moveLeftButton->setEnabled(true);
  moveRightButton->setEnabled(true);
  if (currentIndex == 0) moveLeftButton->setEnabled(false);
  if (currentIndex == kAvatarCount - 1) moveRightButton->setEnabled(false);
}

void AvatarNamePanel::moveRightSelectItemCallback() { stepCarousel(+1); }

void AvatarNamePanel::moveLeftSelectItemCallback() { stepCarousel(-1); }

void AvatarNamePanel::stepCarousel(int direction) {
  WidgetKit::playButtonClick();
  if (avatarItems.empty()) return;
  const int end = direction > 0 ? kAvatarCount - 1 : 0;
  // At either end the click sounds but no page moves, which keeps currentIndex within avatarItems.
  if (currentIndex == end) {
    if (seatAvatar() != end) avatarItems[end]->SetSelectedItem(0);
    return;
  }

  // The page that slid out is hidden once faded, so its check takes no unseen tap.
  ScrollMoveItem& outgoing = *avatarItems[currentIndex];
  // A step right with an item 200 wide passes -200, a step left +200; the incoming page gets an
  // offset of the same sign.
  outgoing.slideOut(-direction * outgoing.contentSize().width);

  currentIndex += direction;
  ScrollMoveItem& incoming = *avatarItems[currentIndex];
  // Choosing an avatar unchecks only the page shown at that moment. If the choice moved from 3 to
  // 7, page 3 loses any old check here, when it next slides in.
  if (currentIndex != seatAvatar()) incoming.SetSelectedItem(0);
  incoming.slideIn(centerPos.x, -direction * incoming.contentSize().width);
  updateMoveButtons();
}

void AvatarNamePanel::PlayerItemSelectedEventCallback(int avatar) {
  if (!isSeat(whoPlayer) || avatar < 0 || avatar >= kAvatarCount || avatarItems.empty()) return;
  // The shown page is cleared while currentIndex still names it; if it is the very avatar chosen,
  // it is checked again below.
  avatarItems[currentIndex]->ResetItem();
  avatarItems[currentIndex]->SetSelectedItem(0);

  currentIndex = avatar;
  if (static_cast<std::size_t>(whoPlayer) < GameSettings::PlayerAvatars.size()) {
    GameSettings::PlayerAvatars[whoPlayer] = avatar;
  }
  for (const RefPtr<ScrollMoveItem>& item : avatarItems) item->selectedIndex = avatar;

  avatarItems[avatar]->SetSelectedItem(1);
  avatarItems[avatar]->RunMissFadeInOutAction(platform::FadeIn::create(kCheckFadeOnChoice));
  // The name is stored before the callback runs, so a listener that reads GameSettings finds both
  // name and avatar up to date.
  storeNameFromField();
  if (avatarChangeCallback) avatarChangeCallback(whoPlayer, currentIndex);
}

void AvatarNamePanel::storeNameFromField() {
  // An empty field leaves the stored name as it was, so a seat cannot lose its name by clearing
  // the text.
  if (!playerNameTextField || playerNameTextField->string().empty()) return;
  if (static_cast<std::size_t>(whoPlayer) >= GameSettings::PlayerNames.size()) return;
  GameSettings::PlayerNames[whoPlayer] = playerNameTextField->string();
}

void AvatarNamePanel::closeButtonCallback() {
  setVisible(false);
  // This runs before the name is stored, so a handler reading PlayerNames may still find the old
  // one. SaveGame comes after the store and the report, so the save includes the new name and
  // whatever the listener changed.
  if (closeCallback) closeCallback();
  storeNameFromField();
  if (avatarChangeCallback) avatarChangeCallback(whoPlayer, currentIndex);
  GameSettings::SaveGame();
  WidgetKit::playButtonClick();
}

void AvatarNamePanel::playerNameTextFieldEvent(platform::TextField* sender,
                                               platform::TextField::EventType type) {
  if (sender && type == platform::TextField::EventType::AttachWithIme) {
    sender->setTextColor({0, 255, 0, 255});
  }
}
