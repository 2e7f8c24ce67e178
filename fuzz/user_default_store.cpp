// The user-default store's file format. For any bytes, the whole-file reader and the reader
// of what remains never crash, agree on every whole file, and a file that reads back
// writes back to a text that reads back the same. The bytes also build a set of entries
// whose file must read back to the same entries, bit for bit, through both readers.
//
// Entries from bytes, one after another: a type byte, a key length byte and the key, then
// the value: one byte for a bool, 4 raw bytes for an int or a float, 8 for a double, a
// length byte and the bytes for a text. Input that runs out ends the entries.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/FuzzRequire.h"
#include "platform/UserDefault.h"

namespace {

using fuzzing::require;
using platform::UserDefault;

// Every NaN is the same value: the text form keeps no payload.
bool sameValue(const UserDefault::Value& a, const UserDefault::Value& b) {
  if (a.index() != b.index()) return false;
  if (const float* f = std::get_if<float>(&a)) {
    const float g = std::get<float>(b);
    return (std::isnan(*f) && std::isnan(g)) || std::memcmp(f, &g, sizeof g) == 0;
  }
  if (const double* d = std::get_if<double>(&a)) {
    const double e = std::get<double>(b);
    return (std::isnan(*d) && std::isnan(e)) || std::memcmp(d, &e, sizeof e) == 0;
  }
  return a == b;
}

bool sameEntries(const UserDefault::Entries& a, const UserDefault::Entries& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [key, value] : a) {
    const auto it = b.find(key);
    if (it == b.end() || !sameValue(value, it->second)) return false;
  }
  return true;
}

class Bytes {
 public:
  explicit Bytes(std::string_view data) : data_(data) {}
  bool take(std::size_t n, std::string_view& out) {
    if (data_.size() < n) return false;
    out = data_.substr(0, n);
    data_.remove_prefix(n);
    return true;
  }
  template <typename T>
  bool takeRaw(T& value) {
    std::string_view raw;
    if (!take(sizeof value, raw)) return false;
    std::memcpy(&value, raw.data(), sizeof value);
    return true;
  }
  bool takeText(std::string_view& out) {
    std::uint8_t length = 0;
    return takeRaw(length) && take(length, out);
  }

 private:
  std::string_view data_;
};

// A value of the type T, raw bytes for a number.
template <typename T>
bool takeValue(Bytes& bytes, UserDefault::Value& value) {
  T raw{};
  if (!bytes.takeRaw(raw)) return false;
  value = raw;
  return true;
}

UserDefault::Entries entriesFrom(std::string_view data) {
  UserDefault::Entries entries;
  Bytes bytes(data);
  std::uint8_t type = 0;
  std::string_view key;
  while (bytes.takeRaw(type) && bytes.takeText(key)) {
    UserDefault::Value value;
    bool taken = false;
    switch (type % 5) {
      case 0: {
        std::uint8_t b = 0;
        taken = bytes.takeRaw(b);
        value = (b & 1) != 0;
        break;
      }
      case 1:
        taken = takeValue<int>(bytes, value);
        break;
      case 2:
        taken = takeValue<float>(bytes, value);
        break;
      case 3:
        taken = takeValue<double>(bytes, value);
        break;
      default: {
        std::string_view text;
        taken = bytes.takeText(text);
        value = std::string(text);
        break;
      }
    }
    if (!taken) break;
    entries[std::string(key)] = std::move(value);
  }
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const auto whole = UserDefault::decode(input);
  const UserDefault::Entries remains = UserDefault::decodeWhatRemains(input);
  if (whole) {
    require(sameEntries(*whole, remains), "what remains of a whole file differs from it");
    const std::string again = UserDefault::encode(*whole);
    const auto reread = UserDefault::decode(again);
    require(reread && sameEntries(*reread, *whole), "a whole file does not write back");
    require(UserDefault::encode(*reread) == again, "writing back is not stable");
  }

  const UserDefault::Entries built = entriesFrom(input);
  const std::string file = UserDefault::encode(built);
  const auto decoded = UserDefault::decode(file);
  require(decoded && sameEntries(*decoded, built), "entries do not read back from their file");
  require(sameEntries(UserDefault::decodeWhatRemains(file), built),
          "entries do not remain in their own file");
  return 0;
}
