#pragma once
// The pictures the desktop draws, as textures of one SDL renderer, by picture file or
// sheet frame name. A picture comes from the art folder when a file of its name is there
// (looked up under each resource search path, under the folder of the frame's sheet, and
// at the top); otherwise placeholder art is painted for it at its size in design points
// times the pixels per point. Each picture is made on first use and kept for the life of
// the library. Main thread only.

#include <SDL2/SDL.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/Size.h"
#include "platform/desktop/PlaceholderArt.h"

namespace platform::desktop {

class ArtLibrary {
 public:
  struct Picture {
    SDL_Texture* texture = nullptr;
    int width = 0;  // pixels
    int height = 0;
    bool fromFile = false;
  };

  ArtLibrary(SDL_Renderer* renderer, FontLibrary& fonts, std::filesystem::path artFolder,
             float pixelsPerPoint);
  ~ArtLibrary();
  ArtLibrary(const ArtLibrary&) = delete;
  ArtLibrary& operator=(const ArtLibrary&) = delete;

  // The picture of name (sheet: the frame's sheet, or empty for a picture file), shown at
  // designSize points. Null for an empty size or when no texture can be made.
  const Picture* picture(std::string_view name, std::string_view sheet, Size designSize);

  std::size_t pictureCount() const { return pictures_.size(); }
  float pixelsPerPoint() const { return pixelsPerPoint_; }
  // $QUORVAN_ART_DIR, or empty.
  static std::filesystem::path artFolderFromEnvironment();

 private:
  SDL_Texture* loadFile(std::string_view name, std::string_view sheet, int& width, int& height);

  SDL_Renderer* renderer_;
  PlaceholderArt placeholders_;
  std::filesystem::path artFolder_;
  float pixelsPerPoint_;
  std::map<std::string, Picture, std::less<>> pictures_;
};

// A texture of the canvas's pixels, blending; null (logged) when SDL cannot make one.
SDL_Texture* textureOf(SDL_Renderer* renderer, const Canvas& canvas);

}  // namespace platform::desktop
