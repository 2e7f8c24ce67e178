#pragma once
// A fresh temporary folder for one test, removed with everything in it when destroyed.
// kInMemory puts it on the machine's memory file system where there is one, for tests that
// write many files and would otherwise wait on the disk.

#include <filesystem>

namespace platform::testing {

class TempFolder {
 public:
  enum Place { kTemporaryFolder, kInMemory };
  explicit TempFolder(Place place = kTemporaryFolder);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace platform::testing
