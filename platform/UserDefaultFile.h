#pragma once
// The files behind a file-backed user-default store, side by side in its folder:
//   UserDefault.store             the store
//   UserDefault.store.backup      the store as it was before the last write
//   UserDefault.store.lock        the advisory lock; it holds the process id of its holder
//   UserDefault.store.tmp.P.N     a write in flight (process P, its N-th name)
//   UserDefault.store.damaged.N   a damaged file moved aside (the newest few are kept)
// Only the process that holds the lock changes any of them: a second process on the same
// folder reads the store but never writes it, not even once the first has let go (what it
// read may be older than what the first wrote since), and is told so. Owned by one store; made and
// loaded on the main thread, then used by the store's writer thread alone.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/UserDefault.h"

namespace platform {

class UserDefaultFile {
 public:
  static constexpr int kKeptDamaged = 5;

  explicit UserDefaultFile(std::filesystem::path file);
  ~UserDefaultFile();
  UserDefaultFile(const UserDefaultFile&) = delete;
  UserDefaultFile& operator=(const UserDefaultFile&) = delete;

  struct Loaded {
    UserDefault::Entries entries;
    std::optional<UserDefault::Recovery> recovery;
    bool rewrite = false;  // the store file no longer holds the entries: write them back
  };
  // Reads the store. A damaged store gives way to its backup; where both are damaged, the
  // one with more entries that still decode is kept (never a mix of the two, whose money
  // and saved hand may be of different moments). Damaged files are moved aside.
  Loaded load();

  // Writes the text atomically (a temporary file of its own name, fsync, rename, fsync of
  // the folder) and keeps the file it replaces as the backup. On false, `error` says what
  // failed and nothing the store held is lost.
  bool write(std::string_view text, std::string& error);

  const std::filesystem::path& path() const { return file_; }

 private:
  enum class Lock { Held, HeldElsewhere, Unavailable };

  Lock tryLock();
  long holderPid() const;
  std::string holder() const;
  bool mayChangeFiles() const { return lock_ != Lock::HeldElsewhere; }
  std::filesystem::path temporaryName();
  void removeStaleTemporaries() const;
  void keepBackup();
  std::filesystem::path moveAside(const std::filesystem::path& damaged) const;

  const std::filesystem::path file_;
  const std::filesystem::path backup_;
  const std::filesystem::path folder_;
  int lockFd_ = -1;
  Lock lock_ = Lock::Unavailable;
  unsigned long long namesUsed_ = 0;
  std::string heldBy_;  // the other process that held the lock at load(); empty: none
};

}  // namespace platform
