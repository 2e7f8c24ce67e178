/*
 * Wraps a captured frame's pixels in a temporary SDL surface and hands it to SDL_image for
 * encoding.
 */
#include "platform/desktop/Screenshot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

namespace platform::desktop {

bool Screenshot::savePng(const std::filesystem::path& file, std::string& error) const {
  if (isEmpty()) {
    error = "no frame was drawn";
    return false;
  }
  // The surface borrows the vector's memory, so nothing is copied and SDL_FreeSurface leaves the
  // pixels alone; the pitch is in bytes.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(pixels.data()), width, height, 32,
      width * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    error = SDL_GetError();
    return false;
  }
  const bool saved = IMG_SavePNG(surface, file.string().c_str()) == 0;
  if (!saved) error = IMG_GetError();
  SDL_FreeSurface(surface);
  return saved;
}

}  // namespace platform::desktop
