/*
 * Builds frames from a sheet's manifest entries and holds a counted reference to each in one map,
 * keyed by name. Lookups read only that map and load nothing, so a sheet must be added before its
 * frames are asked for.
 */
#include "platform/SpriteFrameCache.h"

#include "platform/AssetManifest.h"
#include "platform/FileUtils.h"

namespace platform {

std::size_t SpriteFrameCache::addSpriteFramesWithFile(std::string_view sheet) {
  const std::string path = FileUtils::shared().fullPathForSheet(sheet);
  if (path.empty()) return 0;
  std::size_t added = 0;
  for (const AssetManifest::Frame& frame : AssetManifest::shared().sheetFrames(path)) {
    if (frames_.count(frame.name)) continue;
    frames_.emplace(frame.name, SpriteFrame::create(frame.name, frame.size, path));
    ++added;
  }
  return added;
}

void SpriteFrameCache::addSpriteFrame(RefPtr<SpriteFrame> frame) {
  if (!frame) return;
  // Copied out before the move below empties frame. When the name is already taken, emplace leaves
  // the map as it was, as in the sheet path.
  const std::string name = frame->name();
  frames_.emplace(name, std::move(frame));
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(std::string_view name) const {
  const auto it = frames_.find(name);
  if (it == frames_.end()) {
    logMissingAsset("sprite frame", name);
    return nullptr;
  }
  return it->second.get();
}

bool SpriteFrameCache::hasSpriteFrame(std::string_view name) const {
  return frames_.find(name) != frames_.end();
}

SpriteFrameCache& SpriteFrameCache::shared() {
  static SpriteFrameCache instance;
  return instance;
}

}  // namespace platform
