/*
 * Reads the asset list line by line into three ordered containers and answers lookups by path from
 * them. Each line is trimmed and split at its first blank into a keyword and a rest; for pictures
 * and frames the rest is taken apart from its end, because names may hold spaces. Braces in those
 * names are expanded while loading, so lookups compare plain strings and need no pattern matching.
 * Loading clears the containers before it fills them, and a malformed line is logged and skipped
 * without ending the load.
 */
#include "platform/AssetManifest.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/Log.h"

namespace platform {
namespace {

// Carriage return counts as a blank, so files with CRLF line ends read the same as those with LF.
// The result is a view into the caller's text and lives only as long as that text.
std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The whole word must be a number: "12px" stops before the end and gives nothing. Writing the test
// as !(value >= 0) turns away NaN along with negative numbers; 0 is accepted.
std::optional<float> parseSize(std::string_view text) {
  float value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !(value >= 0)) {
    return std::nullopt;
  }
  return value;
}

// Cuts the last blank-separated word off the text.
std::string_view takeLastWord(std::string_view& text) {
  text = trim(text);
  const auto cut = text.find_last_of(" \t");
  if (cut == std::string_view::npos) {
    const std::string_view word = text;
    text = {};
    return word;
  }
  const std::string_view word = text.substr(cut + 1);
  text = trim(text.substr(0, cut));
  return word;
}

// "<name> <width> <height>", the name possibly holding spaces.
bool splitSized(std::string_view rest, std::string_view& name, Size& size) {
  // Words come off the end, so the height is read before the width: "my card.png 120 80" gives 80,
  // then 120, and leaves "my card.png" as the name. With too few words a number fails to parse or
  // the name is left empty, and the line is refused.
  const auto height = parseSize(takeLastWord(rest));
  const auto width = parseSize(takeLastWord(rest));
  if (!width || !height || rest.empty()) return false;
  name = rest;
  size = {*width, *height};
  return true;
}

std::filesystem::path sourceTreeManifest() {
  // This file lies in <source>/platform/, and the manifest in <source>/assets/.
  return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets" / "manifest.txt";
}

}  // namespace

namespace {

// The alternatives that one pair of braces stands for: "a|b|c", or the numbers of "3-7".
// Empty when the text is neither (the braces are then kept as they are).
std::vector<std::string> braceAlternatives(std::string_view inside) {
  std::vector<std::string> alternatives;
  // A bar takes precedence over a dash, so "1-3|7" means the two texts "1-3" and "7". Empty pieces
  // are kept: "|_big" stands for nothing or "_big".
  if (inside.find('|') != std::string_view::npos) {
    std::size_t start = 0;
    for (std::size_t bar; (bar = inside.find('|', start)) != std::string_view::npos;
         start = bar + 1) {
      alternatives.emplace_back(inside.substr(start, bar - start));
    }
    alternatives.emplace_back(inside.substr(start));
    return alternatives;
  }
  const auto dash = inside.find('-', 1);  // a leading '-' is the sign of the first number
  if (dash == std::string_view::npos) return {};
  int first = 0;
  int last = 0;
  const std::string_view low = inside.substr(0, dash);
  const std::string_view high = inside.substr(dash + 1);
  const auto a = std::from_chars(low.data(), low.data() + low.size(), first);
  const auto b = std::from_chars(high.data(), high.data() + high.size(), last);
  // Both ends must be complete numbers in rising order, otherwise the braces are ordinary text.
  // "-2-1" gives -2, -1, 0 and 1.
  if (a.ec != std::errc() || b.ec != std::errc() || a.ptr != low.data() + low.size() ||
      b.ptr != high.data() + high.size() || first > last) {
    return {};
  }
  // The difference is taken in 64 bits because two int limits can lie further apart than an int
  // holds. A range has last - first + 1 numbers, so 0-9999 still passes with 10000 and 0-10000
  // does not.
  if (static_cast<std::int64_t>(last) - first >=
      static_cast<std::int64_t>(AssetManifest::kMaxExpanded)) {
    return {std::string()};  // marks an expansion that is too large
  }
  // Numbers are written without padding: "01-03" gives 1, 2 and 3.
  for (int n = first; n <= last; ++n) alternatives.push_back(std::to_string(n));
  return alternatives;
}

}  // namespace

// Expands the first pair of braces and calls itself for the text after it, then joins every
// alternative with every tail. For "c{0-1}_{0-2}" the head is "c", the alternatives are 0 and 1
// and the tails "_0", "_1" and "_2", which makes six names from c0_0 to c1_2. A name without
// braces comes back as the only element, which also ends the recursion.
std::vector<std::string> AssetManifest::expandRanges(std::string_view name) {
  const auto open = name.find('{');
  const auto close = open == std::string_view::npos ? open : name.find('}', open);
  if (close == std::string_view::npos) return {std::string(name)};
  const std::vector<std::string> alternatives =
      braceAlternatives(name.substr(open + 1, close - open - 1));
  if (alternatives.empty()) return {std::string(name)};
  // A single empty alternative can only be the too-large mark, since a list with a bar has at
  // least two entries.
  if (alternatives.size() == 1 && alternatives[0].empty()) return {};
  const std::string head(name.substr(0, open));
  const std::vector<std::string> tails = expandRanges(name.substr(close + 1));
  // An empty tail list means that the rest was too large; a rest with no text still gives one
  // empty tail.
  if (tails.empty() || tails.size() * alternatives.size() > kMaxExpanded) return {};
  std::vector<std::string> names;
  names.reserve(tails.size() * alternatives.size());
  // The first braces vary slowest: card_0_0, card_0_1, ..., card_1_0.
  for (const std::string& alternative : alternatives) {
    for (const std::string& tail : tails) names.push_back(head + alternative + tail);
  }
  return names;
}

bool AssetManifest::loadFile(const std::filesystem::path& file) {
  // Read through stdio, which reports every failure (a folder, a read error) in errno
  // instead of throwing from the middle of a read.
  std::string text;
  int error = 0;
  if (std::FILE* in = std::fopen(file.c_str(), "rb")) {
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) text.append(chunk, got);
    // errno is saved before fclose, which may overwrite it.
    if (std::ferror(in)) error = errno;
    std::fclose(in);
  } else {
    error = errno;
  }
  if (error != 0) {
    Log::error("asset manifest: cannot read " + Log::printable(file.string()) + ": " +
               std::strerror(error));
    // A failed read leaves an empty manifest, not the previous contents or half a file.
    clear();
    return false;
  }
  return loadText(text);
}

bool AssetManifest::loadText(std::string_view text) {
  clear();
  bool clean = true;
  // The sheet that frame lines are added to. The pointer stays valid while further sheets are
  // inserted, because std::map does not move its elements.
  std::vector<Frame>* sheet = nullptr;
  int lineNumber = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    const auto space = line.find_first_of(" \t");
    const std::string_view keyword = line.substr(0, space);
    const std::string_view rest =
        space == std::string_view::npos ? std::string_view() : trim(line.substr(space));
    std::string_view name;
    Size size;
    bool ok = !rest.empty();
    if (ok && keyword == "picture" && (ok = splitSized(rest, name, size))) {
      std::vector<std::string> paths = expandRanges(name);
      ok = !paths.empty();
      // A path listed twice keeps the size of its last line.
      for (std::string& path : paths) pictures_[std::move(path)] = size;
    } else if (ok && keyword == "sheet") {
      // Naming a sheet again continues it: later frames are appended to those it already has.
      sheet = &sheets_[std::string(rest)];
    } else if (ok && keyword == "frame" && (ok = sheet && splitSized(rest, name, size))) {
      // A frame line before the first sheet line never gets here, as the null sheet makes it
      // malformed.
      std::vector<std::string> frames = expandRanges(name);
      ok = !frames.empty();
      for (std::string& frame : frames) sheet->push_back({std::move(frame), size});
    } else if (ok && keyword == "font") {
      fonts_.insert(std::string(rest));
    } else {
      ok = false;
    }
    if (!ok) {
      Log::error("asset manifest: malformed line " + std::to_string(lineNumber) + ": " +
                 Log::printable(line));
      clean = false;
    }
  }
  return clean;
}

void AssetManifest::clear() {
  pictures_.clear();
  sheets_.clear();
  fonts_.clear();
}

void AssetManifest::addPicture(std::string path, Size size) { pictures_[std::move(path)] = size; }

// Replaces all frames of a sheet already known, unlike a repeated sheet line in the text. Names
// are taken literally here, without brace expansion.
void AssetManifest::addSheet(std::string path, std::vector<Frame> frames) {
  sheets_[std::move(path)] = std::move(frames);
}

void AssetManifest::addFont(std::string path) { fonts_.insert(std::move(path)); }

std::optional<Size> AssetManifest::pictureSize(std::string_view path) const {
  const auto it = pictures_.find(path);
  if (it == pictures_.end()) return std::nullopt;
  return it->second;
}

bool AssetManifest::hasSheet(std::string_view path) const {
  return sheets_.find(path) != sheets_.end();
}

// An unknown sheet gives a reference to one shared empty list, so callers can loop without a
// check. A known sheet's reference ends when the manifest is cleared or loaded again.
const std::vector<AssetManifest::Frame>& AssetManifest::sheetFrames(std::string_view path) const {
  static const std::vector<Frame> kNone;
  const auto it = sheets_.find(path);
  return it == sheets_.end() ? kNone : it->second;
}

bool AssetManifest::hasFont(std::string_view path) const {
  return fonts_.find(path) != fonts_.end();
}

std::filesystem::path AssetManifest::defaultLocation() {
  // A variable that is set but empty counts as unset.
  if (const char* file = std::getenv("QUORVAN_ASSET_MANIFEST"); file && *file) return file;
  if (const char* source = std::getenv("QUORVAN_SOURCE_DIR"); source && *source) {
    return std::filesystem::path(source) / "assets" / "manifest.txt";
  }
  return sourceTreeManifest();
}

AssetManifest& AssetManifest::shared() {
  static AssetManifest manifest = [] {
    AssetManifest m;
    // The result is not needed: after a failure the manifest is empty, and after malformed lines
    // it holds the good ones.
    m.loadFile(defaultLocation());
    return m;
  }();
  return manifest;
}

}  // namespace platform
