/*
 * Drives the in-game settings panel by tapping its pictures and checks the stored settings, the
 * owner's events, the click sounds and the pictures on show. The panel holds a Vietnamese and an
 * English set of items and shows one of them, so several tests change a value in one set and look
 * for it in the other. GameSettings is the state both sets reflect, and a test stores its starting
 * values there before building the panel. Callbacks write into a journal that records their order.
 */
#include "widgets/GamePlaySettingsLayer.h"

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
using widgets_testing::PanelTestScene;

constexpr const char* kClick = "Sounds/button_click.wav";

// Items may sit under different parents, so positions are compared only after the parent has
// converted them to world space. The node must have a parent.
Vec2 worldPosition(const Node* node) {
  return node->parent()->convertToWorldSpace(node->position());
}

class GamePlaySettingsLayerTest : public PanelTestScene {
 protected:
  // The local reference ends with this method, so the returned plain pointer is good only while
  // the scene keeps the panel.
  GamePlaySettingsLayer* addPanel() {
    RefPtr<GamePlaySettingsLayer> layer = platform::makeRef<GamePlaySettingsLayer>();
    layer->closeCallback = [this] { journal.push_back("close"); };
    // The entries below read the settings when the event fires, so they also show that the new
    // value was stored before the owner was told.
    layer->languageChangeEvent = [this] {
      journal.push_back("language " + std::to_string(GameSettings::SelectedLanguage));
    };
    layer->playButtonSideEvent = [this] {
      journal.push_back(GameSettings::PlayButtonOnRight ? "side right" : "side left");
    };
    return addCentred(layer, 4000);
  }
  static int clicks() { return static_cast<int>(AudioEngine::shared().effectCount(kClick)); }

  std::vector<std::string> journal;
};

TEST_F(GamePlaySettingsLayerTest, LaysOutTheVietnameseSetFromThePictureSizes) {
  GameSettings::EnableEffects = true;
  GameSettings::PlayButtonOnRight = true;
  GamePlaySettingsLayer* panel = addPanel();
  // View 1280 x 768, background 700 x 500 centred at (640, 384); title 400 x 60, labels
  // 200 x 40, language switches 100 x 60, sound and side switches 150 x 60, close 60 x 60,
  // more games 200 x 40.
  const std::vector<Node*>& vi = panel->itemsVi();
  ASSERT_EQ(vi.size(), 7u);
  struct Case {
    const char* what;
    const Node* node;
    Vec2 expected;
  };
  // Each row is derived from an earlier one. The language label is at (460, 474); the sound label
  // drops by 105 for the two switches and by 50 for its own height, to 319; the side label is
  // another 70 lower, at 249. The switches start from the label's right edge: 460 + 100 + 112.5 =
  // 672.5.
  const Case cases[] = {
      {"title at the background's top", vi[0], {640, 384 + 250 - 60}},
      {"more games near the bottom", vi[1], {640, 384 - 250 + 1.5f * 40}},
      {"language label", vi[2], {640 - 350 + 0.85f * 200, 574 - 60 - 40}},
      {"sound label below the two language switches", vi[3], {460, 474 - 1.75f * 60 - 1.25f * 40}},
      {"sound switch right of its label", vi[4], {460 + 100 + 0.75f * 150, 319}},
      {"side label, left edge on the language label's", vi[5], {460, 319 - 1.75f * 40}},
      {"side switch right of its label", vi[6], {672.5f, 249}},
      {"Vietnamese switch on the language row", panel->languageToggleVi(), {640 + 350 - 75, 474}},
      {"English switch below it", panel->languageToggleEn(), {915, 474 - 1.35f * 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec2 at = worldPosition(c.node);
    EXPECT_NEAR(at.x, c.expected.x, 1e-3);
    EXPECT_NEAR(at.y, c.expected.y, 1e-3);
  }
  // The close button is looked up by its picture, as it belongs to neither language set. Its
  // centre is half its size in from the background's top right corner, at (960, 604).
  EXPECT_EQ(platform::testing::centreOfPicture("options/btn_close_active.png"),
            std::optional<Vec2>(Vec2(640 + 350 - 30, 384 + 250 - 30)));
}

TEST_F(GamePlaySettingsLayerTest, ShowsTheSetOfTheSelectedLanguage) {
  for (const int language : {0, 1}) {
    SCOPED_TRACE(language);
    GameSettings::SelectedLanguage = language;
    GamePlaySettingsLayer* panel = addPanel();
    const bool english = language == 1;
    EXPECT_EQ(isShowing("settings/settings_title_vi.png"), !english);
    EXPECT_EQ(isShowing("settings/settings_title_en.png"), english);
    for (Node* node : panel->itemsVi()) EXPECT_EQ(node->isVisible(), !english);
    for (Node* node : panel->itemsEn()) EXPECT_EQ(node->isVisible(), english);
    // Index 1 is a language switch's on look and index 0 its off look, so exactly one of the two
    // is on.
    EXPECT_EQ(panel->languageToggleVi()->selectedIndex(), english ? 0u : 1u);
    EXPECT_EQ(panel->languageToggleEn()->selectedIndex(), english ? 1u : 0u);
    EXPECT_TRUE(isShowing("options/btn_close_active.png"));
    // Without this the first panel would still be on the scene, with the other language's
    // pictures, when the second one is checked.
    panel->removeFromParent();
  }
}

TEST_F(GamePlaySettingsLayerTest, SoundSwitchOpensOnTheCurrentValueAndClicksOnlyWhenTurnedOff) {
  GameSettings::EnableEffects = false;
  addPanel();
  EXPECT_TRUE(isShowing("settings/btn_sound_off_vi.png"));

  // The picture names the current state, so tapping the "off" picture turns effects on. That
  // direction makes no click, while turning them off makes one.
  ASSERT_TRUE(platform::testing::tapPicture("settings/btn_sound_off_vi.png"));
  EXPECT_TRUE(GameSettings::EnableEffects);
  EXPECT_EQ(clicks(), 0);
  EXPECT_TRUE(isShowing("settings/btn_sound_on_vi.png"));

  ASSERT_TRUE(platform::testing::tapPicture("settings/btn_sound_on_vi.png"));
  EXPECT_FALSE(GameSettings::EnableEffects);
  EXPECT_EQ(clicks(), 1);
  // The sound switch changes its setting without telling the owner, so no event is expected.
  EXPECT_TRUE(journal.empty());
}

TEST_F(GamePlaySettingsLayerTest, LanguageSwitchesActAsARadioGroup) {
  GamePlaySettingsLayer* panel = addPanel();

  // Tapping one switch must also turn the other off, swap the visible set and fire a single event.
  ASSERT_TRUE(platform::testing::tapPicture("settings/settings_language_en_off.png"));
  EXPECT_EQ(GameSettings::SelectedLanguage, 1);
  EXPECT_EQ(panel->languageToggleVi()->selectedIndex(), 0u);
  EXPECT_EQ(panel->languageToggleEn()->selectedIndex(), 1u);
  EXPECT_TRUE(isShowing("settings/settings_title_en.png"));
  EXPECT_FALSE(isShowing("settings/settings_title_vi.png"));
  EXPECT_EQ(journal, (std::vector<std::string>{"language 1"}));
  EXPECT_EQ(clicks(), 1);

  // The selected language's switch stays on, and the event still fires.
  ASSERT_TRUE(platform::testing::tapPicture("settings/settings_language_en_on.png"));
  EXPECT_EQ(GameSettings::SelectedLanguage, 1);
  EXPECT_EQ(panel->languageToggleEn()->selectedIndex(), 1u);
  EXPECT_EQ(panel->languageToggleVi()->selectedIndex(), 0u);
  EXPECT_EQ(journal, (std::vector<std::string>{"language 1", "language 1"}));

  // Going back the other way checks that both switches and the title follow the choice in either
  // direction.
  ASSERT_TRUE(platform::testing::tapPicture("settings/settings_language_vi_off.png"));
  EXPECT_EQ(GameSettings::SelectedLanguage, 0);
  EXPECT_EQ(panel->languageToggleVi()->selectedIndex(), 1u);
  EXPECT_EQ(panel->languageToggleEn()->selectedIndex(), 0u);
  EXPECT_TRUE(isShowing("settings/settings_title_vi.png"));
}

TEST_F(GamePlaySettingsLayerTest, APlayButtonSideChosenInOneLanguageShowsInTheOther) {
  GameSettings::PlayButtonOnRight = true;
  addPanel();
  // The tap on the "right" picture moves the button to the left. The change is made in the
  // Vietnamese set only, so the English set must pick it up from the setting when it is shown.
  ASSERT_TRUE(platform::testing::tapPicture("settings/btn_playbtn_on_right_vi.png"));
  EXPECT_FALSE(GameSettings::PlayButtonOnRight);
  EXPECT_EQ(journal, (std::vector<std::string>{"side left"}));
  EXPECT_EQ(clicks(), 1);

  ASSERT_TRUE(platform::testing::tapPicture("settings/settings_language_en_off.png"));
  EXPECT_TRUE(isShowing("settings/btn_playbtn_on_left_en.png"));
  EXPECT_FALSE(isShowing("settings/btn_playbtn_on_right_en.png"));

  // The change back is made in the English set, which shows that its switch writes the same
  // setting.
  ASSERT_TRUE(platform::testing::tapPicture("settings/btn_playbtn_on_left_en.png"));
  EXPECT_TRUE(GameSettings::PlayButtonOnRight);
  EXPECT_EQ(journal.back(), "side right");
}

TEST_F(GamePlaySettingsLayerTest, TappingTheSelectedLanguageKeepsTheSwitchesTruthful) {
  GameSettings::EnableEffects = true;
  addPanel();
  // The sound is switched off in the Vietnamese set while the English set is hidden, which leaves
  // the English switch with an older look unless the panel updates it.
  ASSERT_TRUE(platform::testing::tapPicture("settings/btn_sound_on_vi.png"));
  ASSERT_FALSE(GameSettings::EnableEffects);
  // Re-showing the Vietnamese set must not bring back the English set's old look.
  ASSERT_TRUE(platform::testing::tapPicture("settings/settings_language_vi_on.png"));
  EXPECT_TRUE(isShowing("settings/btn_sound_off_vi.png"));
  ASSERT_TRUE(platform::testing::tapPicture("settings/settings_language_en_off.png"));
  EXPECT_TRUE(isShowing("settings/btn_sound_off_en.png"));
}

TEST_F(GamePlaySettingsLayerTest, UnboundEventsAreSkipped) {
  // Built without addPanel so that no callback is set. The settings must still change, and the
  // side, language and close taps must not call an empty function.
  RefPtr<GamePlaySettingsLayer> layer = platform::makeRef<GamePlaySettingsLayer>();
  addCentred(layer);
  GameSettings::PlayButtonOnRight = true;
  ASSERT_TRUE(platform::testing::tapPicture("settings/btn_playbtn_on_right_vi.png"));
  EXPECT_FALSE(GameSettings::PlayButtonOnRight);
  ASSERT_TRUE(platform::testing::tapPicture("settings/settings_language_en_off.png"));
  ASSERT_TRUE(platform::testing::tapPicture("options/btn_close_active.png"));
  EXPECT_EQ(GameSettings::SelectedLanguage, 1);
}

TEST_F(GamePlaySettingsLayerTest, CloseCallsTheOwnerBeforeItClicks) {
  GamePlaySettingsLayer* panel = addPanel();
  // The click count is read inside the callback: 0 there and 1 afterwards means the owner is
  // called first and the sound follows.
  panel->closeCallback = [this] { journal.push_back("close after " + std::to_string(clicks())); };
  ASSERT_TRUE(platform::testing::tapPicture("options/btn_close_active.png"));
  EXPECT_EQ(journal, (std::vector<std::string>{"close after 0"}));
  EXPECT_EQ(clicks(), 1);
}

TEST_F(GamePlaySettingsLayerTest, MoreGamesOpensTheDevelopersAppsInEitherLanguage) {
  for (const int language : {0, 1}) {
    SCOPED_TRACE(language);
    GameSettings::SelectedLanguage = language;
    addPanel();
    // Calls to the host and to the audio engine add up over both passes, so they are cleared to
    // let each language expect exactly one of each.
    platform::HostBridge::shared().clearCalls();
    AudioEngine::shared().clearCalls();
    ASSERT_TRUE(platform::testing::tapPicture(language == 0
                                                  ? "settings/btn_more_games_active_vi.png"
                                                  : "settings/btn_more_games_active_en.png"));
    EXPECT_EQ(platform::HostBridge::shared().callCount("OpenDeveloperApps"), 1u);
    EXPECT_EQ(clicks(), 1);
    // Clears the scene so that the next pass finds only its own panel to tap.
    scene->removeAllChildren();
  }
}

}  // namespace
