#pragma once
// Finds the application's files through the resource search paths: a name is looked up
// as "<search path>/<name>" for each search path in order, then as the name itself, in
// the asset manifest. Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Size.h"

namespace platform {

class FileUtils {
 public:
  void setSearchPaths(std::vector<std::string> paths) { searchPaths_ = std::move(paths); }
  void addSearchPath(std::string path) { searchPaths_.push_back(std::move(path)); }
  const std::vector<std::string>& searchPaths() const { return searchPaths_; }

  // The manifest path of a picture file; empty, with one "missing asset" log line, when
  // there is none.
  std::string fullPathForPicture(std::string_view name) const;
  // The size of a picture file in design points; empty (logged) when missing.
  std::optional<Size> pictureSize(std::string_view name) const;
  // The manifest path of a sprite sheet; empty when there is none (nothing logged).
  std::string fullPathForSheet(std::string_view name) const;

  static FileUtils& shared();

 private:
  template <typename Has>
  std::string resolve(std::string_view name, Has has) const;

  std::vector<std::string> searchPaths_;
};

// Writes the "missing asset" log line for a picture, frame or font.
void logMissingAsset(std::string_view kind, std::string_view name);

}  // namespace platform
