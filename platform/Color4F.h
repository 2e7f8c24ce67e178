#pragma once
// A colour with float channels in [0, 1], as drawing nodes take it. Plain value type.

namespace platform {

struct Color4F {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
  constexpr bool operator==(const Color4F&) const = default;
};

}  // namespace platform
