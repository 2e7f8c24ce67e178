/*
 * Turns key text from the environment or a settings file into four 32-bit parts and holds the
 * registered key for the process. Text flows from fromSettings() through parse() to registerKey(),
 * and any malformed part rejects the whole key. A failed registration leaves an earlier registered
 * key in place.
 */
#include "platform/TextureKey.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/Log.h"
#include "platform/UserDefault.h"

namespace platform {
namespace {

std::optional<TextureKey::Parts> registered;

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::optional<std::uint32_t> parseHexPart(std::string_view text) {
  text = trim(text);
  if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
  // Eight hex digits fill 32 bits exactly, so the conversion cannot overflow. The prefix is
  // removed first because from_chars does not accept it.
  if (text.empty() || text.size() > 8) return std::nullopt;
  std::uint32_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<TextureKey::Parts> TextureKey::parse(std::string_view text) {
  text = trim(text);
  Parts parts{};
  if (text.size() == 32 && text.find_first_of(":,") == std::string_view::npos) {
    for (std::size_t i = 0; i < 4; ++i) {
      auto part = parseHexPart(text.substr(i * 8, 8));
      if (!part) return std::nullopt;
      parts[i] = *part;
    }
    return parts;
  }
  for (std::size_t i = 0; i < 4; ++i) {
    const auto cut = text.find_first_of(":,");
    // The first three parts must be followed by a separator and the fourth must not. So "1:2:3"
    // fails at i = 2 and "1:2:3:4:" fails at i = 3.
    if ((i < 3) == (cut == std::string_view::npos)) return std::nullopt;
    auto part = parseHexPart(text.substr(0, cut));
    if (!part) return std::nullopt;
    parts[i] = *part;
    text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
  }
  return parts;
}

std::optional<TextureKey::Parts> TextureKey::fromSettings(const std::filesystem::path& configFile) {
  // A non-empty variable decides alone: if it is malformed the result is empty, and the file is
  // not consulted.
  if (const char* value = std::getenv("QUORVAN_TEXTURE_KEY"); value && *value) {
    return parse(value);
  }
  std::ifstream in(configFile);
  std::string line;
  while (std::getline(in, line)) {
    const std::string_view entry = trim(line);
    constexpr std::string_view kPrefix = "texture_key=";
    // The first matching line decides, even when its value is malformed; later ones are not read.
    if (entry.starts_with(kPrefix)) return parse(entry.substr(kPrefix.size()));
  }
  return std::nullopt;
}

std::optional<TextureKey::Parts> TextureKey::fromSettings() {
  return fromSettings(UserDefault::defaultFolder() / "platform.conf");
}

bool TextureKey::registerFromSettings() {
  const auto parts = fromSettings();
  if (!parts) {
    Log::warning("texture key: not set (or malformed); encrypted textures stay unregistered");
    return false;
  }
  registerKey(*parts);
  return true;
}

void TextureKey::registerKey(const Parts& parts) { registered = parts; }

bool TextureKey::isRegistered() { return registered.has_value(); }

void TextureKey::clear() { registered.reset(); }

}  // namespace platform
