/*
 * Holds typed values in a sorted map and moves them to and from a line-based text file. Setters
 * change only the map and mark it unsaved; flush() encodes the whole map and writeFile() swaps the
 * new file in. Loading runs the other way through decode(), which accepts a file completely or not
 * at all, so a partly read store never reaches the getters. The installed store and the write
 * observer are shared by the process.
 */
#include "platform/UserDefault.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "platform/Log.h"

namespace platform {
namespace {

constexpr std::string_view kHeader = "quorvan-user-default 1\n";
// Cannot be confused with an entry line, whose second character is a tab.
constexpr std::string_view kTrailer = "end\t";

std::function<void(UserDefault::WriteStep)>& writeObserver() {
  static std::function<void(UserDefault::WriteStep)> observer;
  return observer;
}

void notify(UserDefault::WriteStep step) {
  if (writeObserver()) writeObserver()(step);
}

// Keeps raw tabs and line breaks out of keys and strings, so decode() can split on them before
// unescaping. The backslash is escaped too, which lets unescape() tell a written tab from a
// backslash followed by t.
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

std::optional<std::string> unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // A backslash with nothing after it, like an unknown escape below, makes the text invalid
    // instead of being kept as it stands.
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
  // Ample for any integer or shortest-form floating-point number used here, so the result needs no
  // error check.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

template <typename T>
std::optional<T> parseNumber(std::string_view text) {
  T value{};
  if (text.empty()) return std::nullopt;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed and fit the type: "12x" and an int beyond its range are both
  // refused, which makes decode() reject the file.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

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

bool writeAll(int fd, std::string_view data) {
  constexpr std::size_t kChunk = 4096;
  while (!data.empty()) {
    const std::size_t n = data.size() < kChunk ? data.size() : kChunk;
    const ssize_t written = ::write(fd, data.data(), n);
    if (written < 0) {
      // Interrupted before anything was written, so the same bytes are tried again.
      if (errno == EINTR) continue;
      return false;
    }
    // A write may take fewer bytes than asked; only those taken are dropped, and the loop goes on
    // with the rest.
    data.remove_prefix(static_cast<std::size_t>(written));
    notify(UserDefault::WriteStep::ChunkWritten);
  }
  return true;
}

std::filesystem::path temporaryPath(const std::filesystem::path& file) {
  // Stays in the same folder as the file, because a rename cannot cross file systems.
  std::filesystem::path tmp = file;
  tmp += ".tmp";
  return tmp;
}

std::unique_ptr<UserDefault>& installed() {
  static std::unique_ptr<UserDefault> store;
  return store;
}

}  // namespace

UserDefault::UserDefault() = default;

UserDefault::UserDefault(std::filesystem::path file) : file_(std::move(file)), logWrites_(false) {
  load();
}

UserDefault::~UserDefault() {
  if (unsaved_) flush();
}

bool UserDefault::getBool(std::string_view key, bool fallback) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return fallback;
  // The stored type must match exactly, here and in the other getters: a value set as int 1 gives
  // the fallback from getBool() and from getFloat().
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
  // The log takes a copy, because value is moved into the map below.
  if (logWrites_) writeLog_.push_back({std::string(key), value});
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    entries_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  // Set even when the new value equals the old one, so such a set also leads to a file write.
  unsaved_ = true;
}

bool UserDefault::contains(std::string_view key) const {
  return entries_.find(key) != entries_.end();
}

std::optional<UserDefault::Value> UserDefault::find(std::string_view key) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

std::string UserDefault::encode(const Entries& entries) {
  std::string out(kHeader);
  for (const auto& [key, value] : entries) {
    // Indexed by the position of the type in Value, so the order must follow the variant's
    // alternatives. The letters must also match those in parseValue(), or stored files become
    // unreadable.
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
  // The count lets decode() notice missing lines. A store with only the int "score" = 7 has the
  // header, then i, tab, score, tab, 7, and then end, tab, 1.
  out += kTrailer;
  appendNumber(out, entries.size());
  out += '\n';
  return out;
}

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
    if (line.size() < 2 || line[1] != '\t') return std::nullopt;
    // The search starts after the tag and its tab. In i, tab, score, tab, 7 the next tab is at
    // index 7, so the key is the five characters from index 2 and the value is "7". An empty key
    // is allowed.
    const std::size_t keyEnd = line.find('\t', 2);
    if (keyEnd == std::string_view::npos) return std::nullopt;
    auto key = unescape(line.substr(2, keyEnd - 2));
    auto value = parseValue(line[0], line.substr(keyEnd + 1));
    if (!key || !value) return std::nullopt;
    // encode() writes each key once, so a repeated key means damage and the file is refused.
    if (!entries.emplace(std::move(*key), std::move(*value)).second) return std::nullopt;
  }
  return std::nullopt;  // no trailer
}

void UserDefault::load() {
  std::error_code ec;
  std::filesystem::remove(temporaryPath(file_), ec);  // left by a write that never finished
  if (!std::filesystem::exists(file_, ec)) return;
  std::optional<Entries> read;
  if (std::filesystem::is_regular_file(file_, ec)) {
    try {
      std::ifstream in(file_, std::ios::binary);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (in.good() || in.eof()) read = decode(text);
    } catch (const std::exception&) {
      read.reset();
    }
  }
  if (read) {
    // Assigned directly, not through set(), so loaded entries neither count as unsaved nor enter
    // the write log.
    entries_ = std::move(*read);
    return;
  }
  // Keep the damaged file for inspection under a name no later write uses.
  std::filesystem::path aside = file_;
  aside += ".damaged";
  // Takes the first free name among .damaged and .damaged.1 to .damaged.999, so that earlier
  // damaged copies are kept.
  for (int n = 1; std::filesystem::exists(aside, ec) && n < 1000; ++n) {
    aside = file_;
    aside += ".damaged." + std::to_string(n);
  }
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    Log::error("user-default store: " + file_.string() +
               " is damaged or unreadable and could not be moved aside; starting empty");
  } else {
    Log::error("user-default store: " + file_.string() +
               " is damaged or unreadable; moved aside to " + aside.string() + "; starting empty");
  }
}

bool UserDefault::flush() {
  if (!unsaved_) return true;
  if (!isFileBacked()) {
    // With no file there is nothing to write, so the sets simply count as saved.
    unsaved_ = false;
    return true;
  }
  if (!writeFile()) {
    // The sets stay unsaved and each later flush tries again, so only the first failure of a run
    // is logged. A successful write arms the message again.
    if (!lastWriteFailed_) {
      Log::error("user-default store: cannot write " + file_.string() + ": " +
                 std::strerror(errno));
    }
    lastWriteFailed_ = true;
    return false;
  }
  lastWriteFailed_ = false;
  unsaved_ = false;
  ++fileWrites_;
  return true;
}

bool UserDefault::writeFile() {
  std::error_code ec;
  const std::filesystem::path folder = file_.has_parent_path() ? file_.parent_path() : ".";
  // An error here is not examined; if the folder is still missing, opening the temporary file
  // fails and reports it.
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path tmp = temporaryPath(file_);
  const std::string text = encode(entries_);

  // Removes the temporary file and then restores the saved error, since unlink may change errno
  // and flush() puts errno in its message.
  const auto fail = [&tmp](int error) {
    ::unlink(tmp.c_str());
    errno = error;
    return false;
  };
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  notify(WriteStep::TemporaryOpened);
  // The data must be on disk before the rename; otherwise a crash could leave the final name
  // pointing at an incomplete file.
  if (!writeAll(fd, text) || ::fsync(fd) != 0) {
    // Saved before close, which may overwrite it.
    const int error = errno;
    ::close(fd);
    return fail(error);
  }
  if (::close(fd) != 0) return fail(errno);
  notify(WriteStep::TemporarySynced);
  // Replaces the old file in one step, so a reader finds either the old contents or the new.
  if (::rename(tmp.c_str(), file_.c_str()) != 0) return fail(errno);
  notify(WriteStep::Renamed);
  // The rename is durable only once the folder entry is on disk.
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Failing to open or sync the folder does not fail the write, because the new file is already in
  // place.
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  notify(WriteStep::FolderSynced);
  return true;
}

UserDefault& UserDefault::shared() {
  // A reference to the static pointer itself, so the store created below stays installed for later
  // calls.
  std::unique_ptr<UserDefault>& store = installed();
  if (!store) store = std::make_unique<UserDefault>();
  return *store;
}

// The assignment destroys the previous store, whose destructor flushes it, and references obtained
// from shared() before then become invalid. Installing null makes the next shared() call create an
// in-memory store.
void UserDefault::install(std::unique_ptr<UserDefault> store) { installed() = std::move(store); }

std::unique_ptr<UserDefault> UserDefault::openInDefaultFolder() {
  return std::make_unique<UserDefault>(defaultFolder() / kFileName);
}

std::filesystem::path UserDefault::defaultFolder() {
  // A variable that is set but empty counts as unset, here and for the two below.
  if (const char* dir = std::getenv("QUORVAN_DATA_DIR"); dir && *dir) return dir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "quorvan";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "quorvan";
  }
  return std::filesystem::current_path();
}

void UserDefault::setWriteObserver(std::function<void(WriteStep)> observer) {
  // An empty function turns the observer off, since notify() tests it before each call.
  writeObserver() = std::move(observer);
}

}  // namespace platform
