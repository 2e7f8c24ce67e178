// The file-backed store's writer thread and its lock: ticks hand snapshots over without
// waiting, snapshots that wait are coalesced, waiting gives the last one on disk, and a
// second process on the same folder reads the store but writes nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>

#include "platform/Director.h"
#include "platform/Log.h"
#include "platform/UserDefault.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/TempFolder.h"

namespace platform {
namespace {

std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int storedInt(const std::filesystem::path& path, const char* key) {
  const auto entries = UserDefault::decode(readText(path));
  if (!entries || !entries->count(key)) return -1;
  return std::get<int>(entries->at(key));
}

// Holds the writer thread inside the first write that it starts until released; the state
// is shared with the observer, which may still run on the writer thread after release.
class WriterGate {
 public:
  WriterGate() {
    UserDefault::setWriteObserver([state = state_](UserDefault::WriteStep step) {
      if (step != UserDefault::WriteStep::TemporaryOpened) return;
      std::unique_lock lock(state->mutex);
      if (state->released) return;
      state->held = true;
      state->changed.notify_all();
      state->changed.wait(lock, [&] { return state->released; });
    });
  }
  ~WriterGate() {
    release();
    UserDefault::setWriteObserver(nullptr);
  }
  void waitUntilHeld() {
    std::unique_lock lock(state_->mutex);
    state_->changed.wait(lock, [&] { return state_->held; });
  }
  void release() {
    std::lock_guard lock(state_->mutex);
    state_->released = true;
    state_->changed.notify_all();
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    bool released = false;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

class UserDefaultThreaded : public testing::PlatformTest {
 protected:
  std::filesystem::path storeFile() const { return folder / UserDefault::kFileName; }
  UserDefault& installFileStore() {
    UserDefault::install(std::make_unique<UserDefault>(storeFile()));
    return UserDefault::shared();
  }
  testing::TempFolder folder;
};

// The first tick's write is held on the writer thread; the ticks after it still run (a
// tick that waited for the disk would never return here), and their three snapshots
// become one write once the first is done.
TEST_F(UserDefaultThreaded, TicksNeverWaitForTheDiskAndTheSnapshotsThatWaitAreCoalesced) {
  UserDefault& store = installFileStore();
  WriterGate gate;
  store.setInt("tick", 1);
  stepFrames(1);
  gate.waitUntilHeld();
  for (int tick = 2; tick <= 4; ++tick) {
    store.setInt("tick", tick);
    stepFrames(1);
  }
  EXPECT_TRUE(store.hasUnsavedChanges());
  EXPECT_EQ(store.fileWriteCount(), 0u);
  gate.release();
  ASSERT_TRUE(store.waitUntilWritten());
  EXPECT_FALSE(store.hasUnsavedChanges());
  EXPECT_EQ(store.fileWriteCount(), 2u);
  EXPECT_EQ(storedInt(storeFile(), "tick"), 4);
  EXPECT_EQ(storedInt(folder / "UserDefault.store.backup", "tick"), 1);
}

// Snapshots handed over in a row, each of a different size: whatever the writer skipped,
// the last one is on disk once the store is destroyed.
TEST_F(UserDefaultThreaded, TheLastOfManySnapshotsIsOnDiskWhenTheStoreIsDestroyed) {
  {
    UserDefault store(storeFile());
    for (int i = 1; i <= 200; ++i) {
      store.setInt("i", i);
      store.setString("text", std::string(static_cast<std::size_t>(i % 7) * 1000, 'x'));
      store.queueWrite();
    }
  }
  EXPECT_EQ(storedInt(storeFile(), "i"), 200);
}

// A write that failed is tried again at the next tick, with no new set to prompt it.
TEST_F(UserDefaultThreaded, AFailedWriteIsTriedAgainAtTheNextTick) {
  UserDefault& store = installFileStore();
  std::filesystem::create_directories(storeFile());  // a folder in the file's place
  store.setInt("k", 7);
  stepFrames(1);
  EXPECT_FALSE(store.waitUntilWritten());
  std::filesystem::remove(storeFile());
  stepFrames(1);
  EXPECT_TRUE(store.waitUntilWritten());
  EXPECT_EQ(storedInt(storeFile(), "k"), 7);
  EXPECT_EQ(Log::count("cannot write"), 1u);
}

// Forks a second process, so not among the threaded tests: under ThreadSanitizer a child of
// a process with threads may not start its own.
using UserDefaultLockTest = UserDefaultThreaded;

// A second process sees the first one's profile, is told that the store is in use, and
// neither writes it nor removes the first one's write in flight.
TEST_F(UserDefaultLockTest, ASecondProcessReadsTheStoreButWritesNothingAndIsTold) {
  UserDefault holder(storeFile());
  holder.setInt("k", 1);
  ASSERT_TRUE(holder.flush());
  const std::filesystem::path inFlight = folder / "UserDefault.store.tmp.4242.7";
  std::ofstream(inFlight) << "a write in flight";
  const std::string holderName = "in use by process " + std::to_string(::getpid());

  const pid_t child = ::fork();
  if (child == 0) {
    Log::clear();
    UserDefault second(storeFile());
    bool ok = second.getInt("k", 0) == 1 && Log::count(holderName) == 1;
    second.setInt("k", 2);
    ok = ok && !second.flush() && Log::count("cannot write") == 1;
    ok = ok && std::filesystem::exists(inFlight);
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(storedInt(storeFile(), "k"), 1);
  EXPECT_TRUE(std::filesystem::exists(inFlight));
  holder.setInt("k", 3);
  EXPECT_TRUE(holder.flush());
  EXPECT_EQ(storedInt(storeFile(), "k"), 3);
}

// A store read while another process held the lock may be older than what that process
// saves before it ends: it writes nothing even once the lock is free, so the other's last
// save stays. The other process is a second hold of the lock file with another process id.
TEST_F(UserDefaultThreaded, AStoreReadWhileAnotherProcessHeldTheLockNeverWrites) {
  {
    UserDefault first(storeFile());
    first.setInt("k", 1);
    ASSERT_TRUE(first.flush());
  }
  const int other = ::open((folder / "UserDefault.store.lock").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  const std::string otherPid = std::to_string(::getppid()) + "\n";
  ASSERT_EQ(::ftruncate(other, 0), 0);
  ASSERT_EQ(::pwrite(other, otherPid.data(), otherPid.size(), 0), ssize_t(otherPid.size()));

  UserDefault second(storeFile());
  EXPECT_EQ(second.getInt("k", 0), 1);
  // The other process's last save, then its end.
  std::ofstream(storeFile(), std::ios::binary | std::ios::trunc) << UserDefault::encode({{"k", 2}});
  ::close(other);

  second.setInt("mine", 3);
  EXPECT_FALSE(second.flush());
  EXPECT_EQ(Log::count("when this process read it"), 1u);
  EXPECT_EQ(storedInt(storeFile(), "k"), 2);
}

// A store made to replace the installed one on the same file is made while the old one
// still holds the lock: it says nothing, and writes once the old one has gone.
TEST_F(UserDefaultThreaded, AStoreThatReplacesTheInstalledOneTakesOverItsFile) {
  installFileStore().setInt("k", 1);
  installFileStore().setInt("k", 2);
  EXPECT_EQ(Log::count("in use"), 0u);
  EXPECT_TRUE(UserDefault::shared().flush());
  EXPECT_EQ(storedInt(storeFile(), "k"), 2);
}

// Only the lock holder cleans up, and only names of the store's own temporary pattern.
TEST_F(UserDefaultLockTest, StaleTemporaryFilesOfTheStoresOwnPatternAreRemovedAndNoOthers) {
  const char* const stale[] = {"UserDefault.store.tmp", "UserDefault.store.tmp.123.4"};
  const char* const others[] = {"UserDefault.store.tmp.notes", "UserDefault.store.tmpx",
                                "UserDefault.store.tmp.1.x", "Other.store.tmp.1.2",
                                "UserDefault.store.tmp.12"};
  for (const char* name : stale) std::ofstream(folder / name) << "x";
  for (const char* name : others) std::ofstream(folder / name) << "x";
  UserDefault store(storeFile());
  for (const char* name : stale) EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
  for (const char* name : others) EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
}

}  // namespace
}  // namespace platform
