#include <gtest/gtest.h>

#include <cstdint>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "foundation/GameSettings.h"
#include "platform/AudioEngine.h"
#include "platform/SpriteFrameCache.h"
#include "tests/table/TableShellTest.h"

namespace {

using platform::RefPtr;
using platform::Vec2;

class GamePlaySceneFrameLoopThreaded : public TableShellTest {
 protected:
  // The sheets are loaded first because the sprites made later are named by frames, such as
  // card_0_12.png, that must already be in the cache.
  GamePlaySceneFrameLoopThreaded() {
    for (const char* sheet :
         {"cards/card_0.plist", "cardbacks/card_back.plist", "gamestate/gamestate.plist",
          "morechip/morechip.plist", "surrender/surrender.plist"}) {
      platform::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
    }
    runScene();
  }

  RefPtr<CutSprite> addCardView(int card, Vec2 at) {
    // The list gets all 52 places at once so that a card's number can be its index; places not yet
    // filled hold null.
    if (scene->cardViews.empty()) scene->cardViews.resize(52);
    // Every view gets the same face, since these tests tell cards apart by index and not by
    // picture.
    RefPtr<CutSprite> view = platform::makeRef<CutSprite>("card_0_12.png", "card_back_0.png");
    view->setPosition(at);
    scene->addChild(view, 1);
    scene->cardViews[card] = view;
    return view;
  }

  // Panels are appended in seat order so that a panel's index is its seat. A second call would
  // append four more, which is why playHand checks for an empty list first.
  void addSeatPanels() {
    const Vec2 places[] = {{640, 80}, {1180, 384}, {640, 700}, {100, 384}};
    for (int seat = 0; seat < 4; ++seat) {
      Player record;
      record.seatIndex = seat;
      auto panel = platform::makeRef<GamePlayPlayer>(record, BigInt(1000000),
                                                     "seat " + std::to_string(seat), -1);
      panel->setPosition(places[seat]);
      scene->addChild(panel, 1);
      scene->seatPanels.push_back(panel);
    }
  }

  // A seeded first hand about to be dealt from the 52-card pile, with the human's fan
  // slots 50 apart from x 300 (stored reversed: the last slot is the leftmost).
  void startDeal(std::uint32_t seed) {
    scene->gameState = gamefixtures::dealHand(3, seed);
    scene->tablePhase = 1;
    // The count also names the next view: dealing lowers it to 51, and view 51 is the card that
    // flies.
    scene->dealPileCount = 52;
    for (int i = 0; i < 52; ++i) addCardView(i, {640, 384});
    addSeatPanels();
    // Slot 0 lies at 300 + 50 x 12 = 900 and slot 12 at 300.
    for (int slot = 0; slot < 13; ++slot)
      scene->humanFanLayout.push_back({{300.0f + 50.0f * (12 - slot), 100.0f}, 0.0f});
  }

  // A hand in play with a card view for every card and a panel for every seat, as the
  // staged set-up leaves them.
  void playHand(int toMove) {
    putHand(smallHand(toMove));
    // Some tests call this repeatedly on one scene, so views and panels are made just the first
    // time while the hand is laid anew.
    if (scene->cardViews.empty())
      for (int i = 0; i < 52; ++i) addCardView(i, {640, 384});
    if (scene->seatPanels.empty()) addSeatPanels();
    scene->tablePhase = 4;
  }

  // Steps one frame of dt seconds; the manual clock stays put.
  void frame(double dt) { platform::Director::shared().step(dt); }

  // The stored double-chip state; 99 while none was saved.
  int storedDoubleChip() { return store().getInt("game_key_double_chip", 99); }
};

TEST_F(GamePlaySceneFrameLoopThreaded, TimersCountDownEveryFrameFromTheFirst) {
  // With a step of 0.25 s a running timer may pass below 0, as 0.1 becomes -0.15. On the following
  // frame the bonus timer is set to 0, while the other two stay at -0.15.
  const struct {
    const char* name;
    float bonusBefore, bonusAfter;
    float adsBefore, adsAfter;
    float interstitialBefore, interstitialAfter;
  } cases[] = {
      {"running", 10.0f, 9.75f, 5.0f, 4.75f, 180.0f, 179.75f},
      {"nearly out: may end below 0", 0.1f, -0.15f, 0.1f, -0.15f, 0.1f, -0.15f},
      {"out", -0.15f, 0.0f, -0.15f, -0.15f, -0.15f, -0.15f},
      {"exactly 0", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameSettings::BonusChestRemainTime = c.bonusBefore;
    GameSettings::RewardedAdsDelayTime = c.adsBefore;
    scene->interstitialCountdown = c.interstitialBefore;
    frame(0.25);
    EXPECT_FLOAT_EQ(GameSettings::BonusChestRemainTime, c.bonusAfter);
    EXPECT_FLOAT_EQ(GameSettings::RewardedAdsDelayTime, c.adsAfter);
    EXPECT_FLOAT_EQ(scene->interstitialCountdown, c.interstitialAfter);
  }
}

TEST_F(GamePlaySceneFrameLoopThreaded, AWatchedVideoDoublesTheComingOrTheNextHand) {
  // A reward that comes before the hand starts stores 0, which doubles the coming hand; one that
  // comes later stores 1, for the hand after it. The reward is then cleared, so a later frame
  // cannot count it again.
  const struct {
    bool beforeHandStart;
    int doubleChip;
  } cases[] = {{true, 0}, {false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.beforeHandStart);
    GameSettings::DoubleChipCount = -1;
    GameSettings::RewardedChip = BigInt(5000);
    scene->beforeHandStart = c.beforeHandStart;
    frame(1.0 / 60);
    EXPECT_EQ(GameSettings::DoubleChipCount, c.doubleChip);
    EXPECT_EQ(GameSettings::RewardedChip, BigInt(0));
    EXPECT_EQ(storedDoubleChip(), c.doubleChip);
  }
}

TEST_F(GamePlaySceneFrameLoopThreaded, WithoutAWatchedVideoNothingChangesOrIsSaved) {
  // Just a reward above 0 counts: neither 0 nor -5 is cleared, applied or saved.
  for (const BigInt& reward : {BigInt(0), BigInt(-5)}) {
    GameSettings::DoubleChipCount = -1;
    GameSettings::RewardedChip = reward;
    frame(1.0 / 60);
    EXPECT_EQ(GameSettings::DoubleChipCount, -1);
    EXPECT_EQ(GameSettings::RewardedChip, reward);
    // The fallback 99 tells "not saved" apart from a saved -1.
    EXPECT_EQ(storedDoubleChip(), 99);
  }
}

TEST_F(GamePlaySceneFrameLoopThreaded, OnlyTheCardsOfTheLatestPlayReceiveTheBladeTouch) {
  scene->blade = platform::makeRef<BasicBlade>("blade_0.png");
  RefPtr<CutSprite> played = addCardView(5, {400, 300});
  RefPtr<CutSprite> alsoPlayed = addCardView(9, {600, 300});
  RefPtr<CutSprite> inHand = addCardView(20, {400, 100});
  scene->tableCards = {5, 9};
  platform::Touch finger(0, {300, 310});
  finger.moveTo({340, 312});
  // The touch state is set by hand in place of a real finger; the next frame passes it on.
  scene->blade->touchState = {finger, TouchState::kMoved};

  frame(1.0 / 60);
  EXPECT_TRUE(played->isTracking());
  // This card lies well away from the stroke, which ends at x 340. Tracking therefore means that
  // the card received the touch, not that it was hit.
  EXPECT_TRUE(alsoPlayed->isTracking());
  EXPECT_FALSE(inHand->isTracking());
}

TEST_F(GamePlaySceneFrameLoopThreaded, ATouchThatClearsThePlayReachesNoMoreOfItsCards) {
  // A cut refused because nothing beats the table passes for the human; when that pass
  // closes the round the table is cleaned inside the hand-off. The cards that were lying
  // there get no more of the touch.
  scene->blade = platform::makeRef<BasicBlade>("blade_0.png");
  RefPtr<CutSprite> first = addCardView(5, {400, 300});
  RefPtr<CutSprite> second = addCardView(9, {800, 300});
  // The second card is left out of the play for now, so it cannot be tracking before the touch
  // that matters.
  scene->tableCards = {5};
  platform::Touch finger(0, {250, 310});
  finger.moveTo({260, 310});
  scene->blade->touchState = {finger, TouchState::kMoved};
  frame(1.0 / 60);
  ASSERT_TRUE(first->isTracking());

  int refusals = 0;
  // Cleaning the table here empties the list of played cards while the frame is still handing the
  // touch out to them. Returning false refuses the cut.
  first->cutCallback = [&](CutSprite*, int) {
    ++refusals;
    scene->doCleanTable();
    return false;
  };
  scene->tableCards = {5, 9};
  // The stroke runs from x 260 to 550 and so crosses the first card at 400, which triggers the
  // callback, but stops short of the second at 800.
  finger.moveTo({550, 310});  // across the first card
  scene->blade->touchState = {finger, TouchState::kMoved};
  frame(1.0 / 60);
  EXPECT_EQ(refusals, 1);
  EXPECT_TRUE(scene->tableCards.empty());
  EXPECT_FALSE(second->isTracking());
}

TEST_F(GamePlaySceneFrameLoopThreaded, TheDealGivesOneCardEveryTwentiethOfASecond) {
  startDeal(7);

  platform::AudioEngine& audio = platform::AudioEngine::shared();
  // Two steps make 0.04 s, still under the 0.05 s between cards; the third passes it.
  frame(0.02);
  frame(0.02);
  EXPECT_EQ(scene->dealPileCount, 52);
  EXPECT_EQ(audio.effectCount("Sounds/deal_card.wav"), 0u);
  frame(0.02);  // 0.06 s reached
  EXPECT_EQ(scene->dealPileCount, 51);
  EXPECT_EQ(audio.effectCount("Sounds/deal_card.wav"), 1u);

  // The human's cards in the order they were dealt, with their z order on arrival.
  std::vector<int> humanViews;
  std::vector<int> humanZ;
  while (scene->dealPileCount > 0) {
    // Comparing the human's count before and after the frame shows whether this frame's card went
    // to the human.
    const int humanBefore = scene->gameState.dealtCardCounts[0];
    frame(0.05);
    if (scene->gameState.dealtCardCounts[0] != humanBefore) {
      // After the frame the lowered pile count is the index of the card just dealt.
      humanViews.push_back(scene->dealPileCount);
      humanZ.push_back(scene->cardViews[scene->dealPileCount]->localZOrder());
    }
  }
  frame(0.05);  // every seat has its 13 cards: nothing more is dealt
  EXPECT_EQ(audio.effectCount("Sounds/deal_card.wav"), 52u);
  ASSERT_EQ(humanViews.size() + 1, 13u);  // the first card went before the loop
  // The first card arrives at z 88, and each later one lies one higher: 88 + 12 = 100 for the
  // thirteenth.
  EXPECT_EQ(humanZ.back(), 100);
  // The deal used every slot of the fan.
  EXPECT_TRUE(scene->humanFanLayout.empty());

  // Each card reached its seat: the computer seats show 13 backs, and the human's 13th
  // card started the reveal of the hand.
  for (int i = 0; i < 30; ++i) frame(0.05);
  for (int seat = 1; seat < 4; ++seat) EXPECT_EQ(scene->seatPanels[seat]->getDealtCount(), 13);
  EXPECT_EQ(scene->tablePhase, 2);
}

TEST_F(GamePlaySceneFrameLoopThreaded, TheHumansFirstDealtCardTakesTheLeftmostSlotAtTheLowestZ) {
  startDeal(11);
  while (scene->gameState.dealtCardCounts[0] == 0) frame(0.05);
  const CutSprite& first = *scene->cardViews[scene->dealPileCount];
  EXPECT_EQ(first.localZOrder(), 88);
  for (int i = 0; i < 10; ++i) frame(0.05);
  // The first card takes the last stored slot, 12, at x 300, so the fan fills from left to right.
  EXPECT_FLOAT_EQ(first.positionX(), 300.0f);
  EXPECT_FLOAT_EQ(first.positionY(), 100.0f);
}

TEST_F(GamePlaySceneFrameLoopThreaded, APublishedComputerMoveIsAppliedAndTheNextSeatAsked) {
  playHand(1);
  // The result is written before the ready flag, in the order a consumer of the flag relies on.
  scene->thinkResult = {30};
  scene->thinkWaitTime = 1.5f;
  scene->moveReady = true;
  frame(1.0 / 60);

  ASSERT_EQ(scene->gameState.turnHistories.size(), 1u);
  EXPECT_EQ(scene->gameState.turnHistories[0].cards, std::vector<int>{30});
  EXPECT_EQ(scene->gameState.getPlayerCards(1), (std::vector<int>{1, 5}));
  // The panel keeps its own record of the hand, which must lose the played card together with the
  // game state.
  EXPECT_EQ(scene->seatPanels[1]->playerRecord().cards, (std::vector<int>{1, 5}));
  EXPECT_EQ(scene->gameState.getCurrentPlayerTurn(), 2);
  EXPECT_FLOAT_EQ(scene->thinkWaitTime, 0.0f);
  // Seat 2 is asked for its move, which the worker then publishes.
  ASSERT_TRUE(waitForMoveReady());
  EXPECT_TRUE(scene->gameState.isAccurateMove(scene->thinkResult));
}

TEST_F(GamePlaySceneFrameLoopThreaded, APublishedPassShowsOnTheSeatsPanel) {
  playHand(1);
  gamefixtures::HandSetup following = smallHand(1);
  // A pass needs a play to answer, so card 29 is on the table, led by seat 0. That lead is history
  // entry 0, which makes the pass entry 1.
  following.table = {29};
  following.turns = {{{29}, 0}};
  putHand(following);
  scene->thinkResult = {};
  scene->moveReady = true;
  frame(1.0 / 60);

  ASSERT_EQ(scene->gameState.turnHistories.size(), 2u);
  EXPECT_TRUE(scene->gameState.turnHistories[1].cards.empty());
  ASSERT_TRUE(scene->seatPanels[1]->getPassBadge());
  EXPECT_TRUE(scene->seatPanels[1]->getPassBadge()->isVisible());
  EXPECT_FALSE(scene->seatPanels[2]->getPassBadge()->isVisible());
  EXPECT_EQ(scene->gameState.getCurrentPlayerTurn(), 2);
}

TEST_F(GamePlaySceneFrameLoopThreaded, NoComputerMoveIsAppliedOutsidePlayOrOnTheHumansTurn) {
  const struct {
    const char* name;
    int phase;
    int seat;
    bool over;
  } cases[] = {{"set-up", 0, 1, false},
               {"reveal", 2, 1, false},
               {"results", 5, 1, false},
               {"human to move", 4, 0, false},
               {"hand over", 4, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    playHand(c.seat);
    // Set after playHand, which lays a fresh hand each time round the loop.
    scene->gameState.handOver = c.over;
    scene->tablePhase = c.phase;
    scene->thinkResult = {c.seat};
    scene->moveReady = true;
    frame(1.0 / 60);
    EXPECT_TRUE(scene->gameState.turnHistories.empty());
    // The move is kept and not thrown away: the flag stays up when the phase or turn forbids
    // applying it.
    EXPECT_TRUE(scene->moveReady);
  }
}

class GamePlaySceneFallbackThreaded : public GamePlaySceneFrameLoopThreaded {
 protected:
  // The stop zeroes the think time, which the fallback measures against; the level's comes
  // back.
  void stopWorker() {
    scene->GameEnd();
    scene->setNormalGameSpeed();
  }
  // A request the worker will never take: the worker is stopped first.
  void requestWithoutWorker() {
    stopWorker();
    std::lock_guard<std::mutex> lock(scene->thinkMutex);
    scene->thinkRequested = true;
  }
};

TEST_F(GamePlaySceneFallbackThreaded,
       AnUntakenRequestGetsTheFirstLegalMoveStrictlyAfterTwiceTheThinkTime) {
  playHand(1);
  requestWithoutWorker();
  // Worked out before the frames run; despite its name the method gives a repeatable answer here,
  // which the fallback is expected to match.
  const std::vector<int> firstLegal = scene->gameState.getRandomMoveForCurrentPlayer();

  // Steps of 0.5 add up exactly in binary floating point, so the wait is exactly 4.0 and the test
  // sees that the limit itself does not yet trigger the fallback.
  for (int i = 0; i < 8; ++i) frame(0.5);  // 4.0 s waited: exactly twice the think time
  EXPECT_FALSE(scene->moveReady);
  EXPECT_FLOAT_EQ(scene->thinkWaitTime, 4.0f);

  frame(0.5);
  EXPECT_TRUE(scene->moveReady);
  EXPECT_FALSE(requestPending());
  EXPECT_EQ(scene->thinkResult, firstLegal);
  EXPECT_FLOAT_EQ(scene->thinkWaitTime, 0.0f);
  EXPECT_TRUE(scene->gameState.turnHistories.empty());  // applied one frame later

  frame(0.5);
  ASSERT_EQ(scene->gameState.turnHistories.size(), 1u);
  EXPECT_EQ(scene->gameState.turnHistories[0].cards, firstLegal);
}

TEST_F(GamePlaySceneFallbackThreaded, TheFallbackWaitsWhileTheWorkerSearchesOrHoldsItsLock) {
  playHand(1);
  requestWithoutWorker();

  scene->thinking = true;
  // 5 s is past the 4 s limit, so the search in progress is all that holds the fallback back.
  for (int i = 0; i < 10; ++i) frame(0.5);
  EXPECT_FALSE(scene->moveReady);
  scene->thinking = false;

  // Another thread holds the lock: the frame only tries it.
  std::promise<void> locked;
  std::promise<void> unlock;
  std::thread holder([&] {
    std::lock_guard<std::mutex> lock(scene->thinkMutex);
    locked.set_value();
    unlock.get_future().wait();
  });
  // Waiting for this signal makes sure the lock is held when the frame runs. A frame that blocked
  // on the mutex would hang here, since the holder is released after it.
  locked.get_future().wait();
  frame(0.5);
  EXPECT_FALSE(scene->moveReady);
  unlock.set_value();
  holder.join();

  // One free frame is enough, because the time waited during the search has been kept.
  frame(0.5);
  EXPECT_TRUE(scene->moveReady);
}

TEST_F(GamePlaySceneFallbackThreaded, ASeatLeftWithoutAnyRequestIsAnsweredToo) {
  playHand(3);
  stopWorker();
  for (int i = 0; i < 8; ++i) frame(0.5);
  EXPECT_FALSE(scene->moveReady);
  frame(0.5);
  EXPECT_TRUE(scene->moveReady);
  EXPECT_EQ(scene->thinkResult, scene->gameState.getRandomMoveForCurrentPlayer());
}

}  // namespace
