/*
 * Keeps the node's content size in step with the text: the constructor and both setters store
 * their value and then measure again, so layout code can read the size right after a change. The
 * font name plays no part in the measuring.
 */
#include "platform/LabelTTF.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/AssetManifest.h"
#include "platform/FileUtils.h"

namespace platform {

LabelTTF::LabelTTF(std::string text, std::string fontName, float fontSize)
    : text_(std::move(text)), fontName_(std::move(fontName)), fontSize_(fontSize) {
  setAnchorPoint({0.5f, 0.5f});
  updateSize();
}

RefPtr<LabelTTF> LabelTTF::create(std::string text, std::string fontName, float fontSize) {
  if (!isSystemFont(fontName) && !AssetManifest::shared().hasFont(fontName)) {
    logMissingAsset("font", fontName);
  }
  return makeRef<LabelTTF>(std::move(text), std::move(fontName), fontSize);
}

void LabelTTF::setString(std::string text) {
  text_ = std::move(text);
  updateSize();
}

void LabelTTF::setFontSize(float size) {
  fontSize_ = size;
  updateSize();
}

bool LabelTTF::isSystemFont(std::string_view fontName) {
  return !fontName.ends_with(".ttf") && !fontName.ends_with(".otf");
}

Size LabelTTF::measure(std::string_view text, float fontSize) {
  // An empty text would otherwise count as one line and get a height, since lines starts at 1.
  if (text.empty()) return {0, 0};
  std::size_t widest = 0;
  std::size_t current = 0;
  std::size_t lines = 1;
  for (const char c : text) {
    if (c == '\n') {
      widest = std::max(widest, current);
      current = 0;
      ++lines;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++current;  // a code point starts at every byte that is not a continuation byte
    }
  }
  widest = std::max(widest, current);
  return {kAdvancePerCodePoint * fontSize * static_cast<float>(widest),
          kLineHeight * fontSize * static_cast<float>(lines)};
}

}  // namespace platform
