/*
 * Checks a typed key-value store that keeps sets in memory and writes them to one text file as a
 * whole, on flush or on destruction. Most tests write through one store object and read back
 * through a fresh one on the same path, so the result has to come from the file. Others plant
 * damaged text, block the path with a folder, or kill a forked child during a write, then check
 * that the next load gives either complete data or an empty, working store. Each test has its own
 * temporary folder.
 */
#include "platform/UserDefault.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

#include "platform/Log.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/TempFolder.h"

namespace platform {
namespace {

using Value = UserDefault::Value;

// The name serves as the key in the file as well as the failure message, so it must be unique: a
// repeated name would overwrite an entry and break the size check.
struct RoundTripCase {
  const char* name;
  Value value;
};

// Values that a careless text format loses: extremes of every number type, the smallest
// positive normal double (the "never" time of the bonus chest), and strings with the
// separators of the game's save texts, escapes, newlines, quotes and multi-byte UTF-8.
const RoundTripCase kRoundTrips[] = {
    {"bool true", true},
    {"bool false", false},
    {"int min", std::numeric_limits<int>::min()},
    {"int max", std::numeric_limits<int>::max()},
    {"float tenth", 0.1f},
    {"float denormal", std::numeric_limits<float>::denorm_min()},
    {"float max", FLT_MAX},
    {"float negative zero", -0.0f},
    {"float infinity", std::numeric_limits<float>::infinity()},
    {"double smallest normal", 2.2250738585072014e-308},
    {"double third", 1.0 / 3.0},
    {"double denormal", std::numeric_limits<double>::denorm_min()},
    {"double large", 1.7976931348623157e308},
    {"double negative infinity", -std::numeric_limits<double>::infinity()},
    {"string empty", std::string()},
    {"string save text", std::string("0*4*5#1#2*51")},
    {"string escapes", std::string("back\\slash\\t tab\t cr\r nl\n end\\")},
    {"string quotes", std::string("\"quoted\" and 'single' <xml/> &amp;")},
    {"string utf8", std::string("Ng\xc6\xb0\xe1\xbb\x9di ch\xc6\xa1i \xf0\x9f\x83\x8f")},
    {"string trailer look-alike", std::string("x\nend\t3\n")},
};

// Floating-point values are compared by their bytes, because == calls -0.0f and 0.0f equal and
// would let a lost sign pass. The index check comes first, since std::get throws when the variant
// holds another type.
bool sameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (const float* f = std::get_if<float>(&a)) {
    const float g = std::get<float>(b);
    return std::memcmp(f, &g, sizeof g) == 0;
  }
  if (const double* d = std::get_if<double>(&a)) {
    const double e = std::get<double>(b);
    return std::memcmp(d, &e, sizeof e) == 0;
  }
  return a == b;
}

// Sends a variant's value to the setter of its own type, so that the table can drive all five
// setters. The branches must be if constexpr: with a plain if, each setter call would have to
// compile for every alternative, such as a string passed to setBool.
void setValue(UserDefault& store, const std::string& key, const Value& value) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) store.setBool(key, v);
        if constexpr (std::is_same_v<T, int>) store.setInt(key, v);
        if constexpr (std::is_same_v<T, float>) store.setFloat(key, v);
        if constexpr (std::is_same_v<T, double>) store.setDouble(key, v);
        if constexpr (std::is_same_v<T, std::string>) store.setString(key, v);
      },
      value);
}

class UserDefaultTest : public testing::PlatformTest {
 protected:
  std::filesystem::path storeFile() const { return folder / "data" / UserDefault::kFileName; }
  testing::TempFolder folder;
};

TEST_F(UserDefaultTest, TypedGetsGiveTheFallbackForAbsentOrOtherTypedKeys) {
  UserDefault store;
  EXPECT_EQ(store.getInt("missing", -1), -1);
  EXPECT_EQ(store.getString("missing", "Player Human"), "Player Human");
  store.setInt("game_key_share_index", 2);
  EXPECT_EQ(store.getInt("game_key_share_index", 0), 2);
  // The stored int 2 is not converted to 2.0f or "2"; a get of another type behaves as if the key
  // were absent.
  EXPECT_EQ(store.getFloat("game_key_share_index", 1.5f), 1.5f);
  EXPECT_EQ(store.getString("game_key_share_index", "d"), "d");
  store.setString("game_key_share_index", "3");  // a set replaces the type as well
  EXPECT_EQ(store.getInt("game_key_share_index", 0), 0);
  EXPECT_EQ(store.getString("game_key_share_index"), "3");
}

TEST_F(UserDefaultTest, EveryValueRoundTripsExactlyThroughTheFile) {
  {
    UserDefault store(storeFile());
    for (const auto& c : kRoundTrips) setValue(store, c.name, c.value);
    // The file separates type, key and value by tabs and entries by newlines, so a key needs
    // escaping as much as a value does.
    setValue(store, "key with\ttab\nand newline", std::string("v"));
    ASSERT_TRUE(store.flush());
  }
  UserDefault reread(storeFile());
  ASSERT_EQ(reread.entries().size(), std::size(kRoundTrips) + 1);
  for (const auto& c : kRoundTrips) {
    auto stored = reread.find(c.name);
    ASSERT_TRUE(stored) << c.name;
    EXPECT_TRUE(sameValue(*stored, c.value)) << c.name;
  }
  EXPECT_EQ(reread.getString("key with\ttab\nand newline"), "v");
  // NaN stays out of the table because sameValue would demand identical bits, while here it only
  // has to come back as some NaN. This check runs in memory, without a file.
  const auto nan = UserDefault::decode(UserDefault::encode({{"n", Value(std::nan(""))}}));
  ASSERT_TRUE(nan);
  EXPECT_TRUE(std::isnan(std::get<double>(nan->at("n"))));
}

TEST_F(UserDefaultTest, SetsReachTheFileOnlyWhenFlushedAndTogether) {
  UserDefault store(storeFile());
  store.setBool("game_key_have_save_data", false);
  store.setString("game_key_save_data_1", "0*4*5");
  EXPECT_TRUE(store.hasUnsavedChanges());
  // Neither set has touched the disk so far; the single flush below then writes both, which is why
  // the write count is 1 and not 2.
  EXPECT_FALSE(std::filesystem::exists(storeFile()));
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(store.fileWriteCount(), 1u);
  EXPECT_TRUE(store.flush());  // nothing new: no second write
  EXPECT_EQ(store.fileWriteCount(), 1u);
  EXPECT_FALSE(std::filesystem::exists(storeFile().string() + ".tmp"));
}

TEST_F(UserDefaultTest, DestructionWritesUnsavedSets) {
  { UserDefault(storeFile()).setInt("game_key_sort_mode", 1); }
  // The writing temporary above died at the end of its statement without a flush call, so the
  // value read here was written by its destructor.
  EXPECT_EQ(UserDefault(storeFile()).getInt("game_key_sort_mode", 0), 1);
}

TEST_F(UserDefaultTest, WriteLogKeepsEverySetInOrder) {
  UserDefault store;
  store.setBool("a", true);
  store.setInt("b", 3);
  store.setBool("a", false);
  // The log is a history, not a state: the second set of "a" is added as a third record and leaves
  // the first one in place.
  const std::vector<UserDefault::Write> expected = {{"a", true}, {"b", 3}, {"a", false}};
  EXPECT_EQ(store.writeLog(), expected);
  store.clearWriteLog();
  EXPECT_TRUE(store.writeLog().empty());
}

struct DamagedCase {
  const char* name;
  std::string text;
};

TEST_F(UserDefaultTest, DamagedFilesAreMovedAsideReportedOnceAndTheStoreStartsEmpty) {
  // A whole file with two entries, from which the first cases are cut. It ends with the trailer
  // "end", a tab, the entry count 2 and a newline.
  const std::string good = UserDefault::encode(
      {{"game_human_total_chip", std::string("100000")}, {"game_key_sort_mode", 1}});
  // Cutting 8 bytes takes the 6-byte trailer and the last 2 bytes of the final entry line. The
  // handwritten entries have a proper header and a matching count, so that only the named fault
  // can cause the rejection; the duplicate key case, for instance, says 2 for its two lines.
  const DamagedCase cases[] = {
      {"cut mid-line", good.substr(0, good.size() - 8)},
      {"no trailer", good.substr(0, good.find("end\t"))},
      {"wrong count", good.substr(0, good.find("end\t")) + "end\t3\n"},
      {"text after trailer", good + "x"},
      {"unknown type", "quorvan-user-default 1\nq\tk\t1\nend\t1\n"},
      {"bad number", "quorvan-user-default 1\ni\tk\t12x\nend\t1\n"},
      {"int out of range", "quorvan-user-default 1\ni\tk\t99999999999\nend\t1\n"},
      {"bad escape", "quorvan-user-default 1\ns\tk\t\\q\nend\t1\n"},
      {"duplicate key", "quorvan-user-default 1\ni\tk\t1\ni\tk\t2\nend\t2\n"},
      {"other format", "<?xml version=\"1.0\"?><userDefaultRoot/>"},
      {"empty", ""},
      {"binary", std::string("\0\xff\x01\n", 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::create_directories(storeFile().parent_path());
    // The previous case left its own .damaged file behind. Without this removal the check below
    // would pass even if the current file had not been moved.
    std::filesystem::remove(storeFile().string() + ".damaged");
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the store opens it.
    std::ofstream(storeFile(), std::ios::binary) << c.text;
    Log::clear();
    UserDefault store(storeFile());
    EXPECT_TRUE(store.entries().empty());
    EXPECT_EQ(Log::count("damaged or unreadable"), 1u);
    EXPECT_FALSE(std::filesystem::exists(storeFile()));
    EXPECT_TRUE(std::filesystem::exists(storeFile().string() + ".damaged"));
    store.setInt("k", 5);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(UserDefault(storeFile()).getInt("k", 0), 5);  // a working store again
    std::filesystem::remove(storeFile());
  }
  // Shows that the uncut text does decode, so the cases made from it fail because of their damage.
  EXPECT_TRUE(UserDefault::decode(good));
}

TEST_F(UserDefaultTest, AFailedWriteKeepsTheSetsAndLogsOnce) {
  // The store is opened before the folder exists at its path, so the load finds nothing to report
  // and only the writes fail.
  UserDefault store(storeFile());
  // A folder in the file's place makes every rename onto it fail.
  std::filesystem::create_directories(storeFile());
  Log::clear();
  store.setInt("k", 1);
  EXPECT_FALSE(store.flush());
  EXPECT_FALSE(store.flush());
  EXPECT_TRUE(store.hasUnsavedChanges());
  EXPECT_EQ(Log::count("cannot write"), 1u);
  std::filesystem::remove(storeFile());
  EXPECT_TRUE(store.flush());
  // Only the successful write counts; the two failed attempts leave the counter alone.
  EXPECT_EQ(store.fileWriteCount(), 1u);
  EXPECT_EQ(UserDefault(storeFile()).getInt("k", 0), 1);
}

TEST_F(UserDefaultTest, AnUnreadablePathStartsEmptyWithOneReport) {
  std::filesystem::create_directories(storeFile());
  UserDefault store(storeFile());
  EXPECT_TRUE(store.entries().empty());
  EXPECT_EQ(Log::count("damaged or unreadable"), 1u);
}

// A child process writes the store and is killed at a chosen step of the write; the file
// left behind must read back as the old values or the new ones, whole.
class UserDefaultCrashTest : public UserDefaultTest {
 protected:
  // Each value is filled with the same letter, so a file mixing old and new entries cannot equal
  // version('A') or version('B'). The 40 strings of 500 bytes make about 20,000 bytes.
  static UserDefault::Entries version(char fill) {
    UserDefault::Entries entries;
    // Large enough that the write takes several chunks.
    for (int i = 0; i < 40; ++i) {
      entries["game_key_save_data_" + std::to_string(i)] = std::string(500, fill);
    }
    entries["version"] = std::string(1, fill);
    return entries;
  }

  // Only sets the values; the file is written by a later flush or by the store's destructor.
  static void writeVersion(UserDefault& store, char fill) {
    for (const auto& [key, value] : version(fill))
      store.setString(key, std::get<std::string>(value));
  }

  // Returns the file's version after a child was killed at the n-th occurrence of step.
  char crashAt(UserDefault::WriteStep step, int occurrence) {
    {
      // The block ends before the fork, so the destructor has put version A on disk. As this
      // happens on each call, a B left by an earlier call does not affect the next one.
      UserDefault store(storeFile());
      writeVersion(store, 'A');
    }
    const pid_t child = ::fork();
    if (child == 0) {
      int seen = 0;
      // The observer is installed after the fork and so exists in the child alone; the parent's
      // own writes are not interrupted. SIGKILL cannot be caught, so no destructor or cleanup runs
      // in the child.
      UserDefault::setWriteObserver([&](UserDefault::WriteStep s) {
        if (s == step && ++seen == occurrence) ::raise(SIGKILL);
      });
      UserDefault store(storeFile());
      writeVersion(store, 'B');
      store.flush();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // If the step occurs fewer times than asked, the child reaches _exit(0) and this fails, so a
    // crash point that was never hit cannot pass unnoticed.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    UserDefault reread(storeFile());
    EXPECT_EQ(Log::count("damaged"), 0u);
    const std::string v = reread.getString("version", "?");
    EXPECT_EQ(v.size(), 1u);
    if (v.size() == 1) {
      // The one-letter version entry says which fill to expect, and all the entries must then
      // match it.
      EXPECT_EQ(reread.entries(), version(v[0]));
    }
    return v.empty() ? '?' : v[0];
  }
};

TEST_F(UserDefaultCrashTest, AKillAtAnyStepLeavesTheOldOrTheNewFileWhole) {
  using Step = UserDefault::WriteStep;
  EXPECT_EQ(crashAt(Step::TemporaryOpened, 1), 'A');
  EXPECT_EQ(crashAt(Step::ChunkWritten, 1), 'A');
  EXPECT_EQ(crashAt(Step::ChunkWritten, 3), 'A');
  EXPECT_EQ(crashAt(Step::TemporarySynced, 1), 'A');
  // The rename is the turning point: a kill at any earlier step tried here leaves A under the real
  // name, and from this step on a reader finds B.
  EXPECT_EQ(crashAt(Step::Renamed, 1), 'B');
  EXPECT_EQ(crashAt(Step::FolderSynced, 1), 'B');
  EXPECT_FALSE(std::filesystem::exists(storeFile().string() + ".tmp"));  // cleared on load
}

TEST_F(UserDefaultCrashTest, AKillAtAnUnplannedMomentLeavesAWholeFile) {
  {
    UserDefault store(storeFile());
    writeVersion(store, 'A');
  }
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    UserDefault store(storeFile());
    for (int round = 0;; ++round) {
      // Round 0 writes B over the A on disk and later rounds alternate, so each flush replaces the
      // whole content, whenever the kill comes.
      writeVersion(store, round % 2 ? 'A' : 'B');
      store.flush();
      const char done = 'x';
      if (::write(pipeFds[1], &done, 1) != 1) ::_exit(1);
    }
  }
  ::close(pipeFds[1]);
  char buffer[5];
  // Blocks until the child has finished at least one flush; read returns with the bytes available
  // and does not wait for five. The parent closed its own write end first, so a child that died
  // early gives 0 here instead of a hang.
  ASSERT_EQ(::read(pipeFds[0], buffer, sizeof buffer) > 0, true);  // the child is writing
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(pipeFds[0]);
  UserDefault reread(storeFile());
  EXPECT_EQ(Log::count("damaged"), 0u);
  const std::string v = reread.getString("version", "?");
  // Both letters are valid, since the moment of the kill is not controlled. What matters is that
  // the entries all belong to one version.
  ASSERT_TRUE(v == "A" || v == "B") << v;
  EXPECT_EQ(reread.entries(), version(v[0]));
}

TEST_F(UserDefaultTest, TheApplicationStoreLiesInTheConfiguredDataFolder) {
  ::setenv("QUORVAN_DATA_DIR", (folder / "data").c_str(), 1);
  // The folder is read from the environment while opening; the variable is unset before the path
  // is checked.
  auto store = UserDefault::openInDefaultFolder();
  ::unsetenv("QUORVAN_DATA_DIR");
  EXPECT_EQ(store->file(), folder / "data" / UserDefault::kFileName);
}

TEST_F(UserDefaultTest, SharedStoreIsReplaceable) {
  auto fileStore = std::make_unique<UserDefault>(storeFile());
  // Taken before ownership moves to install, and used only for comparison while that store is
  // still the shared one.
  UserDefault* raw = fileStore.get();
  UserDefault::install(std::move(fileStore));
  EXPECT_EQ(&UserDefault::shared(), raw);
  UserDefault::shared().setInt("k", 9);
  UserDefault::install(std::make_unique<UserDefault>());  // the file store flushes as it goes
  EXPECT_EQ(UserDefault(storeFile()).getInt("k", 0), 9);
}

}  // namespace
}  // namespace platform
