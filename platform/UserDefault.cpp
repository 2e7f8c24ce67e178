/*
 * Holds typed values by key in memory and saves them as a text file from a background thread. The
 * setters mark the store as changed only when a value really differs; queueWrite copies the whole
 * map and hands the copy to the Writer, whose thread encodes it and writes it through
 * UserDefaultFile. flush does the same and then waits for the outcome. The map itself has no lock:
 * the writing thread sees only copies of it. When text is read back, decode accepts nothing but a
 * complete file, while decodeWhatRemains collects the readable lines of a damaged one.
 */
#include "platform/UserDefault.h"

#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/Log.h"
#include "platform/UserDefaultFile.h"

namespace platform {
namespace {

constexpr std::string_view kHeader = "quorvan-user-default 1\n";
// Cannot be mistaken for an entry, because an entry has its tab as the second character and this
// has it as the fourth.
constexpr std::string_view kTrailer = "end\t";

// Tabs separate the fields and line feeds end the entries, so neither may appear raw in a key or
// string. A key of a, tab, b is written as the four characters a, backslash, t, b.
void appendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
}

// Reverses appendEscaped. An unknown escape makes the whole text invalid instead of being passed
// through, so damage is noticed.
std::optional<std::string> unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // Steps onto the character after the backslash; a backslash at the very end is an escape that
    // was cut short.
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

// Numbers are written in the shortest form that reads back to the same bits.
template <typename T>
void appendNumber(std::string& out, T value) {
  // 64 bytes exceed the shortest form of any type written here (a double needs at most 24
  // characters), so the result's error code isn't checked.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// Succeeds only when the number fills the text completely: "12x", " 12" and the empty text give
// nothing, and so does a value out of range for T, such as "3000000000" for a 32-bit int.
template <typename T>
std::optional<T> parseNumber(std::string_view text) {
  T value{};
  if (text.empty()) return std::nullopt;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// The tag letters must stay in step with kTags in encode, or saved entries no longer read back.
std::optional<UserDefault::Value> parseValue(char tag, std::string_view text) {
  switch (tag) {
    case 'b':
      if (text == "0") return UserDefault::Value(false);
      if (text == "1") return UserDefault::Value(true);
      return std::nullopt;
    case 'i':
      if (auto v = parseNumber<int>(text)) return UserDefault::Value(*v);
      return std::nullopt;
    case 'f':
      if (auto v = parseNumber<float>(text)) return UserDefault::Value(*v);
      return std::nullopt;
    case 'd':
      if (auto v = parseNumber<double>(text)) return UserDefault::Value(*v);
      return std::nullopt;
    case 's':
      if (auto v = unescape(text)) return UserDefault::Value(std::move(*v));
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// One entry line without its line end: tag, tab, escaped key, tab, value. The writer
// escapes every CR, so a raw one is damage (a line end converted), never part of a value.
std::optional<std::pair<std::string, UserDefault::Value>> parseEntry(std::string_view line) {
  if (line.size() < 2 || line[1] != '\t') return std::nullopt;
  if (line.find('\r') != std::string_view::npos) return std::nullopt;
  // The key starts at index 2, after the tag and its tab. Raw tabs in a key are escaped, so the
  // next tab must end it: in "i", tab, "lives", tab, "3" it is found at index 7, giving the key
  // "lives" and the value text "3".
  const std::size_t keyEnd = line.find('\t', 2);
  if (keyEnd == std::string_view::npos) return std::nullopt;
  auto key = unescape(line.substr(2, keyEnd - 2));
  auto value = parseValue(line[0], line.substr(keyEnd + 1));
  if (!key || !value) return std::nullopt;
  return std::pair(std::move(*key), std::move(*value));
}

// The same type and the same bits: a set of -0.0 over 0.0 is a change, one NaN over the
// same NaN is not.
bool sameStored(const UserDefault::Value& a, const UserDefault::Value& b) {
  // A change of type alone counts as a change, so an int 1 replaced by a float 1 is saved again.
  // The check also guards the std::get calls below, which would throw on another type.
  if (a.index() != b.index()) return false;
  if (const float* f = std::get_if<float>(&a)) {
    return std::memcmp(f, &std::get<float>(b), sizeof *f) == 0;
  }
  if (const double* d = std::get_if<double>(&a)) {
    return std::memcmp(d, &std::get<double>(b), sizeof *d) == 0;
  }
  return a == b;
}

std::unique_ptr<UserDefault>& installed() {
  // The shared store's last write runs during static destruction and may log: the log is
  // made first, so that it outlives the store.
  [[maybe_unused]] static const bool logFirst = (Log::count(""), true);
  static std::unique_ptr<UserDefault> store;
  return store;
}

}  // namespace

// Writes the snapshots of one store on its own thread, started by the first snapshot. A
// snapshot handed over while another waits replaces it: only the newest is worth writing.
class UserDefault::Writer {
 public:
  explicit Writer(std::unique_ptr<UserDefaultFile> file) : file_(std::move(file)) {}

  // Writes what is still waiting, then stops.
  ~Writer() {
    {
      // The flag is set under the mutex so that the thread can't miss it between testing its
      // condition and going to sleep.
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    work_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

  // Returns without waiting for the disk. The thread is started here under the lock, so a store
  // that never saves never has one, and the new thread can't look at pending_ until this block
  // ends.
  void hand(std::shared_ptr<const Entries> snapshot) {
    {
      std::lock_guard lock(mutex_);
      pending_ = std::move(snapshot);
      ++handed_;
      if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    work_.notify_one();
  }

  // Waits for the snapshots handed over up to this call, not for later ones. With nothing handed
  // over yet, the target is 0 and it returns true at once.
  bool wait() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = handed_;
    done_.wait(lock, [&] { return finished_ >= target; });
    return !failed_;
  }

  // Something handed over is not on disk yet.
  bool hasUnwritten() const {
    std::lock_guard lock(mutex_);
    return finished_ < handed_ || failed_;
  }

  // The last write failed and nothing newer is on its way.
  bool needsRetry() const {
    std::lock_guard lock(mutex_);
    return failed_ && finished_ == handed_;
  }

  std::size_t writes() const {
    std::lock_guard lock(mutex_);
    return writes_;
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    while (true) {
      work_.wait(lock, [this] { return pending_ || stopping_; });
      // Reached without a snapshot only when stopping. Testing pending_ rather than stopping_ lets
      // a snapshot that still waits be written before the thread ends.
      if (!pending_) return;
      std::shared_ptr<const Entries> snapshot = std::move(pending_);
      // Read under the same lock that took the snapshot, so it also covers the snapshots this one
      // replaced. If 2 and 3 arrive while 1 is being written, 3 is taken next and finished_ goes
      // from 1 to 3, which also releases a wait for 2.
      const std::uint64_t generation = handed_;
      const bool failedBefore = failed_;
      // Encoding and writing run unlocked, so hand() and the queries don't block on the disk.
      lock.unlock();

      const std::string text = encode(*snapshot);
      // Frees the copy of the map before the slow file write.
      snapshot.reset();
      std::string error;
      const bool written = file_->write(text, error);
      // One line per run of failures, not one per tick.
      if (!written && !failedBefore) {
        Log::error("user-default store: cannot write " + Log::printable(file_->path().string()) +
                   ": " + error);
      }

      lock.lock();
      // A failed write counts as finished too; otherwise wait() would hang. failed_ keeps the
      // failure visible until a later write succeeds.
      finished_ = generation;
      failed_ = !written;
      if (written) ++writes_;
      done_.notify_all();
    }
  }

  const std::unique_ptr<UserDefaultFile> file_;
  mutable std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable done_;
  std::shared_ptr<const Entries> pending_;
  std::uint64_t handed_ = 0;    // snapshots handed over
  std::uint64_t finished_ = 0;  // the newest snapshot written or failed
  bool failed_ = false;         // the newest finished write failed
  bool stopping_ = false;
  std::size_t writes_ = 0;
  // Declared last, so the mutex, conditions and counters that run() uses exist before a thread can
  // start.
  std::thread thread_;
};

UserDefault::UserDefault() = default;

UserDefault::UserDefault(std::filesystem::path file) : file_(std::move(file)), logWrites_(false) {
  auto storeFile = std::make_unique<UserDefaultFile>(file_);
  UserDefaultFile::Loaded loaded = storeFile->load();
  entries_ = std::move(loaded.entries);
  recovery_ = std::move(loaded.recovery);
  // When the loader asks for a rewrite, the store starts out changed, and the next queueWrite
  // saves it even if nothing was set.
  changed_ = loaded.rewrite;
  writer_ = std::make_unique<Writer>(std::move(storeFile));
}

UserDefault::~UserDefault() {
  // Must run while writer_ is still alive. Since a failed last write also counts as unsaved, it
  // gets one more attempt here.
  if (writer_ && hasUnsavedChanges()) flush();
}

// The getters don't convert between types: after setInt of a key, getFloat of the same key returns
// its fallback, just as for an absent key.
bool UserDefault::getBool(std::string_view key, bool fallback) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return fallback;
  const bool* v = std::get_if<bool>(&it->second);
  return v ? *v : fallback;
}

int UserDefault::getInt(std::string_view key, int fallback) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return fallback;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : fallback;
}

float UserDefault::getFloat(std::string_view key, float fallback) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return fallback;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

double UserDefault::getDouble(std::string_view key, double fallback) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return fallback;
  const double* v = std::get_if<double>(&it->second);
  return v ? *v : fallback;
}

std::string UserDefault::getString(std::string_view key, std::string_view fallback) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::string(fallback);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(fallback);
}

void UserDefault::setBool(std::string_view key, bool value) { set(key, value); }
void UserDefault::setInt(std::string_view key, int value) { set(key, value); }
void UserDefault::setFloat(std::string_view key, float value) { set(key, value); }
void UserDefault::setDouble(std::string_view key, double value) { set(key, value); }
void UserDefault::setString(std::string_view key, std::string_view value) {
  set(key, std::string(value));
}

void UserDefault::set(std::string_view key, Value value) {
  // Records each call, even one that leaves the stored value unchanged. The value is copied here
  // because it is moved into the map below.
  if (logWrites_) writeLog_.push_back({std::string(key), value});
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    entries_.emplace(std::string(key), std::move(value));
  } else if (!sameStored(it->second, value)) {
    // Assigning the variant replaces the type together with the value, so a key can go from int to
    // string.
    it->second = std::move(value);
  } else {
    return;
  }
  changed_ = true;
}

bool UserDefault::contains(std::string_view key) const {
  return entries_.find(key) != entries_.end();
}

std::optional<UserDefault::Value> UserDefault::find(std::string_view key) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

bool UserDefault::hasUnsavedChanges() const {
  // changed_ covers edits not yet handed over; the writer answers for snapshots that are waiting,
  // being written or failed.
  return changed_ || (writer_ && writer_->hasUnwritten());
}

void UserDefault::queueWrite() {
  if (!writer_) {
    // Without a file there is nothing to save, so the changes count as dealt with.
    changed_ = false;
    return;
  }
  // An unchanged store is handed over again only after a failed write with no newer snapshot under
  // way, so calling this repeatedly costs little while nothing changes.
  if (!changed_ && !writer_->needsRetry()) return;
  // A full copy, so later sets can't alter the entries while the writing thread encodes them.
  writer_->hand(std::make_shared<const Entries>(entries_));
  changed_ = false;
}

bool UserDefault::flush() {
  queueWrite();
  return waitUntilWritten();
}

bool UserDefault::waitUntilWritten() { return writer_ ? writer_->wait() : true; }

std::size_t UserDefault::fileWriteCount() const { return writer_ ? writer_->writes() : 0; }

std::optional<UserDefault::Recovery> UserDefault::takeRecovery() {
  // Hands the report out once; later calls return empty.
  return std::exchange(recovery_, std::nullopt);
}

std::string UserDefault::encode(const Entries& entries) {
  std::string out(kHeader);
  for (const auto& [key, value] : entries) {
    // Indexed by the position of the type in Value, so the letters must follow the order of its
    // alternatives.
    static constexpr char kTags[] = {'b', 'i', 'f', 'd', 's'};
    out += kTags[value.index()];
    out += '\t';
    appendEscaped(out, key);
    out += '\t';
    std::visit(
        [&out](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, bool>) {
            out += v ? '1' : '0';
          } else if constexpr (std::is_same_v<T, std::string>) {
            appendEscaped(out, v);
          } else {
            appendNumber(out, v);
          }
        },
        value);
    out += '\n';
  }
  out += kTrailer;
  // The entry count lets decode notice lost lines. An empty store is the header followed by "end",
  // a tab and 0.
  appendNumber(out, entries.size());
  out += '\n';
  return out;
}

// All or nothing: one bad line, a wrong count or text after the trailer rejects the whole file, so
// a partial map is never returned as complete.
std::optional<UserDefault::Entries> UserDefault::decode(std::string_view text) {
  if (!text.starts_with(kHeader)) return std::nullopt;
  text.remove_prefix(kHeader.size());
  Entries entries;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // cut off mid-line
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (line.starts_with(kTrailer)) {
      // The trailer closes the file: the count must match and nothing may follow.
      const auto count = parseNumber<std::size_t>(line.substr(kTrailer.size()));
      if (!count || *count != entries.size() || !text.empty()) return std::nullopt;
      return entries;
    }
    auto entry = parseEntry(line);
    // encode writes each key once, so a repeated key is treated as damage.
    if (!entry || !entries.emplace(std::move(*entry)).second) return std::nullopt;
  }
  return std::nullopt;  // no trailer
}

UserDefault::Entries UserDefault::decodeWhatRemains(std::string_view text) {
  Entries entries;
  // A last line without its line end was cut off: its value may be cut short, so it goes.
  for (std::size_t end; (end = text.find('\n')) != std::string_view::npos;) {
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    // Undoes line ends converted to CR LF, which parseEntry would otherwise refuse.
    if (line.ends_with('\r')) line.remove_suffix(1);
    // The header and trailer drop out here as well, since neither parses as an entry. Of a
    // repeated key, the first readable line is kept.
    if (auto entry = parseEntry(line)) entries.emplace(std::move(*entry));
  }
  return entries;
}

UserDefault& UserDefault::shared() {
  std::unique_ptr<UserDefault>& store = installed();
  // With nothing installed, the first caller gets a store without a file, whose values live only
  // in memory.
  if (!store) store = std::make_unique<UserDefault>();
  return *store;
}

// Replacing a store destroys the old one, which first saves its unsaved changes; references
// obtained from shared() before are then invalid.
void UserDefault::install(std::unique_ptr<UserDefault> store) { installed() = std::move(store); }

std::unique_ptr<UserDefault> UserDefault::openInDefaultFolder() {
  return std::make_unique<UserDefault>(defaultFolder() / kFileName);
}

std::filesystem::path UserDefault::defaultFolder() {
  // A variable set to the empty string counts as unset. This folder is used as it is, while the
  // next two get subfolders: XDG_DATA_HOME=/data gives /data/quorvan.
  if (const char* dir = std::getenv("QUORVAN_DATA_DIR"); dir && *dir) return dir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "quorvan";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "quorvan";
  }
  return std::filesystem::current_path();
}

}  // namespace platform
