/*
 * Scans the text once from left to right and sums the digits in 64 bits, so the range can be
 * checked before the result is narrowed to int.
 */
#include "foundation/DecimalInt.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <limits>

int readDecimalInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t digitsStart = i;
  std::int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    // Past the magnitude of INT_MIN the value can only leave the range.
    if (magnitude > std::int64_t{std::numeric_limits<int>::max()} + 1) return 0;
  }
  if (i == digitsStart) return 0;
  const std::int64_t value = negative ? -magnitude : magnitude;
  // The sign decides the edge case: magnitude 2147483648 passes the loop's check, gives INT_MIN
  // after a minus and 0 without one.
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return 0;
  return static_cast<int>(value);
}
