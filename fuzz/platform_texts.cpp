// Feeds arbitrary bytes to the platform's readers of outside text: the user-default store
// file, the asset manifest and the texture-key setting. None may crash, and a store text
// that reads back must write and read back to the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/AssetManifest.h"
#include "platform/Log.h"
#include "platform/TextureKey.h"
#include "platform/UserDefault.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  platform::Log::setEchoLevel(platform::LogLevel::Error);
  if (auto entries = platform::UserDefault::decode(text)) {
    const std::string again = platform::UserDefault::encode(*entries);
    auto reread = platform::UserDefault::decode(again);
    if (!reread || reread->size() != entries->size() ||
        platform::UserDefault::encode(*reread) != again) {
      std::abort();
    }
  }
  platform::AssetManifest manifest;
  manifest.loadText(text);
  platform::TextureKey::parse(text);
  platform::Log::clear();
  return 0;
}
