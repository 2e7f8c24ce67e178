/*
 * Exercises one shop carousel item by itself: its layout, price text, purchase, choice, the flash
 * of a locked item, its fades and the language switch. addItem puts an item into the scene and
 * binds callbacks that record into purchases and choices, so a test taps a picture and then
 * compares those lists with the item's own state. The wallet is GameSettings::TotalHumanChip and
 * has to be set before the tap. Loops that add several items remove each one before the next,
 * because taps and visibility checks find a button by its picture name.
 */
#include "menus/ScrollMoveItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/GameSettings.h"
#include "platform/ActionProperty.h"
#include "platform/Director.h"
#include "platform/Ref.h"
#include "tests/menus/ShopTestScene.h"

namespace {

using platform::Color3B;
using platform::RefPtr;
using platform::Vec2;
using platform::testing::tapPicture;

constexpr char kUnlockVi[] = "bladesscene/btn_unlock_active_vi.png";
constexpr char kUncheckedPicture[] = "buttons/btn_check_disable.png";
constexpr char kCheckedPicture[] = "buttons/btn_check_active.png";

// One report of buyCallback. The price is the positive list price, not a signed change of the
// wallet.
struct Purchase {
  int index;
  BigInt price;
};

class ScrollMoveItemTest : public menus_testing::ShopTestScene {
 protected:
  // Sets an item up the way the shops do: item index of prices, with the given choice.
  ScrollMoveItem* addItem(int index, std::vector<BigInt> prices, int selected) {
    // This reference ends with the function. The pointer returned relies on the scene holding the
    // item, so it must not be used after removeFromParent.
    RefPtr<ScrollMoveItem> item =
        platform::makeRef<ScrollMoveItem>("bladesscene/blade_item_bkgr.png");
    addCentred(item);
    item->setCascadeOpacityEnabled(true);
    item->setItemFilePath("bladesscene/demo_blade_" + std::to_string(index) + ".png", 0.125f,
                          false);
    item->itemIndex = index;
    // The subscript is unchecked, so prices needs an entry at index; the test of a missing entry
    // sets its item up without this helper.
    item->setPriceUnlockStatus(prices[static_cast<std::size_t>(index)]);
    item->SetPriceStatus(prices);
    item->buyCallback = [this](int i, BigInt price) { purchases.push_back({i, price}); };
    item->itemSelectedCallback = [this](int i, BigInt value) {
      choices.push_back(i);
      EXPECT_EQ(value, BigInt(0));
    };
    // selectedIndex only tells the item which page is the current choice. The check mark is set
    // separately, and just for the chosen item.
    item->selectedIndex = selected;
    if (index == selected) item->SetSelectedItem(1);
    return item.get();
  }

  std::vector<Purchase> purchases;
  std::vector<int> choices;
};

const std::vector<BigInt> kPrices = {BigInt(0), BigInt(50000), BigInt(10000000)};

TEST_F(ScrollMoveItemTest, LaysOutThePageAboutTheBackgroundCentre) {
  ScrollMoveItem* item = addItem(1, kPrices, 0);
  // Background 320 x 360, check pictures 60 x 60, unlock button 200 x 70, price label of
  // the font metric (28 high x 1.2).
  EXPECT_EQ(item->contentSize(), (platform::Size{320, 360}));
  struct Case {
    const char* what;
    const platform::Node* node;
    float y;
  };
  // Offsets from the scene centre at y 384, upward positive: the toggle is at 30 - 144 = -114, the
  // button at -114 + 45 + 35 = -34 and the price at -34 + 35 + 21.84 = 22.84. The terms 30 and 35
  // are half the heights of the check picture and the button.
  const float toggleY = 30 - 0.4f * 360;
  const float unlockY = toggleY + 0.75f * 60 + 35;
  const Case cases[] = {
      {"picture", item->childByTag(ScrollMoveItem::kPictureTag), 0.125f * 360},
      {"check toggle", item->checkToggle(), toggleY},
      {"unlock button", item->unlockButton(), unlockY},
      {"price", item->priceLabel(), unlockY + 35 + 0.65f * 28 * 1.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.node, nullptr);
    const Vec2 at = worldPosition(c.node);
    EXPECT_NEAR(at.x, 640, 1e-3);
    EXPECT_NEAR(at.y, 384 + c.y, 1e-3);
  }
  EXPECT_EQ(item->buttonMenu()->localZOrder(), 10);
  EXPECT_EQ(item->checkToggle()->selectedIndex(), 0u);
  EXPECT_TRUE(isShowing(kUnlockVi));
}

TEST_F(ScrollMoveItemTest, ShowsThePriceInDotForm) {
  struct Case {
    int index;
    const char* text;
  };
  // Entry 0 is left out because a price of 0 means owned and gives no label.
  for (const Case& c : {Case{1, "$50.000"}, Case{2, "$10.000.000"}}) {
    ScrollMoveItem* item = addItem(c.index, kPrices, 0);
    ASSERT_NE(item->priceLabel(), nullptr);
    EXPECT_EQ(item->priceLabel()->string(), c.text);
    EXPECT_EQ(item->priceLabel()->fontName(), "fonts/times.ttf");
    EXPECT_FLOAT_EQ(item->priceLabel()->fontSize(), 28);
    item->removeFromParent();
  }
}

TEST_F(ScrollMoveItemTest, PriceFontFollowsTheContentScale) {
  // The factor must be set before the item is built, as the label is then made at 28 x 1.40625 =
  // 39.375.
  platform::Director::shared().setContentScaleFactor(1080.0f / 768.0f);
  ScrollMoveItem* item = addItem(1, kPrices, 0);
  EXPECT_FLOAT_EQ(item->priceLabel()->fontSize(), 28 * 1080.0f / 768.0f);
  // The director is shared between tests, so the factor goes back to 1. A failed EXPECT above
  // still reaches this line; a failed ASSERT would not.
  platform::Director::shared().setContentScaleFactor(1);
}

TEST_F(ScrollMoveItemTest, AnOwnedItemHasNoPriceAndNoUnlockButton) {
  // Item 0 costs 0 and the choice is 1, so it is owned without being chosen. It has no label at
  // all, whereas an item bought later keeps a hidden one.
  ScrollMoveItem* item = addItem(0, kPrices, 1);
  EXPECT_TRUE(item->isOwned());
  EXPECT_EQ(item->priceLabel(), nullptr);
  EXPECT_FALSE(item->unlockButton()->isVisible());
  EXPECT_FALSE(isShowing(kUnlockVi));
}

TEST_F(ScrollMoveItemTest, BuysOnlyWhatTheWalletCovers) {
  struct Case {
    const char* what;
    BigInt wallet;
    bool buys;
  };
  // Equality is enough: 50000 chips buy at a price of 50000 and 49999 do not. The 30-digit wallet
  // lies beyond 64 bits, so this case needs a comparison in full BigInt range.
  const Case cases[] = {
      {"wallet exactly the price", BigInt(50000), true},
      {"wallet above the price", BigInt("123456789012345678901234567890"), true},
      {"one chip short", BigInt(49999), false},
      {"negative wallet", BigInt(-100000), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    purchases.clear();
    GameSettings::TotalHumanChip = c.wallet;
    ScrollMoveItem* item = addItem(1, kPrices, 0);
    ASSERT_TRUE(tapPicture(kUnlockVi));
    // The item reports; charging the wallet is the owner's work.
    EXPECT_EQ(GameSettings::TotalHumanChip, c.wallet);
    if (c.buys) {
      ASSERT_EQ(purchases.size(), 1u);
      EXPECT_EQ(purchases[0].index, 1);
      EXPECT_EQ(purchases[0].price, BigInt(50000));
      EXPECT_TRUE(item->isOwned());
      EXPECT_FALSE(item->priceLabel()->isVisible());
      EXPECT_FALSE(item->unlockButton()->isVisible());
    } else {
      EXPECT_TRUE(purchases.empty());
      EXPECT_FALSE(item->isOwned());
      EXPECT_TRUE(item->unlockButton()->isVisible());
    }
    // Buying never chooses the item.
    EXPECT_EQ(item->checkToggle()->selectedIndex(), 0u);
    EXPECT_TRUE(choices.empty());
    EXPECT_EQ(clicks(), 0u);
    item->removeFromParent();
  }
}

TEST_F(ScrollMoveItemTest, IsBoughtOnceWhateverTheTaps) {
  GameSettings::TotalHumanChip = BigInt(1000000);
  ScrollMoveItem* item = addItem(1, kPrices, 0);
  ASSERT_TRUE(tapPicture(kUnlockVi));
  EXPECT_FALSE(tapPicture(kUnlockVi)) << "the unlock button is gone after the purchase";
  // The handler itself refuses an owned item, however it is reached.
  item->BuyItemButtonCallback();
  EXPECT_EQ(purchases.size(), 1u);
}

TEST_F(ScrollMoveItemTest, NeverReportsAPurchaseOfAnOwnedOrUnpricedItem) {
  GameSettings::TotalHumanChip = BigInt(1000000);
  struct Case {
    const char* what;
    int index;
    std::vector<BigInt> prices;
  };
  // The 1000000 chips would cover these prices, so the refusal has to come from the price itself:
  // 0, below 0, or no entry at index 2 in a list of two. The handler is called directly, so the
  // button's visibility plays no part.
  const Case cases[] = {
      {"owned", 0, kPrices},
      {"negative price, which would pay the buyer", 1, {BigInt(0), BigInt(-5000)}},
      {"no entry for the item", 2, {BigInt(0), BigInt(5000)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RefPtr<ScrollMoveItem> item =
        platform::makeRef<ScrollMoveItem>("bladesscene/blade_item_bkgr.png");
    addCentred(item);
    item->itemIndex = c.index;
    item->SetPriceStatus(c.prices);
    item->buyCallback = [this](int i, BigInt price) { purchases.push_back({i, price}); };
    item->BuyItemButtonCallback();
    EXPECT_TRUE(purchases.empty());
    item->removeFromParent();
  }
}

TEST_F(ScrollMoveItemTest, AnUnboundBuyCallbackStillMarksTheItemOwned) {
  GameSettings::TotalHumanChip = BigInt(1000000);
  ScrollMoveItem* item = addItem(1, kPrices, 0);
  item->buyCallback = nullptr;
  ASSERT_TRUE(tapPicture(kUnlockVi));
  EXPECT_TRUE(item->isOwned());
  EXPECT_FALSE(item->unlockButton()->isVisible());
}

TEST_F(ScrollMoveItemTest, TheCurrentChoiceKeepsItsCheckMark) {
  ScrollMoveItem* item = addItem(0, kPrices, 0);
  ASSERT_EQ(item->checkToggle()->selectedIndex(), 1u);
  ASSERT_TRUE(tapPicture(kCheckedPicture));
  EXPECT_EQ(item->checkToggle()->selectedIndex(), 1u);
  EXPECT_TRUE(choices.empty());
}

TEST_F(ScrollMoveItemTest, TappingAnOwnedItemAsksForTheChoice) {
  ScrollMoveItem* item = addItem(0, kPrices, 2);
  ASSERT_TRUE(tapPicture(kUncheckedPicture));
  // The callback only records the request, so the check seen next was set by the item. An owner
  // that refuses the choice has to clear it again.
  EXPECT_EQ(choices, std::vector<int>{0});
  EXPECT_EQ(item->checkToggle()->selectedIndex(), 1u) << "the check shows before the owner acts";
}

TEST_F(ScrollMoveItemTest, AnUnboundChoiceCallbackLeavesTheCheckShown) {
  ScrollMoveItem* item = addItem(0, kPrices, 2);
  item->itemSelectedCallback = nullptr;
  ASSERT_TRUE(tapPicture(kUncheckedPicture));
  EXPECT_EQ(item->checkToggle()->selectedIndex(), 1u);
}

TEST_F(ScrollMoveItemTest, ABoughtItemIsChosenOnlyByATapOnItsCheck) {
  GameSettings::TotalHumanChip = BigInt(50000);
  ScrollMoveItem* item = addItem(1, kPrices, 0);
  ASSERT_TRUE(tapPicture(kUnlockVi));
  EXPECT_TRUE(choices.empty());
  ASSERT_TRUE(tapPicture(kUncheckedPicture));
  EXPECT_EQ(choices, std::vector<int>{1});
  EXPECT_EQ(item->checkToggle()->selectedIndex(), 1u);
}

TEST_F(ScrollMoveItemTest, TappingALockedItemFlashesItsPriceAndButton) {
  ScrollMoveItem* item = addItem(1, kPrices, 0);
  ASSERT_TRUE(tapPicture(kUncheckedPicture));
  EXPECT_EQ(item->checkToggle()->selectedIndex(), 0u);
  EXPECT_TRUE(choices.empty());

  stepFrames(30);  // 0.5 s: the tints are at their colours
  EXPECT_EQ(item->priceLabel()->color(), (Color3B{255, 255, 0}));
  EXPECT_EQ(item->unlockButton()->color(), (Color3B{255, 0, 0}));
  // The 46 frames in all make about 0.767 s. No action may be left on the label afterwards, so the
  // flash runs once and does not repeat.
  stepFrames(16);  // past 0.75 s: white again
  EXPECT_EQ(item->priceLabel()->color(), (Color3B{255, 255, 255}));
  EXPECT_EQ(item->unlockButton()->color(), (Color3B{255, 255, 255}));
  EXPECT_EQ(item->priceLabel()->numberOfRunningActions(), 0u);
}

TEST_F(ScrollMoveItemTest, SetSelectedItemHidesTheChecksOnlyOfAnOwnedItem) {
  ScrollMoveItem* owned = addItem(0, kPrices, 0);
  // Deselecting an owned item takes both check images to opacity 0, whichever of them the toggle
  // shows; ResetItem makes them opaque again.
  owned->SetSelectedItem(0);
  EXPECT_EQ(owned->checkToggle()->selectedIndex(), 0u);
  EXPECT_EQ(owned->checkedImage()->opacity(), 0);
  EXPECT_EQ(owned->uncheckedImage()->opacity(), 0);
  owned->ResetItem();
  EXPECT_EQ(owned->checkedImage()->opacity(), 255);
  EXPECT_EQ(owned->uncheckedImage()->opacity(), 255);
  owned->removeFromParent();

  ScrollMoveItem* locked = addItem(1, kPrices, 0);
  locked->SetSelectedItem(1);
  EXPECT_EQ(locked->checkToggle()->selectedIndex(), 1u);
  // The same call on a locked item moves the toggle but must leave both images opaque.
  locked->SetSelectedItem(0);
  EXPECT_EQ(locked->checkedImage()->opacity(), 255);
  EXPECT_EQ(locked->uncheckedImage()->opacity(), 255);
}

TEST_F(ScrollMoveItemTest, WithoutAPriceListSetSelectedItemOnlySetsTheToggle) {
  RefPtr<ScrollMoveItem> item =
      platform::makeRef<ScrollMoveItem>("bladesscene/blade_item_bkgr.png");
  item->SetSelectedItem(1);  // not built yet: nothing to show, nothing changes
  EXPECT_EQ(item->checkToggle(), nullptr);
  // The toggle exists only once the item is in the scene. Without a price list, deselecting leaves
  // the images opaque, as for a locked item.
  addCentred(item);
  item->SetSelectedItem(0);
  EXPECT_EQ(item->checkToggle()->selectedIndex(), 0u);
  EXPECT_EQ(item->checkedImage()->opacity(), 255);
  EXPECT_EQ(item->uncheckedImage()->opacity(), 255);
}

TEST_F(ScrollMoveItemTest, CheckImagesFadeWithThePage) {
  ScrollMoveItem* item = addItem(0, kPrices, 1);
  item->RunMissFadeInOutAction(platform::FadeOut::create(0.25));
  // 16 frames are about 0.267 s, just past the 0.25 s of the fade.
  stepFrames(16);
  EXPECT_EQ(item->uncheckedImage()->opacity(), 0);
  // The checked image is not shown while the toggle is at 0: its fade waits for it.
  item->SetSelectedItem(1);
  stepFrames(16);
  EXPECT_EQ(item->checkedImage()->opacity(), 0);
}

TEST_F(ScrollMoveItemTest, LanguageChangeSwapsTheUnlockPictures) {
  ScrollMoveItem* item = addItem(1, kPrices, 0);
  GameSettings::SelectedLanguage = 1;
  item->LanguageChange();
  EXPECT_TRUE(isShowing("bladesscene/btn_unlock_active_en.png"));
  EXPECT_FALSE(isShowing(kUnlockVi));
  EXPECT_EQ(item->unlockButton()->selectedImage()->pictureName(),
            "bladesscene/btn_unlock_disable_en.png");
}

}  // namespace
