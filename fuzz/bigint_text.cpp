// Reads arbitrary bytes as the decimal text of a chip amount. The value must be
// normalised, must be the one the text denotes (zero for anything but an optional "-"
// and digits), and its toString must read back to the same value.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/BigInt.h"
#include "fuzz/FuzzRequire.h"

namespace {

using fuzzing::require;

bool isNormalised(const BigInt& value) {
  if (value.limbs.empty()) return false;
  for (int32_t limb : value.limbs) {
    if (limb < 0 || limb >= BigInt::kLimbBase) return false;
  }
  const bool isZero = value.limbs.size() == 1 && value.limbs[0] == 0;
  if (isZero) return value.nonNegative;
  return value.limbs.back() != 0;
}

// What toString must write for the input: the digits without leading zeros and the
// sign of a non-zero value; "0" for zero and for every text that is not decimal.
std::string expectedText(std::string_view input) {
  const bool negative = !input.empty() && input.front() == '-';
  std::string_view digits = input.substr(negative ? 1 : 0);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return "0";
  }
  digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size() - 1));
  // Appended, not "literal" + string: GCC 12 at -O3 warns of a false overlap.
  return std::string(negative && digits != "0" ? "-" : "").append(digits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const BigInt value(input);
  require(isNormalised(value), "value not normalised", input);
  const std::string text = value.toString();
  require(text == expectedText(input), "wrong value", input);
  const BigInt readBack(text);
  require(readBack == value, "toString does not read back", input);

  std::string undotted;
  for (char c : value.toDotFormat(false)) {
    if (c != '.') undotted += c;
  }
  require(undotted == text, "toDotFormat digits differ from toString", input);
  require(!value.toChipFormat().empty() && !value.toSortChipFormat().empty(), "empty short form",
          input);
  return 0;
}
