/*
 * Holds the three shop panels to one set of expectations: layout, paging with the arrows, buying,
 * choosing, card backs, language change and closing. The table made by shops() ties each panel to
 * the price list, the chosen index and the store keys it works on, so a test either loops over the
 * table or picks one entry by position. The fixture resets those globals before each test, and
 * open() plays the owner: its unlock handler changes the wallet, while the panel stores the
 * purchase. Slides run on the frame loop, so a test has to step frames after an arrow before it
 * checks or taps the page at rest.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/GameSettings.h"
#include "menus/BladeScene.h"
#include "menus/DeckScene.h"
#include "menus/ShopPanel.h"
#include "menus/TableScene.h"
#include "platform/InputDispatcher.h"
#include "platform/Ref.h"
#include "tests/menus/ShopTestScene.h"

namespace {

using platform::RefPtr;
using platform::Vec2;

// One member of the shop family, as the tests drive it.
struct Shop {
  const char* name;
  std::function<RefPtr<ShopPanel>()> make;
  // Page count, which is also the length given to the price list before each test.
  int items;
  // Points at the live global that the panel reads and writes; a price of 0 means the item is
  // owned.
  std::vector<BigInt>* prices;
  // Live global with the index of the chosen item; buying leaves it alone.
  int* choice;
  // Store key under which the prices are saved as text, to be read back with stringToVector.
  const char* pricesKey;
  const char* choiceKey;
  const char* itemPicture;  // of item 1
  // Expected y of pages and arrows: 384 - 17.5 = 366.5 for blades and tables, 694.4 - 30 - 21 -
  // 180 = 463.4 for decks.
  float rowY;               // background 1000 x 640 at (640, 384), arrows 70 x 70
};

// Builds a new table on each call, in the fixed order blades, tables, decks that the tests index
// as 0, 1 and 2. A panel is made only when make() is called, so a test can set the globals first.
std::vector<Shop> shops() {
  return {
      {"blades", [] { return RefPtr<ShopPanel>(platform::makeRef<BladeScene>()); }, 12,
       &GameSettings::BladesStatus, &GameSettings::SelectedBladeIndex, "game_key_blades_prices",
       "game_key_selected_blade", "bladesscene/demo_blade_1.png", 384 - 0.25f * 70},
      {"tables", [] { return RefPtr<ShopPanel>(platform::makeRef<TableScene>()); }, 8,
       &GameSettings::TablesStatus, &GameSettings::SelectedTableIndex, "game_key_tables_prices",
       "game_key_selected_table", "table_icon_1.png", 384 - 0.25f * 70},
      // The deck row lies under the title (400 x 60), one item background (360 high) down.
      {"decks", [] { return RefPtr<ShopPanel>(platform::makeRef<DeckScene>()); }, 9,
       &GameSettings::DeckStatus, &GameSettings::SelectedDeck, "game_key_decks_prices",
       "game_key_selected_deck", "deckscene/deck_icon_1.png",
       (384 + 0.485f * 640 - 30) - 0.35f * 60 - 180},
  };
}

class ShopsTest : public menus_testing::ShopTestScene {
 protected:
  // The base fixture has already copied the globals when this body runs, so its destructor puts
  // back the values from before these writes.
  ShopsTest() {
    // Item 0 owned, every other one 50.000 chips.
    for (const Shop& shop : shops()) {
      shop.prices->assign(static_cast<std::size_t>(shop.items), BigInt(50000));
      shop.prices->front() = BigInt(0);
      *shop.choice = 0;
    }
    GameSettings::SelectedCardback = 0;
    GameSettings::TotalHumanChip = BigInt(1000000);
  }

  // Adds the shop the way the main menu does: at the origin of a running parent, with its
  // callbacks bound; the owner charges the wallet in its unlock handler.
  template <typename T = ShopPanel>
  T* open(const Shop& shop) {
    // The handlers below capture the shop by reference, so the caller's Shop must live as long as
    // they can be called. Tests of a single shop therefore copy the entry out of the temporary
    // vector, while a loop keeps its vector alive by itself.
    RefPtr<ShopPanel> panel = shop.make();
    scene->addChild(panel, 4000);
    // The amount arrives negative and is added: a price of 50000 comes as -50000 and takes 1000000
    // down to 950000. The price must still be standing here, since the panel sets it to 0 only
    // after this report.
    panel->unlockCallback = [this, &shop](int index, BigInt amount) {
      unlocks.push_back(index);
      EXPECT_NE((*shop.prices)[static_cast<std::size_t>(index)], BigInt(0))
          << "reported before the purchase is stored";
      GameSettings::TotalHumanChip += amount;
    };
    // The capture is a raw pointer because a RefPtr inside the panel's own callback would make the
    // panel hold itself and never be freed. The clicks are counted at this moment to tell whether
    // the sound came before or after the report.
    panel->closeCallback = [this, p = panel.get()] {
      EXPECT_FALSE(p->isVisible());
      closeClicks.push_back(clicks());
    };
    // The scene's reference keeps the panel alive once the local RefPtr is gone, so the result is
    // good until removeFromParent(). The cast is unchecked: T has to fit the class that
    // shop.make() builds.
    return static_cast<T*>(panel.get());
  }

  static void tapNode(const platform::Node* node) {
    platform::InputDispatcher::shared().tap(worldPosition(node));
  }
  // The page at the current index, which changes as soon as a step starts and not when its slide
  // ends.
  static ScrollMoveItem* shown(const ShopPanel* panel) {
    return panel->shopItems()[static_cast<std::size_t>(panel->currentIndex())];
  }
  // Sixteen frames are enough for a slide to end, after which the incoming page rests at the
  // centre and can be tapped.
  void slideRight(ShopPanel* panel) {
    tapNode(panel->moveRightButton());
    stepFrames(16);
  }

  // Item indexes in the order reported to the unlock handler; a test that buys in several shops
  // clears it between them.
  std::vector<int> unlocks;
  // One entry per close: the number of click sounds already played when the panel reported it.
  std::vector<std::size_t> closeClicks;
};

// Choice and price are set before opening because the panel takes its starting page and check mark
// from these globals.
TEST_F(ShopsTest, LaysOutThePanelAndStartsOnTheChoice) {
  for (const Shop& shop : shops()) {
    SCOPED_TRACE(shop.name);
    *shop.choice = 1;
    (*shop.prices)[1] = BigInt(0);
    ShopPanel* panel = open(shop);
    EXPECT_EQ(panel->centerPos(), Vec2(640, 384));
    ASSERT_EQ(panel->shopItems().size(), static_cast<std::size_t>(shop.items));
    EXPECT_EQ(panel->currentIndex(), 1);
    for (int i = 0; i < shop.items; ++i) {
      const ScrollMoveItem* item = panel->shopItems()[static_cast<std::size_t>(i)];
      EXPECT_EQ(item->isVisible(), i == 1) << i;
      // Hidden pages wait at the same spot as the shown one; a step moves the incoming page aside
      // before it slides in.
      EXPECT_EQ(item->position(), Vec2(640, shop.rowY)) << i;
      EXPECT_EQ(item->itemIndex, i);
      EXPECT_EQ(item->selectedIndex, 1);
      // Without cascading opacity a fading page would leave its buttons and pictures fully
      // visible.
      EXPECT_TRUE(item->isCascadeOpacityEnabled());
    }
    EXPECT_TRUE(isShowing(shop.itemPicture));
    EXPECT_EQ(shown(panel)->checkToggle()->selectedIndex(), 1u);
    EXPECT_TRUE(panel->moveLeftButton()->isEnabled());
    EXPECT_TRUE(panel->moveRightButton()->isEnabled());
    // The background spans x 140 to 1140, so the arrow centres, 52.5 inside its edges, lie at
    // 192.5 and 1087.5.
    EXPECT_EQ(panel->moveLeftButton()->position(), Vec2(140 + 0.75f * 70, shop.rowY));
    EXPECT_EQ(panel->moveRightButton()->position(), Vec2(1140 - 0.75f * 70, shop.rowY));
    EXPECT_EQ(panel->moveRightButton()->rotation(), 180);
    // Off the scene, this panel can no longer answer for the pictures and taps of the next shop.
    panel->removeFromParent();
  }
}

// The title's centre lies 30, half its height, below a line at 0.45 of the background height above
// the middle: 384 + 288 - 30 = 642. The deck shop uses 0.485, which gives 664.4.
TEST_F(ShopsTest, TheTitleSitsAtTheTopOfTheBackground) {
  struct Case {
    const char* name;
    RefPtr<ShopPanel> panel;
    const char* title;
    float y;
  };
  const Case cases[] = {
      {"blades", platform::makeRef<BladeScene>(), "bladesscene/bladescene_title_vi.png",
       384 + 0.45f * 640 - 30},
      {"tables", platform::makeRef<TableScene>(), "tables scene/tablesscene_title_vi.png",
       384 + 0.45f * 640 - 30},
      {"decks", platform::makeRef<DeckScene>(), "deckscene/deckscene_title_vi.png",
       384 + 0.485f * 640 - 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene->addChild(c.panel, 4000);
    EXPECT_EQ(c.panel->titleSprite()->pictureName(), c.title);
    EXPECT_EQ(c.panel->titleSprite()->position(), Vec2(640, c.y));
    c.panel->removeFromParent();
  }
}

// The callbacks are called directly at the ends, where the arrow is disabled. Such a call still
// clicks: one at the left end, seven slides and one at the right end make nine.
TEST_F(ShopsTest, TheArrowsStopAtTheEnds) {
  const Shop tables = shops()[1];
  ShopPanel* panel = open(tables);
  EXPECT_FALSE(panel->moveLeftButton()->isEnabled()) << "choice 0";
  panel->moveLeftSelectItemCallback();
  EXPECT_EQ(panel->currentIndex(), 0);
  EXPECT_EQ(clicks(), 1u) << "a step at the end only clicks";

  // Eight tables take seven steps from index 0 to the last index, 7.
  for (int i = 0; i < 7; ++i) slideRight(panel);
  EXPECT_EQ(panel->currentIndex(), 7);
  EXPECT_FALSE(panel->moveRightButton()->isEnabled());
  EXPECT_TRUE(panel->moveLeftButton()->isEnabled());
  panel->moveRightSelectItemCallback();
  EXPECT_EQ(panel->currentIndex(), 7);
  EXPECT_TRUE(shown(panel)->isVisible());
  EXPECT_EQ(clicks(), 9u);
}

TEST_F(ShopsTest, AStepSlidesOnePageOutAndTheNextIn) {
  const Shop blades = shops()[0];
  ShopPanel* panel = open(blades);
  ScrollMoveItem* first = panel->shopItems()[0];
  ScrollMoveItem* second = panel->shopItems()[1];
  const float w = first->contentSize().width;

  tapNode(panel->moveRightButton());
  EXPECT_EQ(panel->currentIndex(), 1);
  // Checked before a frame has run: the step itself puts the incoming page one page width to the
  // right, transparent but visible, so the slide and the fade start from there.
  EXPECT_EQ(second->positionX(), 640 + w);
  EXPECT_EQ(second->opacity(), 0);
  EXPECT_TRUE(second->isVisible());
  stepFrames(16);
  EXPECT_NEAR(second->positionX(), 640, 1e-3);
  EXPECT_EQ(second->opacity(), 255);
  EXPECT_EQ(second->scale(), 1);
  // The outgoing page ends one width to the left, at half scale and transparent. It has to be
  // hidden as well, since an opacity of 0 alone does not stop taps.
  EXPECT_NEAR(first->positionX(), 640 - w, 1e-3);
  EXPECT_EQ(first->opacity(), 0);
  EXPECT_FLOAT_EQ(first->scale(), 0.5f);
  EXPECT_FALSE(first->isVisible()) << "a faded page takes no taps";

  tapNode(panel->moveLeftButton());
  // Going left, the page enters from the left side, and the slide also has to bring it back from
  // scale 0.5 to 1.
  EXPECT_EQ(first->positionX(), 640 - w);
  stepFrames(16);
  EXPECT_EQ(panel->currentIndex(), 0);
  EXPECT_NEAR(first->positionX(), 640, 1e-3);
  EXPECT_EQ(first->opacity(), 255);
  EXPECT_EQ(first->scale(), 1);
  EXPECT_NEAR(second->positionX(), 640 + w, 1e-3);
  EXPECT_FALSE(second->isVisible());
  EXPECT_EQ(clicks(), 2u);
}

TEST_F(ShopsTest, TheUnlockButtonFadesWithItsPage) {
  const Shop blades = shops()[0];
  ShopPanel* panel = open(blades);
  const platform::Node* unlock = panel->shopItems()[1]->unlockButton();
  // The displayed opacity takes in that of the parents, so the button is measured as it appears on
  // its fading page and not by its own value.
  const auto shown = [unlock] { return static_cast<int>(unlock->displayedOpacity()); };
  tapNode(panel->moveRightButton());
  EXPECT_EQ(shown(), 0) << "the incoming page starts unseen";
  // Half of the sixteen frames leaves the fade midway, hence strictly between 0 and 255.
  stepFrames(8);
  EXPECT_GT(shown(), 0);
  EXPECT_LT(shown(), 255);
  stepFrames(8);
  EXPECT_EQ(shown(), 255);

  tapNode(panel->moveRightButton());
  stepFrames(8);
  EXPECT_LT(shown(), 255) << "the outgoing page fades out";
}

// Each new step starts while the last slide is still running, after 5, 5 and 3 frames. Two steps
// right and two left end on index 0, where the page must rest at full size and opacity with
// nothing left over from the slides cut short.
TEST_F(ShopsTest, QuickStepsLeaveThePageInPlace) {
  const Shop blades = shops()[0];
  ShopPanel* panel = open(blades);
  panel->moveRightSelectItemCallback();
  stepFrames(5);
  panel->moveLeftSelectItemCallback();
  stepFrames(5);
  panel->moveRightSelectItemCallback();
  stepFrames(3);
  panel->moveLeftSelectItemCallback();
  stepFrames(30);
  ScrollMoveItem* first = panel->shopItems()[0];
  EXPECT_EQ(panel->currentIndex(), 0);
  EXPECT_NEAR(first->positionX(), 640, 1e-3);
  EXPECT_EQ(first->scale(), 1);
  EXPECT_EQ(first->opacity(), 255);
  EXPECT_TRUE(first->isVisible());
  EXPECT_FALSE(panel->shopItems()[1]->isVisible());
  // The check image has a fade of its own, which has to be completed as well.
  EXPECT_EQ(first->checkedImage()->opacity(), 255);
}

TEST_F(ShopsTest, BuyingChargesTheOwnerOnceAndStoresTheItemOwned) {
  for (const Shop& shop : shops()) {
    SCOPED_TRACE(shop.name);
    // One fixture serves the whole loop, so the list and the wallet are reset from the shop
    // before.
    unlocks.clear();
    GameSettings::TotalHumanChip = BigInt(1000000);
    ShopPanel* panel = open(shop);
    slideRight(panel);
    ScrollMoveItem* item = shown(panel);
    ASSERT_EQ(item->itemIndex, 1);
    tapNode(item->unlockButton());
    // This second tap and the direct call below repeat the purchase of an item now owned; neither
    // may report or charge again.
    tapNode(item->unlockButton());
    item->BuyItemButtonCallback();

    EXPECT_EQ(unlocks, std::vector<int>{1});
    EXPECT_EQ(GameSettings::TotalHumanChip, BigInt(950000)) << "exactly the price, once";
    EXPECT_EQ((*shop.prices)[1], BigInt(0));
    // Reads the saved text and not the global, so a purchase kept only in memory would fail here.
    EXPECT_EQ(GameSettings::stringToVector(store().getString(shop.pricesKey))[1], BigInt(0))
        << "saved at once";
    EXPECT_TRUE(item->isOwned());
    EXPECT_EQ(*shop.choice, 0) << "bought, not chosen";
    EXPECT_EQ(item->checkToggle()->selectedIndex(), 0u);
    panel->removeFromParent();
  }
}

TEST_F(ShopsTest, AStoredPurchaseIsNeverChargedAgain) {
  const Shop decks = shops()[2];
  DeckScene* panel = open<DeckScene>(decks);
  // Calls the purchase handler past the page, with a price that differs from the stored 0. The
  // stored price decides, so the owner hears nothing.
  panel->BuyDeckItemCallback(0, BigInt(50000));  // item 0 is owned
  EXPECT_TRUE(unlocks.empty());
  EXPECT_EQ(GameSettings::TotalHumanChip, BigInt(1000000));
}

TEST_F(ShopsTest, TooFewChipsBuyNothing) {
  // One chip below the price of 50000, the edge at which a purchase has to be refused.
  GameSettings::TotalHumanChip = BigInt(49999);
  const Shop blades = shops()[0];
  ShopPanel* panel = open(blades);
  slideRight(panel);
  tapNode(shown(panel)->unlockButton());
  EXPECT_TRUE(unlocks.empty());
  EXPECT_EQ(GameSettings::TotalHumanChip, BigInt(49999));
  EXPECT_EQ(GameSettings::BladesStatus[1], BigInt(50000));
}

// With no handler bound nobody would pay, so the panel leaves the price at 50000. The page marks
// itself owned all the same, yet that is not enough to choose the item: the tap is refused and the
// check stays off.
TEST_F(ShopsTest, WithoutAnOwnerAPurchaseIsNeitherChargedNorStoredNorChosen) {
  const Shop blades = shops()[0];
  ShopPanel* panel = open(blades);
  panel->unlockCallback = nullptr;
  slideRight(panel);
  ScrollMoveItem* item = shown(panel);
  tapNode(item->unlockButton());
  EXPECT_EQ(GameSettings::TotalHumanChip, BigInt(1000000));
  EXPECT_EQ(GameSettings::BladesStatus[1], BigInt(50000));
  EXPECT_TRUE(item->isOwned()) << "the page shows itself owned until the shop is built again";
  tapNode(item->checkToggle());
  EXPECT_EQ(GameSettings::SelectedBladeIndex, 0);
  EXPECT_EQ(item->checkToggle()->selectedIndex(), 0u);
}

TEST_F(ShopsTest, ChoosingAnOwnedItemMovesTheCheckAndSaves) {
  for (const Shop& shop : shops()) {
    SCOPED_TRACE(shop.name);
    (*shop.prices)[1] = BigInt(0);
    // The price is cleared before opening so that the page is built as owned.
    ShopPanel* panel = open(shop);
    // Page 0 holds the choice so far; it is kept to see it lose its check while it is off screen.
    ScrollMoveItem* old = shown(panel);
    slideRight(panel);
    ScrollMoveItem* item = shown(panel);
    tapNode(item->checkToggle());
    EXPECT_EQ(*shop.choice, 1);
    EXPECT_EQ(store().getInt(shop.choiceKey, -1), 1) << "saved at once";
    EXPECT_EQ(item->checkToggle()->selectedIndex(), 1u);
    EXPECT_EQ(old->checkToggle()->selectedIndex(), 0u);
    // Page 0 was faded out by the slide, and its unchecked image stays at 0 until the page comes
    // in again.
    EXPECT_EQ(old->uncheckedImage()->opacity(), 0);
    // Each page carries its own copy of the chosen index, so a change has to reach the whole row
    // and not just the two pages involved.
    for (const ScrollMoveItem* each : panel->shopItems()) EXPECT_EQ(each->selectedIndex, 1);

    tapNode(item->checkToggle());  // the current choice
    EXPECT_EQ(*shop.choice, 1);
    EXPECT_EQ(item->checkToggle()->selectedIndex(), 1u);

    // Back to the old choice: its check images fade in again, unchecked.
    tapNode(panel->moveLeftButton());
    stepFrames(16);
    EXPECT_EQ(old->checkToggle()->selectedIndex(), 0u);
    EXPECT_EQ(old->uncheckedImage()->opacity(), 255);
    EXPECT_EQ(old->checkedImage()->opacity(), 0) << "not shown, its fade waits for it";
    EXPECT_TRUE(platform::testing::centreOfPicture("buttons/btn_check_disable.png").has_value());
    panel->removeFromParent();
  }
}

// Item 1 still costs 50000, so the tap must leave both the choice and the check as they were.
TEST_F(ShopsTest, ALockedItemCannotBeChosen) {
  const Shop tables = shops()[1];
  ShopPanel* panel = open(tables);
  slideRight(panel);
  tapNode(shown(panel)->checkToggle());
  EXPECT_EQ(GameSettings::SelectedTableIndex, 0);
  EXPECT_EQ(shown(panel)->checkToggle()->selectedIndex(), 0u);
}

// The card back is a second choice inside the deck shop, preset to 2 so that the panel has to open
// with a check other than the first.
TEST_F(ShopsTest, CardBacksAreChosenWithoutSaving) {
  GameSettings::SelectedCardback = 2;
  const Shop decks = shops()[2];
  DeckScene* panel = open<DeckScene>(decks);
  const std::vector<platform::MenuItemToggle*>& toggles = panel->cardbackToggles();
  ASSERT_EQ(toggles.size(), 8u);
  for (std::size_t j = 0; j < toggles.size(); ++j) {
    EXPECT_EQ(toggles[j]->selectedIndex(), j == 2 ? 1u : 0u);
  }
  // The strip (900 x 200) below the decks; eight slots over 92.5 % of its width.
  const float stripY = decks.rowY - 180 - 0.35f * 200;
  // A slot is 832.5 / 8 = 104.06 wide, so the first centre lies at 640 - 416.25 + 52.03 = 275.78
  // and the last mirrors it at 1004.22.
  const float slot = 0.925f * 900 / 8;
  EXPECT_NEAR(worldPosition(toggles[0]).x, 640 - 0.5f * 0.925f * 900 + 0.5f * slot, 1e-3);
  EXPECT_NEAR(worldPosition(toggles[7]).x, 640 + 0.5f * 0.925f * 900 - 0.5f * slot, 1e-3);
  // With the strip at 463.4 - 180 - 70 = 213.4, the toggles are expected 63 lower, at 150.4.
  EXPECT_NEAR(worldPosition(toggles[0]).y, stripY - 0.5f * 126, 1e-3);

  // Puts a known value under the key; finding 2 there after choosing 5 proves that the tap wrote
  // nothing.
  store().setInt("game_key_selected_cardback", 2);
  tapNode(toggles[5]);
  EXPECT_EQ(GameSettings::SelectedCardback, 5);
  EXPECT_EQ(toggles[5]->selectedIndex(), 1u);
  EXPECT_EQ(toggles[2]->selectedIndex(), 0u);
  EXPECT_EQ(store().getInt("game_key_selected_cardback", -1), 2) << "not saved here";

  tapNode(toggles[5]);
  EXPECT_EQ(GameSettings::SelectedCardback, 5);
  EXPECT_EQ(toggles[5]->selectedIndex(), 1u) << "the choice keeps its check";
}

// Moves to page 1 first because item 0 is owned, while the price of item 1 keeps its unlock button
// on screen for the last check. The pictures must be swapped in place, without a return to the
// first page.
TEST_F(ShopsTest, LanguageChangeReskinsTheTitleAndEveryUnlockButton) {
  const Shop blades = shops()[0];
  ShopPanel* panel = open(blades);
  slideRight(panel);
  GameSettings::SelectedLanguage = 1;
  panel->LanguageChange();
  EXPECT_EQ(panel->titleSprite()->pictureName(), "bladesscene/bladescene_title_en.png");
  for (const ScrollMoveItem* item : panel->shopItems()) {
    EXPECT_EQ(item->unlockButton()->normalImage()->pictureName(),
              "bladesscene/btn_unlock_active_en.png");
  }
  EXPECT_EQ(panel->currentIndex(), 1);
  EXPECT_TRUE(isShowing("bladesscene/btn_unlock_active_en.png"));
}

TEST_F(ShopsTest, CloseHidesThenReportsThenClicks) {
  const Shop blades = shops()[0];
  ShopPanel* panel = open(blades);
  ASSERT_TRUE(platform::testing::tapPicture("options/btn_close_active.png"));
  EXPECT_FALSE(panel->isVisible());
  // The handler saw 0 clicks and the total is 1 afterwards, so the sound follows the report; the
  // handler itself checks that the panel is already hidden.
  EXPECT_EQ(closeClicks, std::vector<std::size_t>{0});
  EXPECT_EQ(clicks(), 1u);
}

}  // namespace
