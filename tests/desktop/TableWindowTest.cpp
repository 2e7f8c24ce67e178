// The table in the desktop window: a table mid-hand on screen, and a whole hand played by
// mouse clicks pushed through SDL's event queue, which must end exactly as the same hand
// played by taps injected into the dispatcher.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/GameSettings.h"
#include "platform/Director.h"
#include "platform/InputDispatcher.h"
#include "platform/RandomEngine.h"
#include "platform/RenderBackend.h"
#include "platform/Renderer.h"
#include "platform/UserDefault.h"
#include "platform/View.h"
#include "tests/desktop/HostDriver.h"
#include "tests/table/TableSceneTest.h"

namespace {

using desktop_testing::colourDistance;
using desktop_testing::HostDriver;
using platform::Director;
using platform::Node;
using platform::Vec2;

class DesktopTableThreaded : public TableSceneTest {
 protected:
  DesktopTableThreaded() {
    driver.open();
    drawing = platform::Renderer::shared().backend();
    Director::shared().view()->setDesignResolutionSize(1280, 768,
                                                       platform::ResolutionPolicy::FixedHeight);
  }

  // Frames run without drawing until a test looks (the shots draw the state afresh): the
  // software renderer would spend most of the test's time on frames no one sees.
  void drawEveryFrame(bool draw) {
    platform::Renderer::shared().setBackend(draw ? drawing : nullptr);
  }

  // Host frames, each once a move the table asked its worker for has been published.
  void runFrames(int count) {
    for (int i = 0; i < count; ++i) {
      ASSERT_TRUE(waitForWorker());
      driver.runFrames(1);
    }
  }
  template <typename Done>
  bool runUntil(Done done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) runFrames(1);
    return done();
  }
  // A new table (a settled player, the seeds of a first run) built and dealt, to the first
  // moment the human's fanned cards all lie still face up.
  void openDealtTable() {
    platform::UserDefault::install(std::make_unique<platform::UserDefault>());
    HostDriver::settleAPlayer(1000000);
    platform::RandomEngine::shared().seed(platform::RandomEngine::kDefaultSeed);
    GameState::g.seed(kPlayoutSeed);
    clock.setWallSeconds(platform::testing::ManualClock::kDefaultWallStart);
    clock.setSteadyMillis(0);
    runScene();
    ASSERT_TRUE(runUntil([&] { return scene->loadStage > GamePlayScene::kLoadStageCount; }, 600));
    ASSERT_TRUE(runUntil([&] { return scene->tablePhase == 4 && humanCardsAtRest(); }, 1200));
  }
  // The face picture of a card: a card view's own space has no size, its face has the card's.
  const Node& faceOf(int card) const { return *scene->cardViews[card]->getFaceSprite(); }
  bool humanCardsAtRest() const {
    if (scene->humanCards.size() != 13) return false;
    return std::all_of(scene->humanCards.begin(), scene->humanCards.end(), [&](int card) {
      const CutSprite& view = *scene->cardViews[card];
      return view.getCardState() == FaceUp && view.numberOfRunningActions() == 0;
    });
  }
  static Vec2 worldCentreOf(const Node& node) {
    const platform::Size size = node.contentSize();
    return node.convertToWorldSpace({size.width / 2, size.height / 2});
  }
  static bool covers(const Node& node, Vec2 world, float margin) {
    const Vec2 local = node.convertToNodeSpace(world);
    const platform::Size size = node.contentSize();
    return local.x >= -margin && local.y >= -margin && local.x <= size.width + margin &&
           local.y <= size.height + margin;
  }

  HostDriver driver{clock};
  platform::RenderBackend* drawing = nullptr;
};

TEST_F(DesktopTableThreaded, ATableMidHandDrawsEachHumanCardInsideItsRectangle) {
  drawEveryFrame(false);
  ASSERT_NO_FATAL_FAILURE(openDealtTable());
  drawEveryFrame(true);
  const std::vector<int> cards = scene->humanCards;
  // The cards in the order they are drawn: a later one covers an earlier one.
  std::map<const Node*, int> drawOrder;
  scene->visitInDrawOrder([&](Node& node) { drawOrder.emplace(&node, static_cast<int>(drawOrder.size())); });
  const auto shown = driver.shoot();
  std::set<std::uint32_t> colours(shown.pixels.begin(), shown.pixels.end());
  EXPECT_GT(colours.size(), 100u) << "a blank or flat frame";
  for (int card : cards) scene->cardViews[card]->setVisible(false);
  const auto without = driver.shoot();
  for (int card : cards) scene->cardViews[card]->setVisible(true);

  for (int card : cards) {
    const Node& view = faceOf(card);
    const platform::Size size = view.contentSize();
    int visible = 0;
    int differ = 0;
    for (float u = 0.05f; u < 1; u += 0.1f) {
      for (float v = 0.05f; v < 1; v += 0.1f) {
        const Vec2 world = view.convertToWorldSpace({u * size.width, v * size.height});
        const bool covered = std::any_of(cards.begin(), cards.end(), [&](int other) {
          const Node& above = faceOf(other);
          return drawOrder[&above] > drawOrder[&view] && covers(above, world, 2);
        });
        if (covered) continue;
        ++visible;
        differ += colourDistance(HostDriver::pixelAt(shown, world),
                                 HostDriver::pixelAt(without, world)) > 30;
      }
    }
    SCOPED_TRACE(card);
    EXPECT_GE(visible, 5);
    EXPECT_GT(differ, visible * 2 / 3);
  }
  // Away from the cards nothing changes.
  for (float x = 4; x < 1280; x += 16) {
    for (float y = 4; y < 768; y += 16) {
      const Vec2 world{x, y};
      if (std::any_of(cards.begin(), cards.end(),
                      [&](int card) { return covers(faceOf(card), world, 3); })) {
        continue;
      }
      ASSERT_EQ(HostDriver::pixelAt(shown, world), HostDriver::pixelAt(without, world))
          << x << ", " << y;
    }
  }
}

// How the player's presses reach the table.
enum class Input { SdlClicks, DispatcherTaps };

struct HandResult {
  std::string moves;
  BigInt money;
  std::vector<int> points;
  int humanPlays = 0;
  bool operator==(const HandResult&) const = default;
};

class WholeHandThreaded : public DesktopTableThreaded {
 protected:
  void press(Input input, Vec2 design) {
    if (input == Input::SdlClicks) {
      driver.click(design);
    } else {
      platform::InputDispatcher::shared().tap(design);
    }
    runFrames(1);
  }
  // A point of the card that no card above it covers, found with the table's own test.
  Vec2 pointOnCard(int card) const {
    const Node& view = faceOf(card);
    const platform::Size size = view.contentSize();
    for (float u = 0.1f; u < 1; u += 0.1f) {
      for (float v = 0.9f; v > 0; v -= 0.1f) {
        const Vec2 world = view.convertToWorldSpace({u * size.width, v * size.height});
        if (scene->touchedHumanCard(world) == card) return world;
      }
    }
    ADD_FAILURE() << "no point of card " << card << " takes a touch";
    return {};
  }
  std::vector<int> selection() const {
    std::vector<int> cards = scene->selectedCards;
    std::sort(cards.begin(), cards.end());
    return cards;
  }
  // The first legal move: the pass button for a pass, else its cards and the play button.
  void playHumanTurn(Input input, HandResult& result) {
    // The buttons slide in at the start of the turn.
    ASSERT_TRUE(runUntil([&] {
      return scene->playButton->numberOfRunningActions() == 0 &&
             scene->passButton->numberOfRunningActions() == 0;
    }, 120));
    std::vector<int> move = scene->gameState.getRandomMoveForCurrentPlayer();
    std::sort(move.begin(), move.end());
    if (move.empty()) {
      press(input, worldCentreOf(*scene->passButton));
      return;
    }
    // Touching a card pulls in the game's suggestion; the cards of the move are touched
    // until the play button takes the selection.
    for (int card : move) {
      if (scene->playButton->isEnabled()) break;
      const std::vector<int> selected = selection();
      if (!std::binary_search(selected.begin(), selected.end(), card)) {
        press(input, pointOnCard(card));
      }
    }
    ASSERT_TRUE(scene->playButton->isEnabled()) << "no playable selection";
    press(input, worldCentreOf(*scene->playButton));
    ++result.humanPlays;
  }
  HandResult playAHand(Input input) {
    HandResult result;
    openDealtTable();
    for (int frame = 0; frame < 20000 && !scene->gameState.isGameEnd(); ++frame) {
      if (scene->isHumanTurn()) {
        const std::size_t before = scene->gameState.turnHistories.size();
        playHumanTurn(input, result);
        if (testing::Test::HasFatalFailure()) return result;
        // The press made the move.
        EXPECT_TRUE(runUntil([&] {
          return scene->gameState.turnHistories.size() > before || scene->gameState.isGameEnd();
        }, 60));
      }
      runFrames(1);
    }
    EXPECT_TRUE(scene->gameState.isGameEnd());
    result.moves = scene->gameState.getTurnHistoriesStr();
    for (int seat = 0; seat < 4; ++seat) {
      result.points.push_back(scene->gameState.getPlayerEndGamePoint(seat) +
                              scene->gameState.getPlayerDeathCardPoint(seat));
    }
    // The results, the death cards and the reset that settles the wallet.
    EXPECT_TRUE(runUntil([&] { return scene->tablePhase == 1; }, 60 * 25));
    result.money = GameSettings::TotalHumanChip + GameSettings::MissingMoney;
    scene->GameEnd();
    return result;
  }
};

TEST_F(WholeHandThreaded, AHandPlayedByClicksEndsAsTheSameHandPlayedByTaps) {
  drawEveryFrame(false);
  const HandResult clicked = playAHand(Input::SdlClicks);
  ASSERT_FALSE(HasFatalFailure());
  const HandResult tapped = playAHand(Input::DispatcherTaps);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_GT(clicked.humanPlays, 0) << "the human played cards, not only passes";
  EXPECT_NE(clicked.money, BigInt(1000000)) << "the hand was settled";
  EXPECT_EQ(clicked.moves, tapped.moves);
  EXPECT_EQ(clicked.money, tapped.money);
  EXPECT_EQ(clicked.points, tapped.points);
  EXPECT_EQ(clicked.humanPlays, tapped.humanPlays);
}

}  // namespace
