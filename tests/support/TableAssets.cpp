/*
 * Scans the manifest as plain text and hands the rest of each line that starts with "sheet " to
 * the frame cache.
 */
#include "tests/support/TableAssets.h"

#include <fstream>
#include <string>

#include "platform/AssetManifest.h"
#include "platform/FileUtils.h"
#include "platform/SpriteFrameCache.h"

namespace platform::testing {

int loadAllSpriteSheets() {
  FileUtils::shared().setSearchPaths({"medium", "shared"});
  std::ifstream manifest(AssetManifest::defaultLocation());
  constexpr std::string_view kSheet = "sheet ";
  int loaded = 0;
  for (std::string line; std::getline(manifest, line);) {
    if (!line.starts_with(kSheet)) continue;
    SpriteFrameCache::shared().addSpriteFramesWithFile(line.substr(kSheet.size()));
    ++loaded;
  }
  // Zero when the manifest cannot be opened, since the first getline then fails.
  return loaded;
}

}  // namespace platform::testing
