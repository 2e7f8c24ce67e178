// The desktop backend's drawing of the busiest table frame with the software renderer at
// 1280 x 768: all 52 cards (the human's 13 fanned face up, the other seats' backs, a play
// on the table), the four seat panels, the jackpot and the buttons, coins flying between
// the seats and a blade trail under a finger. One iteration draws the frame afresh and
// shows it (the walk of the scene, every picture, label and strip); the table does not
// tick between iterations, so every run draws the same frame. Art and text textures are
// made before the runs, as a running game has them. A frame must take at most 8 ms for
// 60 frames a second without a GPU.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "foundation/GameSettings.h"
#include "menus/LoadingFirstLayer.h"
#include "platform/Director.h"
#include "platform/InputDispatcher.h"
#include "platform/SpriteFrameCache.h"
#include "platform/UserDefault.h"
#include "platform/View.h"
#include "platform/desktop/DesktopHost.h"
#include "table/GamePlayScene.h"
#include "table/GameSceneRegistration.h"
#include "widgets/CutSprite.h"

namespace {

using platform::Director;

class BusyTable {
 public:
  BusyTable() {
    platform::desktop::DesktopOptions options;
    options.windowSize = {1280, 768};
    options.videoDriver = "offscreen";
    options.softwareRenderer = true;
    std::string error;
    host = platform::desktop::DesktopHost::open(options, error);
    if (!host) {
      std::fprintf(stderr, "bench_desktop_render: %s\n", error.c_str());
      return;
    }
    Director::shared().view()->setDesignResolutionSize(1280, 768,
                                                       platform::ResolutionPolicy::FixedHeight);
    platform::UserDefault::install(std::make_unique<platform::UserDefault>());
    GameSettings::LoadGame();
    GameSettings::Total100Hand = 1;
    GameSettings::FirstTimeCount = 2;
    GameSettings::TotalHumanChip = 1000000;
    GameSettings::SelectedBetLimit = 1000;
    GameSettings::SelectedBladeIndex = 3;
    registerGameScenes();
    platform::RefPtr<LoadingFirstLayer> loader = platform::makeRef<LoadingFirstLayer>();
    loader->addResources();
    for (const std::string& sheet : loader->sheets()) {
      platform::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
    }
    GameState::setShuffleSource([](DeckOfCards& deck) { deck.shuffleDeckOfCards(7); });
    GameState::g.seed(11);
    table = GamePlayScene::createScene();
    table->search.setIterationLimit(20);
    table->search.setClock([] {
      static std::atomic<std::int64_t> millis{0};
      return millis += 60000;
    });
    table->search.setSleep([](std::int64_t) {});
    Director::shared().runWithScene(table);
    // Dealt and played to the human's first turn, with the other seats' moves searched.
    for (int frame = 0; frame < 3000 && !(table->isHumanTurn() && !table->tableCards.empty());
         ++frame) {
      while (table->thinking.load() && !table->moveReady.load()) {
      }
      host->runFrame(1.0 / 60);
    }
    // Coins in flight from every computer seat to the human's.
    for (int seat = 1; seat < 4; ++seat) table->onFlyCoinAnimEventCallback(seat, 0, BigInt(5000));
    for (int frame = 0; frame < 12; ++frame) host->runFrame(1.0 / 60);
    // A finger drawing the blade across the table, still down.
    platform::InputDispatcher& input = platform::InputDispatcher::shared();
    input.touchBegan(5, {300, 420});
    for (int step = 1; step <= 12; ++step) input.touchMoved(5, {300.0f + 55.0f * step, 420.0f + 8.0f * step});
    host->drawFrame();
  }

  std::unique_ptr<platform::desktop::DesktopHost> host;
  platform::RefPtr<GamePlayScene> table;
};

BusyTable& busyTable() {
  static BusyTable busy;
  return busy;
}

void BM_BusiestTableFrame(benchmark::State& state) {
  BusyTable& busy = busyTable();
  if (!busy.host || !busy.table) {
    state.SkipWithError("no table to draw");
    return;
  }
  for (auto _ : state) busy.host->drawFrame();
  state.counters["cards"] = static_cast<double>(busy.table->cardViews.size());
  state.counters["humanCards"] = static_cast<double>(busy.table->humanCards.size());
  state.counters["tableCards"] = static_cast<double>(busy.table->tableCards.size());
}
BENCHMARK(BM_BusiestTableFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same table a third of a second after a blade cut every card of the play on it: each
// card's two halves, clipped by polygons and turning apart, drawn row by row.
void BM_TableFrameWithCutCards(benchmark::State& state) {
  BusyTable& busy = busyTable();
  if (!busy.host || !busy.table) {
    state.SkipWithError("no table to draw");
    return;
  }
  static bool cut = false;
  if (!cut) {
    cut = true;
    for (int card : busy.table->tableCards) {
      CutSprite& view = *busy.table->cardViews[card];
      view.cutCallback = nullptr;  // cut as the blade would, without asking the table
      view.BladeMove({-80, 10}, {80, -10});
    }
    for (int frame = 0; frame < 20; ++frame) busy.host->runFrame(1.0 / 60);
  }
  for (auto _ : state) busy.host->drawFrame();
  state.counters["halves"] = 2.0 * static_cast<double>(busy.table->tableCards.size());
}
BENCHMARK(BM_TableFrameWithCutCards)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
