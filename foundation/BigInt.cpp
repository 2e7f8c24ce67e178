#include "foundation/BigInt.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <optional>

namespace {

constexpr int64_t kBase = BigInt::kLimbBase;
constexpr int kLimbDigits = 9;

bool isDecimalText(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int32_t readDigits(std::string_view digits) {
  int32_t limb = 0;
  for (char c : digits) limb = limb * 10 + (c - '0');
  return limb;
}

// `value` scaled down by `unit` with `letter`: the whole units dotted, then "," and the
// next two digits of `text` (truncated). Nothing when the value holds no whole unit,
// which is also the case for every negative value.
std::optional<std::string> scaledForm(const BigInt& value, const std::string& text,
                                      const BigInt& unit, char letter, bool dropZeroFraction) {
  const BigInt units = value / unit;
  if (units <= BigInt(0)) return std::nullopt;
  std::string form = units.toDotFormat(false);
  if (!dropZeroFraction || value % unit != BigInt(0)) {
    form += ',';
    form += text.substr(units.toString().size(), 2);
  }
  form += letter;
  return form;
}

}  // namespace

BigInt::BigInt(int n) {
  // The magnitude of the most negative int has no int; in 32 unsigned bits it is exact.
  uint32_t magnitude = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  do {
    limbs.push_back(static_cast<int32_t>(magnitude % kBase));
    magnitude /= kBase;
  } while (magnitude != 0);
  nonNegative = n >= 0;
}

BigInt::BigInt(std::string_view text) {
  if (!isDecimalText(text)) {
    limbs.push_back(0);
    return;
  }
  const bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  limbs.reserve(text.size() / kLimbDigits + 1);
  while (!text.empty()) {
    const size_t sliceLength = std::min<size_t>(kLimbDigits, text.size());
    limbs.push_back(readDigits(text.substr(text.size() - sliceLength)));
    text.remove_suffix(sliceLength);
  }
  nonNegative = !negative;
  correct(true, false);
}

std::optional<BigInt> BigInt::fromDecimal(std::string_view text) {
  if (!isDecimalText(text)) return std::nullopt;
  return BigInt(text);
}

BigInt& BigInt::operator=(int n) { return *this = BigInt(n); }

std::strong_ordering operator<=>(const BigInt& a, const BigInt& b) {
  if (a.nonNegative != b.nonNegative) {
    return a.nonNegative ? std::strong_ordering::greater : std::strong_ordering::less;
  }
  std::strong_ordering magnitude = a.limbs.size() <=> b.limbs.size();
  for (size_t i = a.limbs.size(); magnitude == 0 && i-- > 0;) {
    magnitude = a.limbs[i] <=> b.limbs[i];
  }
  if (a.nonNegative) return magnitude;
  return 0 <=> magnitude;
}

BigInt BigInt::operator-() const {
  BigInt negated = *this;
  negated.nonNegative = !nonNegative;
  negated.correct(true, false);
  return negated;
}

namespace {

// a += sign * b limb by limb, then normalised. Safe when a and b are the same object.
void addSigned(BigInt& a, const BigInt& b, bool subtract) {
  const int32_t aSign = a.nonNegative ? 1 : -1;
  const int32_t bSign = (b.nonNegative != subtract) ? 1 : -1;
  if (a.limbs.size() < b.limbs.size()) a.limbs.resize(b.limbs.size(), 0);
  for (size_t i = 0; i < a.limbs.size(); ++i) {
    const int32_t bLimb = i < b.limbs.size() ? b.limbs[i] : 0;
    a.limbs[i] = aSign * a.limbs[i] + bSign * bLimb;
  }
  a.correct(false, false);
}

}  // namespace

BigInt& BigInt::operator+=(const BigInt& b) {
  addSigned(*this, b, false);
  return *this;
}

BigInt& BigInt::operator-=(const BigInt& b) {
  addSigned(*this, b, true);
  return *this;
}

BigInt BigInt::operator*(int k) const {
  const uint64_t factor = static_cast<uint64_t>(std::abs(static_cast<int64_t>(k)));
  BigInt product;
  product.limbs.clear();
  product.limbs.reserve(limbs.size() + 2);
  // A limb times |k| plus the carry stays below 999,999,999 * 2^31 + 2^31 < 2^63.
  uint64_t carry = 0;
  for (int32_t limb : limbs) {
    const uint64_t v = static_cast<uint64_t>(limb) * factor + carry;
    product.limbs.push_back(static_cast<int32_t>(v % kBase));
    carry = v / kBase;
  }
  for (; carry != 0; carry /= kBase) product.limbs.push_back(static_cast<int32_t>(carry % kBase));
  product.nonNegative = nonNegative == (k >= 0);
  product.correct(true, false);
  return product;
}

BigInt operator*(const BigInt& a, const BigInt& b) {
  const size_t na = a.limbs.size();
  const size_t nb = b.limbs.size();
  BigInt product;
  product.limbs.assign(na + nb, 0);
  // Column j sums a[i] * b[j - i]; each column limb is split as soon as it reaches the
  // base, so it stays below 10^18 + 10^9 and the carry below 2^63.
  uint64_t carry = 0;
  for (size_t j = 0; j < na + nb; ++j) {
    uint64_t column = carry % kBase;
    carry /= kBase;
    const size_t first = j + 1 > nb ? j + 1 - nb : 0;
    const size_t last = std::min(j, na - 1);
    for (size_t i = first; i <= last; ++i) {
      column += static_cast<uint64_t>(a.limbs[i]) * static_cast<uint64_t>(b.limbs[j - i]);
      if (column >= static_cast<uint64_t>(kBase)) {
        carry += column / kBase;
        column %= kBase;
      }
    }
    product.limbs[j] = static_cast<int32_t>(column);
  }
  product.nonNegative = a.nonNegative == b.nonNegative;
  product.correct(true, false);
  return product;
}

namespace {

void reportDivisionByZero() { std::cerr << "Division by zero!" << std::endl; }

struct Division {
  BigInt quotient;
  BigInt remainder;
};

// Long division in base 10^9, truncating toward zero: the quotient is negative when the
// signs differ, the remainder has the dividend's sign. divisor must not be zero.
Division divide(const BigInt& dividend, const BigInt& divisor) {
  BigInt D = divisor;
  D.nonNegative = true;
  Division result;
  BigInt& quotient = result.quotient;
  BigInt& R = result.remainder;
  quotient.limbs.assign(dividend.limbs.size(), 0);
  for (size_t i = dividend.limbs.size(); i-- > 0;) {
    R.limbs.insert(R.limbs.begin(), dividend.limbs[i]);
    R.correct(true, false);
    const int q = BigInt::dInR(R, D);
    R -= D * q;
    quotient.limbs[i] = q;
  }
  // Both hold magnitudes here; trimming after the sign is set keeps zero non-negative.
  quotient.nonNegative = dividend.nonNegative == divisor.nonNegative;
  quotient.correct(true, false);
  R.nonNegative = dividend.nonNegative;
  R.correct(true, false);
  return result;
}

}  // namespace

BigInt BigInt::operator/(const BigInt& d) const {
  if (d.isZero()) {
    reportDivisionByZero();
    return BigInt(0);
  }
  return divide(*this, d).quotient;
}

BigInt& BigInt::operator/=(const BigInt& d) {
  if (d.isZero()) {
    reportDivisionByZero();
    return *this;
  }
  return *this = divide(*this, d).quotient;
}

BigInt BigInt::operator%(const BigInt& d) const {
  if (d.isZero()) {
    reportDivisionByZero();
    return BigInt(0);
  }
  return divide(*this, d).remainder;
}

int BigInt::dInR(const BigInt& R, const BigInt& D) {
  int lo = 0;
  int hi = kLimbBase - 1;
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    const BigInt P = D * mid;
    if (P == R) return mid;
    if (P < R) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return lo;
}

int BigInt::toInt() const {
  if (*this > BigInt(INT32_MAX) || *this < BigInt(INT32_MIN)) {
    std::cerr << "Out of INT bounds: " << *this << std::endl;
  }
  // Unsigned arithmetic wraps by definition, which gives the low 32 bits.
  uint32_t r = 0;
  for (size_t i = limbs.size(); i-- > 0;) {
    r = r * static_cast<uint32_t>(kBase) + static_cast<uint32_t>(limbs[i]);
  }
  if (!nonNegative) r = 0u - r;
  return static_cast<int>(r);
}

void BigInt::correct(bool trimOnly, bool keepSign) {
  if (limbs.empty()) limbs.push_back(0);
  if (!trimOnly) {
    // Carry: every limb into -999,999,999..999,999,999, keeping its own sign.
    int64_t carry = 0;
    for (int32_t& limb : limbs) {
      const int64_t v = limb + carry;
      limb = static_cast<int32_t>(v % kBase);
      carry = v / kBase;
    }
    for (; carry != 0; carry /= kBase) limbs.push_back(static_cast<int32_t>(carry % kBase));

    const auto top = std::find_if(limbs.rbegin(), limbs.rend(), [](int32_t l) { return l != 0; });
    if (top != limbs.rend()) {
      // Make the most significant limb positive, then let every negative limb borrow
      // from the one above; the borrows stop at the top limb at the latest.
      const bool limbsNegative = *top < 0;
      if (limbsNegative) {
        for (int32_t& limb : limbs) limb = -limb;
      }
      for (size_t i = 0; i + 1 < limbs.size(); ++i) {
        if (limbs[i] < 0) {
          limbs[i] += kLimbBase;
          limbs[i + 1] -= 1;
        }
      }
      if (keepSign) {
        if (limbsNegative) nonNegative = !nonNegative;
      } else {
        nonNegative = !limbsNegative;
      }
    }
  }
  while (limbs.size() > 1 && limbs.back() == 0) limbs.pop_back();
  if (isZero()) nonNegative = true;
}

std::string BigInt::toString() const {
  std::string text = nonNegative ? "" : "-";
  text += std::to_string(limbs.back());
  for (size_t i = limbs.size() - 1; i-- > 0;) {
    const std::string digits = std::to_string(limbs[i]);
    text.append(kLimbDigits - digits.size(), '0');
    text += digits;
  }
  return text;
}

std::ostream& operator<<(std::ostream& out, const BigInt& value) {
  if (!value.nonNegative) out << '-';
  out << value.limbs.back();
  const char fill = out.fill('0');
  for (size_t i = value.limbs.size() - 1; i-- > 0;) {
    out.width(kLimbDigits);
    out << value.limbs[i];
  }
  out.fill(fill);
  return out;
}

std::string BigInt::toDotFormat(bool showPlus) const {
  std::string digits = toString();
  if (!nonNegative) digits.erase(0, 1);
  std::string text;
  text.reserve(digits.size() + digits.size() / 3 + 1);
  if (!nonNegative) {
    text += '-';
  } else if (showPlus) {
    text += '+';
  }
  // The first group takes the one to three digits that the groups of three leave over.
  size_t groupEnd = (digits.size() - 1) % 3 + 1;
  text.append(digits, 0, groupEnd);
  for (; groupEnd < digits.size(); groupEnd += 3) {
    text += '.';
    text.append(digits, groupEnd, 3);
  }
  return text;
}

std::string BigInt::toChipFormat() const {
  if (auto form = scaledForm(*this, toString(), BigInt(kLimbBase), 'B', false)) return *form;
  return toDotFormat(false);
}

std::string BigInt::toSortChipFormat() const {
  const std::string text = toString();
  if (text.size() <= 3) return text;
  std::optional<std::string> form;
  if (text.size() <= 6) {
    form = scaledForm(*this, text, BigInt(1000), 'K', true);
  } else if (text.size() <= 9) {
    form = scaledForm(*this, text, BigInt(1000000), 'M', true);
  }
  if (!form) form = scaledForm(*this, text, BigInt(kLimbBase), 'B', true);
  return form ? *form : toDotFormat(false);
}
