#pragma once
// The key-value user-default store: typed values (bool, int, float, double, string) by key.
// In memory, or backed by a file that it writes atomically (temporary file, fsync, rename,
// fsync of the folder), so a crash leaves the old or the new file whole. Callers never
// flush: the director flushes the shared store at the end of every tick, so all the sets of
// one tick land in one write, and when the application goes to the background; the store
// also flushes when destroyed. Main thread only.

#include <cstddef>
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

  static constexpr std::string_view kFileName = "UserDefault.store";

  // An in-memory store; it records its write log.
  UserDefault();
  // A store backed by the file, read now. A missing file gives an empty store; a damaged or
  // unreadable one is moved aside (reported once in the log) and the store starts empty.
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

  void setBool(std::string_view key, bool value);
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setDouble(std::string_view key, double value);
  void setString(std::string_view key, std::string_view value);

  bool contains(std::string_view key) const;
  std::optional<Value> find(std::string_view key) const;
  const Entries& entries() const { return entries_; }

  // Persistence. flush() writes the file now when there are unsaved sets; it returns false
  // when the write failed (the sets stay unsaved and the next flush tries again).
  bool isFileBacked() const { return !file_.empty(); }
  const std::filesystem::path& file() const { return file_; }
  bool hasUnsavedChanges() const { return unsaved_; }
  bool flush();
  std::size_t fileWriteCount() const { return fileWrites_; }

  // Every set in order, for tests. On by default for in-memory stores, off for files.
  const std::vector<Write>& writeLog() const { return writeLog_; }
  void clearWriteLog() { writeLog_.clear(); }
  void setWriteLogEnabled(bool enabled) { logWrites_ = enabled; }

  // The file text and its reader (the reader is also the fuzz target's entry).
  static std::string encode(const Entries& entries);
  static std::optional<Entries> decode(std::string_view text);

  // The store the game uses: the installed one, or an in-memory store made on first use.
  static UserDefault& shared();
  // Replaces the shared store; the previous one is flushed and destroyed.
  static void install(std::unique_ptr<UserDefault> store);
  // The application's store: the file kFileName in the per-user data folder.
  static std::unique_ptr<UserDefault> openInDefaultFolder();
  // The per-user data folder: $QUORVAN_DATA_DIR, else $XDG_DATA_HOME/quorvan, else
  // $HOME/.local/share/quorvan, else the working folder.
  static std::filesystem::path defaultFolder();

  // Test hook for crash tests: called at each step of a file write (see WriteStep).
  enum class WriteStep { TemporaryOpened, ChunkWritten, TemporarySynced, Renamed, FolderSynced };
  static void setWriteObserver(std::function<void(WriteStep)> observer);

 private:
  void set(std::string_view key, Value value);
  void load();
  bool writeFile();

  std::filesystem::path file_;
  Entries entries_;
  std::vector<Write> writeLog_;
  bool logWrites_ = true;
  bool unsaved_ = false;
  bool lastWriteFailed_ = false;
  std::size_t fileWrites_ = 0;
};

}  // namespace platform
