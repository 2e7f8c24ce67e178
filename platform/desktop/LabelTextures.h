#pragma once
// The textures of label texts, white on clear (the label's colour tints them when drawn),
// by font name, size in pixels and text; lines are centred. A text not drawn for a while
// is dropped, since a counting label shows a new text every frame. Main thread only.

#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/desktop/ArtLibrary.h"
#include "platform/desktop/FontLibrary.h"

namespace platform::desktop {

class LabelTextures {
 public:
  static constexpr std::uint64_t kKeptFrames = 120;

  LabelTextures(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}
  ~LabelTextures();
  LabelTextures(const LabelTextures&) = delete;
  LabelTextures& operator=(const LabelTextures&) = delete;

  // Null for an empty text or when the font cannot be opened.
  const ArtLibrary::Picture* text(std::string_view fontName, int pixels, std::string_view text);
  // Drops the texts not drawn during the last kKeptFrames frames.
  void endFrame();
  std::size_t size() const { return texts_.size(); }

 private:
  struct Entry {
    ArtLibrary::Picture picture;
    std::uint64_t lastFrame;
  };
  using Key = std::tuple<std::string, int, std::string>;

  SDL_Renderer* renderer_;
  FontLibrary& fonts_;
  std::map<Key, Entry> texts_;
  std::uint64_t frame_ = 0;
};

}  // namespace platform::desktop
