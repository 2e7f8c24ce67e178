#pragma once
// The key-value user-default store: typed values (bool, int, float, double, string) by key.
// In memory, or backed by a file (see UserDefaultFile for its files: the atomic write, the
// backup, the recovery of a damaged file and the lock against a second process). Callers
// never write: the director hands a snapshot of the sets to the store's writer thread at the
// end of every tick, so all the sets of one tick land in one write and the frame loop never
// waits on the disk; snapshots that pile up behind a slow write are coalesced into one.
// Going to the background and destruction wait until the last snapshot is on disk.
// Main thread only; the writer thread sees nothing but its snapshots.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class UserDefault {
 public:
  using Value = std::variant<bool, int, float, double, std::string>;
  using Entries = std::map<std::string, Value, std::less<>>;
  struct Write {
    std::string key;
    Value value;
    bool operator==(const Write&) const = default;
  };

  // What the store did at start-up with a damaged file, for a screen that tells the user.
  struct Recovery {
    enum class Source {
      Backup,    // the file before the last write, whole
      Salvaged,  // the entries that still decode; the others take the callers' defaults
    };
    Source source;
    std::size_t entriesKept;
    std::vector<std::filesystem::path> movedAside;  // the damaged files, kept for inspection
  };

  static constexpr std::string_view kFileName = "UserDefault.store";

  // An in-memory store; it records its write log.
  UserDefault();
  // A store backed by the file, read now. A missing file gives an empty store; a damaged
  // one is replaced by its backup or by what still decodes (reported once in the log and
  // through takeRecovery()).
  explicit UserDefault(std::filesystem::path file);
  ~UserDefault();
  UserDefault(const UserDefault&) = delete;
  UserDefault& operator=(const UserDefault&) = delete;

  // A key that is absent, or holds a value of another type, gives the fallback.
  bool getBool(std::string_view key, bool fallback) const;
  int getInt(std::string_view key, int fallback) const;
  float getFloat(std::string_view key, float fallback) const;
  double getDouble(std::string_view key, double fallback) const;
  std::string getString(std::string_view key, std::string_view fallback = {}) const;

  // A set that changes nothing (the same type and the same bits) leaves nothing to write.
  void setBool(std::string_view key, bool value);
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setDouble(std::string_view key, double value);
  void setString(std::string_view key, std::string_view value);

  bool contains(std::string_view key) const;
  std::optional<Value> find(std::string_view key) const;
  const Entries& entries() const { return entries_; }

  // Persistence.
  bool isFileBacked() const { return !file_.empty(); }
  const std::filesystem::path& file() const { return file_; }
  // Sets that are not known to be on disk yet (or whose write failed).
  bool hasUnsavedChanges() const;
  // Hands a snapshot of every set so far to the writer thread and returns at once; after a
  // failed write it hands the entries over again. Nothing to do without new sets.
  void queueWrite();
  // Writes every set so far and waits for it: queueWrite(), then waitUntilWritten().
  bool flush();
  // Waits until every snapshot handed over so far is written or has failed; true when the
  // last write succeeded (or nothing was ever written).
  bool waitUntilWritten();
  // Completed file writes.
  std::size_t fileWriteCount() const;
  // The recovery of a damaged file at start-up, handed out once.
  std::optional<Recovery> takeRecovery();

  // Every set in order, for tests. On by default for in-memory stores, off for files.
  const std::vector<Write>& writeLog() const { return writeLog_; }
  void clearWriteLog() { writeLog_.clear(); }
  void setWriteLogEnabled(bool enabled) { logWrites_ = enabled; }

  // The file text and its readers (also the fuzz targets' entries). decode() accepts only a
  // whole file; decodeWhatRemains() keeps every complete line that still decodes (the first
  // of a repeated key; a CR before a line end is ignored) and never fails.
  static std::string encode(const Entries& entries);
  static std::optional<Entries> decode(std::string_view text);
  static Entries decodeWhatRemains(std::string_view text);

  // The store the game uses: the installed one, or an in-memory store made on first use.
  static UserDefault& shared();
  // Replaces the shared store; the previous one is flushed and destroyed.
  static void install(std::unique_ptr<UserDefault> store);
  // The application's store: the file kFileName in the per-user data folder.
  static std::unique_ptr<UserDefault> openInDefaultFolder();
  // The per-user data folder: $QUORVAN_DATA_DIR, else $XDG_DATA_HOME/quorvan, else
  // $HOME/.local/share/quorvan, else the working folder.
  static std::filesystem::path defaultFolder();

  // Test hook for crash tests: called on the writer thread at each step of a file write.
  // Set it while no write is under way.
  enum class WriteStep {
    TemporaryOpened,
    ChunkWritten,
    TemporarySynced,
    BackupKept,
    Renamed,
    FolderSynced
  };
  static void setWriteObserver(std::function<void(WriteStep)> observer);

 private:
  class Writer;

  void set(std::string_view key, Value value);

  std::filesystem::path file_;
  Entries entries_;
  std::vector<Write> writeLog_;
  bool logWrites_ = true;
  bool changed_ = false;  // sets since the last snapshot
  std::optional<Recovery> recovery_;
  std::unique_ptr<Writer> writer_;
};

}  // namespace platform
