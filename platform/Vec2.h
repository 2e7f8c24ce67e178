/*
 * Does component-wise float arithmetic on coordinate pairs, with the compound assignments going
 * through the matching binary operators and length, distance and normalized all resting on
 * lengthSquared, so a change to one formula carries over to the others.
 */
#pragma once
// A 2D point or vector in design units (y up). A plain value type for any thread.

#include <cmath>

namespace platform {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
  constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
  constexpr Vec2& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vec2&) const = default;

  constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
  // Comparing squared lengths orders vectors the same way as comparing lengths and saves the
  // square root: (3, 4) gives 25 here and 5 from length().
  constexpr float lengthSquared() const { return x * x + y * y; }
  float length() const { return std::sqrt(lengthSquared()); }
  float distance(Vec2 o) const { return (*this - o).length(); }
  // The zero vector stays zero.
  Vec2 normalized() const {
    const float n = length();
    return n > 0.0f ? *this / n : Vec2{};
  }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

}  // namespace platform
