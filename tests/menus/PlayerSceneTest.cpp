/*
 * Exercises the seat profile panel: a carousel of 30 avatars, a name field, three throwables to
 * buy and the close button. A test adds the panel with addPanel(), picks the seat with
 * SetWhoPlayer() and then taps nodes or calls the handlers directly. The panel works on the names
 * and avatars in GameSettings and reports through callbacks, which the fixture turns into journal
 * lines, so one comparison checks both the content and the order of the reports. Purchases run as
 * a parameterised suite over wallet, pending result and price.
 */
#include "menus/PlayerScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/GameSettings.h"
#include "platform/InputDispatcher.h"
#include "platform/MessageBox.h"
#include "tests/menus/ProfileTestScene.h"

namespace {

using menus_testing::ProfileTestScene;
using platform::MenuItemSprite;
using platform::Node;
using platform::RefPtr;
using platform::Vec2;

// Adds the bound panel and tap helpers to the profile fixture. The tests count on seat n starting
// with avatar n, and on seats 1 and 2 starting with the name "Player Machine".
class PlayerSceneTest : public ProfileTestScene {
 protected:
  // Added and bound as the table does; the panel stays shown so tests can tap it.
  PlayerScene* addPanel() {
    // The scene keeps the panel alive once this local reference is gone, so the returned pointer
    // must not outlive the panel's place in the scene.
    RefPtr<PlayerScene> panel = platform::makeRef<PlayerScene>();
    scene->addChild(panel, 2023);
    // Reads the name at the moment of the call, so the journal line shows whether the panel stored
    // the new name before it reported.
    panel->avatarChangeCallback = [this](int seat, int avatar) {
      journal.push_back("avatar " + std::to_string(seat) + " " + std::to_string(avatar) + " " +
                        GameSettings::PlayerNames[seat]);
    };
    panel->grenadeCallback = [this](int seat) { bought("grenade", seat); };
    panel->gunShootCallback = [this](int seat) { bought("gun", seat); };
    panel->rocketCallback = [this](int seat) { bought("rocket", seat); };
    return panel.get();
  }
  // Notes whether the panel was still visible at the moment of the report, which is how the
  // purchase tests prove that buying is reported before closing.
  void bought(const std::string& what, int seat) {
    journal.push_back(what + " " + std::to_string(seat) + (panelShown() ? " shown" : " hidden"));
  }
  // Takes the scene's last child for the panel, so a test that adds another node on top of it
  // would make this answer for the wrong node.
  bool panelShown() const {
    return !scene->children().empty() && scene->children().back()->isVisible();
  }
  // Sends the tap to the node's place on the screen whether or not the node is visible or enabled.
  // The tests for refused taps depend on that.
  static void tapNode(const Node* node) {
    platform::InputDispatcher::shared().tap(worldPosition(node));
  }
  // The current index changes as soon as an arrow is used, so during a slide this is the incoming
  // avatar and not the outgoing one.
  static const ScrollMoveItem& shownItem(const PlayerScene& panel) {
    return *panel.getAvatarItems()[panel.getCurrentIndex()];
  }
  // The fallback "none" keeps a store without avatars apart from one that holds an empty text.
  std::string storedAvatars() { return store().getString("game_key_player_avatars", "none"); }
};

TEST_F(PlayerSceneTest, LaysOutThePanelFromThePictureSizes) {
  PlayerScene* panel = addPanel();
  // Background 900 x 600 at the centre (640, 384); avatar item 140 high, so the arrows
  // and items lie at 384 + 300 - 0.85 x 140 = 565; arrows 70, close 60, throwables 64,
  // title 400 x 60, name label 300 x 40.
  const float rowY = 565 - 70 - 0.55f * 64;
  // With the numbers put in, the throwables lie at 565 - 70 - 35.2 = 459.8 and the label at 459.8
  // - 48 - 30 = 381.8.
  const float labelY = rowY - 0.75f * 64 - 0.75f * 40;
  struct Case {
    const char* what;
    const Node* node;
    Vec2 expected;
  };
  // The arrows stand 0.75 x 70 = 52.5 inside the background's edges, at x 242.5 and 1037.5. The
  // label starts at that same 242.5, and the field follows at 242.5 + 322.5 = 565. Both are placed
  // by their lower-left corners, so their sizes do not enter the expected points.
  const Case cases[] = {
      {"left arrow", panel->getMoveLeftButton(), {640 - 450 + 52.5f, 565}},
      {"right arrow", panel->getMoveRightButton(), {640 + 450 - 52.5f, 565}},
      {"grenade", panel->getGrenadeButton(), {640 - 80, rowY}},
      {"gun", panel->getGunButton(), {640, rowY}},
      {"rocket", panel->getRocketButton(), {720, rowY}},
      {"title", panel->getTitleSprite(), {640, 384 + 270 - 30}},
      {"name label, lower-left corner", panel->getEnterNameSprite(), {242.5f, labelY}},
      {"name field, lower-left corner",
       panel->getPlayerNameTextField(),
       {242.5f + 1.075f * 300, labelY}},
      {"shown avatar", &shownItem(*panel), {640, 565}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec2 at = worldPosition(c.node);
    EXPECT_NEAR(at.x, c.expected.x, 1e-3);
    EXPECT_NEAR(at.y, c.expected.y, 1e-3);
  }
  EXPECT_EQ(panel->getMoveRightButton()->rotation(), 180);
  EXPECT_EQ(panel->getPlayerNameTextField()->contentSize(),
            panel->getEnterNameSprite()->contentSize());
  EXPECT_EQ(panel->getTitleSprite()->pictureName(), "players/player_scene_title_vi.png");
  // No seat has been set yet, so the carousel rests on avatar 0 and hides the other 29.
  ASSERT_EQ(panel->getAvatarItems().size(), 30u);
  for (int i = 0; i < 30; ++i) {
    const ScrollMoveItem& item = *panel->getAvatarItems()[i];
    EXPECT_EQ(item.itemIndex, i);
    EXPECT_EQ(item.isVisible(), i == 0);
    EXPECT_TRUE(item.isOwned());
    EXPECT_FALSE(item.unlockButton()->isVisible()) << "avatars are free";
    EXPECT_EQ(item.childByTag(ScrollMoveItem::kPictureTag)->pictureName(),
              "players/avatar_" + std::to_string(i) + ".png");
  }
}

TEST_F(PlayerSceneTest, ShowingASeatShowsItsNameAndItsAvatarChecked) {
  // Seat 2 gets avatar 17 instead of its usual 2, so neither the seat number nor the default can
  // pass for the right index. It also lies away from both ends, which leaves both arrows enabled.
  GameSettings::PlayerNames[2] = "Bích Ngọc";
  GameSettings::PlayerAvatars[2] = 17;
  PlayerScene* panel = addPanel();
  panel->SetWhoPlayer(2);

  EXPECT_EQ(panel->getWhoPlayer(), 2);
  EXPECT_EQ(panel->getCurrentIndex(), 17);
  EXPECT_EQ(panel->getPlayerNameTextField()->string(), "Bích Ngọc");
  EXPECT_EQ(panel->getPlayerNameTextField()->placeholder(), "Bích Ngọc");
  for (int i = 0; i < 30; ++i) {
    const ScrollMoveItem& item = *panel->getAvatarItems()[i];
    EXPECT_EQ(item.isVisible(), i == 17) << i;
    // Each item is told the chosen index, not just the one on show, and turns its own check on
    // only when that index equals its own.
    EXPECT_EQ(item.selectedIndex, 17) << i;
    EXPECT_EQ(item.checkToggle()->selectedIndex(), i == 17 ? 1u : 0u) << i;
  }
  EXPECT_TRUE(panel->getMoveLeftButton()->isEnabled());
  EXPECT_TRUE(panel->getMoveRightButton()->isEnabled());
}

TEST_F(PlayerSceneTest, ThrowablesWorkOnlyAgainstAComputerSeat) {
  PlayerScene* panel = addPanel();
  // Seat 0, the human's, comes first, so the step to seat 1 also checks that disabled buttons come
  // back to life.
  for (int seat : {0, 1, 2, 3}) {
    SCOPED_TRACE(seat);
    panel->SetWhoPlayer(seat);
    const bool computer = seat != 0;
    const char* look = computer ? "active" : "disable";
    const std::pair<const MenuItemSprite*, std::string> buttons[] = {
        {panel->getGrenadeButton(), std::string("btn_granade_") + look + ".png"},
        {panel->getGunButton(), std::string("btn_gun_") + look + ".png"},
        {panel->getRocketButton(), std::string("btn_rocket_") + look + ".png"}};
    for (const auto& [button, picture] : buttons) {
      EXPECT_EQ(button->isEnabled(), computer);
      EXPECT_EQ(button->pictureName(), picture);
    }
  }
}

TEST_F(PlayerSceneTest, TheArrowsStopAtTheEndsOfTheCarousel) {
  PlayerScene* panel = addPanel();
  struct Case {
    int avatar;
    bool leftEnabled;
    bool rightEnabled;
  };
  // The valid range is 0 to 29. Going from 29 to 12 on the same panel also checks that an arrow
  // disabled at an end is enabled again in the middle.
  for (const Case c : {Case{0, false, true}, Case{29, true, false}, Case{12, true, true}}) {
    SCOPED_TRACE(c.avatar);
    GameSettings::PlayerAvatars[1] = c.avatar;
    panel->SetWhoPlayer(1);
    EXPECT_EQ(panel->getMoveLeftButton()->isEnabled(), c.leftEnabled);
    EXPECT_EQ(panel->getMoveRightButton()->isEnabled(), c.rightEnabled);
  }

  // At the last avatar the right arrow's handler only clicks.
  GameSettings::PlayerAvatars[1] = 29;
  panel->SetWhoPlayer(1);
  const int before = clicks();
  // Called directly, because the arrow itself is disabled here. The index must neither wrap round
  // to 0 nor run on to 30, which is past the last item.
  panel->moveRightSelectItemCallback();
  EXPECT_EQ(panel->getCurrentIndex(), 29);
  EXPECT_EQ(clicks(), before + 1);
}

TEST_F(PlayerSceneTest, AnArrowSlidesTheNextAvatarIn) {
  GameSettings::PlayerAvatars[1] = 5;
  PlayerScene* panel = addPanel();
  panel->SetWhoPlayer(1);
  // Lets anything that showing the seat has started come to rest, so that the slide is measured
  // from a settled carousel.
  step(0.5);
  const int before = clicks();
  tapNode(panel->getMoveRightButton());
  EXPECT_EQ(clicks(), before + 1);
  EXPECT_EQ(panel->getCurrentIndex(), 6);
  const ScrollMoveItem& outgoing = *panel->getAvatarItems()[5];
  const ScrollMoveItem& incoming = *panel->getAvatarItems()[6];
  const float width = incoming.contentSize().width;
  // No frame has run since the tap, so these are the starting values of the slide: one item width
  // to the right, transparent, yet already visible so that it can fade in.
  EXPECT_FLOAT_EQ(incoming.positionX(), 640 + width);
  EXPECT_EQ(incoming.opacity(), 0);
  EXPECT_TRUE(incoming.isVisible());
  EXPECT_EQ(incoming.checkToggle()->selectedIndex(), 0u) << "not the seat's avatar";

  // Sixteen frames of 1/60 s make about 0.27 s, by which time the slide must have ended. Small
  // steps also run the movement through its middle and not in one jump.
  for (int i = 0; i < 16; ++i) step(1.0 / 60);
  EXPECT_NEAR(incoming.positionX(), 640, 1e-3);
  EXPECT_EQ(incoming.opacity(), 255);
  EXPECT_EQ(incoming.uncheckedImage()->opacity(), 255) << "its empty check fades in";
  // The outgoing avatar mirrors the incoming one: it ends one width to the left, transparent and
  // at half size, and must get all three values back when it returns.
  EXPECT_NEAR(outgoing.positionX(), 640 - width, 1e-3);
  EXPECT_EQ(outgoing.opacity(), 0);
  EXPECT_FLOAT_EQ(outgoing.scale(), 0.5f);
  EXPECT_EQ(GameSettings::PlayerAvatars[1], 5) << "browsing chooses nothing";

  // Avatar 5 was left shrunk and transparent, so the way back has to restore its place and its
  // scale.
  tapNode(panel->getMoveLeftButton());
  step(0.3);
  EXPECT_EQ(panel->getCurrentIndex(), 5);
  EXPECT_NEAR(outgoing.positionX(), 640, 1e-3);
  EXPECT_FLOAT_EQ(outgoing.scale(), 1);
  EXPECT_EQ(outgoing.checkToggle()->selectedIndex(), 1u) << "the seat's avatar keeps its check";
}

// The left arrow comes 0.1 s into the first slide, so avatar 1 is called back while it is still
// moving out. If the old movement went on beside the new one, the two would pull its position,
// scale and opacity different ways. It has to end at 640, full size and opaque.
TEST_F(PlayerSceneTest, AQuickStepBackShowsTheAvatarWholeAndCentred) {
  PlayerScene* panel = addPanel();
  panel->SetWhoPlayer(1);
  panel->moveRightSelectItemCallback();
  step(0.1);
  panel->moveLeftSelectItemCallback();
  step(0.1);
  step(0.3);
  const ScrollMoveItem& back = shownItem(*panel);
  EXPECT_EQ(panel->getCurrentIndex(), 1);
  EXPECT_NEAR(back.positionX(), 640, 1e-3);
  EXPECT_FLOAT_EQ(back.scale(), 1);
  EXPECT_EQ(back.opacity(), 255);
}

// Two steps to the right take avatar 2 in and out again. It still has a place beside the centre,
// and a tap there must not choose something the user cannot see.
TEST_F(PlayerSceneTest, ASlidOutAvatarTakesNoUnseenTap) {
  PlayerScene* panel = addPanel();
  panel->SetWhoPlayer(1);
  panel->moveRightSelectItemCallback();
  step(0.3);
  panel->moveRightSelectItemCallback();
  step(0.3);
  ASSERT_EQ(panel->getCurrentIndex(), 3);
  // Avatar 2 slid out to the left, transparent; it is not the seat's avatar.
  const ScrollMoveItem& gone = *panel->getAvatarItems()[2];
  // Makes sure that the avatar really is transparent before the tap, as otherwise the unchanged
  // results below would prove nothing.
  ASSERT_EQ(gone.opacity(), 0);
  tapNode(gone.checkToggle());
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(GameSettings::PlayerAvatars[1], 1);
  EXPECT_EQ(panel->getCurrentIndex(), 3);
}

TEST_F(PlayerSceneTest, TappingABrowsedAvatarsCheckChoosesIt) {
  PlayerScene* panel = addPanel();
  panel->SetWhoPlayer(3);
  // Two calls with no frame between them: the index moves at once with each call, 3 to 4 to 5, and
  // does not wait for the slide.
  panel->moveRightSelectItemCallback();
  panel->moveRightSelectItemCallback();
  step(0.3);
  ASSERT_EQ(panel->getCurrentIndex(), 5);
  // Typed but not yet stored. Choosing an avatar stores the name as well and does so before the
  // report, as the journal line shows.
  panel->getPlayerNameTextField()->setString("Tí");
  const std::string savedBefore = storedAvatars();

  tapNode(shownItem(*panel).checkToggle());
  EXPECT_EQ(GameSettings::PlayerAvatars[3], 5);
  EXPECT_EQ(GameSettings::PlayerNames[3], "Tí");
  EXPECT_EQ(journal, std::vector<std::string>{"avatar 3 5 Tí"});
  EXPECT_EQ(storedAvatars(), savedBefore) << "choosing saves nothing; closing does";
  for (const RefPtr<ScrollMoveItem>& item : panel->getAvatarItems()) {
    EXPECT_EQ(item->selectedIndex, 5);
  }
  EXPECT_EQ(shownItem(*panel).checkToggle()->selectedIndex(), 1u);

  journal.clear();
  // A tap on a checked toggle would clear it, which would leave the seat with no marked avatar.
  // The panel sets the check again and sends no second report.
  tapNode(shownItem(*panel).checkToggle());
  EXPECT_TRUE(journal.empty()) << "the current choice keeps its check and reports nothing";
  EXPECT_EQ(shownItem(*panel).checkToggle()->selectedIndex(), 1u);
}

TEST_F(PlayerSceneTest, ClosingStoresTheNameReportsTheShownAvatarAndSaves) {
  PlayerScene* panel = addPanel();
  // The name is read inside the callback. It still gives the old one there, which fixes the order:
  // hide the panel, report the close, store the name, report the avatar.
  panel->closeCallback = [this] {
    journal.push_back(std::string(panelShown() ? "close shown" : "close") + " " +
                      GameSettings::PlayerNames[1]);
  };
  panel->SetWhoPlayer(1);
  panel->moveRightSelectItemCallback();
  panel->getPlayerNameTextField()->setString("Ông Ba");
  const int before = clicks();
  panel->closeButtonCallback();

  EXPECT_FALSE(panel->isVisible());
  // The report carries avatar 2, the one on show, while the seat's stored choice stays 1. A
  // listener must not take the reported number for the saved one.
  EXPECT_EQ(journal, (std::vector<std::string>{"close Player Machine", "avatar 1 2 Ông Ba"}))
      << "hidden first; the name is stored after the close report";
  EXPECT_EQ(GameSettings::PlayerAvatars[1], 1) << "browsing without choosing keeps the avatar";
  EXPECT_EQ(store().getString("game_key_player_name_1"), "Ông Ba");
  // All four seats' avatars are kept in one text, joined by "#" in seat order, so closing for seat
  // 1 writes the other seats' values too.
  EXPECT_EQ(storedAvatars(), "0#1#2#3");
  EXPECT_EQ(clicks(), before + 1);
}

// Both ways of storing a name are tried, choosing an avatar and closing. Neither may replace the
// name with an empty one, though the avatar choice itself still counts.
TEST_F(PlayerSceneTest, AnEmptyNameFieldKeepsTheStoredName) {
  PlayerScene* panel = addPanel();
  panel->SetWhoPlayer(2);
  panel->getPlayerNameTextField()->setString("");
  panel->PlayerItemSelectedEventCallback(9);
  EXPECT_EQ(GameSettings::PlayerNames[2], "Player Machine");
  panel->closeButtonCallback();
  EXPECT_EQ(GameSettings::PlayerNames[2], "Player Machine");
  EXPECT_EQ(store().getString("game_key_player_name_2"), "Player Machine");
  EXPECT_EQ(GameSettings::PlayerAvatars[2], 9);
}

TEST_F(PlayerSceneTest, TheNameFieldTakesPlainTextOfAtMostTwentyCharacters) {
  PlayerScene* panel = addPanel();
  panel->SetWhoPlayer(0);
  platform::TextField* field = panel->getPlayerNameTextField();
  field->setString("");
  tapNode(field);
  ASSERT_TRUE(field->isAttached());
  EXPECT_EQ(field->textColor(), (platform::Color4B{0, 255, 0, 255}));

  EXPECT_TRUE(field->insertText("Nguyễn Văn Anh Tuấn Kiệt"));
  // The text is cut after 20 characters, and the 20th is the space after "Tuấn". Accented letters
  // count as one each although they take several bytes, so a limit in bytes would cut much
  // earlier.
  EXPECT_EQ(field->string(), "Nguyễn Văn Anh Tuấn ");
  EXPECT_EQ(field->codePointCount(), 20u);
  // The result tells whether anything was added: the long name gave true though only part of it
  // fitted, while a full field gives false.
  EXPECT_FALSE(field->insertText("x")) << "typing past 20 characters adds nothing";
  field->setString("");
  EXPECT_FALSE(field->insertText("a\tb")) << "control characters are refused";
  // This byte opens a two-byte character whose second byte is absent, so it is not a character on
  // its own.
  EXPECT_FALSE(field->insertText("\xC3")) << "broken UTF-8 is refused";
  // Percent signs and angle brackets are ordinary printable characters here. They must go through
  // the field and into the name without being read as a format or as markup.
  EXPECT_TRUE(field->insertText("%s%n<b>"));
  panel->closeButtonCallback();
  EXPECT_EQ(GameSettings::PlayerNames[0], "%s%n<b>") << "kept as it was typed";
  EXPECT_EQ(field->textColor(), (platform::Color4B{0, 255, 0, 255})) << "it stays green";
}

// The limit holds for names from the settings as well as for typed ones, and for the placeholder
// as well as the text. "A name far longer th" is exactly 20 characters.
TEST_F(PlayerSceneTest, AStoredNameReachesTheFieldBoundedAndPrintable) {
  GameSettings::PlayerNames[1] = "A name far longer than the field\ncan hold";
  PlayerScene* panel = addPanel();
  panel->SetWhoPlayer(1);
  EXPECT_EQ(panel->getPlayerNameTextField()->string(), "A name far longer th");
  EXPECT_EQ(panel->getPlayerNameTextField()->placeholder(), "A name far longer th");
}

TEST_F(PlayerSceneTest, ASeatOutsideTheTableIsIgnored) {
  PlayerScene* panel = addPanel();
  panel->SetWhoPlayer(2);
  // Seats run from 0 to 3, so -1 and 4 are the nearest values outside. The panel keeps seat 2, and
  // the avatar calls below therefore still concern that seat.
  for (int seat : {-1, 4, 1000}) {
    panel->SetWhoPlayer(seat);
    EXPECT_EQ(panel->getWhoPlayer(), 2);
  }
  // Avatars run from 0 to 29, so 30 is the first index past the end. A refused index must change
  // no avatar and send no report.
  panel->PlayerItemSelectedEventCallback(30);
  panel->PlayerItemSelectedEventCallback(-1);
  EXPECT_EQ(GameSettings::PlayerAvatars[2], 2);
  EXPECT_TRUE(journal.empty());
}

// The wallet and the table's pending result (a negative MissingMoney is a debit the table
// has still to make) against a price; the panel itself never changes either.
struct PurchaseCase {
  // Becomes the last part of the test's name, so it has to be unique in the list and made of
  // letters and digits.
  const char* name;
  // Also picks the button to tap, as the three throwables differ in price.
  int price;
  int wallet;
  int missingMoney;
  bool buys;
};

// TEST_P needs a fixture that carries a parameter. Deriving it here leaves the plain tests on
// PlayerSceneTest without one.
class PlayerScenePurchaseTest : public PlayerSceneTest,
                                public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(PlayerScenePurchaseTest, BuysOnlyWhatTheWalletCanPay) {
  const PurchaseCase& c = GetParam();
  GameSettings::TotalHumanChip = BigInt(c.wallet);
  GameSettings::MissingMoney = BigInt(c.missingMoney);
  PlayerScene* panel = addPanel();
  panel->SetWhoPlayer(2);
  const int before = clicks();

  struct Throwable {
    const char* name;
    int price;
    std::function<void()> tap;
  };
  // A case's price must be one of these three, since it is matched against this table to find the
  // single button to tap.
  const Throwable throwables[] = {{"grenade", 10000, [&] { tapNode(panel->getGrenadeButton()); }},
                                  {"gun", 20000, [&] { tapNode(panel->getGunButton()); }},
                                  {"rocket", 50000, [&] { tapNode(panel->getRocketButton()); }}};
  for (const Throwable& t : throwables) {
    if (t.price != c.price) continue;
    t.tap();
    if (c.buys) {
      // The first line comes from the purchase, while the panel is shown. The second is the avatar
      // report that closing sends.
      EXPECT_EQ(journal, (std::vector<std::string>{std::string(t.name) + " 2 shown",
                                                   "avatar 2 2 Player Machine"}))
          << "the purchase is reported before the panel closes";
      EXPECT_FALSE(panel->isVisible());
      // One click comes from the throwable's button and one from closing. A refused purchase
      // leaves the panel open and so gives only the first.
      EXPECT_EQ(clicks(), before + 2);
      EXPECT_TRUE(platform::MessageBox::shown().empty());
    } else {
      EXPECT_TRUE(journal.empty());
      EXPECT_TRUE(panel->isVisible());
      EXPECT_EQ(clicks(), before + 1);
      ASSERT_EQ(platform::MessageBox::shown().size(), 1u);
      EXPECT_EQ(platform::MessageBox::shown()[0].title, "Không đủ tiền!");
    }
  }
  // Holds for bought and refused cases alike: the panel only reports the purchase, and taking the
  // money is left to whoever bound the callback.
  EXPECT_EQ(GameSettings::TotalHumanChip, BigInt(c.wallet));
  EXPECT_EQ(GameSettings::MissingMoney, BigInt(c.missingMoney));
}

// Only a pending debit counts. 60000 - 20000 leaves 40000, too little for 50000, while 60000 -
// 40000 leaves exactly the 20000 needed. A pending credit is left out: 5000 + 20000 would cover
// 10000, but the purchase is refused.
INSTANTIATE_TEST_SUITE_P(
    Prices, PlayerScenePurchaseTest,
    ::testing::Values(PurchaseCase{"GrenadeExactlyAffordable", 10000, 10000, 0, true},
                      PurchaseCase{"GrenadeOneChipShort", 10000, 9999, 0, false},
                      PurchaseCase{"GunExactlyAffordable", 20000, 20000, 0, true},
                      PurchaseCase{"GunOneChipShort", 20000, 19999, 0, false},
                      PurchaseCase{"RocketExactlyAffordable", 50000, 50000, 0, true},
                      PurchaseCase{"RocketOneChipShort", 50000, 49999, 0, false},
                      PurchaseCase{"NegativeWallet", 10000, -50000, 0, false},
                      PurchaseCase{"PendingCreditIsNotYetSpendable", 10000, 5000, 20000, false},
                      PurchaseCase{"PendingDebitLeavesTooLittle", 50000, 60000, -20000, false},
                      PurchaseCase{"PendingDebitLeavesEnough", 20000, 60000, -40000, true}),
    [](const ::testing::TestParamInfo<PurchaseCase>& info) { return info.param.name; });

TEST_F(PlayerSceneTest, TheShortfallMessageFollowsTheLanguage) {
  GameSettings::TotalHumanChip = BigInt(0);
  GameSettings::SelectedLanguage = 1;
  PlayerScene* panel = addPanel();
  panel->SetWhoPlayer(1);
  panel->rocketButtonCallback();
  ASSERT_EQ(platform::MessageBox::shown().size(), 1u);
  EXPECT_EQ(platform::MessageBox::shown()[0].message,
            "Your balance not enought to purchase this item!");
  EXPECT_EQ(platform::MessageBox::shown()[0].title, "Not Enought Money!");
}

// The human's seat is guarded twice. The disabled button lets no tap through, and the handlers,
// when called directly, click but neither buy nor close.
TEST_F(PlayerSceneTest, NoThrowableIsBoughtAgainstTheHumansSeat) {
  PlayerScene* panel = addPanel();
  panel->SetWhoPlayer(0);
  tapNode(panel->getGrenadeButton());
  EXPECT_EQ(clicks(), 0) << "the disabled button takes no tap";
  panel->grenadeButtonCallback();
  panel->gunShootButtonCallback();
  panel->rocketButtonCallback();
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(clicks(), 3);
}

TEST_F(PlayerSceneTest, AnUnboundThrowableOnlyClicks) {
  PlayerScene* panel = addPanel();
  panel->gunShootCallback = nullptr;
  panel->SetWhoPlayer(3);
  // An empty wallet would normally bring up the shortfall message. That none appears shows that
  // the missing callback is noticed before the price is looked at.
  GameSettings::TotalHumanChip = BigInt(0);
  panel->gunShootButtonCallback();
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(platform::MessageBox::shown().empty());
  EXPECT_EQ(clicks(), 1);
}

// The language changes after the panel is built, so the pictures have to be replaced on the
// existing sprites.
TEST_F(PlayerSceneTest, TheLanguageChangeReloadsTheTitleAndTheLabel) {
  PlayerScene* panel = addPanel();
  GameSettings::SelectedLanguage = 1;
  panel->LanguageChange();
  EXPECT_EQ(panel->getTitleSprite()->pictureName(), "players/player_scene_title_en.png");
  EXPECT_EQ(panel->getEnterNameSprite()->pictureName(), "players/txt_enter_player_name_en.png");
}

TEST_F(PlayerSceneTest, AClosedPanelTakesNoTouches) {
  PlayerScene* panel = addPanel();
  panel->SetWhoPlayer(1);
  panel->closeButtonCallback();
  const int before = clicks();
  // Closing has itself reported the avatar, so the journal is emptied to leave only what the taps
  // below might add.
  journal.clear();
  // One node of each kind that takes touches: the text field, a throwable, an arrow and a check
  // toggle. Hiding the panel must cut off all of them, though they keep their places on the
  // screen.
  for (const Node* node :
       std::vector<const Node*>{panel->getPlayerNameTextField(), panel->getGrenadeButton(),
                                panel->getMoveRightButton(), shownItem(*panel).checkToggle()}) {
    tapNode(node);
  }
  EXPECT_FALSE(panel->getPlayerNameTextField()->isAttached());
  EXPECT_EQ(clicks(), before);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(panel->getCurrentIndex(), 1);
}

}  // namespace
