/*
 * Creates a uniquely named folder on construction and deletes the whole tree on destruction.
 */
#include "tests/support/TempFolder.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace platform::testing {

TempFolder::TempFolder(Place place) {
  const std::filesystem::path memory = "/dev/shm";
  std::error_code ec;
  const std::filesystem::path parent =
      place == kInMemory && std::filesystem::is_directory(memory, ec)
          ? memory
          : std::filesystem::temp_directory_path();
  // mkdtemp overwrites the six X's in place, so the pattern must be a writable string.
  std::string pattern = (parent / "quorvan-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // With an error code, a failed removal is ignored instead of throwing from the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace platform::testing
