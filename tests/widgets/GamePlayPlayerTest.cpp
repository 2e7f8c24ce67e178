/*
 * Checks a seat's panel on a running scene: its layout, its money, its turn and pass looks, its
 * card backs, its effects and its taps. A test sets GameSettings and any scripted random draws,
 * calls the panel as the table would, then steps the loop and reads sprites, labels, sounds and
 * the store. Seat 0 is the human, whose chip changes go to the wallet in GameSettings; the other
 * seats keep their own stack and may surrender when it falls below the bet. Stacks and settings
 * change at once but labels and looks need time, so many checks hold only between two particular
 * steps.
 */
#include "widgets/GamePlayPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/GameHelper.h"
#include "platform/AudioEngine.h"
#include "platform/RandomEngine.h"
#include "tests/widgets/TableWidgetTest.h"

using namespace platform;

namespace {

constexpr Vec2 kPanelPosition{640, 400};
constexpr float W = 220, H = 100, A = 100;  // the manifest's panel and avatar pictures

class GamePlayPlayerTest : public TableWidgetTest {
 protected:
  // A panel for seat on the scene, built there, with the table's sides.
  RefPtr<GamePlayPlayer> addPanel(int seat, BigInt chips, std::string name = "Player") {
    // The rest of the record keeps its defaults, so the seat starts as Playing. Seat 3 is built
    // with side 1 and the others with side -1, which mirrors the pass badge.
    Player record;
    record.seatIndex = seat;
    RefPtr<GamePlayPlayer> panel =
        makeRef<GamePlayPlayer>(record, std::move(chips), std::move(name), seat == 3 ? 1 : -1);
    panel->setPosition(kPanelPosition);
    scene->addChild(panel, 1);
    return panel;
  }
  static std::string shownChips(const GamePlayPlayer& panel) {
    return panel.getChipLabel()->textLabel()->string();
  }
  // The panel keeps its 13 backs for its whole life and shows or hides them, so the size of the
  // list says nothing about the hand; the visible ones must be counted.
  static int visibleBacks(const GamePlayPlayer& panel) {
    int n = 0;
    for (const auto& back : panel.getCardBacks()) n += back->isVisible() ? 1 : 0;
    return n;
  }
  std::size_t sounds(const char* path) { return AudioEngine::shared().effectCount(path); }
  // Runs whole ticks until the time is covered. The 1e-9 absorbs rounding: ten additions of 0.05
  // give slightly less than 0.5, and without the margin an eleventh tick would run.
  void stepSeconds(double seconds, double dt = 0.05) {
    for (double t = 0; t < seconds - 1e-9; t += dt) step(dt);
  }
};

TEST_F(GamePlayPlayerTest, BuildsThePanelAroundTheTopCentreOfItsBackground) {
  RefPtr<GamePlayPlayer> panel = addPanel(2, BigInt(1234567), "Top seat");
  EXPECT_EQ(panel->name(), "Top seat");
  EXPECT_EQ(panel->getPanelSize(), (Size{W, H}));
  EXPECT_EQ(panel->contentSize(), (Size{W, H + A}));
  // The origin is the top centre of the background, so the rectangle runs from (-110, -100) to
  // (110, 100): the lower half is the background and the upper half the avatar.
  EXPECT_EQ(panel->getTapRect().origin, (Vec2{-0.5f * W, -H}));
  EXPECT_EQ(panel->getTapRect().size, (Size{W, 2 * H}));

  EXPECT_EQ(panel->getAvatarSprite()->pictureName(), "players/avatar_2.png");
  EXPECT_EQ(panel->getAvatarSprite()->anchorPoint(), (Vec2{0.5f, 0.2f}));
  EXPECT_EQ(panel->getBackground()->anchorPoint(), (Vec2{0.5f, 1.0f}));
  EXPECT_TRUE(panel->getShadowSprite()->isVisible());
  EXPECT_FALSE(panel->getActiveSprite()->isVisible());
  EXPECT_FALSE(panel->getPassBadge()->isVisible());
  EXPECT_EQ(panel->getPassBadge()->pictureName(), "game_state_pass_vi.png");
  EXPECT_EQ(panel->getPassBadge()->anchorPoint(), (Vec2{0.9f, 0.5f}));
  EXPECT_EQ(panel->getPassBadge()->position(), (Vec2{-0.35f * W, 0.5f * A}));
  EXPECT_FALSE(panel->getFrozenBlock()->isVisible());
  EXPECT_EQ(panel->getFrozenBlock()->opacity(), 176);
  EXPECT_FALSE(panel->getPaymentMachine()->isVisible());
  EXPECT_FALSE(panel->getWhiteFlag()->isVisible());
  EXPECT_GT(panel->getWhiteFlag()->positionX(), 0);

  LabelTTF* name = panel->getNameLabel();
  EXPECT_EQ(panel->childByTag(GamePlayPlayer::kNameLabelTag), name);
  EXPECT_EQ(name->position(), (Vec2{0, -0.25f * H}));
  EXPECT_FLOAT_EQ(name->scale(), 1.0f);  // "Top seat" is 110 wide, 30 high at size 25

  ChipLabel* chips = panel->getChipLabel();
  EXPECT_EQ(shownChips(*panel), "$1.234.567");
  EXPECT_EQ(chips->textLabel()->color(), (Color3B{0, 174, 239}));
  EXPECT_EQ(chips->position(), (Vec2{0, -0.75f * H}));
  // The caller passes in the panel's position and gets the chip label's place in the same
  // coordinates: (640, 400 - 75) = (640, 325).
  EXPECT_EQ(panel->getChipPosition(kPanelPosition),
            (Vec2{kPanelPosition.x, kPanelPosition.y - 0.75f * H}));

  ASSERT_EQ(panel->getCardBacks().size(), 13u);
  EXPECT_EQ(panel->getCardBacks()[0]->pictureName(), "card_back_0.png");
  // The backs are 140 high and are scaled to three quarters of the panel's height: 75 / 140, about
  // 0.54.
  EXPECT_FLOAT_EQ(panel->getCardScaleFactor(), 0.75f * H / 140.0f);
  EXPECT_EQ(visibleBacks(*panel), 0);

  step(1.0);  // the background takes its tint
  EXPECT_EQ(panel->getBackground()->color(), (Color3B{128, 255, 255}));
}

TEST_F(GamePlayPlayerTest, SideAndSeatPlaceTheBadgeAndTheFlag) {
  RefPtr<GamePlayPlayer> left = addPanel(3, BigInt(0));
  EXPECT_EQ(left->getPassBadge()->anchorPoint(), (Vec2{0.1f, 0.5f}));
  EXPECT_EQ(left->getPassBadge()->position(), (Vec2{0.35f * W, 0.5f * A}));
  // Seats 1 and 2 are both built with side -1, yet the flag lies left of the centre here and right
  // of it for seat 2. The flag goes by the seat, the badge by the side.
  RefPtr<GamePlayPlayer> right = addPanel(1, BigInt(0));
  EXPECT_LT(right->getWhiteFlag()->positionX(), 0);
}

TEST_F(GamePlayPlayerTest, LongNamesAndChipsAreFittedIntoThePanel) {
  // 20 characters at size 25: 275 wide.
  RefPtr<GamePlayPlayer> panel =
      addPanel(1, BigInt(std::string("123456789012345678")), "A very long seat nam");
  // The name may take 0.8 * 220 = 176, so 275 is scaled by 0.64. The chips may take 0.75 * 220 =
  // 165, so 176 is scaled by 0.9375.
  EXPECT_FLOAT_EQ(panel->getNameLabel()->scale(), 0.8f * W / 275.0f);
  LabelTTF* chips = panel->getChipLabel()->textLabel();
  EXPECT_EQ(chips->string(), "$123.456.789,01B");  // 16 characters at size 20: 176 wide
  EXPECT_FLOAT_EQ(chips->scale(), 0.75f * W / 176.0f);
}

// ---- The wallet: the human's chip changes move money between MissingMoney and the wallet.

TEST_F(GamePlayPlayerTest, HumanChipChangesMoveMissingMoneyIntoTheSavedWallet) {
  // One chip change of the human: the wallet and the missing money before it, and the amount
  // passed to UpdateChip.
  struct Case {
    const char* what;
    int wallet, missing, delta;
  };
  const std::vector<Case> cases{
      {"a settled win", 100000, 5000, 5000},
      {"a weapon bought", 100000, -50000, -50000},
      {"a loss below zero", 1000, -3000, -3000},
      {"an amount not announced", 100000, 0, 700},
      {"nothing", 100000, 250, 0},
  };
  for (const Case& c : cases) {
    GameSettings::TotalHumanChip = c.wallet;
    GameSettings::MissingMoney = c.missing;
    RefPtr<GamePlayPlayer> panel = addPanel(0, BigInt(c.wallet));
    panel->UpdateChip(BigInt(c.delta), 1.0f);
    EXPECT_EQ(GameSettings::TotalHumanChip, BigInt(c.wallet + c.delta)) << c.what;
    EXPECT_EQ(GameSettings::MissingMoney, BigInt(c.missing - c.delta)) << c.what;
    // The invariant of the wallet: a change moves money between the two values and leaves their
    // sum alone. For the loss below zero, 1000 - 3000 = -2000 before, and -2000 + 0 after. An
    // amount not announced drives the missing money to -700 and still keeps the sum.
    EXPECT_EQ(GameSettings::TotalHumanChip + GameSettings::MissingMoney,
              BigInt(c.wallet + c.missing))
        << c.what;
    step(1.0);  // the store writes this tick's sets; the label has counted
    EXPECT_EQ(stored("game_human_total_chip"), std::to_string(c.wallet + c.delta)) << c.what;
    EXPECT_EQ(stored("game_key_forfeit_money"), std::to_string(c.missing - c.delta)) << c.what;
    EXPECT_EQ(panel->getChipLabel()->shownTotal(), BigInt(c.wallet + c.delta)) << c.what;
    // The human's panel keeps the wallet it was made with and never surrenders.
    EXPECT_EQ(panel->getChips(), BigInt(c.wallet)) << c.what;
    EXPECT_FALSE(panel->getWhiteFlag()->isVisible()) << c.what;
    EXPECT_FALSE(panel->getPaymentMachine()->isVisible()) << c.what;
    panel->removeFromParent();
  }
}

TEST_F(GamePlayPlayerTest, ComputerChipChangesLeaveTheWalletAndTheStoreAlone) {
  GameSettings::TotalHumanChip = 100000;
  GameSettings::MissingMoney = 300;
  RefPtr<GamePlayPlayer> panel = addPanel(2, BigInt(50000));
  panel->UpdateChip(BigInt(-20000), 1.0f);
  panel->UpdateChip(BigInt(5000), 1.0f);
  // 50000 - 20000 + 5000 = 35000, at once, although the label needs a second for each of the two
  // counts.
  EXPECT_EQ(panel->getChips(), BigInt(35000));
  EXPECT_EQ(GameSettings::TotalHumanChip, BigInt(100000));
  EXPECT_EQ(GameSettings::MissingMoney, BigInt(300));
  step(2.0);
  // One more tick after the counts, so that a set made during the long step would have reached the
  // store before the check.
  step(0);
  EXPECT_FALSE(store().contains("game_human_total_chip"));  // nothing saved
}

// ---- Surrender of a computer seat.

TEST_F(GamePlayPlayerTest, ASeatThatCanPayTheBetDoesNotSurrender) {
  GameSettings::SelectedBetLimit = 1000;
  RefPtr<GamePlayPlayer> panel = addPanel(1, BigInt(1500));
  // 1500 - 500 = 1000 equals the bet exactly. The seat can still pay, so the comparison must be a
  // strict "less than the bet".
  panel->UpdateChip(BigInt(-500), 0.5f);
  EXPECT_EQ(panel->getChips(), BigInt(1000));
  EXPECT_FALSE(panel->getWhiteFlag()->isVisible());
  EXPECT_FALSE(panel->getPaymentMachine()->isVisible());
  EXPECT_EQ(sounds("Sounds/atm_ding.wav"), 0u);
}

TEST_F(GamePlayPlayerTest, ASeatOneChipShortSurrendersAndShowsItsNewStackWhenTheMachineIsDone) {
  GameSettings::SelectedBetLimit = 1000;
  RefPtr<GamePlayPlayer> panel = addPanel(1, BigInt(1500));
  // The first draw is the number of bets and the next five are decimal digits: 70 * 1000 + 12345 =
  // 82345. The script must be in place before UpdateChip, which draws at once.
  RandomEngine::shared().script({70, 1, 2, 3, 4, 5});  // 70 bets and 12345 chips
  panel->UpdateChip(BigInt(-501), 0.5f);
  // The new stack replaces the remaining 999 and is not added to it. It is in force immediately,
  // while the label goes on to $999 and hides the new amount until the machine is done.
  EXPECT_EQ(panel->getChips(), BigInt(82345));
  EXPECT_TRUE(panel->getWhiteFlag()->isVisible());
  EXPECT_TRUE(panel->getPaymentMachine()->isVisible());
  EXPECT_EQ(sounds("Sounds/atm_ding.wav"), 1u);

  step(0.5);  // the label counts the loss and keeps showing the old stack
  EXPECT_EQ(shownChips(*panel), "$999");
  EXPECT_NE(panel->getWhiteFlag()->pictureName(), "white_flag_0.png");  // it waves
  // Changes while the flag shows go to the new stack and run no second surrender.
  panel->UpdateChip(BigInt(-100000), 0.5f);
  // 82345 - 100000 = -17655, far below the bet, but the visible flag marks a surrender in progress
  // and holds back a second one.
  EXPECT_EQ(panel->getChips(), BigInt(-17655));
  EXPECT_EQ(sounds("Sounds/atm_ding.wav"), 1u);
  step(0.5);

  // The machine's callbacks are called by hand, so this test doesn't wait for its show; the next
  // test lets it run in full.
  panel->getPaymentMachine()->reciptPrintCallback();
  EXPECT_EQ(sounds("Sounds/atm-withdrawal.wav"), 1u);
  panel->getPaymentMachine()->machineDoneCallback();
  EXPECT_EQ(panel->getChips(), BigInt(-17655));  // the stack is moved, not made again
  // The label restarts from 0 and counts to the stack as it is now. Half-way through the
  // one-second count that is -17655 / 2 = -8827.5, shown without its fraction.
  EXPECT_EQ(shownChips(*panel), "$0");
  EXPECT_FALSE(panel->getWhiteFlag()->isVisible());
  EXPECT_EQ(sounds("Sounds/chip_update.wav"), 1u);
  step(0.5);
  EXPECT_EQ(shownChips(*panel), "$-8.827");
  step(0.5);
  EXPECT_EQ(shownChips(*panel), "$-17.655");

  // With the flag hidden again, the next change checks again.
  RandomEngine::shared().script({40, 0, 0, 0, 0, 0});
  // -17655 + 1 is still below the bet, and with the flag hidden this is a new surrender: 40 * 1000
  // + 0 = 40000.
  panel->UpdateChip(BigInt(1), 0.5f);
  EXPECT_EQ(panel->getChips(), BigInt(40000));
  EXPECT_TRUE(panel->getWhiteFlag()->isVisible());
  EXPECT_EQ(sounds("Sounds/atm_ding.wav"), 2u);
}

TEST_F(GamePlayPlayerTest, TheFirstSurrenderShowsTheNewStackAfterTheMachinesWholeShow) {
  RefPtr<GamePlayPlayer> panel = addPanel(2, BigInt(500));
  EXPECT_TRUE(panel->getThinkingDots()->isEnded());  // built stopped
  RandomEngine::shared().script({50, 0, 0, 0, 0, 0});
  panel->UpdateChip(BigInt(-100), 0.5f);
  // Three clock loops of 1.7 s, 5.0 s of printing and 1.0 s of waiting: 11.1 s.
  stepSeconds(10.9);
  EXPECT_TRUE(panel->getWhiteFlag()->isVisible());
  EXPECT_EQ(shownChips(*panel), "$400");
  EXPECT_EQ(sounds("Sounds/atm-withdrawal.wav"), 1u);
  stepSeconds(0.4);
  EXPECT_FALSE(panel->getWhiteFlag()->isVisible());
  EXPECT_FALSE(panel->getPaymentMachine()->isVisible());
  // The new stack of 50 * 1000 is counted up from 0 once the machine has gone, so the label needs
  // this further second.
  stepSeconds(1.0);
  EXPECT_EQ(panel->getChipLabel()->shownTotal(), BigInt(50000));
  EXPECT_EQ(panel->getChips(), BigInt(50000));
}

TEST_F(GamePlayPlayerTest, SurrenderSoundsFollowTheEffectsSetting) {
  GameSettings::EnableEffects = false;
  RefPtr<GamePlayPlayer> panel = addPanel(3, BigInt(0));
  // 0 - 1 is below the bet, so the whole surrender runs. The empty call list covers the sound at
  // its start as well as those of both callbacks.
  panel->UpdateChip(BigInt(-1), 0.5f);
  panel->getPaymentMachine()->reciptPrintCallback();
  panel->getPaymentMachine()->machineDoneCallback();
  EXPECT_TRUE(AudioEngine::shared().calls().empty());
}

TEST_F(GamePlayPlayerTest, ARandomStackIsBetsOfTheModePlusLooseChange) {
  // One drawn stack: the mode sets the range of the bet count, the bet is the unit, and the script
  // feeds the draws in the order in which RandomChip makes them.
  struct Case {
    int mode;
    const char* bet;
    std::vector<double> script;  // the bet count, then the digits
    const char* chips;
  };
  const std::vector<Case> cases{
      {0, "1000", {40, 0, 0, 0, 0, 7}, "40007"},
      {0, "1000", {100, 9, 9, 9, 9, 9}, "199999"},
      {0, "1000", {500, 0, 0, 0, 0, 0}, "100000"},  // drawn within [40, 100]
      {2, "1000", {10, 0, 0, 0, 0, 0}, "100000"},   // drawn within [100, 200]
      {1,
       "25000000",
       {40, 1, 2, 3, 4, 5, 6, 7, 8, 9},
       "1123456789"},  // a two-limb stack takes nine digits
  };
  for (const Case& c : cases) {
    GameSettings::FavoriteGameMode = c.mode;
    GameSettings::SelectedBetLimit = BigInt(std::string(c.bet));
    RefPtr<GamePlayPlayer> panel = addPanel(2, BigInt(0));
    RandomEngine::shared().script(c.script);
    panel->RandomChip();
    EXPECT_EQ(panel->getChips(), BigInt(std::string(c.chips))) << c.chips;
    // An empty script proves the number of digits drawn: five with a bet of 1000, nine in the
    // large case, where 40 * 25000000 + 123456789 = 1123456789. A leftover draw would also leak
    // into the next case.
    EXPECT_EQ(RandomEngine::shared().scriptedLeft(), 0u) << c.chips;
    EXPECT_EQ(shownChips(*panel), "$0") << "the label is not refreshed";
    panel->removeFromParent();
  }
}

// ---- Turns and passes.

TEST_F(GamePlayPlayerTest, TheTurnLookFollowsTheSeatsTurn) {
  RefPtr<GamePlayPlayer> panel = addPanel(2, BigInt(0));
  // Marks the start of a round, so that the check after OnActiveTurn shows the turn itself
  // clearing the mark.
  panel->ResetNewTurnInterface();
  panel->OnActiveTurn(true);
  EXPECT_FALSE(panel->isNewRound());
  EXPECT_TRUE(panel->getActiveSprite()->isVisible());
  EXPECT_FALSE(panel->getShadowSprite()->isVisible());
  stepSeconds(0.55);
  EXPECT_FALSE(panel->getThinkingDots()->isEnded());
  EXPECT_TRUE(panel->getThinkingDots()->dots()[0]->isVisible());

  // A changed copy of the record stands for the seat after its move. DoInterfaceMoveCard takes the
  // number of backs from its five cards and ends the turn look, including the dots.
  Player played = panel->playerRecord();
  played.cards = {1, 2, 3, 4, 5};
  panel->DoInterfaceMoveCard(played);
  EXPECT_TRUE(panel->getShadowSprite()->isVisible());
  EXPECT_FALSE(panel->getActiveSprite()->isVisible());
  EXPECT_EQ(visibleBacks(*panel), 5);
  EXPECT_TRUE(panel->getThinkingDots()->isEnded());
  for (const auto& dot : panel->getThinkingDots()->dots()) EXPECT_FALSE(dot->isVisible());

  // Ending a turn that is already over must leave the shadow in place.
  panel->OnActiveTurn(false);
  panel->doHumanInterfaceFinishTurn();
  EXPECT_TRUE(panel->getShadowSprite()->isVisible());
}

TEST_F(GamePlayPlayerTest, APassShowsASteadyBadgeOrAPopAtTheStartOfARound) {
  RefPtr<GamePlayPlayer> panel = addPanel(1, BigInt(0));
  Sprite* badge = panel->getPassBadge();
  // A newly built panel doesn't count as being at the start of a round, so this pass marks the
  // seat as Passed. The badge is visible at scale 0 and grows as the loop is stepped.
  panel->DoInterfacePass();  // during a round: steady badge, the seat has passed
  EXPECT_EQ(panel->playerRecord().playerState, PlayerState::Passed);
  EXPECT_TRUE(badge->isVisible());
  EXPECT_FLOAT_EQ(badge->scale(), 0);
  stepSeconds(1.0);
  EXPECT_FLOAT_EQ(badge->scale(), 1);

  panel->ResetNewTurnInterface();  // the round ends: playing again, badge gone
  EXPECT_EQ(panel->playerRecord().playerState, PlayerState::Playing);
  EXPECT_FALSE(badge->isVisible());

  // ResetNewTurnInterface has just marked a new round, so the same call leaves the seat Playing.
  // The badge is at full size after 0.3 s and has shrunk to 0 by 0.8 s.
  panel->DoInterfacePass();  // the first turn of a round: a short pop only
  EXPECT_EQ(panel->playerRecord().playerState, PlayerState::Playing);
  stepSeconds(0.3);
  EXPECT_FLOAT_EQ(badge->scale(), 1);
  stepSeconds(0.5);
  EXPECT_FLOAT_EQ(badge->scale(), 0);
}

TEST_F(GamePlayPlayerTest, APassAfterAPopShowsASteadyBadge) {
  RefPtr<GamePlayPlayer> panel = addPanel(1, BigInt(0));
  panel->ResetNewTurnInterface();
  panel->DoInterfacePass();
  stepSeconds(0.3);
  // At 0.3 s the pop is at full size with its shrink still to come. OnActiveTurn ends the start of
  // the round, so the next pass is a steady one, and the second that follows outlasts the old
  // shrink.
  panel->OnActiveTurn(false);
  panel->DoInterfacePass();  // the pop's shrink must not undo the steady badge
  stepSeconds(1.0);
  EXPECT_FLOAT_EQ(panel->getPassBadge()->scale(), 1);
}

TEST_F(GamePlayPlayerTest, PassesOfTheHumanAndNewRoundsOfPlacedSeatsChangeNothing) {
  RefPtr<GamePlayPlayer> human = addPanel(0, BigInt(0));
  human->DoInterfacePass();
  EXPECT_FALSE(human->getPassBadge()->isVisible());
  EXPECT_EQ(human->playerRecord().playerState, PlayerState::Playing);

  // A seat that has finished first keeps its place: the reset must not turn First back into
  // Playing or hide the badge, yet it still marks the new round.
  Player first;
  first.seatIndex = 2;
  first.playerState = PlayerState::First;
  RefPtr<GamePlayPlayer> panel = addPanel(2, BigInt(0));
  panel->UpdatePlayer(first);
  panel->getPassBadge()->setVisible(true);
  panel->ResetNewTurnInterface();
  EXPECT_EQ(panel->playerRecord().playerState, PlayerState::First);
  EXPECT_TRUE(panel->getPassBadge()->isVisible());
  EXPECT_TRUE(panel->isNewRound());
}

// ---- Card backs.

TEST_F(GamePlayPlayerTest, CardBacksAreFannedOnTheArcAndCollapseToItsTop) {
  RefPtr<GamePlayPlayer> panel = addPanel(2, BigInt(0));
  const float scale = panel->getCardScaleFactor();
  const float y0 = -0.15f * 140 * scale;
  // The backs lie on a circle around (0, -110) through (-55, -11.25) and (55, -11.25), where 11.25
  // is 0.15 of the scaled height of 75. The angles come in radians, hence the factor 57.29578 to
  // degrees below.
  const std::vector<PositonAndAngle> places = GameHelper::getFanPosAnglePPO(
      {-0.25f * W, y0}, {0.25f * W, y0}, {0, -0.5f * W}, 7, scale * 0.5f * 100);
  panel->UpdateRemainCard(7);
  ASSERT_EQ(visibleBacks(*panel), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(panel->getCardBacks()[i]->position(), places[i].position) << i;
    EXPECT_FLOAT_EQ(panel->getCardBacks()[i]->rotation(), places[i].angle * 57.29578f) << i;
  }
  // The radius is the distance from the centre to an end of the fan: hypot(55, 98.75), about
  // 113.03. The top of the arc is then at -110 + 113.03, about 3.03, where the backs collapse.
  const float r = std::hypot(0.25f * W, y0 + 0.5f * W);
  EXPECT_EQ(panel->getCollapsePoint(), (Vec2{0, -0.5f * W + r}));
  panel->doCollapsedCards(0.5f);
  stepSeconds(0.5);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(panel->getCardBacks()[i]->position(), panel->getCollapsePoint()) << i;
    EXPECT_FLOAT_EQ(panel->getCardBacks()[i]->rotation(), 0) << i;
  }
}

TEST_F(GamePlayPlayerTest, CardBackCountsStayWithinAHand) {
  RefPtr<GamePlayPlayer> panel = addPanel(1, BigInt(0));
  struct Case {
    int n, shown;
  };
  // Counts are held within 0 and 13. The cases run on one panel, so each has to show or hide backs
  // left by the one before.
  for (const Case& c : std::vector<Case>{{13, 13}, {0, 0}, {-3, 0}, {20, 13}, {1, 1}}) {
    panel->UpdateRemainCard(c.n);
    EXPECT_EQ(visibleBacks(*panel), c.shown) << c.n;
  }
  // Each call deals one more back and raises the dealt count. That count starts at 0 whatever
  // UpdateRemainCard showed, so with one back already visible two deals give two, not three.
  panel->getDealCard();
  panel->getDealCard();
  EXPECT_EQ(panel->getDealtCount(), 2);
  EXPECT_EQ(visibleBacks(*panel), 2);
  panel->NewGameReset();
  EXPECT_EQ(panel->getDealtCount(), 0);
}

TEST_F(GamePlayPlayerTest, AResumedHandShowsTheBacksOfComputerSeatsOnly) {
  Player record;
  record.cards = {0, 5, 9, 17, 30, 44};
  for (const int seat : {0, 1, 2, 3}) {
    RefPtr<GamePlayPlayer> panel = addPanel(seat, BigInt(0));
    record.seatIndex = seat;
    panel->UpdatePlayer(record);
    // The human's backs stay hidden although the record holds six cards; the record itself is
    // taken over for all four seats.
    EXPECT_EQ(visibleBacks(*panel), seat == 0 ? 0 : 6) << seat;
    EXPECT_EQ(panel->playerRecord().cards, record.cards) << seat;
  }
}

// ---- Looks.

TEST_F(GamePlayPlayerTest, FreezingPlaysAlwaysAndANewHandFadesTheLookOut) {
  // Unlike the surrender sounds, the freeze sound isn't tied to this setting, so it must be heard
  // with effects off.
  GameSettings::EnableEffects = false;
  RefPtr<GamePlayPlayer> panel = addPanel(3, BigInt(0));
  panel->OnActiveTurn(false);
  panel->FullFreeze();
  EXPECT_EQ(sounds("Sounds/freeze.wav"), 1u);
  stepSeconds(1.0);
  EXPECT_EQ(panel->getAvatarSprite()->color(), (Color3B{128, 255, 255}));
  EXPECT_EQ(panel->getCardBacks()[12]->color(), (Color3B{128, 255, 255}));
  EXPECT_EQ(panel->getFreezeBackground()->opacity(), 255);
  EXPECT_EQ(panel->getFrozenBlock()->opacity(), 128);

  panel->NewGameReset();
  EXPECT_TRUE(panel->getShadowSprite()->isVisible());
  EXPECT_FALSE(panel->getActiveSprite()->isVisible());
  // A quarter of a second is enough for the fade. The block ends transparent but still visible, so
  // its opacity, not isVisible(), tells whether the seat looks frozen.
  stepSeconds(0.25);
  EXPECT_EQ(panel->getFreezeBackground()->opacity(), 0);
  EXPECT_EQ(panel->getFrozenBlock()->opacity(), 0);
  EXPECT_TRUE(panel->getFrozenBlock()->isVisible());
  EXPECT_EQ(panel->getAvatarSprite()->color(), Color3B::white());
}

TEST_F(GamePlayPlayerTest, DustFadesInStaysAndHides) {
  RefPtr<GamePlayPlayer> panel = addPanel(2, BigInt(0));
  Sprite* dust = panel->getDustSprite();
  panel->setDustEffect();
  EXPECT_TRUE(dust->isVisible());
  EXPECT_EQ(dust->opacity(), 0);
  stepSeconds(3.5);
  EXPECT_EQ(dust->opacity(), 255);
  // The second hit comes 3.5 s into the first. If the first one's timing went on, the dust would
  // be hidden about 2 s from here; still being visible 5 s later proves the restart.
  panel->setDustEffect();  // a second hit starts the smoke again
  stepSeconds(5.0);
  EXPECT_TRUE(dust->isVisible());
  stepSeconds(0.6);
  EXPECT_FALSE(dust->isVisible());
}

TEST_F(GamePlayPlayerTest, ACoinPulseReturnsTheNameToItsWidthScale) {
  RefPtr<GamePlayPlayer> panel = addPanel(1, BigInt(0), "Bo");  // 27.5 wide
  EXPECT_FLOAT_EQ(panel->getNameLabel()->scale(), 1.0f);
  panel->CoinHitAnimation();
  stepSeconds(0.5);
  EXPECT_FLOAT_EQ(panel->getNameLabel()->scale(), 0.8f * W / 27.5f);
  EXPECT_FLOAT_EQ(panel->getBackground()->scale(), 1.0f);
  EXPECT_FLOAT_EQ(panel->getChipLabel()->scale(), 1.0f);
}

TEST_F(GamePlayPlayerTest, ProfileAndLanguageChangesReloadPicturesAndName) {
  RefPtr<GamePlayPlayer> panel = addPanel(1, BigInt(0));
  GameSettings::PlayerAvatars[1] = 17;
  GameSettings::PlayerNames[1] = "Renamed";
  // The panel doesn't watch the settings: it reads the avatar and name of its own seat index when
  // this is called.
  panel->UpdatePlayerInfo();
  EXPECT_EQ(panel->getAvatarSprite()->pictureName(), "players/avatar_17.png");
  EXPECT_EQ(panel->getNameLabel()->string(), "Renamed");
  GameSettings::SelectedLanguage = 1;
  panel->OnLanguageChangeCallback();
  EXPECT_EQ(panel->getPassBadge()->pictureName(), "game_state_pass_en.png");
  GameSettings::SelectedLanguage = 0;
  panel->OnLanguageChangeCallback();
  EXPECT_EQ(panel->getPassBadge()->pictureName(), "game_state_pass_vi.png");
}

// ---- Seat taps.

TEST_F(GamePlayPlayerTest, ATapInsideTheSeatFiresTheCallbackMidBounce) {
  // The panel is at (640, 400), so its seat covers x from 530 to 750 and y from 300 to 500. The
  // first three points lie inside; (640, 290) is below it and (772, 400) to its right.
  struct Case {
    Vec2 offset;  // from the panel's position
    bool tapped;
  };
  const std::vector<Case> cases{{{0, -0.5f * H}, true},
                                {{0, 0.9f * H}, true},  // the avatar above the background
                                {{-0.49f * W, -0.99f * H}, true},
                                {{0, -1.1f * H}, false},
                                {{0.6f * W, 0}, false}};
  for (const Case& c : cases) {
    RefPtr<GamePlayPlayer> panel = addPanel(3, BigInt(0));
    std::vector<int> taps;
    panel->seatTapCallback = [&taps](int seat) { taps.push_back(seat); };
    // Clears the record so that the click count below belongs to this case alone.
    AudioEngine::shared().clearCalls();
    panel->onSharedTouchBegan(Touch(0, kPanelPosition + c.offset));
    // The callback waits for part of the bounce: nothing after 0.2 s, one call by 0.55 s. Code
    // that reacts to a tap must allow for this delay.
    step(0.2);
    EXPECT_TRUE(taps.empty());
    stepSeconds(0.35);
    EXPECT_EQ(taps, c.tapped ? std::vector<int>{3} : std::vector<int>{})
        << c.offset.x << "," << c.offset.y;
    EXPECT_EQ(sounds("Sounds/button_click.wav"), c.tapped ? 1u : 0u);
    panel->removeFromParent();
  }
}

TEST_F(GamePlayPlayerTest, AHiddenOrUnboundPanelIgnoresTapsSafely) {
  RefPtr<GamePlayPlayer> hidden = addPanel(1, BigInt(0));
  int taps = 0;
  hidden->seatTapCallback = [&taps](int) { ++taps; };
  hidden->setVisible(false);
  hidden->onSharedTouchBegan(Touch(0, kPanelPosition));
  // This panel has no seatTapCallback. Calling an empty std::function would throw, so the bounce
  // has to check it first, and must still bring the panel back to scale 1.
  RefPtr<GamePlayPlayer> unbound = addPanel(2, BigInt(0));
  unbound->onSharedTouchBegan(Touch(0, kPanelPosition));
  stepSeconds(1.0);
  EXPECT_EQ(taps, 0);
  EXPECT_FLOAT_EQ(unbound->scale(), 1.0f);
}

}  // namespace

TEST_F(GamePlayPlayerTest, APanelWithoutItsPicturesStillBuildsAndPlays) {
  // The frames are dropped before the panel is made, so it is built without them. Each call below
  // touches sprites that have no picture, and the chips must still count: 50000 - 1000 = 49000.
  SpriteFrameCache::shared().removeSpriteFrames();
  RefPtr<GamePlayPlayer> panel = addPanel(1, BigInt(50000));
  panel->OnActiveTurn(true);
  panel->UpdateRemainCard(13);
  panel->DoInterfacePass();
  panel->FullFreeze();
  panel->UpdateChip(BigInt(-1000), 0.5f);
  panel->OnLanguageChangeCallback();
  stepSeconds(3);
  EXPECT_EQ(shownChips(*panel), "$49.000");
}
