/*
 * Plays the table scene's effects on a finished but idle table and checks what they leave behind:
 * recorded sounds, pooled weapons and blasts in use, banners, chips and the scene's own offset.
 * The tests call a scene callback directly, then step frames at a fixed length, so durations are
 * checked as frame counts. Attacks depend on random draws, so those tests script the draws before
 * the call that uses them. The random engine, the audio log and the game settings are shared
 * singletons or statics, which is why the fixture resets some of them around the tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/GameSettings.h"
#include "menus/PlayerScene.h"
#include "platform/AudioEngine.h"
#include "platform/RandomEngine.h"
#include "tests/support/GameStateFixtures.h"
#include "tests/table/TableSceneTest.h"

namespace {

// A built table held still: the set-up has run and the deal is stopped, so nothing but
// the effect under test plays.
class TableEffectsThreaded : public TableSceneTest {
 protected:
  void SetUp() override {
    // Language 1 gives the English crowd call and 0 the Vietnamese ones; a test that needs 0 sets
    // it after this.
    GameSettings::SelectedLanguage = 1;
    runScene();
    runSetUp();
    scene->tablePhase = 0;
    GameSettings::EnableEffects = true;
    // The set-up may have recorded sounds of its own; dropping them lets the tests compare exact
    // counts.
    audio().clearCalls();
  }
  // The random engine outlives the fixture, so scripted draws a test left unused would otherwise
  // be served to the next one.
  void TearDown() override { platform::RandomEngine::shared().clearScript(); }

  static platform::AudioEngine& audio() { return platform::AudioEngine::shared(); }

  template <typename Effect>
  static int inUse(const std::vector<platform::RefPtr<Effect>>& pool) {
    return static_cast<int>(std::count_if(pool.begin(), pool.end(),
                                          [](const auto& effect) { return effect->IsInUse(); }));
  }

  // Frames until the scene shake ends (the frame that ends it counted); -1 after limit.
  int framesUntilShakeEnds(int limit = 600) {
    // The step comes before the check, so a shake that is already over gives 1, not 0. The -1 for
    // a shake that never ends lies outside the tolerance of the callers' comparisons.
    for (int frame = 1; frame <= limit; ++frame) {
      stepFrames(1, kFrame);
      if (!scene->isScheduled("Shake")) return frame;
    }
    return -1;
  }

  // Seat 1 played, seat 2 passed and seat 3 is to move: seat 1 is the last active seat.
  void putRoundWithAnAttacker() {
    gamefixtures::HandSetup setup;
    setup.hands = {{{0, 4, 8}, {13, 17, 30}, {2, 6, 31}, {3, 7, 32}}};
    setup.table = {9};
    setup.turns = {{{9}, 1}, {{}, 2}};
    setup.states = {PlayerState::Playing, PlayerState::Playing, PlayerState::Passed,
                    PlayerState::Playing};
    setup.currentSeat = 3;
    scene->gameState = gamefixtures::makeHand(setup);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(scene->gameState.getLastActivePlayerTurn(), 1);
    // These are the cards a new combination has to beat. Left empty, the next combination counts
    // as a lead and no seat answers it with an attack.
    scene->previousTableCards = {9};
  }
};

// How a combination that reaches the table is classified. Shake frames at 60 per second:
// a strong shake lasts 0.5 s, a weak one 0.5 x n / 13 s.
struct Combination {
  const char* name;
  // Four consecutive numbers share a rank, so card / 4 gives the rank: 0 and 1 are a pair, 44 / 4
  // = 11 is an ace and 48 to 51, rank 12, are the 2s.
  std::vector<int> cards;
  int sound;  // "Sounds/update_card_<sound>.wav"
  bool strong;
  int banner;  // index into comboBanners; -1 none
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Combination. Failures then show the case's name instead of its raw bytes.
void PrintTo(const Combination& combination, std::ostream* out) { *out << combination.name; }

// Sound 0 goes with the weak effect, 1 and 2 with the strong one, and the banners appear only with
// sound 2. A new row has to keep a unique name, as it becomes part of the test's name.
const Combination kCombinations[] = {
    {"LowSingle", {0}, 0, false, -1},
    {"LowPair", {0, 1}, 0, false, -1},
    {"SingleTwo", {48}, 1, true, -1},
    {"PairOfTwos", {48, 49}, 1, true, -1},
    // Every card a 2: the first rule decides, and four 2s show no four-of-a-kind banner.
    {"FourTwos", {48, 49, 50, 51}, 1, true, -1},
    {"ShortRun", {0, 4, 8}, 0, false, -1},
    {"RunToTheAce", {36, 40, 44}, 1, true, -1},
    {"SixCardRun", {0, 4, 8, 12, 16, 20}, 1, true, -1},
    {"Triple", {0, 1, 2}, 2, true, -1},
    {"FourOfAKind", {0, 1, 2, 3}, 2, true, 2},
    {"ThreePairs", {0, 1, 4, 5, 8, 9}, 2, true, 0},
    {"FourPairs", {0, 1, 4, 5, 8, 9, 12, 13}, 2, true, 1},
    {"ThirteenCards", {0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48}, 2, true, 3},
};

class CombinationEffectThreaded : public TableEffectsThreaded,
                                  public ::testing::WithParamInterface<Combination> {};

TEST_P(CombinationEffectThreaded, SoundsShakesBlastsAndBanner) {
  const Combination& c = GetParam();
  scene->updateTableCardEffectCallback(c.cards);

  const std::string sound = "Sounds/update_card_" + std::to_string(c.sound) + ".wav";
  EXPECT_EQ(audio().effectCount(sound), 1u);
  EXPECT_TRUE(scene->tableEffectDone);
  // A strong effect takes one blast from the pool per card, a weak one takes none.
  EXPECT_EQ(inUse(scene->blastPool), c.strong ? static_cast<int>(c.cards.size()) : 0);
  int frames = 0;
  if (c.banner < 0) {
    EXPECT_EQ(scene->currentComboBanner, nullptr);
  } else {
    // This has to be fatal, since the lines below dereference the banner.
    ASSERT_EQ(scene->currentComboBanner, scene->comboBanners[c.banner].get());
    EXPECT_EQ(scene->bombBackground->opacity(), 0);
    // The banner needs 15 frames, 0.25 s, to reach full opacity and scale. The shake started with
    // the callback and runs on meanwhile, so these frames count towards its length; the banner
    // cases are strong, so their 30 frames are not over yet.
    frames = 15;
    stepFrames(frames, kFrame);
    EXPECT_EQ(scene->currentComboBanner->opacity(), 255);
    EXPECT_FLOAT_EQ(scene->currentComboBanner->scale(), 1.0f);
  }
  // A run of three is weak and shakes for 0.5 x 3 / 13 = 0.115 s, about 6.9 frames; a triple is
  // strong and shakes for 30. The tolerance below allows one frame of rounding either way.
  const double seconds = c.strong ? 0.5 : 0.5 * static_cast<double>(c.cards.size()) / 13;
  frames += framesUntilShakeEnds();
  EXPECT_NEAR(frames, seconds * 60, 1.01);
  // The shake moves the scene itself, so it has to put it back at the origin when it ends.
  EXPECT_EQ(scene->position(), platform::Vec2(0, 0));
}

// GoogleTest accepts only letters, digits and underscores in these names, which is why the cases
// are named without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, CombinationEffectThreaded, ::testing::ValuesIn(kCombinations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableEffectsThreaded, AWeakShakeStaysWithinItsStrength) {
  scene->updateTableCardEffectCallback({0, 4, 8});
  // For three cards this is about 0.242. The lowest noise, near -1, gives 2 x -1 - 1 = -3, hence
  // the bound of three times the strength, about 0.727. The six frames below stay inside the 6.9
  // the shake lasts.
  const float strength = 1.05f * 3 / 13;
  for (int frame = 0; frame < 6; ++frame) {
    stepFrames(1, kFrame);
    // Each axis is (2 noise - 1) x strength with noise in (-1, 1].
    EXPECT_LE(std::abs(scene->positionX()), 3 * strength + 1e-4f);
    EXPECT_LE(std::abs(scene->positionY()), 3 * strength + 1e-4f);
  }
}

TEST_F(TableEffectsThreaded, APlacementMakesTheNextEffectStrongOnce) {
  // Without this flag the low pair would get sound 0 and no blasts. The callback uses the flag up,
  // so the next pair is weak again.
  scene->placementEffectPending = true;
  scene->updateTableCardEffectCallback({0, 1});
  EXPECT_EQ(audio().effectCount("Sounds/update_card_2.wav"), 1u);
  EXPECT_EQ(inUse(scene->blastPool), 2);
  EXPECT_FALSE(scene->placementEffectPending);

  audio().clearCalls();
  // One second outlasts the 0.5 s strong shake, so the second pair starts on a still table.
  stepFrames(60, kFrame);
  scene->updateTableCardEffectCallback({4, 5});
  EXPECT_EQ(audio().effectCount("Sounds/update_card_0.wav"), 1u);
}

TEST_F(TableEffectsThreaded, ABombCallsTheCrowdInEnglishOnTheMusicChannelOnce) {
  scene->updateTableCardEffectCallback({0, 1, 2, 3});
  const auto& calls = audio().calls();
  const auto music = std::find_if(calls.begin(), calls.end(), [](const platform::AudioCall& call) {
    return call.op == platform::AudioOp::PlayMusic;
  });
  ASSERT_NE(music, calls.end());
  // Only the start of the path is compared, so any of the crowd sounds with this prefix passes.
  EXPECT_TRUE(music->path.starts_with("Sounds/crowd_ooh_")) << music->path;
  EXPECT_FALSE(music->loop);
}

TEST_F(TableEffectsThreaded, TwosHaveTheirOwnVietnameseCalls) {
  GameSettings::SelectedLanguage = 0;
  scene->updateTableCardEffectCallback({48});
  EXPECT_EQ(audio().effectCount("Sounds/sfx-haine.wav"), 1u);
  scene->updateTableCardEffectCallback({50, 51});
  EXPECT_EQ(audio().effectCount("Sounds/sfx-doiheone.wav"), 1u);
}

TEST_F(TableEffectsThreaded, WithEffectsOffNothingIsHeardButTheTableStillShakes) {
  GameSettings::EnableEffects = false;
  GameSettings::SelectedLanguage = 0;
  scene->updateTableCardEffectCallback({0, 1, 2, 3});
  // The log holds effects and music alike, so an empty one also rules out the crowd call that four
  // of a kind brings.
  EXPECT_TRUE(audio().calls().empty());
  EXPECT_TRUE(scene->isScheduled("Shake"));
}

// The attack draws: 0 of 0..2 lets it happen, then the seat attack's coin and weapon.
TEST_F(TableEffectsThreaded, AStrongCombinationThatBeatsAnotherMayBringARocket) {
  putRoundWithAnAttacker();
  const BigInt chipsBefore = scene->seatPanels[1]->getChips();
  // The first 0 lets the attack happen, the second lets the computer seat buy, and the third picks
  // the rocket.
  platform::RandomEngine::shared().script({0, 0, 0});
  scene->updateTableCardEffectCallback({0, 1, 2});
  EXPECT_EQ(inUse(scene->rocketPool), 1);
  // Seat 1, whose card was beaten, is the one that strikes back and pays the rocket's 50000.
  EXPECT_EQ(scene->seatPanels[1]->getChips(), chipsBefore - BigInt(50000));
  EXPECT_EQ(audio().effectCount("Sounds/chip_update.wav"), 1u);
}

TEST_F(TableEffectsThreaded, NoAttackAfterALeadOrWhenTheDrawSaysNo) {
  putRoundWithAnAttacker();
  // With nothing on the table before it, the triple is a lead, and even draws that favour an
  // attack bring none.
  scene->previousTableCards.clear();
  platform::RandomEngine::shared().script({0, 0, 0});
  scene->updateTableCardEffectCallback({0, 1, 2});
  scene->previousTableCards = {9};
  // Zeros the lead left undrawn are dropped here, so the next draw is the 1 that refuses the
  // attack.
  platform::RandomEngine::shared().clearScript();
  platform::RandomEngine::shared().script({1});
  scene->updateTableCardEffectCallback({0, 1, 2});
  EXPECT_EQ(inUse(scene->rocketPool) + inUse(scene->gunPool) + inUse(scene->grenadePool), 0);
  EXPECT_EQ(scene->activeThrow, -1);
}

// A seat's answer: coin 0 lets a computer seat buy a weapon (0 rocket, 1 gun, 2..5
// grenade); the human, or coin 1, throws an egg (0) or a tomato (1).
TEST_F(TableEffectsThreaded, ASeatAttackPicksItsWeaponByTheDraws) {
  platform::RandomEngine& random = platform::RandomEngine::shared();
  random.script({0, 1});
  scene->seatAttack(1, 3);
  EXPECT_EQ(inUse(scene->gunPool), 1);
  random.script({0, 4});
  scene->seatAttack(2, 0);
  EXPECT_EQ(inUse(scene->grenadePool), 1);
  // The coin is drawn for the human too but buys nothing: the 0 goes to the coin and the 1 picks
  // the tomato. Were the coin skipped, the 0 would have picked an egg.
  random.script({0, 1});
  scene->seatAttack(0, 2);
  EXPECT_EQ(scene->activeThrow, 1) << "the human only ever throws";
  EXPECT_TRUE(scene->throwSprites[1]->isVisible());
  EXPECT_EQ(inUse(scene->rocketPool), 0);
}

TEST_F(TableEffectsThreaded, OneEggOrTomatoFliesAtATime) {
  const platform::Vec2 from = scene->seatPanels[1]->position();
  const platform::Vec2 to = scene->seatPanels[3]->position();
  scene->playerThrowObject(from, to, 0);
  // The egg is still in the air, so this call is ignored: no tomato, no second throw sound.
  // activeThrow stays taken until the smash has ended as well.
  scene->playerThrowObject(to, from, 1);
  EXPECT_EQ(scene->activeThrow, 0);
  EXPECT_FALSE(scene->throwSprites[1]->isVisible());
  EXPECT_EQ(audio().effectCount("Sounds/throw.wav"), 1u);

  // 1.5 s is 90 frames; the extra one absorbs rounding in the summed frame times.
  stepFrames(91, kFrame);  // the 1.5 s flight
  EXPECT_FALSE(scene->throwSprites[0]->isVisible());
  EXPECT_TRUE(scene->smashSprites[0]->isVisible());
  EXPECT_EQ(audio().effectCount("Sounds/crash.wav"), 1u);
  const float smashHeight = scene->smashSprites[0]->contentSize().height;
  EXPECT_NEAR(scene->smashSprites[0]->positionY(), to.y + 0.5f * smashHeight, 1.0f);

  stepFrames(91, kFrame);  // the 1.5 s smash
  EXPECT_FALSE(scene->smashSprites[0]->isVisible());
  EXPECT_EQ(scene->activeThrow, -1);
  scene->playerThrowObject(to, from, 1);
  EXPECT_EQ(scene->activeThrow, 1);
}

// The human's purchase: the wallet pays at once and is saved, the unsettled amount ends at 0.
TEST_F(TableEffectsThreaded, TheHumansGrenadeIsPaidFromTheWallet) {
  const BigInt wallet = GameSettings::TotalHumanChip;
  scene->onGrenadeFormHumanToPlayer(2);
  EXPECT_EQ(inUse(scene->grenadePool), 1);
  EXPECT_EQ(GameSettings::TotalHumanChip, wallet - BigInt(10000));
  EXPECT_EQ(GameSettings::MissingMoney, BigInt(0));
  EXPECT_EQ(audio().effectCount("Sounds/chip_update.wav"), 1u);
  // The saved value is read only after a frame has run.
  stepFrames(1, kFrame);
  EXPECT_EQ(BigInt(store().getString("game_human_total_chip")), wallet - BigInt(10000));
}

// Bought from the profile panel: the rocket flies, lands on the seat and shakes the table.
TEST_F(TableEffectsThreaded, ARocketBoughtInTheProfileLandsOnItsSeat) {
  GameSettings::TotalHumanChip = BigInt(100000);
  // The panel has to know its seat before the button is pressed, as that seat becomes the rocket's
  // target.
  scene->profilePanel->SetWhoPlayer(2);
  scene->profilePanel->rocketButtonCallback();
  EXPECT_EQ(inUse(scene->rocketPool), 1);
  EXPECT_EQ(GameSettings::TotalHumanChip, BigInt(50000));

  platform::Sprite& dust = *scene->seatPanels[2]->getDustSprite();
  // The loop stops on the frame the dust appears, so the shake checked below has just begun. The
  // cap of 900 frames, 15 s, keeps a rocket that never lands from hanging the test.
  for (int i = 0; i < 900 && !dust.isVisible(); ++i) stepFrames(1, kFrame);
  EXPECT_TRUE(dust.isVisible());
  EXPECT_TRUE(scene->isScheduled("Shake"));
}

TEST_F(TableEffectsThreaded, AnImpactRaisesDustAndShakesTheTable) {
  scene->onRocketHitPlayerEventCallback(2);
  EXPECT_TRUE(scene->seatPanels[2]->getDustSprite()->isVisible());
  // Waiting for this shake to end also matters for the grenade: a shake begun during another one
  // inherits its elapsed time and would end early.
  EXPECT_NEAR(framesUntilShakeEnds(), 1.25 * 60, 1.01);
  scene->onGrenadeHitPlayerEventCallback(3);
  EXPECT_TRUE(scene->seatPanels[3]->getDustSprite()->isVisible());
  EXPECT_NEAR(framesUntilShakeEnds(), 0.5 * 60, 1.01);
}

TEST_F(TableEffectsThreaded, AReplacingShakeCarriesOnFromTheTimeCounted) {
  scene->shakeScene(1.0f, 1.0f);
  stepFrames(30, kFrame);
  // Half a second has been counted, so a 0.6 s shake has 0.1 s left, which is 6 frames. Started
  // after the end, the same shake runs its full 36.
  scene->shakeScene(1.0f, 0.6f);
  EXPECT_NEAR(framesUntilShakeEnds(), 6, 1.01);
  scene->shakeScene(1.0f, 0.6f);
  EXPECT_NEAR(framesUntilShakeEnds(), 36, 1.01) << "an ended shake counts from 0 again";
}

TEST_F(TableEffectsThreaded, PoolsHandOutAFreeObjectAndGrowOnlyWhenAllAreBusy) {
  RocketAnimation* first = scene->getRocketAnimNotInUse();
  // Handing a rocket out does not reserve it; only StartAnimation makes it busy. Code that needs
  // two has to start the first before asking again.
  EXPECT_EQ(scene->getRocketAnimNotInUse(), first) << "an idle rocket is handed out again";
  first->StartAnimation({100, 100}, {600, 600}, 0);
  RocketAnimation* second = scene->getRocketAnimNotInUse();
  EXPECT_NE(second, first);
  EXPECT_EQ(scene->rocketPool.size(), 2u);
  for (int i = 0; i < 1200 && first->IsInUse(); ++i) stepFrames(1, kFrame);
  ASSERT_FALSE(first->IsInUse());
  // The second rocket was never started and is idle too, yet the first one in the pool is
  // preferred.
  EXPECT_EQ(scene->getRocketAnimNotInUse(), first);
  EXPECT_EQ(scene->rocketPool.size(), 2u);
}

// A gun is free again once its holes have faded, so attacks one after the other reuse it:
// a hundred of them leave the table with as many nodes as one did.
TEST_F(TableEffectsThreaded, AHundredGunAttacksLeaveTheTableAsOneDid) {
  // One chip more than a hundred guns cost, so the wallet does not run empty on the last purchase.
  GameSettings::TotalHumanChip = BigInt(100) * BigInt(PlayerScene::kGunPrice) + BigInt(1);
  const auto nodeCount = [this] {
    std::size_t nodes = 0;
    scene->visitInDrawOrder([&nodes](platform::Node&) { ++nodes; });
    return nodes;
  };
  // 0.5 s before the first shot, five shots a third of a second apart, 5 s of fading holes.
  constexpr double kAttackSeconds = 7.5;
  scene->onGunShootToPlayer(2);
  // The attack takes about 0.5 + 4 / 3 + 5 = 6.8 s, so 7.5 s leaves some slack before the gun has
  // to be free.
  stepSeconds(kAttackSeconds, 0.05);
  // The node count below is a fair baseline only once the gun is idle and its holes are gone.
  ASSERT_EQ(inUse(scene->gunPool), 0);
  const std::size_t afterOne = nodeCount();

  for (int attack = 2; attack <= 100; ++attack) {
    // The target cycles through seats 1 to 3 and never reaches 0, the human who is shooting.
    scene->onGunShootToPlayer(1 + attack % 3);
    stepSeconds(kAttackSeconds, 0.05);
  }
  EXPECT_EQ(scene->gunPool.size(), 1u);
  EXPECT_EQ(nodeCount(), afterOne);
  EXPECT_EQ(audio().effectCount("Sounds/gun_shoot.wav"), 500u);
}

TEST_F(TableEffectsThreaded, RocketsLeaveFromBesideTheirSeat) {
  for (int seat = 0; seat < 4; ++seat) {
    const GamePlayPlayer& panel = *scene->seatPanels[seat];
    const platform::Size size = panel.getPanelSize();
    const platform::Vec2 launch = scene->getRocketLaunchPos(seat);
    // Seats 1 and 2 launch from the left of their panel, 0 and 3 from the right. Only the human's
    // rocket also starts a little higher, by 0.15 of the panel's height.
    const float side = seat == 1 || seat == 2 ? -1.0f : 1.0f;
    EXPECT_FLOAT_EQ(launch.x, panel.positionX() + side * 0.85f * size.width) << seat;
    EXPECT_FLOAT_EQ(launch.y, panel.positionY() + (seat == 0 ? 0.15f * size.height : 0)) << seat;
  }
}

TEST_F(TableEffectsThreaded, ABurstFlingsTheParticlesAndFadesThemOut) {
  scene->effectsCards(1);
  ASSERT_EQ(scene->currentComboBanner, scene->comboBanners[1].get());
  ASSERT_EQ(scene->bombParticles.size(), 15u);
  EXPECT_EQ(scene->bombParticles[0]->opacity(), 255);
  // 105 frames make 1.75 s and this goes one past it, by which time the burst and the banner have
  // faded. The banner, full size at scale 1 after its entrance, has grown to 2 on its way out.
  stepFrames(106, kFrame);
  for (const auto& particle : scene->bombParticles) EXPECT_EQ(particle->opacity(), 0);
  EXPECT_EQ(scene->currentComboBanner->opacity(), 0);
  EXPECT_FLOAT_EQ(scene->currentComboBanner->scale(), 2.0f);
}

}  // namespace
