#pragma once
// The list of the application's assets, read from a text file in the repository since
// the art itself is not part of this project: picture files and sprite sheets with their
// frames, each with a size in design points, and fonts. The shared manifest is loaded on
// first use; tests may replace its contents. Main thread only.
//
// File format, one entry a line ('#' starts a comment line):
//   picture <path> <width> <height>
//   sheet <path>
//   frame <name> <width> <height>      a frame of the sheet above it
//   font <path>
// Paths may hold spaces. A name may hold braces that stand for several names: numeric
// ranges such as card_{0-8}_{0-51}.png and alternatives such as title_{vi|en}.png; a name
// stands for every combination.

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Size.h"

namespace platform {

class AssetManifest {
 public:
  struct Frame {
    std::string name;
    Size size;
  };

  // Replaces the contents by the file's; false (logged) when it cannot be read or has
  // malformed lines, which are skipped.
  bool loadFile(const std::filesystem::path& file);
  bool loadText(std::string_view text);
  void clear();

  void addPicture(std::string path, Size size);
  void addSheet(std::string path, std::vector<Frame> frames);
  void addFont(std::string path);

  std::optional<Size> pictureSize(std::string_view path) const;
  bool hasPicture(std::string_view path) const { return pictureSize(path).has_value(); }
  bool hasSheet(std::string_view path) const;
  // Empty for an unknown sheet.
  const std::vector<Frame>& sheetFrames(std::string_view path) const;
  bool hasFont(std::string_view path) const;
  std::size_t pictureCount() const { return pictures_.size(); }
  std::size_t sheetCount() const { return sheets_.size(); }

  // $QUORVAN_ASSET_MANIFEST, else $QUORVAN_SOURCE_DIR/assets/manifest.txt, else the
  // manifest of the source tree this library was built from.
  static std::filesystem::path defaultLocation();
  // Expands the braces of a name, in order; empty when a name would
  // stand for more than kMaxExpanded names.
  static std::vector<std::string> expandRanges(std::string_view name);
  static constexpr std::size_t kMaxExpanded = 10000;

  static AssetManifest& shared();

 private:
  std::map<std::string, Size, std::less<>> pictures_;
  std::map<std::string, std::vector<Frame>, std::less<>> sheets_;
  std::set<std::string, std::less<>> fonts_;
};

}  // namespace platform
