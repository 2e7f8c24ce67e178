/*
 * Plays the sounds, pictures and movement that answer a combination laid on the table, and the
 * attacks between seats. updateTableCardEffectCallback grades the play, and from that grade come
 * the sound, the shake, the card blasts, the banner and sometimes a seatAttack. An attack becomes
 * either a thrown object, one at a time, or a weapon taken from a pool and paid for by the
 * attacking seat. Rocket and grenade hits come back through callbacks set when the effect is
 * created and shake the scene. initBombEffect has to run before effectsCards can show anything.
 */
#include <cmath>
#include <cstdio>
#include <string>

#include "foundation/GameHelper.h"
#include "foundation/GameSettings.h"
#include "menus/PlayerScene.h"
#include "platform/ActionInstant.h"
#include "platform/ActionMove.h"
#include "platform/ActionProperty.h"
#include "platform/ActionTiming.h"
#include "platform/AudioEngine.h"
#include "platform/RandomEngine.h"
#include "rules/CardHelper.h"
#include "table/GamePlayScene.h"
#include "widgets/EffectPool.h"
#include "widgets/WidgetKit.h"

namespace {

constexpr int kEffectZ = 200;
constexpr int kBannerZ = 201;
constexpr int kWeaponZ = 2000;
constexpr int kBlastZ = 0;
constexpr int kParticleCount = 15;
constexpr float kWeaponDelay = 0.5f;
constexpr float kChargeSeconds = 1.0f;
constexpr float kThrowSeconds = 1.5f;
constexpr float kBurstSeconds = 1.75f;
constexpr float kStrongShake = 1.3f;
constexpr float kStrongShakeSeconds = 0.5f;
constexpr double kShakeSpeed = 2.0;
const char* const kShakeKey = "Shake";

// The position in this list is the banner number that effectsCards takes, so a new or moved name
// also changes the calls there.
const char* const kBannerNames[] = {"three_pairs", "four_pairs", "four_kind", "instance_win"};

int weaponPrice(GamePlayScene::Weapon weapon) {
  switch (weapon) {
    case GamePlayScene::Weapon::Rocket:
      return PlayerScene::kRocketPrice;
    case GamePlayScene::Weapon::Gun:
      return PlayerScene::kGunPrice;
    case GamePlayScene::Weapon::Grenade:
      return PlayerScene::kGrenadePrice;
  }
  return 0;
}

// The gun would show upside down for these attacker and target seats without a half turn.
bool gunNeedsHalfTurn(int attacker, int target) {
  return (attacker == 2 && target == 1) || (attacker == 1 && target == 2) ||
         (attacker == 1 && target == 3);
}

}  // namespace

// ---- Pools.

platform::RefPtr<CardBlastAnimation> GamePlayScene::createNewBlastAnim() {
  return platform::makeRef<CardBlastAnimation>();
}

platform::RefPtr<RocketAnimation> GamePlayScene::createNewRocketAnim() {
  auto rocket = platform::makeRef<RocketAnimation>();
  // Set once at creation, so a rocket reused from the pool still reports its hits to this scene.
  rocket->hitCallback = [this](int seat) { onRocketHitPlayerEventCallback(seat); };
  return rocket;
}

platform::RefPtr<GunShoot> GamePlayScene::createNewGunShootAnim() {
  // Unlike the rocket and the grenade, the gun gets no hit callback here.
  return platform::makeRef<GunShoot>();
}

platform::RefPtr<Grenade> GamePlayScene::createNewGrenadeAnim() {
  auto grenade = platform::makeRef<Grenade>();
  grenade->hitCallback = [this](int seat) { onGrenadeHitPlayerEventCallback(seat); };
  return grenade;
}

CardBlastAnimation* GamePlayScene::getBlastAnimNotInUse() {
  return takeEffectFromPool(blastPool, *this, kBlastZ, [this] { return createNewBlastAnim(); });
}

RocketAnimation* GamePlayScene::getRocketAnimNotInUse() {
  return takeEffectFromPool(rocketPool, *this, kWeaponZ, [this] { return createNewRocketAnim(); });
}

GunShoot* GamePlayScene::getGunShotNotInUse() {
  return takeEffectFromPool(gunPool, *this, kWeaponZ, [this] { return createNewGunShootAnim(); });
}

Grenade* GamePlayScene::getGreNadeNotInUse() {
  return takeEffectFromPool(grenadePool, *this, kWeaponZ,
                            [this] { return createNewGrenadeAnim(); });
}

// ---- Bomb and combination sprites.

void GamePlayScene::initBombEffect() {
  bombBackground = WidgetKit::frameSprite("bomb_background.png");
  bombBackground->setOpacity(0);
  addChild(bombBackground, kEffectZ);

  comboBanners.clear();
  for (const char* name : kBannerNames) {
    auto banner = WidgetKit::frameSprite(GameSettings::GetLanguageFilepath(name));
    banner->setOpacity(0);
    addChild(banner, kBannerZ);
    comboBanners.push_back(banner);
  }

  bombParticles.clear();
  platform::RandomEngine& random = platform::RandomEngine::shared();
  for (int i = 0; i < kParticleCount; ++i) {
    // Stars come up about once in three, so a burst of 15 has around five of them, and the mix
    // stays the same until the sprites are built again.
    const bool star = random.uniformInt(0, 2) == 0;
    auto particle = WidgetKit::frameSprite(star ? "star.png" : "particle.png");
    particle->setOpacity(0);
    addChild(particle, kEffectZ);
    bombParticles.push_back(particle);
  }
}

void GamePlayScene::effectsCards(int banner) {
  // Does nothing until initBombEffect has built all the banners, which keeps the index below
  // within range.
  if (!bombBackground || comboBanners.size() != std::size(kBannerNames)) return;
  // Numbers 0 to 2 pick their own banner and everything else falls to the last one: 3 gives 3, and
  // so does -1.
  const std::size_t index = banner >= 0 && banner < 3 ? static_cast<std::size_t>(banner) : 3;
  currentComboBanner = comboBanners[index].get();
  const platform::Vec2 centre(visibleSize.width / 2, visibleSize.height / 2);

  for (platform::Node* node : {static_cast<platform::Node*>(bombBackground.get()),
                               static_cast<platform::Node*>(currentComboBanner)}) {
    node->setPosition(centre);
    node->setOpacity(0);
    node->setScale(0);
    node->runAction(platform::FadeIn::create(0.25));
    // The actions run side by side and end together: the fade waits 1.25 s and takes 0.5 s, while
    // the scaling takes 0.25 + 1 + 0.5 s. Both come to 1.75 s, the length of the particle burst,
    // so a change to one needs the others changed too.
    node->runAction(platform::Sequence::create(
        {platform::Delay::create(1.25), platform::FadeOut::create(0.5)}));
    node->runAction(platform::Sequence::create({platform::ScaleTo::create(0.25, 1),
                                                platform::ScaleTo::create(1, 1.25),
                                                platform::ScaleTo::create(0.5, 2)}));
  }

  platform::RandomEngine& random = platform::RandomEngine::shared();
  const float height = visibleSize.height;
  const int spread = static_cast<int>(std::floor(3 * height));
  for (const auto& particle : bombParticles) {
    particle->setOpacity(255);
    particle->setPosition(centre);
    // Both axes use the height, so the burst covers a square whatever the screen's width. At a
    // height of 640 the spread is 1920 and each offset lies between -960 and 960.
    const float dx = -1.5f * height + static_cast<float>(random.uniformInt(0, spread));
    const float dy = -1.5f * height + static_cast<float>(random.uniformInt(0, spread));
    // Between one and three full turns: a draw of 0 gives 360 degrees, 50 gives 720 and 100 gives
    // 1080.
    const double turn = 360 + 720 * random.uniformInt(0, 100) / 100.0;
    particle->runAction(platform::FadeOut::create(kBurstSeconds));
    particle->runAction(platform::MoveBy::create(kBurstSeconds, {dx, dy}));
    particle->runAction(platform::RotateBy::create(kBurstSeconds, turn));
  }
}

// ---- The effect of a combination laid on the table.

void GamePlayScene::updateTableCardEffectCallback(std::vector<int> cards) {
  // Nothing will be animated, so the effect counts as finished and the end of the round need not
  // wait for it.
  if (cards.empty()) {
    tableEffectDone = true;
    return;
  }
  const CardHelper& rules = *CardHelper::sharedCardHelper();
  platform::RandomEngine& random = platform::RandomEngine::shared();
  const int count = static_cast<int>(cards.size());
  const int lowest = rules.getMinCardOf(cards);
  const int highest = rules.getMaxCardOf(cards);
  // Twos are cards 48 to 51, the highest numbers, so a lowest card above 47 means the whole play
  // is twos.
  const bool onlyTwos = lowest > 47;

  int sound = 0;
  bool strong = false;
  int crowd = -1;
  if (onlyTwos) {
    sound = 1;
    strong = true;
  } else if (count > 2) {
    // The crowd number only chooses a sound for a bomb and stays -1 otherwise. Singles and pairs
    // that are not twos skip this whole branch and keep the weak defaults.
    if (rules.IsBomb(cards)) crowd = random.uniformInt(0, 2);
    if (rules.GetCardSetsType(cards) == CardSetsType::Runs) {
      strong = highest > 43 || count >= 6;  // the run reaches the ace, or is long
      sound = strong ? 1 : 0;
    } else {
      sound = 2;
      strong = true;
    }
  }
  // A pending placement effect overrides the grade worked out above, and clearing the flag limits
  // it to this one play.
  if (placementEffectPending) {
    placementEffectPending = false;
    sound = 2;
    strong = true;
  }

  WidgetKit::playEffect(WidgetKit::numberedName("Sounds/update_card_%d.wav", sound));
  playCombinationVoice(cards, crowd, strong);

  // A weak play shakes in proportion to its size out of a full hand of 13. One card gives a
  // strength of about 0.08 for 0.04 s; five cards, the longest weak run, give about 0.40 for 0.19
  // s.
  const float share = static_cast<float>(count) / 13.0f;
  if (strong)
    shakeScene(kStrongShake, kStrongShakeSeconds);
  else
    shakeScene(1.05f * share, 0.5f * share);

  if (strong) {
    for (const int card : cards) {
      if (card < 0 || static_cast<std::size_t>(card) >= cardViews.size() || !cardViews[card])
        continue;
      CardBlastAnimation* blast = getBlastAnimNotInUse();
      blast->StartAnimation(count, 0, 18);
      blast->setPosition(cardViews[card]->position());
    }
    // previousTableCards holds the play that was just covered, so the first play of a round never
    // sets off an attack. Later strong plays do so about one time in three.
    if (!previousTableCards.empty() && random.uniformInt(0, 2) == 0) {
      const int attacker = gameState.getLastActivePlayerTurn();
      const int target = gameState.getCurrentPlayerTurn();
      if (attacker >= 0 && target >= 0 && attacker != target) seatAttack(attacker, target);
    }
  }
  // onGameNewTurn reads this flag to decide whether it may clear the table at once or has to wait.
  tableEffectDone = true;

  // Four twos get no banner: their lowest card is 48, which fails the test for four of a kind, and
  // their count is not 13.
  if (rules.IsSequencePairs(cards, 3))
    effectsCards(0);
  else if (rules.IsSequencePairs(cards, 4))
    effectsCards(1);
  else if (rules.IsFourKinds(cards) && lowest < 48)
    effectsCards(2);
  else if (count == 13)
    effectsCards(3);
}

// Plays at most one sound for a combination. A crowd number of 0 or more takes precedence and ends
// the method; after that only the Vietnamese setting has voices, chosen by twos first, then by
// strength, then by the highest card.
void GamePlayScene::playCombinationVoice(const std::vector<int>& cards, int crowd, bool strong) {
  platform::RandomEngine& random = platform::RandomEngine::shared();
  const bool vietnamese = GameSettings::SelectedLanguage == 0;
  const auto voice = [&random] {
    WidgetKit::playEffect(WidgetKit::numberedName("Sounds/human_voice_vi_%d.wav", random.uniformInt(0, 3)));
  };
  const CardHelper& rules = *CardHelper::sharedCardHelper();
  if (crowd >= 0) {
    if (!vietnamese) {
      // This sound goes straight to the music player instead of through playEffect, so the effects
      // setting has to be checked here.
      if (GameSettings::EnableEffects)
        platform::AudioEngine::shared().playBackgroundMusic(
            WidgetKit::numberedName("Sounds/crowd_ooh_%d.mp3", crowd), false);
    } else {
      voice();
    }
    return;
  }
  if (!vietnamese) return;
  if (rules.getMinCardOf(cards) > 47) {
    if (cards.size() == 1)
      WidgetKit::playEffect("Sounds/sfx-haine.wav");
    else if (cards.size() == 2)
      WidgetKit::playEffect("Sounds/sfx-doiheone.wav");
    else
      voice();
  } else if (strong) {
    // A strong play without twos is voiced only half the time, so the voice does not follow every
    // one of them.
    if (random.uniformInt(0, 1) == 0) voice();
  } else if (rules.getMaxCardOf(cards) > 31 && random.uniformInt(0, 2) == 0) {
    voice();  // a weak combination that reaches a jack
  }
}

// ---- Scene shake.

void GamePlayScene::shakeScene(float strength, float duration) {
  // All shakes share one key, so a new shake replaces the running one instead of both moving the
  // scene.
  unschedule(kShakeKey);
  // Written as a negation so that a NaN duration is caught along with zero and negative ones.
  // shakeStep divides by the duration, so none of these may reach it.
  if (!(duration > 0)) {
    setPosition(0, 0);
    return;
  }
  schedule([this, strength, duration](float dt) { shakeStep(dt, strength, duration); }, kShakeKey);
}

void GamePlayScene::shakeStep(float dt, float strength, float duration) {
  // A fresh random start on each step makes the noise jump from frame to frame instead of
  // following a smooth path.
  const double start = 2000 * platform::RandomEngine::shared().uniformReal() - 1000;
  shakeElapsed += dt;
  const double progress = shakeElapsed / duration;
  const double x = 2 * progress - 1;
  // Full strength for the first half, then a straight fall to nothing. At a quarter of the time x
  // is -0.5 and the damper 1; at three quarters x is 0.5 and the damper 0.5; at the end it is 0.
  const double damper = x < 0 ? 1.0 : x < 1 ? 1.0 - x : 0.0;
  const int i = static_cast<int>(progress * kShakeSpeed + start);
  const float amount = strength * static_cast<float>(damper);
  // A noise value of 0.5 means no offset, and values on either side push the scene in opposite
  // directions. The offset is set from the origin, not added, so the scene cannot drift.
  setPosition((2 * GameHelper::noise(i, 0) - 1) * amount,
              (2 * GameHelper::noise(0, i) - 1) * amount);
  // The elapsed time is cleared for the next shake, and the scene is put back exactly at the
  // origin.
  if (shakeElapsed >= duration) {
    shakeElapsed = 0;
    unschedule(kShakeKey);
    setPosition(0, 0);
  }
}

// ---- Eggs and tomatoes.

void GamePlayScene::playerThrowObject(platform::Vec2 from, platform::Vec2 to, int kind) {
  // There is one sprite for each kind and one activeThrow, so a throw asked for while another is
  // in progress is dropped, not queued.
  if (activeThrow != -1 || kind < 0 || kind > 1) return;
  if (throwSprites.size() != 2 || smashSprites.size() != 2) return;
  WidgetKit::playEffect("Sounds/throw.wav");
  activeThrow = kind;
  to.y += 0.5f * smashSprites[kind]->contentSize().height;

  platform::Sprite* thrown = throwSprites[kind].get();
  thrown->setPosition(from);
  thrown->setVisible(true);
  thrown->setOpacity(255);
  // The control point lies three quarters of the way across and 200 above the middle height, which
  // makes the path an arc. From (0, 0) to (400, 100) it is (300, 250).
  const platform::Vec2 control(from.x + 0.75f * (to.x - from.x),
                               from.y + 0.5f * (to.y - from.y) + 200);
  thrown->runAction(platform::Sequence::create(
      {platform::Spawn::create({platform::RotateBy::create(kThrowSeconds, 300),
                                platform::BezierTo::create(kThrowSeconds, from, control, to)}),
       platform::CallBack::create([this] { throwObjectCallback(); })}));
}

// Second stage of a throw. activeThrow stays set while the smash fades, so the next throw is
// possible only after 1.5 s of flight and 1.5 s of fading.
void GamePlayScene::throwObjectCallback() {
  if (activeThrow < 0 || activeThrow > 1) return;
  WidgetKit::playEffect("Sounds/crash.wav");
  platform::Sprite* thrown = throwSprites[activeThrow].get();
  platform::Sprite* smash = smashSprites[activeThrow].get();
  smash->setPosition(thrown->position());
  smash->setVisible(true);
  smash->setOpacity(255);
  smash->runAction(platform::Sequence::create(
      {platform::Spawn::create(
           {platform::MoveBy::create(kThrowSeconds, {0, -0.1f * smash->contentSize().height}),
            platform::FadeOut::create(kThrowSeconds)}),
       platform::CallBack::create([this] { smashObjectCallback(); })}));
  thrown->setVisible(false);
}

void GamePlayScene::smashObjectCallback() {
  if (activeThrow >= 0 && activeThrow <= 1) smashSprites[activeThrow]->setVisible(false);
  // Frees the slot for the next throw; without it playerThrowObject would refuse every later
  // request.
  activeThrow = -1;
}

// ---- Weapons.

GamePlayPlayer* GamePlayScene::seatPanel(int seat) const {
  // Returns null for a seat number outside the table, so callers test the result before using it.
  if (seat < 0 || static_cast<std::size_t>(seat) >= seatPanels.size()) return nullptr;
  return seatPanels[seat].get();
}

platform::Vec2 GamePlayScene::getRocketLaunchPos(int seat) {
  const GamePlayPlayer* panel = seatPanel(seat);
  if (!panel) return {};
  const platform::Size size = panel->getPanelSize();
  platform::Vec2 launch = panel->position();
  const bool toLeft = seat == 1 || seat == 2;
  // Seats 1 and 2 launch from the left of their panel and the others from the right. With a panel
  // 200 wide at x 500 the rocket starts at 330 or 670.
  launch.x += (toLeft ? -0.85f : 0.85f) * size.width;
  if (seat == 0) launch.y += 0.15f * size.height;
  return launch;
}

// Both panels must exist before anything starts, so no seat is charged for a shot that cannot be
// shown. aimRaise lifts the aim by a share of the target panel's height.
void GamePlayScene::fireWeaponAtSeat(Weapon weapon, int attacker, int target, float aimRaise) {
  GamePlayPlayer* from = seatPanel(attacker);
  GamePlayPlayer* to = seatPanel(target);
  if (!from || !to) return;
  const platform::Vec2 aim(to->positionX(), to->positionY() + aimRaise * to->getPanelSize().height);
  switch (weapon) {
    case Weapon::Rocket: {
      RocketAnimation* rocket = getRocketAnimNotInUse();
      rocket->StartAnimation(getRocketLaunchPos(attacker), aim, kWeaponDelay);
      rocket->fireHitEventForPlayer(target);
      break;
    }
    case Weapon::Gun: {
      GunShoot* gun = getGunShotNotInUse();
      gun->setPreRotateAngle(gunNeedsHalfTurn(attacker, target) ? 180.0f : 0.0f);
      gun->StartAnimation(from->position(), aim, kWeaponDelay);
      gun->fireHitEventForPlayer(target);
      break;
    }
    case Weapon::Grenade: {
      Grenade* grenade = getGreNadeNotInUse();
      grenade->StartAnimation(from->position(), aim, kWeaponDelay);
      grenade->fireHitEventForPlayer(target);
      break;
    }
  }
  const BigInt price(weaponPrice(weapon));
  // The human's chip update moves MissingMoney into the wallet and saves it. The price is
  // added to what MissingMoney holds: a result still on its way to the wallet stays there.
  if (attacker == 0) GameSettings::MissingMoney -= price;
  // A computer seat is charged by this call alone, since MissingMoney belongs to the human.
  from->UpdateChip(-price, kChargeSeconds);
  WidgetKit::playEffect("Sounds/chip_update.wav");
}

void GamePlayScene::seatAttack(int attacker, int target) {
  GamePlayPlayer* from = seatPanel(attacker);
  GamePlayPlayer* to = seatPanel(target);
  if (!from || !to) return;
  platform::RandomEngine& random = platform::RandomEngine::shared();
  // Seat 0 always falls through to a free throw, so an automatic attack never spends the human's
  // money on a weapon.
  if (random.uniformInt(0, 1) == 0 && attacker != 0) {
    const int pick = random.uniformInt(0, 5);
    // Of the six draws one is a rocket, one a gun and four a grenade. As a computer seat uses a
    // weapon half the time, that makes 1/12, 1/12 and 1/3 of its attacks.
    const Weapon weapon = pick == 0 ? Weapon::Rocket : pick == 1 ? Weapon::Gun : Weapon::Grenade;
    fireWeaponAtSeat(weapon, attacker, target, 0.1f);
    return;
  }
  playerThrowObject(from->position(), to->position(), random.uniformInt(0, 1));
}

void GamePlayScene::onRocketToPlayerEventCallback(int seat) {
  fireWeaponAtSeat(Weapon::Rocket, 0, seat, 0.1f);
}

void GamePlayScene::onGunShootToPlayer(int seat) { fireWeaponAtSeat(Weapon::Gun, 0, seat, 0.1f); }

void GamePlayScene::onGrenadeFormHumanToPlayer(int seat) {
  fireWeaponAtSeat(Weapon::Grenade, 0, seat, 0.25f);
}

void GamePlayScene::onRocketHitPlayerEventCallback(int seat) {
  if (GamePlayPlayer* panel = seatPanel(seat)) panel->setDustEffect();
  // The shake does not depend on the panel being found. It is stronger and longer than the
  // grenade's, 2.5 for 1.25 s against 1.75 for 0.5 s.
  shakeScene(2.5f, 1.25f);
}

void GamePlayScene::onGrenadeHitPlayerEventCallback(int seat) {
  if (GamePlayPlayer* panel = seatPanel(seat)) panel->setDustEffect();
  shakeScene(1.75f, 0.5f);
}
