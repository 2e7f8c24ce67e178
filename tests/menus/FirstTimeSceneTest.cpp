/*
 * Checks the panel where a new player sets a name and an avatar. Each test adds the panel to the
 * scene, works it through its menu buttons or its callbacks, and then compares three records:
 * GameSettings, the stored keys and a journal of the callbacks in the order they came. Closing is
 * the step that saves, whether by the close button or by OK.
 */
#include "menus/FirstTimeScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/GameSettings.h"
#include "platform/InputDispatcher.h"
#include "platform/Menu.h"
#include "platform/NodeSnapshot.h"
#include "tests/menus/ProfileTestScene.h"
#include "tests/support/SceneProbe.h"

namespace {

using menus_testing::ProfileTestScene;
using platform::Node;
using platform::RefPtr;
using platform::Vec2;

class FirstTimeSceneTest : public ProfileTestScene {
 protected:
  // Set up as the table does on the first visit: shown, seat 0, both callbacks bound.
  FirstTimeScene* addPanel() {
    // The scene keeps the panel after this function's own reference ends, so the returned pointer
    // is valid until the panel is removed.
    RefPtr<FirstTimeScene> panel = platform::makeRef<FirstTimeScene>();
    scene->addChild(panel, 2023);
    panel->SetWhoPlayer(0);
    // Writes seat and avatar as text, so one journal shows both callbacks and their order.
    panel->avatarChangeCallback = [this](int seat, int avatar) {
      journal.push_back("avatar " + std::to_string(seat) + " " + std::to_string(avatar));
    };
    panel->closeCallback = [this] { journal.push_back("close"); };
    return panel.get();
  }
  // The panel's own menu: close, left, right, edit, OK.
  static std::vector<Node*> menuItems(const FirstTimeScene& panel) {
    // Takes the first child of type "Menu" and returns its items in child order, so 0 is close, 3
    // is edit and 4 is OK. Without a menu the list is empty.
    for (const RefPtr<Node>& child : panel.children()) {
      if (child->typeName() == "Menu") {
        std::vector<Node*> items;
        for (const RefPtr<Node>& item : child->children()) items.push_back(item.get());
        return items;
      }
    }
    return {};
  }
  static void tapNode(const Node* node) {
    platform::InputDispatcher::shared().tap(worldPosition(node));
  }
};

TEST_F(FirstTimeSceneTest, LaysOutTheEditAndOkButtonsBelowTheCarousel) {
  FirstTimeScene* panel = addPanel();
  const std::vector<Node*> items = menuItems(*panel);
  // The tests pick buttons by position, so a changed item count has to stop this one before the
  // indexing.
  ASSERT_EQ(items.size(), 5u);
  // Background 900 x 600 at (640, 384): the edit button's baseline is 384 - 165 = 219;
  // edit 160 x 60 anchored at its bottom, OK 160 x 70.
  const Node* edit = items[3];
  const Node* ok = items[4];
  EXPECT_EQ(edit->pictureName(), "players/btn_edit_active_vi.png");
  EXPECT_EQ(ok->pictureName(), "mainmenu/btn_ok_active.png");
  struct Case {
    const char* what;
    const Node* node;
    Vec2 expected;
  };
  // Worked from the baseline 219: the edit button stands 900 / 4 = 225 right of the centre, OK at
  // 219 - 30 - 52.5 = 136.5, and the name field 1.075 * 300 = 322.5 right of its label, at x =
  // 565.
  const Case cases[] = {
      {"edit button, bottom centre", edit, {640 + 225, 219}},
      {"OK button", ok, {640, 219 - 30 - 0.75f * 70}},
      {"name label, lower-left corner", panel->getEnterNameSprite(), {242.5f, 219}},
      {"name field", panel->getPlayerNameTextField(), {242.5f + 1.075f * 300, 219}},
      {"title", panel->getTitleSprite(), {640, 624}},
      {"shown avatar", panel->getAvatarItems()[0].get(), {640, 565}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec2 at = worldPosition(c.node);
    EXPECT_NEAR(at.x, c.expected.x, 1e-3);
    EXPECT_NEAR(at.y, c.expected.y, 1e-3);
  }
  EXPECT_EQ(panel->getTitleSprite()->pictureName(), "players/first_time_settings_title_vi.png");
  const platform::NodeSnapshot snapshot = platform::testing::snapshotOfRunningScene();
  EXPECT_EQ(snapshot.topmostShowing("btn_granade_active.png"), nullptr) << "no throwables";
}

// Both ways out must behave alike: the close callback comes first, then the avatar is reported
// although it did not change, and the untouched name is written to the store.
TEST_F(FirstTimeSceneTest, DismissingWithoutTypingKeepsTheStoredName) {
  for (const int button : {0, 4}) {
    SCOPED_TRACE(button == 0 ? "close" : "OK");
    // Each pass starts with an empty journal, and the panel is removed at the end of it, so the
    // second button is judged on its own.
    journal.clear();
    GameSettings::PlayerNames[0] = "Player Human";
    FirstTimeScene* panel = addPanel();
    const int before = clicks();
    tapNode(menuItems(*panel)[button]);

    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(journal, (std::vector<std::string>{"close", "avatar 0 0"}));
    EXPECT_EQ(GameSettings::PlayerNames[0], "Player Human");
    EXPECT_EQ(store().getString("game_key_player_name_0"), "Player Human");
    EXPECT_EQ(clicks(), before + 1);
    panel->removeFromParent();
  }
}

// The field takes input only after the edit button is tapped, and its text turns green then.
TEST_F(FirstTimeSceneTest, TheEditButtonOpensTheKeyboardOnTheNameField) {
  FirstTimeScene* panel = addPanel();
  platform::TextField* field = panel->getPlayerNameTextField();
  EXPECT_FALSE(field->isAttached());
  tapNode(menuItems(*panel)[3]);
  EXPECT_EQ(clicks(), 1);
  ASSERT_TRUE(field->isAttached());
  EXPECT_EQ(field->textColor(), (platform::Color4B{0, 255, 0, 255}));

  // Clears the name already in the field; otherwise the typed text would be added to it.
  field->setString("");
  field->insertText("Hoa");
  // OK commits the typed name to the settings and to the store.
  tapNode(menuItems(*panel)[4]);
  EXPECT_EQ(GameSettings::PlayerNames[0], "Hoa");
  EXPECT_EQ(store().getString("game_key_player_name_0"), "Hoa");
}

TEST_F(FirstTimeSceneTest, TheChosenAvatarIsTheHumansAndIsSavedOnClose) {
  FirstTimeScene* panel = addPanel();
  // Two moves to the right bring avatar 2 to the middle, and the 0.3 s that follow let the
  // carousel move before the tap.
  panel->moveRightSelectItemCallback();
  panel->moveRightSelectItemCallback();
  step(0.3);
  // The tick takes effect at once, before any closing: the setting changes and the callback
  // reports it.
  tapNode(panel->getAvatarItems()[2]->checkToggle());
  EXPECT_EQ(GameSettings::PlayerAvatars[0], 2);
  panel->closeButtonCallback();
  // The avatar is reported twice, once for the tick and once more after the close callback.
  EXPECT_EQ(journal, (std::vector<std::string>{"avatar 0 2", "close", "avatar 0 2"}));
  // One avatar per seat, joined by "#": the first entry is seat 0, and the other three seats keep
  // theirs.
  EXPECT_EQ(store().getString("game_key_player_avatars"), "2#1#2#3");
}

}  // namespace
