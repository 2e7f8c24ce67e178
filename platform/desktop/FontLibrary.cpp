/*
 * Turns a font name and pixel size into an open SDL_ttf font through two caches. A name is first
 * resolved to a file path, then that path and the size are looked up among the open fonts. Both
 * caches keep their first answer, so a file added to the art folder later is not noticed for a
 * name already asked for. The library closes the fonts in its destructor, so callers must not
 * close them or use them after it.
 */
#include "platform/desktop/FontLibrary.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <system_error>

#include "platform/FileUtils.h"
#include "platform/LabelTTF.h"
#include "platform/Log.h"

namespace platform::desktop {
namespace {

constexpr const char* kSerif = "DejaVuSerif.ttf";
constexpr const char* kSans = "DejaVuSans.ttf";
constexpr const char* kBold = "DejaVuSans-Bold.ttf";

bool isFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

FontLibrary::FontLibrary(std::filesystem::path fontFolder, std::filesystem::path artFolder)
    : fontFolder_(std::move(fontFolder)), artFolder_(std::move(artFolder)) {}

FontLibrary::~FontLibrary() {
  for (auto& [key, font] : fonts_) {
    if (font) TTF_CloseFont(font);
  }
}

std::filesystem::path FontLibrary::defaultFontFolder() {
  return "/usr/share/fonts/truetype/dejavu";
}

TTF_Font* FontLibrary::open(const std::filesystem::path& file, int pixels) {
  // Clamped before the key is made, so sizes 0 and 1 share one entry.
  pixels = std::max(pixels, 1);
  auto key = std::make_pair(file.string(), pixels);
  const auto found = fonts_.find(key);
  if (found != fonts_.end()) return found->second;
  TTF_Font* font = TTF_OpenFont(key.first.c_str(), pixels);
  if (!font) Log::error("desktop: cannot open the font " + key.first + ": " + TTF_GetError());
  // A failed open is stored as null too, so it is logged once per file and size.
  fonts_.emplace(std::move(key), font);
  return font;
}

std::filesystem::path FontLibrary::fileFor(std::string_view fontName) {
  const auto known = files_.find(fontName);
  if (known != files_.end()) return known->second;
  std::filesystem::path file = fontFolder_ / (LabelTTF::isSystemFont(fontName) ? kSans : kSerif);
  if (!artFolder_.empty() && !LabelTTF::isSystemFont(fontName)) {
    std::vector<std::filesystem::path> candidates;
    for (const std::string& folder : FileUtils::shared().searchPaths()) {
      candidates.push_back(artFolder_ / folder / fontName);
    }
    // The art folder itself comes last: a file in a search path folder wins.
    candidates.push_back(artFolder_ / fontName);
    const auto real = std::find_if(candidates.begin(), candidates.end(), isFile);
    if (real != candidates.end()) file = *real;
  }
  files_.emplace(std::string(fontName), file);
  return file;
}

TTF_Font* FontLibrary::labelFont(std::string_view fontName, int pixels) {
  return open(fileFor(fontName), pixels);
}

TTF_Font* FontLibrary::artFont(int pixels) { return open(fontFolder_ / kBold, pixels); }

}  // namespace platform::desktop
