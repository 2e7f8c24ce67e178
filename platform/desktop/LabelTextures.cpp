/*
 * Renders label texts to SDL textures on first use and hands out pointers into its own map. Map
 * nodes do not move, so a returned picture stays valid until endFrame() drops it. Each request
 * stamps its entry with the current frame, and endFrame() advances that count and frees stale
 * textures.
 */
#include "platform/desktop/LabelTextures.h"

#include <SDL2/SDL_ttf.h>

namespace platform::desktop {

LabelTextures::~LabelTextures() {
  for (auto& [key, entry] : texts_) {
    if (entry.picture.texture) SDL_DestroyTexture(entry.picture.texture);
  }
}

const ArtLibrary::Picture* LabelTextures::text(std::string_view fontName, int pixels,
                                               std::string_view text) {
  if (text.empty()) return nullptr;
  Key key{std::string(fontName), pixels, std::string(text)};
  const auto found = texts_.find(key);
  if (found != texts_.end()) {
    found->second.lastFrame = frame_;
    return found->second.picture.texture ? &found->second.picture : nullptr;
  }
  Entry entry{{}, frame_};
  if (TTF_Font* font = fonts_.labelFont(fontName, pixels)) {
    TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
    // Wrapped at the text's own line breaks only.
    if (SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, std::get<2>(key).c_str(),
                                                              SDL_Color{255, 255, 255, 255}, 0)) {
      entry.picture.texture = SDL_CreateTextureFromSurface(renderer_, surface);
      entry.picture.width = surface->w;
      entry.picture.height = surface->h;
      SDL_FreeSurface(surface);
      if (entry.picture.texture) {
        SDL_SetTextureBlendMode(entry.picture.texture, SDL_BLENDMODE_BLEND);
      }
    }
  }
  // A failed rendering is stored with a null texture, so it is not tried again while it keeps
  // being asked for.
  const auto stored = texts_.emplace(std::move(key), entry).first;
  return stored->second.picture.texture ? &stored->second.picture : nullptr;
}

void LabelTextures::endFrame() {
  ++frame_;
  for (auto it = texts_.begin(); it != texts_.end();) {
    // A text last asked for in frame 10 goes when the count reaches 131, as 121 exceeds 120.
    if (frame_ - it->second.lastFrame > kKeptFrames) {
      if (it->second.picture.texture) SDL_DestroyTexture(it->second.picture.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::desktop
