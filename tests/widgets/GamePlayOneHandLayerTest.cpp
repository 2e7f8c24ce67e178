/*
 * Drives the one-hand play panel through taps on its pictures and checks what follows in the
 * settings, the look, the click sounds and the calls to its owner. GameSettings holds the state
 * shared by test and panel, so a test that needs certain values sets them before it builds the
 * panel. The panel's callbacks write into a journal, which lets one comparison cover which events
 * fired, in what order and with which values.
 */
#include "widgets/GamePlayOneHandLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/GameSettings.h"
#include "platform/AudioEngine.h"
#include "platform/HostBridge.h"
#include "tests/widgets/PanelTestScene.h"

namespace {

using platform::AudioEngine;
using platform::Node;
using platform::RefPtr;
using platform::Vec2;
using platform::testing::tapPicture;
using widgets_testing::PanelTestScene;

// A node's position is given in its parent's space, so the parent does the conversion. The node
// must therefore have a parent.
Vec2 worldPosition(const Node* node) {
  return node->parent()->convertToWorldSpace(node->position());
}

class GamePlayOneHandLayerTest : public PanelTestScene {
 protected:
  GamePlayOneHandLayer* addPanel() {
    RefPtr<GamePlayOneHandLayer> layer = platform::makeRef<GamePlayOneHandLayer>();
    layer->closeCallback = [this] { journal.push_back("close"); };
    // The entry is built from the settings at the moment of the event, so "on right" also proves
    // that the panel stored the new value before it told its owner.
    layer->oneHandChangeEvent = [this] {
      journal.push_back(std::string(GameSettings::OneHandEnabled ? "on" : "off") +
                        (GameSettings::PlayPassButtonRight ? " right" : " left"));
    };
    return addCentred(layer, 2008);
  }
  static int clicks() {
    return static_cast<int>(AudioEngine::shared().effectCount("Sounds/button_click.wav"));
  }

  std::vector<std::string> journal;
};

TEST_F(GamePlayOneHandLayerTest, LaysOutTheRowsFromThePictureSizes) {
  GameSettings::OneHandEnabled = true;
  GamePlayOneHandLayer* panel = addPanel();
  // Background 700 x 500 at (640, 384); title 400 x 60, labels 300 x 40, switches 150 x 60.
  const std::vector<Node*>& vi = panel->itemsVi();
  ASSERT_EQ(vi.size(), 6u);
  struct Case {
    const char* what;
    const Node* node;
    Vec2 expected;
  };
  // Rows are placed relative to one another. The one-hand label's centre is x = 640 - 67.5 = 572.5
  // and y = 574 - 80 = 494; its switch starts from the label's right edge, 572.5 + 150, and adds
  // 172.5 to reach 895. The second row lies 80 lower, at 414.
  const Case cases[] = {
      {"title", vi[0], {640, 574}},
      {"more games", vi[1], {640, 194}},
      {"one-hand label", vi[2], {640 - 0.225f * 300, 574 - 60 - 20}},
      {"one-hand switch", vi[3], {572.5f + 150 + 1.15f * 150, 494 - 4}},
      {"play/pass label, left edge on the one-hand label's", vi[4], {572.5f, 494 - 80}},
      {"play/pass switch", vi[5], {572.5f + 150 + 0.75f * 150, 414}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec2 at = worldPosition(c.node);
    EXPECT_NEAR(at.x, c.expected.x, 1e-3);
    EXPECT_NEAR(at.y, c.expected.y, 1e-3);
  }
}

TEST_F(GamePlayOneHandLayerTest, ThePlayPassSwitchWorksOnlyWhileOneHandPlayIsOn) {
  GameSettings::OneHandEnabled = false;
  GameSettings::PlayPassButtonRight = true;
  GamePlayOneHandLayer* panel = addPanel();
  ASSERT_EQ(panel->dimmedItems().size(), 6u);
  for (Node* node : panel->dimmedItems()) EXPECT_EQ(node->displayedOpacity(), 56);

  // The result of this tap is not asserted; what counts is that the setting and the journal stay
  // as they were while one-hand play is off.
  tapPicture("settings/btn_playbtn_on_right_vi.png");
  EXPECT_TRUE(GameSettings::PlayPassButtonRight);
  EXPECT_TRUE(journal.empty());

  ASSERT_TRUE(tapPicture("settings/btn_sound_off_vi.png"));
  EXPECT_TRUE(GameSettings::OneHandEnabled);
  EXPECT_EQ(journal, (std::vector<std::string>{"on right"}));
  for (Node* node : panel->dimmedItems()) EXPECT_EQ(node->displayedOpacity(), 255);

  ASSERT_TRUE(tapPicture("settings/btn_playbtn_on_right_vi.png"));
  EXPECT_FALSE(GameSettings::PlayPassButtonRight);
  EXPECT_EQ(journal, (std::vector<std::string>{"on right", "on left"}));
  EXPECT_TRUE(isShowing("settings/btn_playbtn_on_left_vi.png"));

  // Turning one-hand play off again must lock the play/pass switch of both language sets, not just
  // of the one on show, and bring back the dimmed opacity of 56.
  ASSERT_TRUE(tapPicture("settings/btn_sound_on_vi.png"));
  EXPECT_FALSE(GameSettings::OneHandEnabled);
  EXPECT_FALSE(panel->playSideToggleVi()->isEnabled());
  EXPECT_FALSE(panel->playSideToggleEn()->isEnabled());
  for (Node* node : panel->dimmedItems()) EXPECT_EQ(node->displayedOpacity(), 56);
  // The switches make no sound.
  EXPECT_EQ(clicks(), 0);
}

TEST_F(GamePlayOneHandLayerTest, BothSetsShowTheSameStateAfterALanguageChange) {
  GameSettings::OneHandEnabled = true;
  GameSettings::PlayPassButtonRight = false;
  GamePlayOneHandLayer* panel = addPanel();
  // The play/pass switch goes first, since it stops working once the next tap turns one-hand play
  // off. Both taps hit the Vietnamese set, so the English pictures checked below can be right only
  // if that set follows too.
  ASSERT_TRUE(tapPicture("settings/btn_playbtn_on_left_vi.png"));
  ASSERT_TRUE(tapPicture("settings/btn_sound_on_vi.png"));

  GameSettings::SelectedLanguage = 1;
  panel->LanguageChange();
  EXPECT_TRUE(isShowing("onehand/onehand_title_en.png"));
  EXPECT_FALSE(isShowing("onehand/onehand_title_vi.png"));
  EXPECT_TRUE(isShowing("settings/btn_sound_off_en.png"));
  EXPECT_TRUE(isShowing("settings/btn_playbtn_on_right_en.png"));
}

TEST_F(GamePlayOneHandLayerTest, ALanguageChosenWhileClosedIsThereWhenItOpens) {
  GamePlayOneHandLayer* panel = addPanel();
  // A language change must reach the hidden panel without opening it; the new set then appears as
  // soon as the owner shows the panel.
  panel->setVisible(false);
  GameSettings::SelectedLanguage = 1;
  panel->LanguageChange();
  EXPECT_FALSE(panel->isVisible());
  panel->setVisible(true);
  EXPECT_TRUE(isShowing("onehand/txt_onehand_control_en.png"));
  EXPECT_FALSE(isShowing("onehand/txt_onehand_control_vi.png"));
}

TEST_F(GamePlayOneHandLayerTest, MoreGamesWorksInEnglishAndCloseCallsTheOwnerFirst) {
  GameSettings::SelectedLanguage = 1;
  GamePlayOneHandLayer* panel = addPanel();
  ASSERT_TRUE(tapPicture("settings/btn_more_games_active_en.png"));
  EXPECT_EQ(platform::HostBridge::shared().callCount("OpenDeveloperApps"), 1u);
  EXPECT_EQ(clicks(), 1);

  // The count is read inside the callback. One click is left from the more-games tap, so "close
  // after 1" means the owner was called before the close button's own click, which brings the
  // total to 2.
  panel->closeCallback = [this] { journal.push_back("close after " + std::to_string(clicks())); };
  ASSERT_TRUE(tapPicture("options/btn_close_active.png"));
  EXPECT_EQ(journal, (std::vector<std::string>{"close after 1"}));
  EXPECT_EQ(clicks(), 2);
}

}  // namespace
