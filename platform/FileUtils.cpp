/*
 * Resolves file names against the asset manifest. Picture and sheet lookups share one search and
 * differ in the manifest test they pass to it; a missing picture is logged, a missing sheet is
 * not.
 */
#include "platform/FileUtils.h"

#include "platform/AssetManifest.h"
#include "platform/Log.h"

namespace platform {

void logMissingAsset(std::string_view kind, std::string_view name) {
  Log::warning("missing asset: " + std::string(kind) + " \"" + std::string(name) + "\"");
}

template <typename Has>
std::string FileUtils::resolve(std::string_view name, Has has) const {
  for (const std::string& folder : searchPaths_) {
    // Adds a slash only where one is needed: "ui" and "ui/" both give "ui/name", and an empty
    // folder gives the bare name.
    std::string path = folder.empty() || folder.back() == '/' ? folder : folder + '/';
    path += name;
    if (has(path)) return path;
  }
  if (has(name)) return std::string(name);
  return {};
}

std::string FileUtils::fullPathForPicture(std::string_view name) const {
  const AssetManifest& manifest = AssetManifest::shared();
  std::string path =
      resolve(name, [&manifest](std::string_view p) { return manifest.hasPicture(p); });
  if (path.empty()) logMissingAsset("picture", name);
  return path;
}

std::optional<Size> FileUtils::pictureSize(std::string_view name) const {
  const std::string path = fullPathForPicture(name);
  // The miss has been logged by fullPathForPicture, so nothing is logged here.
  if (path.empty()) return std::nullopt;
  return AssetManifest::shared().pictureSize(path);
}

std::string FileUtils::fullPathForSheet(std::string_view name) const {
  const AssetManifest& manifest = AssetManifest::shared();
  return resolve(name, [&manifest](std::string_view p) { return manifest.hasSheet(p); });
}

FileUtils& FileUtils::shared() {
  static FileUtils instance;
  return instance;
}

}  // namespace platform
