/*
 * Follows a hand through the scene, from the code and deck chosen by the settings, through the
 * deal, the reveal and the plays laid on the table, to the end of a round. Some tests let the
 * staged table run by itself and stop at a phase; others hold the deal at phase 0 and call the
 * scene's callbacks directly. In both, stepped time lets the animations finish before positions
 * are compared. Card layouts contain random variation, so expected positions are computed again
 * from the same seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/GameHelper.h"
#include "foundation/GameSettings.h"
#include "platform/AudioEngine.h"
#include "platform/HostBridge.h"
#include "platform/RandomEngine.h"
#include "rules/CardHelper.h"
#include "tests/support/GameStateFixtures.h"
#include "tests/table/TableSceneTest.h"

using platform::Vec2;

namespace {

// Layout angles are in radians and sprite rotations in degrees; this is 180 divided by pi.
constexpr float kRadiansToDegrees = 57.29578f;

void expectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
}

class GamePlaySceneHandCycleThreaded : public TableSceneTest {
 protected:
  // A table whose set-up has run, with the deal held back (phase 0) so that a test lays
  // plays on it by hand.
  void runQuietTable() {
    runScene();
    runSetUp();
    // Phase 0 comes after the set-up, which has by then made the views and panels the tests use.
    scene->tablePhase = 0;
  }

  CutSprite& view(int card) { return *scene->cardViews[card]; }

  // The layouts DoInterfaceMoveCard draws, from the same random state it starts with.
  struct Layouts {
    std::vector<PositonAndAngle> previous;
    std::vector<PositonAndAngle> latest;
  };
  // Reseeds the shared engine and repeats the scene's two layout calls. The order must match the
  // scene's, previous play first, because each call uses up draws that shift the next.
  Layouts layoutsFrom(std::uint32_t seed, int previousCount, int latestCount) {
    platform::RandomEngine::shared().seed(seed);
    const Vec2 c = scene->tableCentre;
    const float cw = scene->cardSize.width;
    const float ch = scene->cardSize.height;
    const float iw = scene->innerTableSize.width;
    Layouts layouts;
    // With no earlier play there is no first layout; computing one anyway could use draws and move
    // the latest cards' expected places.
    if (previousCount > 0)
      layouts.previous = GameHelper::getLinePosAngle({c.x, c.y + 0.3f * ch}, 0.45f * cw,
                                                     iw - 0.6f * cw, previousCount);
    layouts.latest = GameHelper::getLinePosAngle({c.x, c.y - 0.12f * ch}, 0.6f * cw, iw - 0.8f * cw,
                                                 latestCount);
    return layouts;
  }

  // Lays seat's play from a seeded random state and returns the layouts it used.
  Layouts lay(int seat, std::vector<int> cards, std::uint32_t seed) {
    // Both counts are taken before the call, which replaces the table's cards and takes over the
    // vector passed in.
    const int previousCount = static_cast<int>(scene->tableCards.size());
    const int latestCount = static_cast<int>(cards.size());
    platform::RandomEngine::shared().seed(seed);
    scene->DoInterfaceMoveCard(seat, std::move(cards));
    return layoutsFrom(seed, previousCount, latestCount);
  }

  std::size_t sounds(const char* path) { return platform::AudioEngine::shared().effectCount(path); }
};

// ---- A new hand from the settings.

struct GameCodeCase {
  // The two settings are the input and the other three fields the expected result. At table mode 0
  // the modes 0, 1 and 2 give the codes 1, 5 and 3; at table modes 1 and 2 each code is one
  // higher. Odd codes seat four players and even codes two.
  int favoriteGameMode;
  int favoriteTableMode;
  int gameMode;
  int deckMode;
  int jackpotDivisor;
};

class GamePlaySceneGameCodeThreaded : public TableSceneTest,
                                      public ::testing::WithParamInterface<GameCodeCase> {};

TEST_P(GamePlaySceneGameCodeThreaded, ANewHandTakesItsCodeDeckAndJackpotShareFromTheSettings) {
  const GameCodeCase& c = GetParam();
  // The scene is created but not run, so InitNewGame is called just once here, after the settings
  // are in place.
  scene = GamePlayScene::createScene();
  ASSERT_TRUE(scene);
  scene->gameMode = 3;  // what an unknown mode keeps
  GameSettings::FavoriteGameMode = c.favoriteGameMode;
  GameSettings::FavoriteTableMode = c.favoriteTableMode;
  scene->InitNewGame();
  EXPECT_EQ(scene->gameMode, c.gameMode);
  EXPECT_EQ(scene->gameState.gameMode, c.gameMode);
  EXPECT_EQ(scene->deckMode, c.deckMode);
  EXPECT_EQ(scene->jackpotDivisor, c.jackpotDivisor);
  EXPECT_EQ(scene->humanDealtCount, 0);
  // The human's cards start in the reveal order, not in the order of the finished fan.
  EXPECT_EQ(scene->humanCards, scene->gameState.sortPlayerCardsForFlip(0));
  ASSERT_EQ(scene->humanCards.size(), 13u);
  // Card 12 is the first 6, since 12 / 4 = 3 ranks lie below it. Just seats 0 and 2 are checked
  // because the rows with this deck are two-seat games.
  if (c.deckMode == 1) {
    for (int seat : {0, 2})
      for (int card : scene->gameState.getPlayerCards(seat)) EXPECT_GE(card, 12);  // no 3, 4, 5
  }
  const bool twoSeats = c.gameMode % 2 == 0;
  EXPECT_EQ(scene->gameState.getPlayerCards(1).empty(), twoSeats);
}

INSTANTIATE_TEST_SUITE_P(Settings, GamePlaySceneGameCodeThreaded,
                         ::testing::Values(GameCodeCase{0, 0, 1, 0, 4}, GameCodeCase{1, 0, 5, 0, 4},
                                           GameCodeCase{2, 0, 3, 0, 4}, GameCodeCase{0, 1, 2, 0, 8},
                                           GameCodeCase{1, 1, 6, 0, 8}, GameCodeCase{2, 1, 4, 0, 8},
                                           GameCodeCase{2, 2, 4, 1, 8}, GameCodeCase{0, 2, 2, 1, 8},
                                           // An unknown mode keeps the code of the last hand.
                                           GameCodeCase{7, 0, 3, 0, 4}),
                         [](const ::testing::TestParamInfo<GameCodeCase>& info) {
                           // The pair of settings makes the name, so each pair may appear once in
                           // the list; GoogleTest requires unique names.
                           return "Mode" + std::to_string(info.param.favoriteGameMode) + "Table" +
                                  std::to_string(info.param.favoriteTableMode);
                         });

// ---- The deal, the reveal and the start of play.

TEST_F(GamePlaySceneHandCycleThreaded, TheHumansThirteenthCardFansTheHandFaceDown) {
  runScene();
  runSetUp();
  ASSERT_TRUE(stepUntil([&] { return scene->tablePhase == 2; }));
  ASSERT_EQ(scene->humanFanLayout.size(), 13u);
  // The slots are asked for again because the expected fan is the one for a full hand of 13.
  std::vector<PositonAndAngle> fan = scene->humanFanSlots(13);
  for (int i = 0; i < 13; ++i) {
    SCOPED_TRACE(i);
    const CutSprite& card = view(scene->humanCards[i]);
    EXPECT_TRUE(card.isVisible());
    EXPECT_EQ(card.getCardState(), FaceDown);
    // The z order rises from left to right, so each card overlaps the one before it.
    EXPECT_EQ(card.localZOrder(), 104 + i);
    EXPECT_FLOAT_EQ(card.scale(), 1.0f);
    EXPECT_EQ(card.opacity(), 255);
    expectNear(card.position(), fan[i].position);
    EXPECT_NEAR(card.rotation(), fan[i].angle * kRadiansToDegrees, 1e-3);
  }
  int hidden = 0;
  for (const auto& card : scene->cardViews) hidden += card->isVisible() ? 0 : 1;
  // The computer seats' 39 cards are shown as backs on their panels, so their own views are
  // hidden.
  EXPECT_EQ(hidden, 52 - 13);
  // The dealt hand is saved at the start of the next tick.
  EXPECT_FALSE(store().getBool("game_key_have_save_data", false));
  stepFrames(1);
  EXPECT_TRUE(store().getBool("game_key_have_save_data", false));

  // The computer seats' last cards arrive within half a second; the reveal has begun.
  stepSeconds(0.5);
  for (int seat = 1; seat < 4; ++seat) EXPECT_EQ(scene->seatPanels[seat]->getDealtCount(), 13);
  // The cards turn 0.025 s apart, so 12 of them are face up after 0.3 s. The thirteenth turns with
  // a slower flip and is caught midway at 0.5 s.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(view(scene->humanCards[i]).getCardState(), FaceUp);
  EXPECT_EQ(view(scene->humanCards[12]).getCardState(), Flipping);
}

TEST_F(GamePlaySceneHandCycleThreaded, ATableThatIsLeavingLeavesAtTheEndOfTheDealWithoutSaving) {
  runQuietTable();
  scene->leaving = true;
  // With 12 cards counted, the callback below stands for the thirteenth and ends the deal.
  scene->humanDealtCount = 12;
  scene->dealcardtoPlayerCallback(0);
  EXPECT_EQ(scene->tablePhase, 2);
  EXPECT_TRUE(platform::Director::shared().isSceneChangePending());
  // An ordinary deal is saved on the tick after it ends, so one frame is needed to show that no
  // save follows here.
  stepFrames(1);
  EXPECT_FALSE(store().getBool("game_key_have_save_data", false));
}

TEST_F(GamePlaySceneHandCycleThreaded, TheRevealEndsInTheSortedFanAndPlayBegins) {
  GameSettings::DoubleChipCount = -1;
  runScene();
  runSetUp();
  platform::HostBridge::shared().clearCalls();
  ASSERT_TRUE(stepUntil([&] { return scene->tablePhase == 2; }));
  // Copied now, because the scene reorders its own list when the hand is laid again.
  const std::vector<int> revealOrder = scene->humanCards;
  EXPECT_EQ(revealOrder, scene->gameState.sortPlayerCardsForFlip(0));
  // Raised by hand so that its fall marks the moment the last card's flip has ended.
  scene->beforeHandStart = true;
  // The flip ends; the flipped card moves to the fan's right end, then the hand is re-laid.
  ASSERT_TRUE(stepUntil([&] { return !scene->beforeHandStart; }));
  const int flipped = revealOrder.back();
  EXPECT_EQ(view(flipped).getCardState(), FaceUp);
  EXPECT_EQ(platform::HostBridge::shared().callCount("HideBannerAds"), 1u);
  // The flipped card takes 0.25 s to reach the right end of the fan; two spare frames cover
  // rounding.
  stepSeconds(0.25 + 2 * kFrame);
  const std::vector<int> ascending = scene->gameState.getPlayerCards(0);
  // The scene's list has changed from the reveal order to the sorted hand, and the fan is laid in
  // that new order.
  EXPECT_EQ(scene->humanCards, ascending);
  EXPECT_EQ(scene->tablePhase, 2);  // play begins 0.25 s after the re-lay

  // The cards slide into place in 0.15 s, which is finished before play begins at 0.25 s.
  stepSeconds(0.15 + 2 * kFrame);
  const std::vector<PositonAndAngle> fan = scene->humanFanSlots(13);
  for (int j = 0; j < 13; ++j) {
    SCOPED_TRACE(j);
    const CutSprite& card = view(ascending[j]);
    expectNear(card.position(), fan[j].position);
    EXPECT_NEAR(card.rotation(), fan[j].angle * kRadiansToDegrees, 1e-3);
    EXPECT_EQ(card.localZOrder(), 104 + j);
  }

  ASSERT_TRUE(stepUntil([&] { return scene->tablePhase == 4; }, 30));
  EXPECT_EQ(platform::HostBridge::shared().callCount("LoadInterstitialAds"), 1u);
  EXPECT_TRUE(scene->sortButton->isEnabled());
  EXPECT_TRUE(scene->sortButton->isVisible());
  stepSeconds(0.25 + 2 * kFrame);
  EXPECT_FLOAT_EQ(scene->sortButton->scale(), 1.0f);
}

TEST_F(GamePlaySceneHandCycleThreaded, SmartSortModeReLaysTheRevealedHandInTheSmartOrder) {
  // Set before the scene runs so that the fan laid after the reveal already uses the smart order.
  GameSettings::SortMode = 1;
  runScene();
  runSetUp();
  ASSERT_TRUE(stepUntil([&] { return scene->tablePhase == 4; }));
  // Read at the same moment as the fan it is compared with.
  const std::vector<int> hand = scene->gameState.getPlayerCards(0);
  // The hand may have changed by a play of the human's; compare with what the fan shows.
  EXPECT_EQ(scene->humanCards, CardHelper::sharedCardHelper()->SmartSortCards(hand));
}

TEST_F(GamePlaySceneHandCycleThreaded, TheRevealEndsAnOpenDoubleChipOffer) {
  runScene();
  runSetUp();
  // The offer is opened by hand, as no earlier hand has been played to bring it up.
  scene->doubleChipButton->setVisible(true);
  scene->doubleChipButton->setEnabled(true);
  ASSERT_TRUE(stepUntil([&] { return scene->tablePhase == 2; }));
  // Twelve cards turning 0.025 s apart take 0.3 s; two frames are added for rounding.
  stepSeconds(12 * 0.025 + 2 * kFrame);
  // The button stops taking presses at once but stays visible while it shrinks to nothing over the
  // next 0.25 s.
  EXPECT_FALSE(scene->doubleChipButton->isEnabled());
  EXPECT_TRUE(scene->doubleChipButton->isVisible());
  stepSeconds(0.25 + kFrame);
  EXPECT_FLOAT_EQ(scene->doubleChipButton->scale(), 0.0f);
}

TEST_F(GamePlaySceneHandCycleThreaded, AnInstantWinStopsTheHandFromStarting) {
  runQuietTable();
  // Seat 2 holds the four 2s (and six pairs); the other hands hold no instant-win pattern.
  gamefixtures::HandSetup setup;
  setup.gameMode = 3;
  // Thirteen cards: four 3s, four 4s, one 5 and four 2s. Each set of four counts as two pairs,
  // which gives the six.
  setup.hands[2] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 48, 49, 50, 51};
  const int others[3] = {0, 1, 3};
  // The other 39 cards go round in turn, 9 to seat 0, 10 to seat 1 and 11 to seat 3, so each of
  // those seats gets 13.
  for (int card = 9; card < 48; ++card) setup.hands[others[(card - 9) % 3]].push_back(card);
  setup.currentSeat = 0;
  scene->gameState = gamefixtures::makeHand(setup);
  std::vector<int> winners;
  // Replacing the event keeps the scene's own reaction to a win out of the test; the seat is just
  // recorded.
  scene->gameState.luckyWinEvent = [&](int seat, std::vector<int>) { winners.push_back(seat); };
  scene->tablePhase = 2;
  platform::HostBridge::shared().clearCalls();
  scene->handBeginCallback();
  EXPECT_EQ(winners, (std::vector<int>{2}));
  EXPECT_EQ(scene->tablePhase, 2);
  EXPECT_FALSE(scene->sortButton->isEnabled());
  // The advertisement is requested even though play does not begin.
  EXPECT_EQ(platform::HostBridge::shared().callCount("LoadInterstitialAds"), 1u);
}

TEST_F(GamePlaySceneHandCycleThreaded, AHandBeginningWithAComputerSeatAsksTheWorker) {
  runQuietTable();
  scene->gameState = gamefixtures::dealHand(3, kDealSeed);
  // Overrides whoever the deal put first, so that a computer seat opens and the worker is needed.
  scene->gameState.currentPlayerTurn = 1;
  // A countdown that has run out is what lets the start of the hand set it back to 180 s.
  scene->interstitialCountdown = -1;
  scene->handBeginCallback();
  EXPECT_EQ(scene->tablePhase, 4);
  EXPECT_FLOAT_EQ(scene->interstitialCountdown, 180.0f);
  EXPECT_TRUE(scene->seatPanels[1]->getActiveSprite()->isVisible());
  ASSERT_TRUE(waitForWorker());
  EXPECT_TRUE(scene->moveReady.load());
}

// ---- Plays laid on the table.

TEST_F(GamePlaySceneHandCycleThreaded, AComputerPlayFadesInFromItsSeatAndJumpsToTheTable) {
  runQuietTable();
  const GamePlayPlayer& seat = *scene->seatPanels[1];
  // Seed 11 fixes the layout, and the returned copy holds the places where the two cards must
  // land.
  const Layouts layouts = lay(1, {0, 1}, 11);
  EXPECT_EQ(scene->tableCards, (std::vector<int>{0, 1}));
  EXPECT_TRUE(scene->previousTableCards.empty());
  EXPECT_FALSE(scene->tableEffectDone);
  EXPECT_EQ(sounds("Sounds/card_throw.wav"), 1u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const CutSprite& card = view(i);
    expectNear(card.position(), seat.position());
    // A computer's card starts transparent at the panel and at the panel's card scale, then
    // becomes opaque on its way.
    EXPECT_EQ(card.opacity(), 0);
    EXPECT_FLOAT_EQ(card.scale(), seat.getCardScaleFactor());
    EXPECT_EQ(card.getCardState(), FaceUp);
    EXPECT_TRUE(card.isVisible());
    // The numbers are set so that the last card is at 200: two cards get 199 and 200, and a single
    // card gets 200.
    EXPECT_EQ(card.localZOrder(), 199 + i);  // the last card on top
  }
  stepSeconds(scene->cardMoveTime + 2 * kFrame);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const CutSprite& card = view(i);
    expectNear(card.position(), layouts.latest[i].position);
    EXPECT_EQ(card.opacity(), 255);
    EXPECT_FLOAT_EQ(card.scale(), 0.8f);
    EXPECT_NEAR(card.rotation(), layouts.latest[i].angle * kRadiansToDegrees, 1e-3);
  }
}

TEST_F(GamePlaySceneHandCycleThreaded, TheHumansPlayLeavesTheFanFromWhereItsCardsLie) {
  runQuietTable();
  const Vec2 inFan{400, 120};
  // The deal was held back, so the card is put where a fan would have left it.
  view(20).setPosition(inFan);
  view(20).setRotation(10);
  view(20).setVisible(true);
  lay(0, {20}, 5);
  // Unlike a computer's play, the human's starts where the card lies, opaque and at full scale,
  // with no jump to the panel.
  expectNear(view(20).position(), inFan);
  EXPECT_EQ(view(20).opacity(), 255);
  EXPECT_FLOAT_EQ(view(20).scale(), 1.0f);
  stepSeconds(scene->cardMoveTime + 2 * kFrame);
  EXPECT_FLOAT_EQ(view(20).scale(), 0.8f);
  EXPECT_EQ(view(20).localZOrder(), 200);
}

TEST_F(GamePlaySceneHandCycleThreaded, ANewPlayPushesTheLastOneBackAndTheOneBeforeOffTheTable) {
  runQuietTable();
  lay(1, {0, 1}, 11);
  stepSeconds(scene->cardMoveTime + 2 * kFrame);

  // The returned layouts include new places for the two cards already lying there, computed for
  // the earlier play.
  const Layouts second = lay(2, {40}, 12);
  EXPECT_EQ(scene->previousTableCards, (std::vector<int>{0, 1}));
  EXPECT_EQ(scene->tableCards, (std::vector<int>{40}));
  // The earlier play drops to z 150 and up, below the newest one, which ends at 200.
  EXPECT_EQ(view(0).localZOrder(), 150);
  EXPECT_EQ(view(1).localZOrder(), 151);
  stepSeconds(scene->cardMoveTime + 2 * kFrame);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    expectNear(view(i).position(), second.previous[i].position);
    EXPECT_FLOAT_EQ(view(i).scale(), 0.6f);
    // The darker tint goes with the smaller scale to set the beaten play apart from the current
    // one.
    EXPECT_EQ(view(i).getFaceSprite()->color(), (platform::Color3B{186, 186, 186}));
  }

  // Two plays are kept at most: card 40 becomes the previous play, and cards 0 and 1 fade out in
  // 0.25 s.
  lay(3, {44}, 13);
  EXPECT_EQ(scene->previousTableCards, (std::vector<int>{40}));
  stepSeconds(0.25 + 2 * kFrame);
  EXPECT_EQ(view(0).opacity(), 0);
  EXPECT_EQ(view(1).opacity(), 0);
  EXPECT_EQ(view(40).opacity(), 255);

  // A pass lays nothing.
  platform::AudioEngine::shared().clearCalls();
  // An empty play must not shift the table, or a pass would push the cards to be beaten into the
  // background.
  scene->DoInterfaceMoveCard(1, {});
  EXPECT_EQ(scene->tableCards, (std::vector<int>{44}));
  EXPECT_EQ(scene->previousTableCards, (std::vector<int>{40}));
  EXPECT_EQ(sounds("Sounds/card_throw.wav"), 0u);
}

TEST_F(GamePlaySceneHandCycleThreaded, ACardCutByTheBladeStaysWhereItLies) {
  runQuietTable();
  lay(1, {8, 9}, 3);
  stepSeconds(scene->cardMoveTime + 2 * kFrame);
  CutSprite& cut = view(8);
  // Returning true accepts the cut, so the card is really clipped by the stroke below.
  cut.cutCallback = [](CutSprite*, int) { return true; };
  cut.BladeMove({-80, 10}, {80, -10});
  ASSERT_TRUE(cut.IsDoClipped());
  const Vec2 where = cut.position();
  const int z = cut.localZOrder();

  const Layouts next = lay(2, {36}, 4);
  stepSeconds(scene->cardMoveTime + 2 * kFrame);
  expectNear(cut.position(), where);
  EXPECT_EQ(cut.localZOrder(), z);
  // Card 9 keeps the second place of the layout, although card 8, which owns the first, does not
  // move into it.
  expectNear(view(9).position(), next.previous[1].position);
  EXPECT_FLOAT_EQ(view(9).scale(), 0.6f);
}

TEST_F(GamePlaySceneHandCycleThreaded, PlaySoundsFollowTheEffectsSetting) {
  GameSettings::EnableEffects = false;
  runQuietTable();
  lay(1, {0}, 1);
  EXPECT_EQ(sounds("Sounds/card_throw.wav"), 0u);
  // The setting is read at each play, so changing it takes effect without building the table
  // again.
  GameSettings::EnableEffects = true;
  lay(2, {4}, 1);
  EXPECT_EQ(sounds("Sounds/card_throw.wav"), 1u);
}

// ---- The end of a round.

TEST_F(GamePlaySceneHandCycleThreaded, ARoundEndCleansTheTableAtOnceWhenItsEffectHasRun) {
  runQuietTable();
  lay(1, {0, 1}, 1);
  lay(2, {4, 5}, 2);
  // Set by hand, because the test does not wait for the cards to land and run their effect.
  scene->tableEffectDone = true;
  scene->passLabel->setVisible(true);
  scene->passLabel->setScale(1);
  // The lists are emptied within this call, while the views take another 0.25 s to fade and the
  // pass label to shrink.
  scene->onGameNewTurn();
  EXPECT_TRUE(scene->tableCards.empty());
  EXPECT_TRUE(scene->previousTableCards.empty());
  for (const auto& panel : scene->seatPanels) EXPECT_TRUE(panel->isNewRound());
  stepSeconds(0.25 + 2 * kFrame);
  for (int card : {0, 1, 4, 5}) EXPECT_EQ(view(card).opacity(), 0) << card;
  EXPECT_FLOAT_EQ(scene->passLabel->scale(), 0.0f);
}

TEST_F(GamePlaySceneHandCycleThreaded, ARoundEndWaitsASecondForTheLatestPlaysEffect) {
  runQuietTable();
  lay(1, {0, 1}, 1);
  // The latest play's effect is still to come, so cleaning now would take its cards away first.
  scene->tableEffectDone = false;
  scene->onGameNewTurn();
  EXPECT_EQ(scene->tableCards, (std::vector<int>{0, 1}));
  // Stops two frames short of the second; the three frames that follow pass it by one.
  stepSeconds(1.0 - 2 * kFrame);
  EXPECT_EQ(scene->tableCards, (std::vector<int>{0, 1}));
  stepSeconds(3 * kFrame);
  EXPECT_TRUE(scene->tableCards.empty());
}

// A hand whose round passer is closing: winner's play, then that many passes in the log.
GameState roundClosedBy(int passer, int winner, int passes) {
  gamefixtures::HandSetup setup;
  setup.hands = {{{10, 14, 19}, {11, 15, 20}, {12, 16, 21}, {13, 17, 22}}};
  setup.currentSeat = passer;
  setup.turns.push_back(Turn{{5}, winner});
  for (int i = 0; i < passes; ++i) setup.turns.push_back(Turn{{}, (winner + 1 + i) % 4});
  return gamefixtures::makeHand(setup);
}

TEST_F(GamePlaySceneHandCycleThreaded, TheHumanClosingARoundOnlyEverThrowsAnEggOrATomato) {
  runQuietTable();
  // Eight seeds vary the draws, so the outcome does not rest on one lucky pick.
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    // A throw from the last round of the loop still occupies the slot and would block the next
    // one.
    scene->activeThrow = -1;
    platform::RandomEngine::shared().seed(seed);
    scene->gameState = roundClosedBy(0, 2, 1);
    scene->tableEffectDone = true;
    scene->onGameNewTurn();
    EXPECT_NE(scene->activeThrow, -1);
  }
  // The pools are not merely idle but empty: no weapon was even created for the human.
  EXPECT_TRUE(scene->rocketPool.empty());
  EXPECT_TRUE(scene->gunPool.empty());
  EXPECT_TRUE(scene->grenadePool.empty());
}

TEST_F(GamePlaySceneHandCycleThreaded, AComputerClosingARoundMayBuyAWeaponAgainstTheWinner) {
  runQuietTable();
  scene->gameState = roundClosedBy(3, 1, 1);
  scene->tableEffectDone = true;
  const BigInt before = scene->seatPanels[3]->getChips();
  // Two draws are enough, as a closing seat has no draw for whether to attack, unlike a strong
  // combination that beats another.
  platform::RandomEngine::shared().script({0, 0});  // a weapon, the rocket
  scene->onGameNewTurn();
  // The size is asserted first so that the element access below cannot run past an empty pool.
  ASSERT_EQ(scene->rocketPool.size(), 1u);
  EXPECT_TRUE(scene->rocketPool[0]->IsInUse());
  EXPECT_EQ(scene->activeThrow, -1);
  stepSeconds(1.0 + 2 * kFrame);
  EXPECT_EQ(scene->seatPanels[3]->getChips(), before - BigInt(50000));
}

TEST_F(GamePlaySceneHandCycleThreaded, ARoundWithoutASingleClosingPassThrowsNothing) {
  runQuietTable();
  scene->gameState = roundClosedBy(0, 2, 2);
  // Confirms the premise: after two passes no single seat counts as the last active one, so there
  // is nobody to attack and the round ends quietly.
  ASSERT_EQ(scene->gameState.getLastActivePlayerTurn(), -1);
  scene->tableEffectDone = true;
  scene->onGameNewTurn();
  EXPECT_EQ(scene->activeThrow, -1);
  EXPECT_TRUE(scene->rocketPool.empty() && scene->gunPool.empty() && scene->grenadePool.empty());
}

}  // namespace
