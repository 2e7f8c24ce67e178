#pragma once
// The pixels of one drawn frame: 32-bit values (alpha, red, green, blue from the high byte
// down), rows from the top. A plain value; any thread.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform::desktop {

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  bool isEmpty() const { return pixels.empty(); }
  // The pixel at (x, y) from the top-left corner; 0 outside the picture.
  std::uint32_t at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return pixels[static_cast<std::size_t>(y) * width + x];
  }
  // Writes a PNG file; false, with the reason in error, when it cannot.
  bool savePng(const std::filesystem::path& file, std::string& error) const;
};

}  // namespace platform::desktop
