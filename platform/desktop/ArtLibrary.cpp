/*
 * Serves pictures from a cache keyed by name, filling an entry the first time a name is asked for
 * with a usable size. A miss goes to loadFile, which searches the art folder, and from there to
 * painted placeholder art that textureOf uploads. Both routes end in a blending texture of the
 * same renderer, so callers draw them alike. The library owns these textures, and the renderer
 * must outlive it.
 */
#include "platform/desktop/ArtLibrary.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/FileUtils.h"
#include "platform/Log.h"

namespace platform::desktop {
namespace {

// The error_code overload reports a missing or unreadable path as false instead of throwing.
bool isFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

SDL_Texture* textureOf(SDL_Renderer* renderer, const Canvas& canvas) {
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, canvas.width(),
                                           canvas.height());
  if (!texture) {
    Log::error(std::string("desktop: cannot make a texture: ") + SDL_GetError());
    return nullptr;
  }
  // The pitch is in bytes: a canvas 100 pixels wide has rows of 400.
  SDL_UpdateTexture(texture, nullptr, canvas.pixels().data(),
                    canvas.width() * static_cast<int>(sizeof(std::uint32_t)));
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

// A scale of zero, below zero or NaN fails the comparison and becomes 1.
ArtLibrary::ArtLibrary(SDL_Renderer* renderer, FontLibrary& fonts,
                       std::filesystem::path artFolder, float pixelsPerPoint)
    : renderer_(renderer),
      placeholders_(fonts),
      artFolder_(std::move(artFolder)),
      pixelsPerPoint_(pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f) {}

// Must run while the renderer still exists, since destroying a renderer frees its textures too.
ArtLibrary::~ArtLibrary() {
  for (auto& [name, picture] : pictures_) {
    if (picture.texture) SDL_DestroyTexture(picture.texture);
  }
}

std::filesystem::path ArtLibrary::artFolderFromEnvironment() {
  const char* folder = std::getenv("QUORVAN_ART_DIR");
  return folder && *folder ? std::filesystem::path(folder) : std::filesystem::path();
}

// Returns null both when no file is found and when one cannot be decoded; the caller then paints a
// placeholder. The first candidate that exists wins, so the order of the list is the order of
// preference.
SDL_Texture* ArtLibrary::loadFile(std::string_view name, std::string_view sheet, int& width,
                                  int& height) {
  if (artFolder_.empty()) return nullptr;
  std::vector<std::filesystem::path> candidates;
  // A sheet "ui/buttons.plist" gives the folder "ui".
  const std::filesystem::path sheetFolder = std::filesystem::path(sheet).parent_path();
  for (const std::string& folder : FileUtils::shared().searchPaths()) {
    if (!sheet.empty()) candidates.push_back(artFolder_ / folder / sheetFolder / name);
    candidates.push_back(artFolder_ / folder / name);
  }
  if (!sheet.empty()) candidates.push_back(artFolder_ / sheetFolder / name);
  candidates.push_back(artFolder_ / name);
  const auto file = std::find_if(candidates.begin(), candidates.end(), isFile);
  if (file == candidates.end()) return nullptr;
  SDL_Surface* surface = IMG_Load(file->string().c_str());
  if (!surface) {
    Log::error("desktop: cannot read the picture " + file->string() + ": " + IMG_GetError());
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  width = surface->w;
  height = surface->h;
  SDL_FreeSurface(surface);
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

// The returned pointer stays good while other pictures are added, because map nodes do not move.
// The name alone is the key, so the sheet and size of the call that makes the picture settle it
// for later calls.
const ArtLibrary::Picture* ArtLibrary::picture(std::string_view name, std::string_view sheet,
                                               Size designSize) {
  const auto found = pictures_.find(name);
  if (found != pictures_.end()) return found->second.texture ? &found->second : nullptr;
  // Written as negated tests so that NaN is refused as well. Nothing is stored, so a later call
  // with a real size can still make the picture.
  if (!(designSize.width > 0) || !(designSize.height > 0)) return nullptr;
  Picture picture;
  picture.texture = loadFile(name, sheet, picture.width, picture.height);
  picture.fromFile = picture.texture != nullptr;
  if (!picture.texture) {
    // 30.4 points at a scale of 1.5 are 45.6 pixels, rounded to 46; a size that rounds to 0
    // becomes 1.
    picture.width = std::max(1, static_cast<int>(std::lround(designSize.width * pixelsPerPoint_)));
    picture.height =
        std::max(1, static_cast<int>(std::lround(designSize.height * pixelsPerPoint_)));
    picture.texture =
        textureOf(renderer_, placeholders_.paint(name, picture.width, picture.height));
  }
  // Stored even when the texture is null, so a failure is not tried again on each draw.
  const auto stored = pictures_.emplace(std::string(name), picture).first;
  return stored->second.texture ? &stored->second : nullptr;
}

}  // namespace platform::desktop
