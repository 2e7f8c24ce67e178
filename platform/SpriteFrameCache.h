#pragma once
// The sprite-frame cache: frames by name, filled from the sprite sheets of the asset
// manifest. One shared instance, main thread only.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "platform/Ref.h"
#include "platform/SpriteFrame.h"

namespace platform {

class SpriteFrameCache {
 public:
  // Adds every frame of the sheet (found through the search paths) and returns how many
  // it added. An unknown sheet adds nothing and reports nothing. A frame name that is
  // already cached keeps its first frame.
  std::size_t addSpriteFramesWithFile(std::string_view sheet);
  void addSpriteFrame(RefPtr<SpriteFrame> frame);

  // Null, with one "missing asset" log line, when the name is not cached.
  SpriteFrame* spriteFrameByName(std::string_view name) const;
  bool hasSpriteFrame(std::string_view name) const;
  std::size_t size() const { return frames_.size(); }

  void removeSpriteFrames() { frames_.clear(); }

  static SpriteFrameCache& shared();

 private:
  std::map<std::string, RefPtr<SpriteFrame>, std::less<>> frames_;
};

}  // namespace platform
