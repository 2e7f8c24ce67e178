/*
 * Drives the key-value store through sets, flushes, reopenings, damaged files and killed
 * processes, and checks what a later reader gets. A flush writes a temporary file, keeps the old
 * file as the backup and renames the new one into place; most expectations follow from that order.
 * Opening a store reads the file, then the backup, then whatever lines still decode from either.
 * Helpers build recognisable profiles, so a mix of two moments would show. The crash tests fork a
 * child that writes while the parent inspects the files it leaves.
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
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"
#include "platform/UserDefaultFile.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/TempFolder.h"

namespace platform {
namespace {

using Value = UserDefault::Value;

// The name doubles as the key the value is stored under, so names must differ: a repeated one
// would overwrite an entry and upset the count after rereading.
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

// Compares floating-point values by their bytes, since == takes 0.0 and -0.0 for equal and would
// hide a lost sign. The index check comes first: it makes the std::get calls on b certain to find
// the same type.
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

// Picks the typed setter from the type the variant holds, so table-driven tests go through the
// same setters as other callers. A type added to Value needs a line here, or its values are
// silently not set.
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

// A file that cannot be opened reads as empty text, so check for existence where the difference
// matters.
std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces any earlier content. The stream is a temporary, closed at the end of its statement, so
// the text can be read back as soon as this returns. Writing a string_view keeps nul bytes, which
// the binary damage case has.
void writeText(const std::filesystem::path& path, std::string_view text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Appends to the file name itself: += on a path adds no separator, where /= would name an entry
// inside a folder.
std::filesystem::path withSuffix(std::filesystem::path path, std::string_view suffix) {
  path += suffix;
  return path;
}

// The temporary files of writes in flight left in the store's folder.
std::vector<std::string> temporaryFiles(const std::filesystem::path& folder) {
  // Matches .tmp anywhere in the name, so whatever follows it does not matter. The folder must
  // exist, as directory_iterator throws otherwise.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".tmp") != std::string::npos) names.push_back(name);
  }
  return names;
}

class UserDefaultTest : public testing::PlatformTest {
 protected:
  // The data folder does not exist at first, so a first flush has to create it. Removing this one
  // folder also resets a test completely: file, backup and files moved aside all lie in it.
  std::filesystem::path storeFile() const { return folder / "data" / UserDefault::kFileName; }
  testing::TempFolder folder;
};

TEST_F(UserDefaultTest, TypedGetsGiveTheFallbackForAbsentOrOtherTypedKeys) {
  UserDefault store;
  EXPECT_EQ(store.getInt("missing", -1), -1);
  EXPECT_EQ(store.getString("missing", "Player Human"), "Player Human");
  store.setInt("game_key_share_index", 2);
  EXPECT_EQ(store.getInt("game_key_share_index", 0), 2);
  // There is no conversion between types: the stored int 2 read as a float gives the fallback 1.5,
  // not 2.0.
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
    // Tabs and line ends separate the fields and lines of the file, so keys need escaping just as
    // values do.
    setValue(store, "key with\ttab\nand newline", std::string("v"));
    ASSERT_TRUE(store.flush());
  }
  UserDefault reread(storeFile());
  // One more than the table, for the key with the tab and newline.
  ASSERT_EQ(reread.entries().size(), std::size(kRoundTrips) + 1);
  for (const auto& c : kRoundTrips) {
    auto stored = reread.find(c.name);
    ASSERT_TRUE(stored) << c.name;
    EXPECT_TRUE(sameValue(*stored, c.value)) << c.name;
  }
  EXPECT_EQ(reread.getString("key with\ttab\nand newline"), "v");
  // NaN is tested apart because it is not equal even to itself, and its exact bits are not asked
  // for: it only has to come back as a NaN.
  const auto nan = UserDefault::decode(UserDefault::encode({{"n", Value(std::nan(""))}}));
  ASSERT_TRUE(nan);
  EXPECT_TRUE(std::isnan(std::get<double>(nan->at("n"))));
}

TEST_F(UserDefaultTest, SetsReachTheFileOnlyWhenFlushedAndTogether) {
  UserDefault store(storeFile());
  store.setBool("game_key_have_save_data", false);
  store.setString("game_key_save_data_1", "0*4*5");
  EXPECT_TRUE(store.hasUnsavedChanges());
  EXPECT_FALSE(std::filesystem::exists(storeFile()));
  ASSERT_TRUE(store.flush());
  // Two sets, one write: the count is of files written, not of values set.
  EXPECT_EQ(store.fileWriteCount(), 1u);
  EXPECT_TRUE(store.flush());  // nothing new: no second write
  EXPECT_EQ(store.fileWriteCount(), 1u);
  EXPECT_EQ(temporaryFiles(storeFile().parent_path()), std::vector<std::string>{});
}

TEST_F(UserDefaultTest, DestructionWritesUnsavedSets) {
  { UserDefault(storeFile()).setInt("game_key_sort_mode", 1); }
  // The store above was a temporary, destroyed at the end of its statement without a flush(), so
  // its destructor must have written the 1.
  EXPECT_EQ(UserDefault(storeFile()).getInt("game_key_sort_mode", 0), 1);
}

TEST_F(UserDefaultTest, WriteLogKeepsEverySetInOrder) {
  UserDefault store;
  store.setBool("a", true);
  store.setInt("b", 3);
  store.setBool("a", false);
  // Both sets of the first key are listed, although the entries hold only its last value.
  const std::vector<UserDefault::Write> expected = {{"a", true}, {"b", 3}, {"a", false}};
  EXPECT_EQ(store.writeLog(), expected);
  store.clearWriteLog();
  EXPECT_TRUE(store.writeLog().empty());
}

// Two moments of one profile: the file holds the second, its backup the first.
UserDefault::Entries moment(int n) {
  // All four values change with n, so entries of two moments cannot be mixed unnoticed. For n = 1
  // they are the text 100000, the int 1, a name ending in 1 and the double 1500000001. The tab in
  // the name makes escaping part of each test that uses a moment.
  return {{"game_human_total_chip", std::string(std::to_string(n) + "00000")},
          {"game_key_sort_mode", n},
          {"game_key_player_name_0", std::string("Player\tHuman ") + std::to_string(n)},
          {"game_last_bonus_time", 1.5e9 + n}};
}

void setAll(UserDefault& store, const UserDefault::Entries& entries) {
  for (const auto& [key, value] : entries) setValue(store, key, value);
}

std::string withCrlf(std::string_view text) {
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crlf;
}

// The function gets the text of a whole, valid file and returns the damaged one. Cases that need
// one exact fault ignore it and build a small file of their own.
struct DamageCase {
  const char* name;
  std::function<std::string(const std::string& good)> damage;
};

// Damage that a whole-file reader must refuse; after it, what still decodes varies.
const DamageCase kDamages[] = {
    {"cut mid-line", [](const std::string& good) { return good.substr(0, good.size() - 12); }},
    {"no trailer", [](const std::string& good) { return good.substr(0, good.find("end\t")); }},
    {"wrong count",
     [](const std::string& good) { return good.substr(0, good.find("end\t")) + "end\t9\n"; }},
    {"text after trailer", [](const std::string& good) { return good + "x"; }},
    {"one bad byte in the header",
     [](const std::string& good) {
       std::string bad = good;
       bad[0] = 'Q';
       return bad;
     }},
    {"unknown type", [](const std::string& good) { return good + "q\tk\t1\n"; }},
    {"bad number",
     [](const std::string&) { return std::string("quorvan-user-default 1\ni\tk\t12x\nend\t1\n"); }},
    {"int out of range",
     [](const std::string&) {
       // The value is past the largest 32-bit int, 2147483647, so it must be refused and not
       // wrapped or clamped.
       return std::string("quorvan-user-default 1\ni\tk\t99999999999\nend\t1\n");
     }},
    {"bad escape",
     [](const std::string&) { return std::string("quorvan-user-default 1\ns\tk\t\\q\nend\t1\n"); }},
    {"repeated key",
     [](const std::string&) {
       // The trailer's count of 2 matches the lines, so the repeated key is the only fault.
       return std::string("quorvan-user-default 1\ni\tk\t1\ni\tk\t2\nend\t2\n");
     }},
    {"CRLF line ends", [](const std::string& good) { return withCrlf(good); }},
    // The wallet's text would end in a CR: no amount, where the backup holds one.
    {"a CR before one line end",
     [](const std::string& good) {
       // The search for the line end starts at the wallet's key, so it finds the end of that line.
       // The CR goes in just before it, and the append below copies the newline and the rest
       // unchanged.
       const std::size_t lineEnd = good.find('\n', good.find("game_human_total_chip"));
       std::string bad = good.substr(0, lineEnd);
       bad += '\r';
       bad.append(good, lineEnd);
       return bad;
     }},
    {"other format",
     [](const std::string&) { return std::string("<?xml version=\"1.0\"?><userDefaultRoot/>"); }},
    {"empty", [](const std::string&) { return std::string(); }},
    {"binary", [](const std::string&) { return std::string("\0\xff\x01\n", 4); }},
};

// Each case writes two moments, damages the file that holds the second and opens the store again.
// It must come up with the first moment from the backup, whole.
TEST_F(UserDefaultTest, ADamagedFileGivesWayToItsBackupAndIsReportedOnce) {
  for (const auto& c : kDamages) {
    SCOPED_TRACE(c.name);
    // Also clears files moved aside by the case before, which is why the number expected below is
    // 1 every time.
    std::filesystem::remove_all(storeFile().parent_path());
    {
      UserDefault store(storeFile());
      // Two flushes are needed: the first has no earlier file to keep, and the second turns moment
      // 1 into the backup.
      for (int n : {1, 2}) {
        setAll(store, moment(n));
        ASSERT_TRUE(store.flush());
      }
    }
    const std::string damaged = c.damage(readText(storeFile()));
    // Guards the table: a damage that still decoded would never lead to the backup, and the case
    // would test nothing.
    ASSERT_FALSE(UserDefault::decode(damaged));
    writeText(storeFile(), damaged);
    // The log is cleared so that the count below covers only the opening that follows.
    Log::clear();

    UserDefault store(storeFile());
    EXPECT_EQ(store.entries(), moment(1));
    const auto recovery = store.takeRecovery();
    ASSERT_TRUE(recovery);
    EXPECT_EQ(recovery->source, UserDefault::Recovery::Source::Backup);
    EXPECT_EQ(recovery->entriesKept, moment(1).size());
    const auto aside = withSuffix(storeFile(), ".damaged.1");
    EXPECT_EQ(recovery->movedAside, std::vector<std::filesystem::path>{aside});
    EXPECT_EQ(readText(aside), damaged) << "the damaged file is kept as it was";
    EXPECT_FALSE(store.takeRecovery()) << "reported once";
    EXPECT_EQ(Log::count("damaged or unreadable"), 1u);

    // The restored profile is written back as the store at the first write.
    EXPECT_TRUE(store.hasUnsavedChanges());
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(UserDefault::decode(readText(storeFile())), moment(1));
  }
}

TEST_F(UserDefaultTest, DecodeWhatRemainsKeepsEveryCompleteLineThatStillDecodes) {
  const std::string good = UserDefault::encode(moment(3));
  struct Case {
    const char* name;
    std::string text;
    UserDefault::Entries expected;
  };
  // A bad value costs its own entry and no other, so the expected result is the moment less one
  // key.
  UserDefault::Entries withoutSortMode = moment(3);
  withoutSortMode.erase("game_key_sort_mode");
  // The trailer's count is not enforced here, unlike in decode(): bad lines are skipped wherever
  // they stand. Of a repeated key the first value stays, so k is 1 and not 2.
  const Case cases[] = {
      {"a whole file", good, moment(3)},
      {"CRLF line ends", withCrlf(good), moment(3)},
      {"no header and no trailer",
       good.substr(good.find('\n') + 1, good.find("end\t") - good.find('\n') - 1), moment(3)},
      // The cut line would still decode, as a shorter text: it goes.
      {"a last line cut short",
       "s\tgame_human_total_chip\t300000\ns\tgame_key_player_name_0\tPla",
       {{"game_human_total_chip", std::string("300000")}}},
      {"the first of a repeated key", "i\tk\t1\ni\tk\t2\n", {{"k", 1}}},
      {"bad lines among good ones",
       "i\tgame_key_sort_mode\t3x\n" + good + "q\tk\t1\ns\tk\t\\q\ni\tk\t99999999999\nnotab\n",
       moment(3)},
      {"one bad value",
       [&] {
         // The 22 characters replaced are exactly the text searched for: the type and a tab, the
         // 18 of the key, a tab and the digit. A z is no number, so just this line fails.
         std::string text = good;
         text.replace(text.find("i\tgame_key_sort_mode\t3"), 22, "i\tgame_key_sort_mode\tz");
         return text;
       }(),
       withoutSortMode},
      {"binary", std::string("\0\xff\x01\n\t\t\n", 7), {}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UserDefault::decodeWhatRemains(c.text), c.expected);
  }
}

// Where the file and its backup are both damaged, the one that keeps more entries is read,
// whole as far as it decodes: never a mix of the two moments.
TEST_F(UserDefaultTest, WhereBothFilesAreDamagedTheOneThatKeepsMoreEntriesIsRead) {
  const std::string first = UserDefault::encode(moment(1));
  const std::string second = UserDefault::encode(moment(2));
  // Finds the line that holds the key, from after the newline before it up to and including its
  // own, and puts a line with a lone question mark in its place. That line does not decode, so the
  // text counts as damaged and one entry is lost.
  const auto withoutLine = [](std::string text, std::string_view key) {
    const std::size_t at = text.find(key);
    const std::size_t lineStart = text.rfind('\n', at) + 1;
    return text.erase(lineStart, text.find('\n', at) + 1 - lineStart).insert(lineStart, "?\n");
  };
  UserDefault::Entries secondWithoutName = moment(2);
  secondWithoutName.erase("game_key_player_name_0");
  UserDefault::Entries firstWithoutChips = moment(1);
  firstWithoutChips.erase("game_human_total_chip");
  struct Case {
    const char* name;
    std::optional<std::string> file, backup;  // nothing: no such file
    UserDefault::Entries expected;
  };
  // The choice goes by entries that decode. In the first case the file keeps 3 and the backup
  // none; in the second the file is cut after its first entry and keeps 1 against 3, so the older
  // backup wins. At 3 against 3 the file is taken.
  const Case cases[] = {
      {"the file loses a line, the backup all", withoutLine(second, "game_key_player_name_0"),
       "garbage", secondWithoutName},
      {"the file keeps one line, the backup all but one",
       second.substr(0, second.find('\n', second.find('\n') + 1) + 1),
       withoutLine(first, "game_human_total_chip"), firstWithoutChips},
      {"equal losses: the file is the newer", withoutLine(second, "game_key_player_name_0"),
       withoutLine(first, "game_key_player_name_0"), secondWithoutName},
      {"CRLF and no backup", withCrlf(second), std::nullopt, moment(2)},
      {"a damaged backup alone", std::nullopt, first + "x", moment(1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(storeFile().parent_path());
    std::filesystem::create_directories(storeFile().parent_path());
    if (c.file) writeText(storeFile(), *c.file);
    if (c.backup) writeText(withSuffix(storeFile(), ".backup"), *c.backup);
    Log::clear();
    UserDefault store(storeFile());
    // Equality with one moment's values also shows that a key lost in one file was not filled in
    // from the other.
    EXPECT_EQ(store.entries(), c.expected);
    const auto recovery = store.takeRecovery();
    ASSERT_TRUE(recovery);
    EXPECT_EQ(recovery->source, UserDefault::Recovery::Source::Salvaged);
    EXPECT_EQ(recovery->entriesKept, c.expected.size());
    // Whichever of the two existed is moved aside, the one not chosen included: two files for the
    // first case, one where the file or the backup is absent.
    EXPECT_EQ(recovery->movedAside.size(), (c.file ? 1u : 0u) + (c.backup ? 1u : 0u));
    // Two damaged files still make a single report.
    EXPECT_EQ(Log::count("damaged or unreadable"), 1u);
    ASSERT_TRUE(store.flush());
    // The salvaged entries become a whole file again, which the strict decode() accepts.
    EXPECT_EQ(UserDefault::decode(readText(storeFile())), c.expected);
  }
}

TEST_F(UserDefaultTest, AMissingFileIsReadFromItsBackupWithoutAReport) {
  {
    UserDefault store(storeFile());
    for (int n : {1, 2}) {
      setAll(store, moment(n));
      ASSERT_TRUE(store.flush());
    }
  }
  // Only the backup with moment 1 is left. A file that is absent is not a damaged one, so there is
  // no recovery to report and nothing to move aside.
  std::filesystem::remove(storeFile());
  UserDefault store(storeFile());
  EXPECT_EQ(store.entries(), moment(1));
  EXPECT_FALSE(store.takeRecovery());
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(UserDefault::decode(readText(storeFile())), moment(1));
}

// Damaged files are moved aside under numbers that only grow; the newest few are kept and
// the older ones deleted, the unnumbered name of earlier versions counting as the oldest.
TEST_F(UserDefaultTest, DamagedFilesMovedAsideKeepTheNewestFewAndOverwriteNone) {
  // The string built here lives until the full expression ends, so the view passed to withSuffix()
  // stays valid for the call.
  const auto aside = [this](std::string_view suffix) {
    return withSuffix(storeFile(), std::string(".damaged") += suffix);
  };
  writeText(aside(""), "earliest");
  // The highest number present is 999, so the next is 1000. The step to four digits matters:
  // compared as text, 1000 sorts before 999, and the wrong files would count as the oldest.
  writeText(aside(".998"), "998");
  writeText(aside(".999"), "999");
  // These two suffixes are not plain numbers, so the files are not the store's own: they must be
  // neither counted nor deleted.
  writeText(aside(".notes"), "not the store's");
  writeText(aside(".12x"), "not the store's");
  for (int round = 1; round <= 4; ++round) {
    SCOPED_TRACE(round);
    // This text is no store file and there is no backup, so each round moves one file aside, under
    // the numbers 1000 to 1003.
    writeText(storeFile(), "round " + std::to_string(round));
    UserDefault store(storeFile());
    const auto recovery = store.takeRecovery();
    ASSERT_TRUE(recovery);
    EXPECT_EQ(recovery->movedAside, std::vector<std::filesystem::path>{aside(
                                        std::string(".").append(std::to_string(999 + round)))});
  }
  // Ties the expectations below to the limit: 999 and the four new files make five, so 998 and the
  // unnumbered one must go. With another limit, other files would be left.
  static_assert(UserDefaultFile::kKeptDamaged == 5);
  for (int round = 1; round <= 4; ++round) {
    EXPECT_EQ(readText(aside(std::string(".").append(std::to_string(999 + round)))),
              "round " + std::to_string(round));
  }
  EXPECT_EQ(readText(aside(".999")), "999");
  EXPECT_FALSE(std::filesystem::exists(aside(".998")));
  EXPECT_FALSE(std::filesystem::exists(aside("")));
  EXPECT_TRUE(std::filesystem::exists(aside(".notes")));
  EXPECT_TRUE(std::filesystem::exists(aside(".12x")));
}

TEST_F(UserDefaultTest, ASetThatChangesNothingLeavesNothingToWrite) {
  UserDefault store(storeFile());
  store.setInt("k", 5);
  store.setDouble("d", 0.0);
  store.setString("s", "text");
  ASSERT_TRUE(store.flush());
  // Setting the same type and value again must not mark the store as changed, or each such set
  // would cost a file write and replace the backup with an equal copy.
  store.setInt("k", 5);
  store.setDouble("d", 0.0);
  store.setString("s", "text");
  EXPECT_FALSE(store.hasUnsavedChanges());
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(store.fileWriteCount(), 1u);
  struct Case {
    const char* name;
    std::function<void(UserDefault&)> set;
  };
  const Case changes[] = {
      {"another value", [](UserDefault& s) { s.setInt("k", 6); }},
      {"another type", [](UserDefault& s) { s.setBool("k", true); }},
      {"negative zero", [](UserDefault& s) { s.setDouble("d", -0.0); }},
      {"a new key", [](UserDefault& s) { s.setString("t", "text"); }},
  };
  // The cases share one store, and each ends in a flush. The store is therefore unchanged when the
  // next set comes, and one more write can only be due to that set.
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    const std::size_t before = store.fileWriteCount();
    c.set(store);
    EXPECT_TRUE(store.hasUnsavedChanges());
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(store.fileWriteCount(), before + 1);
  }
  // The sign is read from the file through a fresh store; an equality check against 0.0 would pass
  // for either sign.
  EXPECT_TRUE(std::signbit(std::get<double>(UserDefault(storeFile()).find("d").value())));
}

TEST_F(UserDefaultTest, AFailedWriteKeepsTheSetsAndLogsOnce) {
  UserDefault store(storeFile());
  // A folder in the file's place makes every rename onto it fail.
  std::filesystem::create_directories(storeFile());
  // The store was opened before the folder took the file's place, so it had nothing unreadable to
  // report; from here on the log holds only what the writes add.
  Log::clear();
  store.setInt("k", 1);
  EXPECT_FALSE(store.flush());
  // The second failure is as real as the first but adds no line, so a store that retries often
  // does not flood the log.
  EXPECT_FALSE(store.flush());
  EXPECT_TRUE(store.hasUnsavedChanges());
  EXPECT_EQ(Log::count("cannot write"), 1u);
  // The folder is empty, so a plain remove() takes it away. The set kept since the failures is
  // then written without being repeated, and the failed tries are not in the write count.
  std::filesystem::remove(storeFile());
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(store.fileWriteCount(), 1u);
  EXPECT_EQ(UserDefault(storeFile()).getInt("k", 0), 1);
}

TEST_F(UserDefaultTest, AnUnreadablePathStartsEmptyWithOneReport) {
  // Here the folder stands in the file's place before the store opens, so it is the reading that
  // fails, not the writing.
  std::filesystem::create_directories(storeFile());
  UserDefault store(storeFile());
  EXPECT_TRUE(store.entries().empty());
  EXPECT_EQ(Log::count("damaged or unreadable"), 1u);
}

// A data folder that is a file holds no store: no damage is reported (nor moved aside), and
// the failed write says why.
TEST_F(UserDefaultTest, AFolderThatIsAFileHoldsNoStoreAndTheWriteSaysWhy) {
  writeText(storeFile().parent_path(), "a file, not a folder");
  UserDefault store(storeFile());
  EXPECT_TRUE(store.entries().empty());
  EXPECT_FALSE(store.takeRecovery());
  store.setInt("k", 1);
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(Log::count("damaged"), 0u);
  // This is the system's text for ENOTDIR, so the log line carries the cause and not just the
  // failure.
  EXPECT_EQ(Log::count("Not a directory"), 1u);
  EXPECT_EQ(readText(storeFile().parent_path()), "a file, not a folder");
}

// A child process writes the store and is killed during a write; the file and its backup
// left behind must each read back whole, as one moment of the store.
class UserDefaultCrashTest : public UserDefaultTest {
 protected:
  // Neighbouring generations differ in every entry: the 40 strings of 500 characters are all b for
  // 1 and all c for 2. The letters repeat after 26 generations, so it is the version entry that
  // names the generation. The size must give at least three chunks, since one crash case waits for
  // the third.
  static UserDefault::Entries version(int generation) {
    UserDefault::Entries entries;
    // Large enough that the write takes several chunks.
    for (int i = 0; i < 40; ++i) {
      entries["game_key_save_data_" + std::to_string(i)] =
          std::string(500, static_cast<char>('a' + generation % 26));
    }
    entries["version"] = generation;
    return entries;
  }

  static void writeVersion(UserDefault& store, int generation) {
    setAll(store, version(generation));
  }

  // The generation a whole file holds: -1 for no file; a file that is not one whole
  // generation fails the test.
  static int generationIn(const std::filesystem::path& path) {
    // A missing file is a valid result, as there is no backup before the second write. The -2
    // further down stands for a file that does not decode or has no version; the failed
    // expectation does not stop the test, so the caller still gets a number.
    if (!std::filesystem::exists(path)) return -1;
    const auto entries = UserDefault::decode(readText(path));
    EXPECT_TRUE(entries) << path;
    if (!entries || !entries->count("version")) return -2;
    const int generation = std::get<int>(entries->at("version"));
    // Compares all 41 entries with the generation the file claims, which catches a file with parts
    // of two.
    EXPECT_EQ(*entries, version(generation)) << path;
    return generation;
  }

  // The generations of the file and its backup after a child that writes generation 2
  // over generation 1 was killed at the n-th occurrence of the step.
  std::pair<int, int> crashAt(UserDefault::WriteStep step, int occurrence) {
    std::filesystem::remove_all(storeFile().parent_path());
    {
      // There is no flush() here: the destructor at the end of the block writes generation 1. As
      // the first write, it leaves no backup.
      UserDefault store(storeFile());
      writeVersion(store, 1);
    }
    const pid_t child = ::fork();
    if (child == 0) {
      int seen = 0;
      // The observer is set in the child only, whose memory is separate after the fork, so the
      // parent's stores are not affected. SIGKILL cannot be caught, so neither a destructor nor
      // any other cleanup runs.
      UserDefault::setWriteObserver([&](UserDefault::WriteStep s) {
        if (s == step && ++seen == occurrence) ::raise(SIGKILL);
      });
      UserDefault store(storeFile());
      writeVersion(store, 2);
      store.flush();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that reached its normal exit was never killed, which means the step did not occur
    // that many times; the case then fails here.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Both files are read before a store is opened on them, because opening one already tidies the
    // folder, as the check on temporary files below shows.
    const std::pair<int, int> left{generationIn(storeFile()),
                                   generationIn(withSuffix(storeFile(), ".backup"))};
    UserDefault reread(storeFile());
    EXPECT_EQ(Log::count("damaged"), 0u);
    EXPECT_EQ(reread.entries(), version(left.first));
    EXPECT_EQ(temporaryFiles(storeFile().parent_path()), std::vector<std::string>{})
        << "the killed write's temporary files are removed by the next store";
    return left;
  }
};

TEST_F(UserDefaultCrashTest, AKillAtAnyStepLeavesTheOldOrTheNewFileWhole) {
  using Step = UserDefault::WriteStep;
  // Pairs are the generations of file and backup. Until the backup step only the old file exists:
  // 1 and none. After it the old file is there under both names: 1 and 1. The rename then gives 2
  // and 1. As the backup is kept before the rename, there is no step at which the file itself is
  // absent.
  const std::pair<int, int> none{1, -1}, kept{1, 1}, replaced{2, 1};
  EXPECT_EQ(crashAt(Step::TemporaryOpened, 1), none);
  EXPECT_EQ(crashAt(Step::ChunkWritten, 1), none);
  EXPECT_EQ(crashAt(Step::ChunkWritten, 3), none);
  EXPECT_EQ(crashAt(Step::TemporarySynced, 1), none);
  EXPECT_EQ(crashAt(Step::BackupKept, 1), kept);
  EXPECT_EQ(crashAt(Step::Renamed, 1), replaced);
  EXPECT_EQ(crashAt(Step::FolderSynced, 1), replaced);
}

// A child writes generation after generation, reporting each one flush() confirmed, and is
// killed at whatever moment the parent gets to it. The file then holds the last confirmed
// generation or the next, and the backup the one before the file's or the file's own.
TEST_F(UserDefaultCrashTest, AKillAtAnUnplannedMomentLeavesTheLastOrTheNextGeneration) {
  constexpr int kRounds = 20;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    std::filesystem::remove_all(storeFile().parent_path());
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipeFds[0]);
      UserDefault store(storeFile());
      for (int generation = 1;; ++generation) {
        writeVersion(store, generation);
        // A child that fails leaves with an exit status instead of a signal, which the parent's
        // WIFSIGNALED check turns into a failure. _exit() also keeps the child from running the
        // parent's test cleanup.
        if (!store.flush()) ::_exit(1);
        // The number is sent only after flush() returned true, so whatever the parent reads is a
        // generation that must survive the kill.
        if (::write(pipeFds[1], &generation, sizeof generation) != sizeof generation) ::_exit(1);
      }
    }
    ::close(pipeFds[1]);
    // Wait for a few confirmed writes (one to four), so the kill falls at varied moments.
    int confirmed = 0;
    for (int i = 0; i <= round % 4; ++i) {
      ASSERT_EQ(::read(pipeFds[0], &confirmed, sizeof confirmed), ssize_t(sizeof confirmed));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped writing by itself";
    // Numbers sent before the kill may still be in the pipe, and the last of them is what counts.
    // The loop ends when read() returns 0, which needs all write ends closed: the parent closed
    // its own, and the child's went with it.
    for (int later; ::read(pipeFds[0], &later, sizeof later) == ssize_t(sizeof later);) {
      confirmed = later;
    }
    ::close(pipeFds[0]);
    const int file = generationIn(storeFile());
    const int backup = generationIn(withSuffix(storeFile(), ".backup"));
    // One ahead is right when the kill fell after the rename but before the number was sent. With
    // 3 confirmed, the file may hold 3 or 4; a 2 would mean a confirmed write was lost.
    EXPECT_TRUE(file == confirmed || file == confirmed + 1) << file << " after " << confirmed;
    // The backup is one behind after a finished write, and equal to the file when the kill fell
    // between keeping the backup and the rename. The last case is a first generation with nothing
    // before it.
    EXPECT_TRUE(backup == file - 1 || backup == file || (file == 1 && backup == -1))
        << backup << " behind " << file;
    UserDefault reread(storeFile());
    EXPECT_EQ(Log::count("damaged"), 0u);
    EXPECT_EQ(reread.getInt("version", 0), file);
  }
}

TEST_F(UserDefaultTest, TheApplicationStoreLiesInTheConfiguredDataFolder) {
  ::setenv("QUORVAN_DATA_DIR", (folder / "data").c_str(), 1);
  // The variable is read during this call and can be unset straight after: the store keeps the
  // path. Unsetting it keeps the setting from reaching later tests.
  auto store = UserDefault::openInDefaultFolder();
  ::unsetenv("QUORVAN_DATA_DIR");
  EXPECT_EQ(store->file(), folder / "data" / UserDefault::kFileName);
}

TEST_F(UserDefaultTest, SharedStoreIsReplaceable) {
  auto fileStore = std::make_unique<UserDefault>(storeFile());
  // Kept only to compare addresses: install() takes ownership, and the pointer dangles once the
  // next install() replaces the store.
  UserDefault* raw = fileStore.get();
  UserDefault::install(std::move(fileStore));
  EXPECT_EQ(&UserDefault::shared(), raw);
  UserDefault::shared().setInt("k", 9);
  UserDefault::install(std::make_unique<UserDefault>());  // the file store flushes as it goes
  // The 9 can only be in the file if replacing the shared store destroyed the old one and so wrote
  // its unsaved set.
  EXPECT_EQ(UserDefault(storeFile()).getInt("k", 0), 9);
}

}  // namespace
}  // namespace platform
