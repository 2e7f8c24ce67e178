#include <gtest/gtest.h>

#include <vector>

#include "foundation/GameSettings.h"
#include "platform/AudioEngine.h"
#include "tests/table/TablePlayFixture.h"

namespace {

using gamefixtures::HandSetup;
using platform::AudioEngine;

// Card count (code 3), a later hand of the table. The human holds hand and is to move;
// seats 1 to 3 hold five cards each.
HandSetup humanToMove(std::vector<int> hand, std::vector<int> table = {}) {
  HandSetup setup;
  setup.gameMode = 3;
  setup.hands = {std::move(hand), {5, 10, 15, 20, 25}, {6, 11, 16, 21, 26}, {7, 12, 17, 22, 27}};
  setup.table = table;
  // The cards on the table are recorded as the play of seat 3, the seat just before the human, so
  // the human has something to beat and may pass. Without them the human leads a new round.
  if (!table.empty()) setup.turns = {Turn{table, 3}};
  return setup;
}

// Seat 1 went out with a 6 and seats 2 and 3 passed it: whatever the human beats it with
// closes the round, and the human leads the next one.
HandSetup humanClosesTheRound(std::vector<int> hand) {
  HandSetup setup = humanToMove(std::move(hand), {20});
  setup.hands[1] = {};
  setup.states = {PlayerState::Playing, PlayerState::First, PlayerState::Passed,
                  PlayerState::Passed};
  setup.turns = {Turn{{20}, 1}, Turn{{}, 2}, Turn{{}, 3}};
  return setup;
}

class GamePlaySceneHumanInputThreaded : public TablePlayFixture {
 protected:
  // Cards lie on a fan and are lifted along its radius, so this distance shows the lift whatever
  // the card's angle.
  float distanceFromFanCentre(int card) {
    return (scene->cardViews[card]->position() - scene->fanCentre).length();
  }

  // The computer seats move at once, passing or leading their lowest card, until the human
  // is to move again; the worker is stopped first.
  void othersMoveUntilTheHumansTurn() {
    scene->GameEnd();
    GameState& state = scene->gameState;
    // Eight moves are two rounds of four seats. The bound ends the loop if the turn never comes
    // back, and the assertion after it then fails.
    for (int moves = 0; moves < 8 && state.getCurrentPlayerTurn() != 0; ++moves) {
      const int seat = state.getCurrentPlayerTurn();
      std::vector<int> move;
      // A new round has to be opened with a card; in any other case the move stays empty, which is
      // a pass.
      if (state.IsNewTurnLoop()) move = {state.getPlayerCards(seat).front()};
      // The seat is read before the two calls because realGameMove hands the turn on.
      scene->DoInterfaceMoveCard(seat, move);
      state.realGameMove(move);
    }
    ASSERT_EQ(state.getCurrentPlayerTurn(), 0);
    ASSERT_FALSE(state.isGameEnd());
  }
};

TEST_F(GamePlaySceneHumanInputThreaded, ATouchedCardIsLiftedAndATouchAgainLowersIt) {
  playHand(humanToMove({0, 9, 30, 44}));
  const float resting = distanceFromFanCentre(30);
  touchCards({30});
  EXPECT_EQ(scene->selectedCards, std::vector<int>{30});
  stepSeconds(0.2);
  // The card moves outward by a fifth of its height. The 0.2 s step before this lets the movement
  // finish.
  EXPECT_NEAR(distanceFromFanCentre(30), resting + 0.2f * scene->cardSize.height, 1.0f);
  EXPECT_TRUE(scene->playButton->isEnabled());  // a single card may lead
  EXPECT_EQ(AudioEngine::shared().effectCount("Sounds/card_click.wav"), 1u);

  touchCards({30});
  EXPECT_TRUE(scene->selectedCards.empty());
  EXPECT_FALSE(scene->playButton->isEnabled());
  stepSeconds(0.2);
  EXPECT_NEAR(distanceFromFanCentre(30), resting, 1.0f);
}

// Card 0 is a 3 and cannot beat the 8 on the table. The refusal must leave both the hand and the
// turn as they were.
TEST_F(GamePlaySceneHumanInputThreaded, APlayThatCannotBeatTheTableIsRefused) {
  playHand(humanToMove({0, 44}, {20}));
  scene->selectedCards = {0};
  scene->playCardButonCallback();
  EXPECT_EQ(AudioEngine::shared().effectCount("Sounds/wrong_card.wav"), 1u);
  EXPECT_EQ(scene->gameState.getPlayerCards(0), (std::vector<int>{0, 44}));
  EXPECT_EQ(scene->gameState.getCurrentPlayerTurn(), 0);
  EXPECT_FALSE(scene->playButton->isEnabled());
}

// An ace alone would be a legal lead, so only the missing card 0 can cause the refusal. The
// refused play also empties the selection, which is why the ace is selected again before the cut.
TEST_F(GamePlaySceneHumanInputThreaded, TheOpeningMoveOfATableMustHoldTheMandatoryCard) {
  HandSetup setup = humanToMove({0, 30, 44});
  setup.previousWinner = -1;  // the first hand at the table
  setup.mandatoryCard = 0;
  playHand(setup);
  scene->selectedCards = {44};
  scene->playCardButonCallback();
  EXPECT_EQ(AudioEngine::shared().effectCount("Sounds/wrong_card.wav"), 1u);
  EXPECT_TRUE(scene->selectedCards.empty());
  EXPECT_EQ(scene->gameState.getPlayerCards(0).size(), 3u);

  // A cut may not open without it either.
  scene->selectedCards = {44};
  EXPECT_FALSE(scene->onCutCardCallback(nullptr, 1));
}

// The callback is called with 0 and then with 1, and both calls accept the ace over the 8. The
// cards leave the hand only when the delay after the second call has passed.
TEST_F(GamePlaySceneHumanInputThreaded, ACompletedCutPlaysTheSelectionOnceAfterItsDelay) {
  playHand(humanToMove({44}, {20}));
  scene->selectedCards = {44};
  ASSERT_TRUE(scene->onCutCardCallback(nullptr, 0));
  ASSERT_TRUE(scene->onCutCardCallback(nullptr, 1));
  EXPECT_TRUE(scene->cutPending);
  EXPECT_FALSE(scene->playButton->isEnabled());
  stepSeconds(1.0);
  EXPECT_TRUE(scene->onCutCardCallback(nullptr, 1));  // a second cut adds no second play
  EXPECT_EQ(scene->gameState.getPlayerCards(0), std::vector<int>{44});

  // This is 1.8 s after the first cut but 0.8 s after the repeated one. Nothing had been played at
  // 1.0 s, so a wait started afresh by the repeat would still be running here.
  stepSeconds(0.8);
  EXPECT_FALSE(scene->cutPending);
  EXPECT_TRUE(scene->cutCards.empty());
  EXPECT_TRUE(scene->gameState.isGameEnd());  // the human's last card went out
  EXPECT_EQ(scene->tableCards, std::vector<int>{44});
  EXPECT_FALSE(scene->sortButton->isEnabled());  // no cards left to sort
  stepSeconds(0.3);
  EXPECT_FLOAT_EQ(scene->sortButton->scale(), 0.0f);
  scene->tablePhase = 0;
}

// The human keeps 40, so the hand goes on after the ace. The other seats pass over it and the
// human leads again, a position where a cut still waiting could play without having to beat
// anything.
TEST_F(GamePlaySceneHumanInputThreaded, APlayMadeDuringTheCutsWaitIsNotMadeAgainByTheCut) {
  playHand(humanToMove({40, 44}, {20}));
  scene->selectedCards = {44};
  ASSERT_TRUE(scene->onCutCardCallback(nullptr, 0));
  ASSERT_TRUE(scene->onCutCardCallback(nullptr, 1));
  touchCards({44, 44});  // lowered and lifted again: the play button comes back
  ASSERT_TRUE(scene->playButton->isEnabled());
  scene->playCardButonCallback();
  EXPECT_EQ(scene->gameState.getPlayerCards(0), std::vector<int>{40});
  othersMoveUntilTheHumansTurn();

  stepSeconds(1.0);  // past the cut's delay: the human leads and nothing is played for it
  EXPECT_EQ(scene->gameState.getCurrentPlayerTurn(), 0);
  EXPECT_EQ(scene->gameState.getPlayerCards(0), std::vector<int>{40});
  EXPECT_FALSE(scene->cutPending);
  EXPECT_TRUE(scene->cutCards.empty());
}

// Seat 3 owns the 8, so after the human and seats 1 and 2 pass, it leads its lowest card, 7, which
// is a 4. The human's ace would beat that, so a cut that outlived the pass would show as a card
// missing from the hand.
TEST_F(GamePlaySceneHumanInputThreaded, APassMadeDuringTheCutsWaitEndsTheCut) {
  playHand(humanToMove({4, 44}, {20}));
  scene->selectedCards = {44};
  ASSERT_TRUE(scene->onCutCardCallback(nullptr, 1));
  scene->passButtonCallback();  // what the refused-cut help presses
  othersMoveUntilTheHumansTurn();

  stepSeconds(2.0);
  EXPECT_EQ(scene->gameState.getCurrentPlayerTurn(), 0);
  EXPECT_EQ(scene->gameState.getPlayerCards(0), (std::vector<int>{4, 44}));
}

// Card 0 cannot beat the 8 in either case. Holding 44, the human gets the ace selected in its
// place and keeps the turn; holding only a 3 and a 4, the selection stays and the turn passes on.
TEST_F(GamePlaySceneHumanInputThreaded, ARefusedCutHelpsWithTheFirstLegalMove) {
  struct Case {
    const char* name;
    std::vector<int> hand;
    std::vector<int> selectionAfter;
    bool passed;
  };
  for (const Case& c : {Case{"a card beats the table", {0, 44}, {44}, false},
                        Case{"nothing beats the table", {0, 4}, {0}, true}}) {
    SCOPED_TRACE(c.name);
    playHand(humanToMove(c.hand, {20}));
    scene->selectedCards = {0};
    // The count runs on from one case to the next, so it is compared with its value just before
    // the cut.
    const std::size_t metal = AudioEngine::shared().effectCount("Sounds/metalhit.wav");
    EXPECT_FALSE(scene->onCutCardCallback(nullptr, 0));
    EXPECT_EQ(AudioEngine::shared().effectCount("Sounds/metalhit.wav"), metal + 1);
    EXPECT_EQ(scene->selectedCards, c.selectionAfter);
    EXPECT_EQ(scene->gameState.getCurrentPlayerTurn() != 0, c.passed);
    scene->GameEnd();  // the next seat's search is not wanted here
  }
}

TEST_F(GamePlaySceneHumanInputThreaded, ALeadCannotBePassed) {
  playHand(humanToMove({0, 44}));
  scene->passButtonCallback();
  EXPECT_EQ(scene->gameState.getCurrentPlayerTurn(), 0);
  EXPECT_EQ(scene->gameState.getPlayerState(0), PlayerState::Playing);
}

// A 3 and a 5 form no combination. With no cards to beat, that alone must refuse the cut.
TEST_F(GamePlaySceneHumanInputThreaded, AnInvalidCombinationCannotBeCutOntoAnEmptyTable) {
  playHand(humanToMove({0, 9, 44}));
  scene->selectedCards = {0, 9};
  EXPECT_FALSE(scene->onCutCardCallback(nullptr, 1));
  EXPECT_FALSE(scene->cutPending);
}

TEST_F(GamePlaySceneHumanInputThreaded, TheSortButtonAlternatesTheOrderWithoutSaving) {
  playHand(humanToMove({0, 1, 9, 30, 44}));
  const int stored = store().getInt("game_key_sort_mode", -1);
  const int before = scene->sortMode;
  scene->sortBttonCallback();
  stepSeconds(0.1);
  EXPECT_EQ(scene->sortMode, 1 - before);
  EXPECT_EQ(GameSettings::SortMode, scene->sortMode);
  // Both reads fall back to -1, so the comparison also holds when the key was never stored.
  EXPECT_EQ(store().getInt("game_key_sort_mode", -1), stored);
  // Only the order may change; sorting a copy shows that no card was lost or doubled.
  std::vector<int> sorted = scene->humanCards;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{0, 1, 9, 30, 44}));
  scene->sortBttonCallback();
  stepSeconds(0.1);
  EXPECT_EQ(scene->sortMode, before);
}

// Positions come in groups of eight: 8 with the one-hand layout off, 16 or 24 with it on,
// depending on PlayPassButtonRight. The side is 0 when PlayButtonOnRight is set and 1 when it is
// not.
TEST_F(GamePlaySceneHumanInputThreaded, ThePlayAndPassButtonsFollowTheOneHandLayout) {
  struct Case {
    bool oneHand, passRight, playRight;
    std::size_t group;
    int side;
  };
  for (const Case& c : {Case{false, false, true, 8, 0}, Case{true, false, false, 16, 1},
                        Case{true, true, true, 24, 0}}) {
    SCOPED_TRACE(c.group);
    GameSettings::OneHandEnabled = c.oneHand;
    GameSettings::PlayPassButtonRight = c.passRight;
    GameSettings::PlayButtonOnRight = c.playRight;
    scene->updatePlayPassButton();
    // The side picks the slot within the group. For group 16 and side 1, the parked play button is
    // at 16 + 2 + 1 = 19 and the parked pass button at 16 + 5 + 2 = 23.
    EXPECT_EQ(scene->buttonSide, c.side);
    // Not the human's turn: both buttons parked.
    EXPECT_EQ(scene->playButton->position(), scene->buttonPositions[c.group + 2 * c.side + 1]);
    EXPECT_EQ(scene->passButton->position(), scene->buttonPositions[c.group + 5 + 2 * c.side]);
  }
}

}  // namespace

namespace {

// Touching one 5 brings in the other, since only a pair answers a pair here. The suggestion
// replaces the old selection, so 30 is dropped.
TEST_F(GamePlaySceneHumanInputThreaded, TheSelectionBecomesTheSuggestionAroundTheTouchedCard) {
  playHand(humanToMove({8, 9, 30, 44}, {4, 5}));  // a pair of 4s to beat
  scene->selectedCards = {30};                    // lifted before, not in the suggestion
  touchCards({8});
  EXPECT_EQ(scene->selectedCards, (std::vector<int>{8, 9}));
  EXPECT_TRUE(scene->playButton->isEnabled());
}

// The cards are those of the suggestion test, but seat 1 is to move, so the touched 5 does not
// bring its partner along. Pressing play then takes nothing from the hand.
TEST_F(GamePlaySceneHumanInputThreaded, OutsideTheHumansTurnATouchLiftsTheCardAlone) {
  HandSetup setup = humanToMove({8, 9, 30, 44}, {4, 5});
  setup.currentSeat = 1;
  playHand(setup);
  touchCards({8});
  EXPECT_EQ(scene->selectedCards, std::vector<int>{8});
  scene->playCardButonCallback();
  EXPECT_EQ(scene->gameState.getPlayerCards(0).size(), 4u);
}

TEST_F(GamePlaySceneHumanInputThreaded, RightAfterWinningARoundTheHumanLeadsOntoTheEmptyTable) {
  playHand(humanClosesTheRound({0, 9, 44}));
  scene->selectedCards = {44};
  scene->playCardButonCallback();
  ASSERT_EQ(scene->gameState.getCurrentPlayerTurn(), 0);
  ASSERT_TRUE(scene->gameState.IsNewTurnLoop());
  // The round's clean-up waits for the 2 to land: it still lies on the table.
  ASSERT_EQ(scene->tableCards, std::vector<int>{44});

  touchCards({0});
  ASSERT_EQ(scene->selectedCards, std::vector<int>{0});
  EXPECT_TRUE(scene->playButton->isEnabled());
  scene->playCardButonCallback();
  EXPECT_EQ(AudioEngine::shared().effectCount("Sounds/wrong_card.wav"), 0u);
  EXPECT_EQ(scene->gameState.getPlayerCards(0), std::vector<int>{9});
  EXPECT_EQ(scene->gameState.getCurrentTableCards(), std::vector<int>{0});
}

// The gold hint marks the bomb the human may beat a 2 or a bomb with; the last bomb of the
// legal moves is the one marked.
TEST_F(GamePlaySceneHumanInputThreaded, TheBombHintMarksABombThatBeatsATwoOrABomb) {
  struct Case {
    const char* name;
    std::vector<int> hand;
    std::vector<int> table;
    std::vector<int> hint;
  };
  for (const Case& c : {Case{"a 2", {0, 1, 2, 3, 9}, {48}, {0, 1, 2, 3}},
                        Case{"a lower bomb", {4, 5, 6, 7, 9}, {0, 1, 2, 3}, {4, 5, 6, 7}},
                        Case{"a 6", {0, 1, 2, 3, 30}, {20}, {}}}) {
    SCOPED_TRACE(c.name);
    playHand(humanToMove(c.hand, c.table));
    scene->DoInterfacePlayerOnTurn(0);
    EXPECT_EQ(scene->bombHintCards, c.hint);
    scene->doHumanFinishTurnInterface();
  }
}

TEST_F(GamePlaySceneHumanInputThreaded, ALeadRightAfterWinningARoundWithATwoGetsNoBombHint) {
  playHand(humanClosesTheRound({0, 1, 2, 3, 9, 48}));
  scene->selectedCards = {48};
  scene->playCardButonCallback();
  ASSERT_TRUE(scene->gameState.IsNewTurnLoop());
  ASSERT_EQ(scene->tableCards, std::vector<int>{48});  // still shown until the clean-up
  // The turn look as it comes when the round closes before its last play has landed.
  scene->DoInterfacePlayerOnTurn(0);
  EXPECT_TRUE(scene->bombHintCards.empty());
}

TEST_F(GamePlaySceneHumanInputThreaded, TheDelayedTurnLookWaitsForTheHumansTurn) {
  // The worker is stopped and the level's think time put back, so seat 2 waits for the
  // frame loop's fallback (4 s) and is still to move when the look comes due.
  scene->GameEnd();
  scene->setNormalGameSpeed();
  playHand(humanClosesTheRound({0, 9, 44}));
  scene->selectedCards = {44};
  scene->playCardButonCallback();  // the human leads next: the turn look comes 1 s later
  ASSERT_EQ(scene->gameState.getCurrentPlayerTurn(), 0);
  stepSeconds(0.5);
  scene->selectedCards = {0};
  scene->playCardButonCallback();  // led within that second
  ASSERT_EQ(scene->gameState.getCurrentPlayerTurn(), 2);
  const std::size_t turnSounds = AudioEngine::shared().effectCount("Sounds/human_onturn.wav");

  stepSeconds(1.0);
  ASSERT_EQ(scene->gameState.getCurrentPlayerTurn(), 2);
  EXPECT_EQ(AudioEngine::shared().effectCount("Sounds/human_onturn.wav"), turnSounds);
  EXPECT_FALSE(scene->passButton->isEnabled());
  EXPECT_FALSE(scene->playButton->isEnabled());
}

}  // namespace
