#pragma once
// The TrueType fonts the desktop draws text with, opened once per file and pixel size and
// kept until the library is destroyed. A label's font file is taken from the art folder
// when it is there; otherwise a Debian font stands in: a serif face for font files, a sans
// face for system font names such as "Arial", and a bold sans face for placeholder art.
// Main thread only; needs TrueType started (see SdlSession).

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace platform::desktop {

class FontLibrary {
 public:
  // fontFolder: where the Debian fonts lie; artFolder: the real art, possibly empty.
  FontLibrary(std::filesystem::path fontFolder, std::filesystem::path artFolder);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The font of a label's font name at a size in pixels (at least 1); null when no font
  // file can be opened.
  TTF_Font* labelFont(std::string_view fontName, int pixels);
  // The bold face that placeholder art writes with.
  TTF_Font* artFont(int pixels);

  // The folder of the Debian fonts on this machine.
  static std::filesystem::path defaultFontFolder();

 private:
  TTF_Font* open(const std::filesystem::path& file, int pixels);
  std::filesystem::path fileFor(std::string_view fontName);

  std::filesystem::path fontFolder_;
  std::filesystem::path artFolder_;
  std::map<std::string, std::filesystem::path, std::less<>> files_;  // by font name
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // null: the file did not open
};

}  // namespace platform::desktop
