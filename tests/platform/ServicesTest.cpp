/*
 * Exercises the services around the game: the main-thread queue, clocks, host bridge, audio,
 * message boxes and log. The services keep records of what they were asked, and the tests read
 * those records back instead of watching real effects. The exact counts and ticks rely on every
 * test starting with empty records and a manual clock at zero. The threaded tests at the end share
 * the queue, bridge, log and clock between threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/AudioEngine.h"
#include "platform/Clock.h"
#include "platform/HostBridge.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/MessageBox.h"
#include "platform/TickCounter.h"
#include "tests/support/PlatformTest.h"

namespace platform {
namespace {

using ServicesTest = testing::PlatformTest;

TEST_F(ServicesTest, PostedFunctionsRunOldestFirstAndLaterPostsWait) {
  std::vector<int> order;
  MainThread::post([&] {
    order.push_back(1);
    MainThread::post([&] { order.push_back(3); });  // posted while running: next round
  });
  MainThread::post([&] { order.push_back(2); });
  // The result is the number of functions run. The one posted by the first function stays for the
  // next round, so a function that posts itself again cannot keep a single round going for ever.
  EXPECT_EQ(MainThread::runPosted(), 2u);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(MainThread::pendingCount(), 1u);
  EXPECT_EQ(MainThread::runPosted(), 1u);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(ServicesTest, ClocksAreReplaceable) {
  clock.setWallSeconds(1000.5);
  clock.setSteadyMillis(42);
  EXPECT_EQ(Clock::wallSeconds(), 1000.5);
  EXPECT_EQ(Clock::steadyMillis(), 42);
  // One advance moves both clocks: 1000.5 + 1.25 = 1001.75 seconds, and 42 + 1250 = 1292
  // milliseconds. These values are exact in binary, so plain equality holds.
  clock.advanceSeconds(1.25);
  EXPECT_EQ(Clock::wallSeconds(), 1001.75);
  EXPECT_EQ(Clock::steadyMillis(), 1292);

  Clock::useSystemClocks();
  EXPECT_GT(Clock::wallSeconds(), 1.6e9);  // the real date
  Clock::setWallSource([] { return 5.0; });
  EXPECT_EQ(Clock::wallSeconds(), 5.0);
}

TEST_F(ServicesTest, HostBridgeFindsOnlyOfferedMethodsAndRecordsCalls) {
  HostBridge& host = HostBridge::shared();
  auto banner = host.findStaticMethod("HostActivity", "ShowBannerAds", "()V");
  ASSERT_TRUE(banner);
  host.callStaticVoid(*banner);
  host.releaseClass(*banner);
  auto board = host.findStaticMethod("HostActivity", "ShowChipLeaderBoard", "(I)V");
  ASSERT_TRUE(board);
  host.callStaticVoid(*board, 7);
  host.releaseClass(*board);

  EXPECT_FALSE(host.findStaticMethod("HostActivity", "ShowBannerAds", "(I)V"));  // signature
  EXPECT_FALSE(host.findStaticMethod("OtherActivity", "ShowBannerAds", "()V"));
  host.withdrawMethod("HideBannerAds");
  EXPECT_FALSE(host.findStaticMethod("HostActivity", "HideBannerAds", "()V"));

  // Only the two callStaticVoid() calls are recorded; the failed lookups leave no entry. A call
  // without an argument has an empty one, which differs from passing 0.
  const auto calls = host.calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].name, "ShowBannerAds");
  EXPECT_FALSE(calls[0].argument);
  EXPECT_EQ(calls[1].name, "ShowChipLeaderBoard");
  EXPECT_EQ(calls[1].argument, 7);
  // The two successful lookups were each paired with releaseClass(), and the failed ones must hold
  // no reference either.
  EXPECT_EQ(host.heldClassReferences(), 0);

  host.offerDefaultMethods();
  EXPECT_TRUE(host.offers("HideBannerAds", "()V"));
  EXPECT_TRUE(host.offers("ShowMedalLeaderBoard", "(I)V"));
}

TEST_F(ServicesTest, AudioRecordsCallsWithTheirTick) {
  AudioEngine& audio = AudioEngine::shared();
  TickCounter::advance();
  const unsigned first = audio.playEffect("Sounds/button_click.wav");
  TickCounter::advance();
  const unsigned second = audio.playEffect("Sounds/chip_update.wav", true, 1.0f, 0.5f, 0.8f);
  audio.playBackgroundMusic("Sounds/music.mp3");
  audio.pauseBackgroundMusic();
  audio.pauseAllEffects();
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second);
  EXPECT_FALSE(audio.isMusicPlaying());
  EXPECT_TRUE(audio.areEffectsPaused());
  audio.resumeBackgroundMusic();
  audio.resumeAllEffects();
  EXPECT_TRUE(audio.isMusicPlaying());
  audio.end();
  EXPECT_TRUE(audio.isEnded());

  const auto& calls = audio.calls();
  // Two effects, the music, two pauses, two resumes and the end make eight calls, so index 7 is
  // the end. The ticks 1 and 2 follow from one advance before each effect, counted from zero.
  ASSERT_EQ(calls.size(), 8u);
  EXPECT_EQ(calls[0].tick, 1u);
  EXPECT_EQ(calls[1].tick, 2u);
  EXPECT_EQ(calls[1].pan, 0.5f);
  EXPECT_TRUE(calls[1].loop);
  EXPECT_EQ(calls[7].op, AudioOp::End);
  EXPECT_EQ(audio.effectCount("Sounds/button_click.wav"), 1u);
}

TEST_F(ServicesTest, MessageBoxesAreRecordedAndLogged) {
  MessageBox::show("Not enough chips", "Notice");
  ASSERT_EQ(MessageBox::shown().size(), 1u);
  EXPECT_EQ(MessageBox::shown()[0].title, "Notice");
  EXPECT_EQ(Log::count("Not enough chips"), 1u);
}

TEST_F(ServicesTest, LogKeepsLevelsAndIsBounded) {
  Log::debug("quiet line");
  Log::error("loud line");
  auto entries = Log::entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].level, LogLevel::Debug);
  EXPECT_EQ(entries[1].level, LogLevel::Error);
  // With the two lines above, kMaxKept + 7 lines have been logged, so the seven oldest are
  // dropped, the quiet and the loud line among them.
  for (std::size_t i = 0; i < Log::kMaxKept + 5; ++i) Log::debug("filler");
  EXPECT_EQ(Log::entries().size(), Log::kMaxKept);
  EXPECT_EQ(Log::count("quiet line"), 0u);  // the oldest lines went first
}

TEST_F(ServicesTest, PrintableTextEscapesWhatCouldDriveATerminal) {
  // The text with a nul is built with an explicit length of 3, because construction from a plain
  // literal would stop at the nul.
  const struct {
    const char* name;
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain text stays", "assets/manifest 2.txt", "assets/manifest 2.txt"},
      {"escape sequence", "\x1b[31mred", "\\x1b[31mred"},
      {"newline and tab", "a\nb\tc", "a\\x0ab\\x09c"},
      {"bytes above ASCII", "caf\xc3\xa9", "caf\\xc3\\xa9"},
      {"delete and nul", std::string("\x7f\0z", 3), "\\x7f\\x00z"},
      {"a backslash is doubled so escapes stay unambiguous", "a\\x41", "a\\\\x41"},
  };
  for (const auto& c : cases) EXPECT_EQ(Log::printable(c.text), c.shown) << c.name;
}

// Threaded: TSan checks the queue, the bridge and the log under concurrent use.
using ServicesThreaded = testing::PlatformTest;

TEST_F(ServicesThreaded, PostsFromManyThreadsAllRunInEachThreadsOrder) {
  constexpr int kThreads = 4;
  constexpr int kPosts = 200;
  // Needs no lock: the inner vectors are changed only by posted functions, which runPosted() runs
  // on this thread. The outer vector has its full size before any thread starts.
  std::vector<std::vector<int>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &seen] {
      for (int i = 0; i < kPosts; ++i) {
        MainThread::post([t, i, &seen] { seen[t].push_back(i); });
        if (i % 50 == 0) Log::debug("posting");
      }
    });
  }
  // Counts functions run, not rounds: the loop ends at 4 * 200 = 800, however the posts are spread
  // over the rounds.
  std::size_t ran = 0;
  while (ran < kThreads * kPosts) ran += MainThread::runPosted();  // runs while others post
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPosts));
    // Order is promised within one thread's posts only; how the threads interleave is left open.
    for (int i = 0; i < kPosts; ++i) ASSERT_EQ(seen[t][i], i);
  }
}

TEST_F(ServicesThreaded, NativeCallbacksFireOnTheHostThreadAndPostToTheMainThread) {
  HostBridge& host = HostBridge::shared();
  int delivered = 0;  // touched only on the main thread
  host.registerNativeCallback("rewardedChipCPP",
                              [&delivered] { MainThread::post([&delivered] { ++delivered; }); });
  std::thread hostThread([&host] {
    EXPECT_TRUE(host.fireNativeCallback("rewardedChipCPP"));
    EXPECT_TRUE(host.fireNativeCallback("rewardedChipCPP"));
    EXPECT_FALSE(host.fireNativeCallback("unknownCPP"));
  });
  hostThread.join();
  // Both callbacks have fired by the time join() returns, yet nothing is delivered until the main
  // thread runs its queue.
  EXPECT_EQ(delivered, 0);
  MainThread::runPosted();
  EXPECT_EQ(delivered, 2);
  // Registering a null function withdraws the callback, so firing it reports false again.
  host.registerNativeCallback("rewardedChipCPP", nullptr);
  EXPECT_FALSE(host.fireNativeCallback("rewardedChipCPP"));
}

TEST_F(ServicesThreaded, ManualClockIsReadableFromAnotherThread) {
  std::atomic<bool> done{false};
  std::thread reader([&done] {
    std::int64_t last = 0;
    while (!done.load()) {
      // The reader may skip values or see one twice, but must never see time go back. How many
      // values it reads depends on scheduling, so only their order is checked.
      const std::int64_t now = Clock::steadyMillis();
      EXPECT_GE(now, last);
      last = now;
    }
  });
  for (int i = 0; i < 1000; ++i) clock.advanceMillis(1);
  done.store(true);
  reader.join();
  EXPECT_EQ(Clock::steadyMillis(), 1000);
}

}  // namespace
}  // namespace platform
