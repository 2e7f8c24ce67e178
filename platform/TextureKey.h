#pragma once
// The decryption key of the packed textures: 128 bits in four 32-bit parts. Its value
// belongs to the asset pipeline, so it is a setting, never a literal in the code: read
// from $QUORVAN_TEXTURE_KEY or from the line "texture_key=..." of the file platform.conf
// in the data folder, as four parts in hex separated by ':' or ',' (or 32 hex digits).
// The value is never logged. Main thread only.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

class TextureKey {
 public:
  using Parts = std::array<std::uint32_t, 4>;

  // The configured key, or empty when it is unset or malformed.
  static std::optional<Parts> fromSettings();
  static std::optional<Parts> fromSettings(const std::filesystem::path& configFile);
  static std::optional<Parts> parse(std::string_view text);

  // Registers the configured key; when none is set, registers nothing and writes one log
  // line. Returns whether a key is registered.
  static bool registerFromSettings();
  static void registerKey(const Parts& parts);
  static bool isRegistered();
  static void clear();
};

}  // namespace platform
