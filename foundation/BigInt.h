#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Signed integer of unbounded size in which every chip amount, bet, price, reward and
// jackpot is kept. A plain value type, copied deeply and freely; it has no shared state,
// so any thread may use its own values. Every constructor and operation hands out a
// normalised value. The only reports go to std::cerr: "Division by zero!" and
// "Out of INT bounds: <amount>".
class BigInt {
 public:
  static constexpr int32_t kLimbBase = 1000000000;  // a limb holds nine decimal digits

  // The value n, the most negative int included. Defaults to zero.
  BigInt(int n = 0);

  // Decimal text: an optional "-" followed by one or more digits, leading zeros allowed
  // (the form toString writes, which reads back exactly). Any other text, the empty one
  // included, reads as zero; nothing is reported.
  explicit BigInt(std::string_view text);
  // The same text read strictly: nothing for any other text.
  static std::optional<BigInt> fromDecimal(std::string_view text);

  BigInt& operator=(int n);

  friend bool operator==(const BigInt& a, const BigInt& b) = default;
  friend std::strong_ordering operator<=>(const BigInt& a, const BigInt& b);

  BigInt operator-() const;
  BigInt& operator+=(const BigInt& b);
  BigInt& operator-=(const BigInt& b);
  friend BigInt operator+(BigInt a, const BigInt& b) { return a += b; }
  friend BigInt operator-(BigInt a, const BigInt& b) { return a -= b; }

  // Exact for every int k.
  BigInt operator*(int k) const;
  friend BigInt operator*(const BigInt& a, const BigInt& b);

  // Quotient truncated toward zero (7 / -2 == -3) and the remainder with the sign of the
  // dividend (-7 % 2 == -1). A zero divisor reports and gives 0; /= then leaves the value
  // unchanged.
  BigInt operator/(const BigInt& d) const;
  BigInt& operator/=(const BigInt& d);
  BigInt operator%(const BigInt& d) const;

  // The value as an int; outside the int range it reports and returns the low 32 bits
  // as a two's-complement int.
  int toInt() const;

  // Brings limbs that hold signed intermediate values back to the invariants of the
  // fields below; public for callers that do their own limb arithmetic and then call
  // correct(false, false).
  // - trimOnly: the limbs are already magnitudes; only most significant zero limbs are
  //   removed (and an all-zero value made non-negative).
  // - keepSign false: the limbs alone carry the sign; true: the stored sign is valid and
  //   the limbs are signed relative to it.
  // Any int limb is accepted; an empty vector becomes zero.
  void correct(bool trimOnly, bool keepSign);

  // The largest q in 0..999,999,999 with D * q <= R, for R >= 0 and D > 0.
  static int dInR(const BigInt& R, const BigInt& D);

  // "-" for a negative value, then the digits without leading zeros ("0" for zero).
  std::string toString() const;
  // Digits grouped by "." in threes from the right; "-" in front of a negative value,
  // "+" in front of a non-negative one when showPlus is set.
  std::string toDotFormat(bool showPlus) const;
  // From 1,000,000,000 up: the billions dotted, "," and two truncated decimals, "B"
  // (1,50B); below and for every negative value: toDotFormat(false).
  std::string toChipFormat() const;
  // Short label with "K", "M" or "B" (25K, 1,50M); texts of up to three characters and
  // negative values of four or more characters stay in full (dotted).
  std::string toSortChipFormat() const;

  // Magnitude in base 10^9, least significant limb first. Normalised: at least one limb,
  // every limb in 0..999,999,999, the most significant limb non-zero unless it is the
  // single limb of zero.
  std::vector<int32_t> limbs;
  bool nonNegative = true;  // true for zero and positive values

 private:
  bool isZero() const { return limbs.size() == 1 && limbs[0] == 0; }
};

// The characters of toString; the stream's fill character is left as it was.
std::ostream& operator<<(std::ostream& out, const BigInt& value);
