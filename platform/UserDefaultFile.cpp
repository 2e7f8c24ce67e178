#include "platform/UserDefaultFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <functional>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace platform {
namespace {

// The observer is made once and never destroyed: the shared store's last write runs during
// static destruction.
struct WriteObserver {
  std::mutex mutex;
  std::function<void(UserDefault::WriteStep)> observer;
};

WriteObserver& writeObserver() {
  static WriteObserver* const instance = new WriteObserver;
  return *instance;
}

void notify(UserDefault::WriteStep step) {
  WriteObserver& state = writeObserver();
  std::function<void(UserDefault::WriteStep)> observer;
  {
    std::lock_guard lock(state.mutex);
    observer = state.observer;
  }
  if (observer) observer(step);
}

bool writeAll(int fd, std::string_view data) {
  constexpr std::size_t kChunk = 4096;
  while (!data.empty()) {
    const std::size_t n = data.size() < kChunk ? data.size() : kChunk;
    const ssize_t written = ::write(fd, data.data(), n);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
    notify(UserDefault::WriteStep::ChunkWritten);
  }
  return true;
}

std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path path = file;
  path += suffix;
  return path;
}

// The number of a name that is the prefix followed by "." and decimal digits.
std::optional<unsigned long long> numberAfter(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix) || name.size() <= prefix.size() + 1 || name[prefix.size()] != '.') {
    return std::nullopt;
  }
  const std::string_view digits = name.substr(prefix.size() + 1);
  unsigned long long n = 0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) return std::nullopt;
  return n;
}

// The names this code gives temporary files: the prefix, or the prefix followed by
// ".<process id>.<count>".
bool isTemporaryName(std::string_view name, std::string_view prefix) {
  if (name == prefix) return true;
  if (!name.starts_with(prefix) || name.size() <= prefix.size() || name[prefix.size()] != '.') {
    return false;
  }
  const std::string_view rest = name.substr(prefix.size() + 1);
  const std::size_t dot = rest.find('.');
  if (dot == std::string_view::npos) return false;
  const auto isNumber = [](std::string_view digits) {
    return !digits.empty() &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  return isNumber(rest.substr(0, dot)) && isNumber(rest.substr(dot + 1));
}

struct FileText {
  enum class State { Missing, Unreadable, Read } state;
  std::string text;
};

FileText readFile(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    // A file where the path needs a folder holds no store either: nothing there is damaged.
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    return {missing ? FileText::State::Missing : FileText::State::Unreadable, {}};
  }
  if (!S_ISREG(info.st_mode)) return {FileText::State::Unreadable, {}};
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {FileText::State::Unreadable, {}};
  FileText file{FileText::State::Read, {}};
  char buffer[16384];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) file.state = FileText::State::Unreadable;
    if (n <= 0) break;
    file.text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return file;
}

std::string shown(const std::filesystem::path& path) { return Log::printable(path.string()); }

std::string joined(const std::vector<std::filesystem::path>& paths) {
  std::string text;
  for (const auto& path : paths) text += (text.empty() ? "" : ", ") + shown(path);
  return text.empty() ? "nowhere (they could not be moved)" : text;
}

}  // namespace

void UserDefault::setWriteObserver(std::function<void(WriteStep)> observer) {
  WriteObserver& state = writeObserver();
  std::lock_guard lock(state.mutex);
  state.observer = std::move(observer);
}

UserDefaultFile::UserDefaultFile(std::filesystem::path file)
    : file_(std::move(file)),
      backup_(withSuffix(file_, ".backup")),
      folder_(file_.has_parent_path() ? file_.parent_path() : std::filesystem::path(".")) {}

UserDefaultFile::~UserDefaultFile() {
  if (lockFd_ >= 0) ::close(lockFd_);  // closing releases the lock
}

UserDefaultFile::Lock UserDefaultFile::tryLock() {
  if (lock_ == Lock::Held || !heldBy_.empty()) return lock_;
  if (lockFd_ < 0) {
    lockFd_ = ::open(withSuffix(file_, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ < 0) return lock_ = Lock::Unavailable;
  }
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    return lock_ = errno == EWOULDBLOCK ? Lock::HeldElsewhere : Lock::Unavailable;
  }
  lock_ = Lock::Held;
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(lockFd_, 0) != 0 || ::pwrite(lockFd_, pid.data(), pid.size(), 0) < 0) {
    Log::warning("user-default store: cannot record this process in the lock file of " +
                 shown(file_));
  }
  // No one else writes while the lock is held: every temporary file left is stale.
  removeStaleTemporaries();
  return lock_;
}

// The holder's process id as the lock file gives it; 0 when it gives none.
long UserDefaultFile::holderPid() const {
  char buffer[32] = {};
  const ssize_t n = lockFd_ >= 0 ? ::pread(lockFd_, buffer, sizeof buffer - 1, 0) : -1;
  long pid = 0;
  if (n > 0) std::from_chars(buffer, buffer + n, pid);
  return pid > 0 ? pid : 0;
}

std::string UserDefaultFile::holder() const {
  const long pid = holderPid();
  if (pid == 0) return "another process";
  if (pid == ::getpid()) return "another store of this process";
  return "process " + std::to_string(pid);
}

std::filesystem::path UserDefaultFile::temporaryName() {
  return withSuffix(file_,
                    ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++namesUsed_));
}

void UserDefaultFile::removeStaleTemporaries() const {
  const std::string prefix = file_.filename().string() + ".tmp";
  std::error_code ec;
  std::vector<std::filesystem::path> stale;
  for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (isTemporaryName(it->path().filename().string(), prefix)) stale.push_back(it->path());
  }
  for (const auto& path : stale) std::filesystem::remove(path, ec);
}

std::filesystem::path UserDefaultFile::moveAside(const std::filesystem::path& damaged) const {
  if (!mayChangeFiles()) return {};
  const std::string prefix = file_.filename().string() + ".damaged";
  std::error_code ec;
  // The unnumbered name of earlier versions counts as the oldest.
  std::vector<std::pair<unsigned long long, std::filesystem::path>> kept;
  for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name == prefix) {
      kept.emplace_back(0, it->path());
    } else if (auto n = numberAfter(name, prefix)) {
      kept.emplace_back(*n, it->path());
    }
  }
  unsigned long long next = 1;
  for (const auto& entry : kept) next = std::max(next, entry.first + 1);
  const std::filesystem::path aside = withSuffix(file_, ".damaged." + std::to_string(next));
  std::filesystem::rename(damaged, aside, ec);
  if (ec) return {};
  kept.emplace_back(next, aside);
  std::sort(kept.begin(), kept.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  for (std::size_t i = kKeptDamaged; i < kept.size(); ++i) {
    std::filesystem::remove_all(kept[i].second, ec);
  }
  return aside;
}

UserDefaultFile::Loaded UserDefaultFile::load() {
  // Another store of this process is one being replaced: it lets go before this one writes.
  if (tryLock() == Lock::HeldElsewhere && holderPid() != ::getpid()) {
    heldBy_ = holder();
    Log::warning("user-default store: " + shown(file_) + " is in use by " + heldBy_ +
                 "; this process reads it but saves nothing");
  }
  Loaded loaded;
  const FileText primary = readFile(file_);
  if (primary.state == FileText::State::Read) {
    if (auto entries = UserDefault::decode(primary.text)) {
      loaded.entries = std::move(*entries);
      return loaded;
    }
  }
  const FileText backup = readFile(backup_);
  if (primary.state == FileText::State::Missing && backup.state == FileText::State::Missing) {
    return loaded;
  }
  loaded.rewrite = mayChangeFiles();

  if (backup.state == FileText::State::Read) {
    if (auto entries = UserDefault::decode(backup.text)) {
      loaded.entries = std::move(*entries);
      if (primary.state == FileText::State::Missing) {
        // Where the file system has no hard links, a write moves the store to the backup
        // just before the new file takes its place; a kill in between leaves this.
        Log::info("user-default store: " + shown(file_) + " is missing; read its backup");
        return loaded;
      }
      UserDefault::Recovery recovery{
          UserDefault::Recovery::Source::Backup, loaded.entries.size(), {}};
      if (auto aside = moveAside(file_); !aside.empty()) recovery.movedAside.push_back(aside);
      Log::error("user-default store: " + shown(file_) +
                 " is damaged or unreadable; restored its backup; the damaged file is kept in " +
                 joined(recovery.movedAside));
      loaded.recovery = std::move(recovery);
      return loaded;
    }
  }

  // Neither file is whole: keep the one with more entries that still decode.
  UserDefault::Entries fromPrimary;
  UserDefault::Entries fromBackup;
  if (primary.state == FileText::State::Read)
    fromPrimary = UserDefault::decodeWhatRemains(primary.text);
  if (backup.state == FileText::State::Read)
    fromBackup = UserDefault::decodeWhatRemains(backup.text);
  loaded.entries =
      fromBackup.size() > fromPrimary.size() ? std::move(fromBackup) : std::move(fromPrimary);
  UserDefault::Recovery recovery{
      UserDefault::Recovery::Source::Salvaged, loaded.entries.size(), {}};
  for (const FileText* file : {&primary, &backup}) {
    if (file->state == FileText::State::Missing) continue;
    const auto aside = moveAside(file == &primary ? file_ : backup_);
    if (!aside.empty()) recovery.movedAside.push_back(aside);
  }
  Log::error("user-default store: " + shown(file_) +
             " and its backup are damaged or unreadable; kept the " +
             std::to_string(recovery.entriesKept) +
             " entries that still decode, the others take their defaults; the damaged files "
             "are kept in " +
             joined(recovery.movedAside));
  loaded.recovery = std::move(recovery);
  return loaded;
}

void UserDefaultFile::keepBackup() {
  // Only a store file is kept: nothing is written yet, or something else is in its place
  // (and the rename onto it fails).
  struct stat info {};
  if (::lstat(file_.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  const std::filesystem::path link = temporaryName();
  if (::link(file_.c_str(), link.c_str()) == 0) {
    ::rename(link.c_str(), backup_.c_str());
    // A rename between two names of one file does nothing and leaves the link.
    ::unlink(link.c_str());
    return;
  }
  if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) return;
  // A file system without hard links: the store itself becomes the backup, and until the
  // rename that follows only the backup holds it (load() reads it from there).
  ::rename(file_.c_str(), backup_.c_str());
}

bool UserDefaultFile::write(std::string_view text, std::string& error) {
  if (!heldBy_.empty()) {
    error = "it was in use by " + heldBy_ + " when this process read it";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (tryLock() == Lock::HeldElsewhere) {
    error = "it is in use by " + holder();
    return false;
  }
  const std::filesystem::path tmp = temporaryName();
  const auto fail = [&](const char* step) {
    const int failure = errno;
    error = std::string(step) + ": " + std::strerror(failure);
    ::unlink(tmp.c_str());
    return false;
  };
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return fail("creating the temporary file");
  notify(UserDefault::WriteStep::TemporaryOpened);
  if (!writeAll(fd, text) || ::fsync(fd) != 0) {
    const int failure = errno;
    ::close(fd);
    errno = failure;
    return fail("writing the temporary file");
  }
  if (::close(fd) != 0) return fail("writing the temporary file");
  notify(UserDefault::WriteStep::TemporarySynced);
  keepBackup();
  notify(UserDefault::WriteStep::BackupKept);
  if (::rename(tmp.c_str(), file_.c_str()) != 0) return fail("replacing the store");
  notify(UserDefault::WriteStep::Renamed);
  // The renames are durable only once the folder entry is on disk.
  const int folderFd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
  notify(UserDefault::WriteStep::FolderSynced);
  return true;
}

}  // namespace platform
