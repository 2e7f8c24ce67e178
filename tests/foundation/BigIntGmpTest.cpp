// Every operator of BigInt checked against GMP on random values up to +-10^40 and on
// the values where limbs and the int range end.
#include "foundation/BigInt.h"

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gmpxx.h>
#include <gtest/gtest.h>

namespace {

// A value in both representations, read from the same decimal text.
struct Operand {
  BigInt big;
  mpz_class gmp;
};

// Zeros go in after any minus sign, so "-12" with three of them becomes "-00012". Only BigInt
// reads the padded text; GMP gets the canonical one, so the padding cannot affect the expected
// value. The text must not be empty, because front() reads its first character.
Operand fromText(const std::string& canonical, int leadingZeros = 0) {
  std::string padded = canonical;
  const size_t digitsStart = canonical.front() == '-' ? 1 : 0;
  padded.insert(digitsStart, static_cast<size_t>(leadingZeros), '0');
  return {BigInt(padded), mpz_class(canonical, 10)};
}

// The limbs and sign GMP says the value must have: its unique normalised form.
void expectSame(const BigInt& got, const mpz_class& want, const std::string& what) {
  std::vector<int32_t> limbs;
  mpz_class magnitude = abs(want);
  const mpz_class base(BigInt::kLimbBase);
  // Peels off limbs from the lowest up, so 1234567890 gives {234567890, 1}. The test comes after
  // the body because zero must still give one limb, {0}, and not an empty list.
  do {
    limbs.push_back(static_cast<int32_t>(mpz_class(magnitude % base).get_si()));
    magnitude /= base;
  } while (magnitude != 0);
  EXPECT_EQ(got.limbs, limbs) << what << " = " << want.get_str();
  EXPECT_EQ(got.nonNegative, want >= 0) << what << " = " << want.get_str();
}

class RandomOperands {
 public:
  explicit RandomOperands(uint64_t seed) : engine_(seed) {}

  // Up to 40 digits, either sign, sometimes written with leading zeros.
  Operand next() {
    const int length = std::uniform_int_distribution<int>(1, 40)(engine_);
    std::string text = engine_() % 2 ? "-" : "";
    // The first digit is 1 to 9, so this generator never yields zero or "-0" and the text is
    // already what GMP would print. Zero enters the tests through edgeOperands instead.
    text += static_cast<char>('1' + engine_() % 9);
    for (int i = 1; i < length; ++i) text += static_cast<char>('0' + engine_() % 10);
    return fromText(text, engine_() % 8 == 0 ? static_cast<int>(engine_() % 20) : 0);
  }

  // Either sign, magnitudes of every bit length.
  int nextInt() {
    // The right shift of a signed value keeps its sign and drops 0 to 31 low bits. Small
    // magnitudes therefore turn up as often as large ones; a shift of 31 leaves just 0 or -1.
    return static_cast<int32_t>(static_cast<uint32_t>(engine_())) >> (engine_() % 32);
  }

  std::mt19937_64& engine() { return engine_; }

 private:
  std::mt19937_64 engine_;
};

// Neighbours on both sides of the int limits and of one and two full limbs, plus values around
// 10^40, where a carry, borrow or range check is likeliest to be off by one.
std::vector<Operand> edgeOperands() {
  std::vector<Operand> values;
  for (const char* text :
       {"0", "1", "-1", "2147483647", "-2147483648", "2147483648", "-2147483649", "4294967296",
        "-4294967295", "999999999", "1000000000", "-1000000000", "999999999999999999",
        "1000000000000000000", "-1000000000000000001", "10000000000000000000000000000000000000000",
        "-10000000000000000000000000000000000000000", "9999999999999999999999999999999999999999"}) {
    values.push_back(fromText(text));
  }
  return values;
}

// INT_MIN is here because its magnitude does not fit in an int, and 1000000000 because it equals
// the limb base.
const int kEdgeInts[] = {0, 1, -1, 7, INT_MAX, INT_MIN, INT_MIN + 1, 1000000000, -1000000000};

void expectPairMatches(const Operand& a, const Operand& b) {
  const std::string pair = a.gmp.get_str() + ", " + b.gmp.get_str();
  expectSame(a.big + b.big, a.gmp + b.gmp, "sum of " + pair);
  expectSame(a.big - b.big, a.gmp - b.gmp, "difference of " + pair);
  expectSame(a.big * b.big, a.gmp * b.gmp, "product of " + pair);
  // The compound operators work on copies, since a and b are still needed for the checks that
  // follow.
  BigInt sum = a.big;
  sum += b.big;
  expectSame(sum, a.gmp + b.gmp, "+= of " + pair);
  BigInt difference = a.big;
  difference -= b.big;
  expectSame(difference, a.gmp - b.gmp, "-= of " + pair);

  const int order = cmp(a.gmp, b.gmp);
  EXPECT_EQ(a.big == b.big, order == 0) << pair;
  EXPECT_EQ(a.big != b.big, order != 0) << pair;
  EXPECT_EQ(a.big < b.big, order < 0) << pair;
  EXPECT_EQ(a.big <= b.big, order <= 0) << pair;
  EXPECT_EQ(a.big > b.big, order > 0) << pair;
  EXPECT_EQ(a.big >= b.big, order >= 0) << pair;

  // GMP cannot divide by zero, so such pairs stop here, after the sums, products and comparisons
  // have been checked.
  if (b.gmp == 0) return;
  // gmpxx's / and % truncate toward zero, like BigInt's.
  expectSame(a.big / b.big, a.gmp / b.gmp, "quotient of " + pair);
  expectSame(a.big % b.big, a.gmp % b.gmp, "remainder of " + pair);
  BigInt quotient = a.big;
  quotient /= b.big;
  expectSame(quotient, a.gmp / b.gmp, "/= of " + pair);
}

void expectUnaryMatches(const Operand& a, int k) {
  const std::string value = a.gmp.get_str();
  expectSame(-a.big, -a.gmp, "negation of " + value);
  expectSame(a.big * k, a.gmp * mpz_class(k), value + " * int " + std::to_string(k));
  EXPECT_EQ(a.big.toString(), value);
  // The text just compared with GMP's is read back, which ties the parser to the printer.
  EXPECT_EQ(BigInt(a.big.toString()), a.big) << value;
}

TEST(BigIntGmp, EdgeValues) {
  const std::vector<Operand> values = edgeOperands();
  for (const Operand& a : values) {
    for (const Operand& b : values) expectPairMatches(a, b);
    for (int k : kEdgeInts) expectUnaryMatches(a, k);
  }
}

TEST(BigIntGmp, RandomValues) {
  RandomOperands random(20260101);
  const std::vector<Operand> edges = edgeOperands();
  for (int round = 0; round < 3000; ++round) {
    const Operand a = random.next();
    // Every fourth round pairs a random value with an edge value. Both orders are then checked, so
    // each operand also serves as the divisor.
    const Operand b = round % 4 == 0 ? edges[random.engine()() % edges.size()] : random.next();
    expectPairMatches(a, b);
    expectPairMatches(b, a);
    expectUnaryMatches(
        a, round % 5 == 0 ? kEdgeInts[round / 5 % std::size(kEdgeInts)] : random.nextInt());
  }
}

// The quotient digit for R = D * q + r with 0 <= r < D is q, at every size of D.
TEST(BigIntGmp, DigitSearch) {
  RandomOperands random(7);
  for (int round = 0; round < 500; ++round) {
    Operand d = random.next();
    // Both representations must lose the sign together, or the digit would be sought for a
    // different divisor than the one GMP used.
    d.big = d.gmp < 0 ? -d.big : d.big;
    d.gmp = abs(d.gmp);
    const int q = static_cast<int>(random.engine()() % BigInt::kLimbBase);
    // The product can have up to 80 digits, so r can fall anywhere below even a 40-digit D. GMP's
    // % keeps the dividend's sign, hence the abs below: with D = 7, q = 3 and r = -2, R is 21 + 2
    // = 23, whose digit is 3.
    const mpz_class r = mpz_class(random.next().gmp * random.next().gmp) % d.gmp;
    const mpz_class remainder = d.gmp * q + abs(r);
    EXPECT_EQ(BigInt::dInR(BigInt(remainder.get_str()), d.big), q) << remainder.get_str();
  }
}

// Inside the int range toInt is exact and silent; outside it reports each value once
// and returns its low 32 bits.
TEST(BigIntGmp, ToIntGivesLow32Bits) {
  RandomOperands random(99);
  std::vector<Operand> values = edgeOperands();
  for (int i = 0; i < 300; ++i) values.push_back(random.next());
  // Random operands of up to 40 digits seldom fit an int, so these values make sure the silent,
  // exact path is exercised too.
  for (int i = 0; i < 100; ++i) {
    const int n = random.nextInt();
    values.push_back({BigInt(n), mpz_class(n)});
  }
  std::string expectedReports;
  testing::internal::CaptureStderr();
  for (const Operand& v : values) {
    mpz_class low;
    // This remainder is floored, so it is never negative, and it matches two's complement:
    // -2147483649 leaves 2147483647, and -1 leaves 4294967295, which the casts turn back into -1.
    mpz_fdiv_r_2exp(low.get_mpz_t(), v.gmp.get_mpz_t(), 32);
    const int want = static_cast<int>(static_cast<uint32_t>(low.get_ui()));
    EXPECT_EQ(v.big.toInt(), want) << v.gmp.get_str();
    if (v.gmp > INT_MAX || v.gmp < INT_MIN) {
      expectedReports += "Out of INT bounds: " + v.gmp.get_str() + "\n";
    }
  }
  // Compared once for the whole loop, so a missing, repeated or reordered report fails, as does
  // one for a value inside the range.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), expectedReports);
}

}  // namespace
