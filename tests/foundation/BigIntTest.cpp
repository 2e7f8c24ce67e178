/*
 * Checks BigInt against answers worked out by hand: its text forms and parsing, arithmetic,
 * division, conversion to int, comparison and the normalising step underneath. Inputs come mostly
 * from ints, short texts or the arithmetic helpers fromInt64 and tenTo, and many results go to
 * expectFields, which looks at the stored limbs and sign. Larger groups of cases sit in tables
 * whose loops add a trace naming the failing row. The tests share no state, so they can run in any
 * order; those that expect an error message capture stderr around the call.
 */
#include "foundation/BigInt.h"

#include <climits>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Builds a value by arithmetic rather than from text, so the text tests do not read
// back what they check.
BigInt fromInt64(int64_t v) {
  const int64_t base = BigInt::kLimbBase;
  // C++ division truncates toward zero, so all three parts carry the sign of v and simply add up:
  // -1500000000 splits into 0, -1 and -500000000. Each part fits an int, the top one being at most
  // 9 in magnitude for any int64_t.
  return (BigInt(static_cast<int>(v / base / base)) * BigInt::kLimbBase +
          BigInt(static_cast<int>(v / base % base))) *
             BigInt::kLimbBase +
         BigInt(static_cast<int>(v % base));
}

// Multiplies by an int each time, so larger powers depend on that operator being right. An
// exponent of 0 gives 1.
BigInt tenTo(int exponent) {
  BigInt value(1);
  for (int i = 0; i < exponent; ++i) value = value * 10;
  return value;
}

// Compares the representation and not just the value: a leftover high zero limb or a zero marked
// negative fails here even if it would print correctly. Limbs are listed lowest first.
void expectFields(const BigInt& value, const std::vector<int32_t>& limbs, bool nonNegative) {
  EXPECT_EQ(value.limbs, limbs);
  EXPECT_EQ(value.nonNegative, nonNegative);
}

// One value with its expected output from each formatter. The forms part ways for large positive
// values, where chip changes only at a billion but shortLabel already changes at a thousand.
struct TextForms {
  int64_t value;
  const char* plain;
  const char* dotted;
  const char* signedDotted;
  const char* chip;
  const char* shortLabel;
};

void expectTextForms(const TextForms& row) {
  SCOPED_TRACE(row.plain);
  const BigInt value = fromInt64(row.value);
  EXPECT_EQ(value.toString(), row.plain);
  EXPECT_EQ(value.toDotFormat(false), row.dotted);
  EXPECT_EQ(value.toDotFormat(true), row.signedDotted);
  EXPECT_EQ(value.toChipFormat(), row.chip);
  EXPECT_EQ(value.toSortChipFormat(), row.shortLabel);
  // The stream operator has to write the same text as toString.
  std::ostringstream stream;
  stream << value;
  EXPECT_EQ(stream.str(), row.plain);
}

// Decimals are cut, not rounded: 12345 is 12 thousands with 345 left over, giving "12,34K", and
// 999999 stays "999,99K" instead of becoming a million. The short label drops its decimals only
// when nothing at all is left over, so 1000000000 gives "1B" but 1005000000 gives "1,00B".
TEST(BigIntText, ExampleTable) {
  const TextForms rows[] = {
      {0, "0", "0", "+0", "0", "0"},
      {-50, "-50", "-50", "-50", "-50", "-50"},
      {500, "500", "500", "+500", "500", "500"},
      {1000, "1000", "1.000", "+1.000", "1.000", "1K"},
      {-5000, "-5000", "-5.000", "-5.000", "-5.000", "-5.000"},
      {12345, "12345", "12.345", "+12.345", "12.345", "12,34K"},
      {25000, "25000", "25.000", "+25.000", "25.000", "25K"},
      {999999, "999999", "999.999", "+999.999", "999.999", "999,99K"},
      {1000000, "1000000", "1.000.000", "+1.000.000", "1.000.000", "1M"},
      {1500000, "1500000", "1.500.000", "+1.500.000", "1.500.000", "1,50M"},
      {250000000, "250000000", "250.000.000", "+250.000.000", "250.000.000", "250M"},
      {999999999, "999999999", "999.999.999", "+999.999.999", "999.999.999", "999,99M"},
      {1000000000, "1000000000", "1.000.000.000", "+1.000.000.000", "1,00B", "1B"},
      {1005000000, "1005000000", "1.005.000.000", "+1.005.000.000", "1,00B", "1,00B"},
      {1500000000, "1500000000", "1.500.000.000", "+1.500.000.000", "1,50B", "1,50B"},
      {-1500000000, "-1500000000", "-1.500.000.000", "-1.500.000.000", "-1.500.000.000",
       "-1.500.000.000"},
      {12345678901, "12345678901", "12.345.678.901", "+12.345.678.901", "12,34B", "12,34B"},
      {1234567890123, "1234567890123", "1.234.567.890.123", "+1.234.567.890.123", "1.234,56B",
       "1.234,56B"},
  };
  for (const TextForms& row : rows) expectTextForms(row);
}

TEST(BigIntText, FormBoundaries) {
  const TextForms rows[] = {
      // Three digits never get a separator; a minus sign counts toward the short length.
      {999, "999", "999", "+999", "999", "999"},
      {-1, "-1", "-1", "-1", "-1", "-1"},
      {-999, "-999", "-999", "-999", "-999", "-999"},
      {-1000, "-1000", "-1.000", "-1.000", "-1.000", "-1.000"},
      // The billion form truncates and never applies to a negative value.
      {1999999999, "1999999999", "1.999.999.999", "+1.999.999.999", "1,99B", "1,99B"},
      {2000000000, "2000000000", "2.000.000.000", "+2.000.000.000", "2,00B", "2B"},
      {-2000000000, "-2000000000", "-2.000.000.000", "-2.000.000.000", "-2.000.000.000",
       "-2.000.000.000"},
      {1000000000000, "1000000000000", "1.000.000.000.000", "+1.000.000.000.000", "1.000,00B",
       "1.000B"},
      // Inner limbs are padded to nine digits.
      {1000000007, "1000000007", "1.000.000.007", "+1.000.000.007", "1,00B", "1,00B"},
      {5000000000000000000, "5000000000000000000", "5.000.000.000.000.000.000",
       "+5.000.000.000.000.000.000", "5.000.000.000,00B", "5.000.000.000B"},
  };
  for (const TextForms& row : rows) expectTextForms(row);
}

TEST(BigIntText, StreamOutputRestoresFill) {
  std::ostringstream stream;
  stream.fill('*');
  // The value has limbs {7, 0, 1}, so printing it needs zero padding inside. If that fill leaked
  // out, the 5 below would come out as "0005" instead of "***5".
  stream << BigInt("-1000000000000000007") << ' ';
  stream.width(4);
  stream << 5;
  EXPECT_EQ(stream.str(), "-1000000000000000007 ***5");
  EXPECT_EQ(stream.fill(), '*');
}

TEST(BigIntText, ReadsWrittenTextsExactly) {
  expectFields(BigInt("1234567890123"), {567890123, 1234}, true);
  // Digits are grouped in nines from the right, and the sign belongs to no group. The next two
  // rows guard that: nine digits plus a sign are ten characters but still one limb, and eight
  // digits plus a sign are nine characters.
  expectFields(BigInt("-1234567890"), {234567890, 1}, false);
  expectFields(BigInt("-123456789"), {123456789}, false);
  expectFields(BigInt("-12345678"), {12345678}, false);
  expectFields(BigInt("-2147483648"), {147483648, 2}, false);
  expectFields(BigInt("1000000000000000000"), {0, 0, 1}, true);
  // Leading zeros are allowed, even across whole limbs.
  expectFields(BigInt("000000000000000001"), {1}, true);
  expectFields(BigInt("-007"), {7}, false);
  for (const BigInt& value :
       {BigInt(INT_MIN), fromInt64(-5000000000000000007), tenTo(40), -tenTo(40) + 1}) {
    EXPECT_EQ(BigInt(value.toString()), value);
  }
}

// Texts that toString never writes must all read as the one zero, and none may read
// past the text.
TEST(BigIntText, MalformedTextReadsAsZero) {
  const char* texts[] = {
      "",    "-",   "-0",    "-000000000", "-0000000000000000000",
      "+5",  " 5",  "5 ",    "1-2",        "--1",
      "12a", "abc", "1.000", "0x10",       "-+1",
      "\t7", "9-",  "1 000",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // The whole text is rejected, not just its tail: "12a" must not read as 12. The forms of minus
    // zero must also lose their sign.
    expectFields(BigInt(std::string(text)), {0}, true);
  }
  // An embedded NUL is not a digit either.
  expectFields(BigInt(std::string("12\0"
                                  "3",
                                  4)),
               {0}, true);
}

// Reaches zero through each operator and through operands of both signs. A result that took its
// sign straight from the operands would show up here, for example -6 % 3 or -2 * 0.
TEST(BigInt, ZeroHasOneRepresentation) {
  const BigInt zeros[] = {
      BigInt(0),
      BigInt(5) - BigInt(5),
      BigInt(-3) + BigInt(3),
      -BigInt(0),
      BigInt(-2) * 0,
      BigInt(-2) * BigInt(0),
      BigInt(0) / BigInt(-5),
      BigInt(-6) % BigInt(3),
      BigInt(-tenTo(30)) + tenTo(30),
  };
  for (const BigInt& zero : zeros) {
    expectFields(zero, {0}, true);
    EXPECT_EQ(zero, BigInt(0));
  }
}

TEST(BigInt, LimbsCarryAndBorrow) {
  // The borrow empties the upper limb, which must then be removed: {0, 1} minus 1 is {999999999},
  // not {999999999, 0}.
  expectFields(BigInt(1000000000) - BigInt(1), {999999999}, true);
  expectFields(BigInt(-1000000000) + BigInt(1), {999999999}, false);
  expectFields(BigInt(999999999) + BigInt(1), {0, 1}, true);
  expectFields(tenTo(18) - BigInt(1), {999999999, 999999999}, true);
  expectFields(BigInt(1) - tenTo(18), {999999999, 999999999}, false);
  expectFields(BigInt(-5), {5}, false);
  expectFields(BigInt(INT_MIN), {147483648, 2}, false);
  expectFields(BigInt(INT_MAX), {147483647, 2}, true);
  // The right operand may be the left one.
  BigInt self(999999999);
  const BigInt& alias = self;
  // Twice 999999999 is 1999999998, which leaves 999999998 and carries 1. An operator that reads a
  // right-hand limb after overwriting the same limb on the left would get this wrong.
  self += alias;
  expectFields(self, {999999998, 1}, true);
  self -= alias;
  expectFields(self, {0}, true);
}

TEST(BigInt, Products) {
  expectFields(BigInt(-2) * -3, {6}, true);
  expectFields(BigInt(-2) * BigInt(-3), {6}, true);
  // The square is 999999998000000001, which splits into 999999998 and 000000001, close to the
  // largest product two limbs can give.
  expectFields(BigInt(999999999) * BigInt(999999999), {1, 999999998}, true);
  // |INT_MIN| has no int: the product must still be exact.
  expectFields(BigInt(999999999) * INT_MIN, {852516352, 147483645, 2}, false);
  expectFields(BigInt(-1) * INT_MIN, {147483648, 2}, true);
  expectFields(BigInt(INT_MIN) * INT_MIN, {427387904, 611686018, 4}, true);
}

struct DivisionCase {
  BigInt dividend;
  BigInt divisor;
  BigInt quotient;
  BigInt remainder;
};

// In each row dividend = quotient * divisor + remainder, and a nonzero remainder has the
// dividend's sign: -7 / 2 gives -3 and -1, since -3 * 2 - 1 = -7. The last row has a divisor of
// one full limb: 999999999 * 1000000001000000001 is 10^27 - 1, leaving 1.
TEST(BigInt, TruncatingDivision) {
  const DivisionCase cases[] = {
      {tenTo(12), BigInt(7), fromInt64(142857142857), BigInt(1)},
      {BigInt(-7), BigInt(2), BigInt(-3), BigInt(-1)},
      {BigInt(7), BigInt(-2), BigInt(-3), BigInt(1)},
      {BigInt(-7), BigInt(-2), BigInt(3), BigInt(-1)},
      {BigInt(0), BigInt(-5), BigInt(0), BigInt(0)},
      {BigInt(3), tenTo(20), BigInt(0), BigInt(3)},
      {tenTo(27), tenTo(9) - 1, BigInt("1000000001000000001"), BigInt(1)},
  };
  for (const DivisionCase& c : cases) {
    SCOPED_TRACE(c.dividend.toString() + " / " + c.divisor.toString());
    EXPECT_EQ(c.dividend / c.divisor, c.quotient);
    EXPECT_EQ(c.dividend % c.divisor, c.remainder);
    BigInt inPlace = c.dividend;
    inPlace /= c.divisor;
    EXPECT_EQ(inPlace, c.quotient);
  }
}

TEST(BigInt, DigitSearch) {
  // An exact multiple, 3 * 666666667, so a search that stops one short is caught. The next line
  // has a divisor larger than R, where the digit is 0.
  EXPECT_EQ(BigInt::dInR(BigInt(2000000001), BigInt(3)), 666666667);
  EXPECT_EQ(BigInt::dInR(BigInt(2), BigInt(3)), 0);
  // The largest digit: R = D * 10^9 - 1.
  const BigInt D(123456789);
  // R equals D * 999999999 + (D - 1), so the digit is as high as a limb allows and the remainder
  // as large as it can be.
  EXPECT_EQ(BigInt::dInR(D * BigInt::kLimbBase - BigInt(1), D), 999999999);
}

TEST(BigInt, DivisionByZeroReportsOnceAndChangesNothing) {
  const BigInt x(42);
  // Each operation gets its own capture, so a second message from any of them would fail its
  // comparison.
  testing::internal::CaptureStderr();
  const BigInt quotient = x / BigInt(0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Division by zero!\n");
  expectFields(quotient, {0}, true);

  testing::internal::CaptureStderr();
  const BigInt remainder = BigInt(-42) % BigInt(0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Division by zero!\n");
  expectFields(remainder, {0}, true);

  BigInt inPlace(-42);
  testing::internal::CaptureStderr();
  // Unlike the binary forms, which return zero, the in-place form leaves its left operand as it
  // was, sign included.
  inPlace /= BigInt(0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Division by zero!\n");
  expectFields(inPlace, {42}, false);
}

TEST(BigInt, ToInt) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(BigInt(INT_MIN).toInt(), INT_MIN);
  EXPECT_EQ(BigInt(INT_MAX).toInt(), INT_MAX);
  EXPECT_EQ(BigInt(-7).toInt(), -7);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  testing::internal::CaptureStderr();
  // 3000000000 - 2^32 is -1294967296, so a positive value can come back negative.
  EXPECT_EQ(BigInt("3000000000").toInt(), -1294967296);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Out of INT bounds: 3000000000\n");

  testing::internal::CaptureStderr();
  EXPECT_EQ(BigInt("-2147483649").toInt(), INT_MAX);
  // The reverse case: the low 32 bits of this negative value, read as an int, are positive.
  EXPECT_EQ(BigInt("-1000000000000000000005").toInt(), 559939579);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Out of INT bounds: -2147483649\n"
            "Out of INT bounds: -1000000000000000000005\n");
}

// The list is strictly ascending, so comparing indexes predicts every operator's answer, with i ==
// j covering equality. The pair -1000000000 and -999999999 matters most: among negatives, the
// value with more limbs is the smaller one.
TEST(BigInt, Comparisons) {
  const BigInt ascending[] = {
      -tenTo(18), BigInt(-1000000000), BigInt(-999999999), BigInt(-1), BigInt(0),
      BigInt(1),  BigInt(999999999),   BigInt(1000000000), tenTo(18),
  };
  const size_t count = std::size(ascending);
  for (size_t i = 0; i < count; ++i) {
    for (size_t j = 0; j < count; ++j) {
      SCOPED_TRACE(ascending[i].toString() + " vs " + ascending[j].toString());
      EXPECT_EQ(ascending[i] < ascending[j], i < j);
      EXPECT_EQ(ascending[i] <= ascending[j], i <= j);
      EXPECT_EQ(ascending[i] > ascending[j], i > j);
      EXPECT_EQ(ascending[i] >= ascending[j], i >= j);
      EXPECT_EQ(ascending[i] == ascending[j], i == j);
      EXPECT_EQ(ascending[i] != ascending[j], i != j);
    }
  }
}

// One call of correct: the raw limbs and sign before it, the two flags, and the fields expected
// after it.
struct CorrectCase {
  const char* name;
  std::vector<int32_t> limbs;
  bool nonNegative;
  // Strips high zero limbs and keeps the sign flag, except that zero becomes non-negative.
  bool trimOnly;
  // Treats the incoming flag as a factor: limbs that sum to a negative value flip it, positive
  // ones leave it. So {5, -1}, which is -999999995, turns false into true. With both flags off,
  // the incoming sign is ignored and the limbs alone decide.
  bool keepSign;
  std::vector<int32_t> wantLimbs;
  bool wantNonNegative;
};

// Callers that do their own signed limb arithmetic rely on this contract.
TEST(BigInt, CorrectNormalisesSignedLimbs) {
  const CorrectCase cases[] = {
      {"negative low limb borrows", {-5, 1}, false, false, false, {999999995}, true},
      {"negative top limb sets the sign", {5, -1}, true, false, false, {999999995}, false},
      {"borrow across zero limbs",
       {-1, 0, 0, 1},
       false,
       false,
       false,
       {999999999, 999999999, 999999999},
       true},
      {"carries out of both limbs",
       {1999999998, 1999999998},
       true,
       false,
       false,
       {999999998, 999999999, 1},
       true},
      {"negative carry", {-1999999998, 0, 1}, true, false, false, {2, 999999998}, true},
      {"all zero is non-negative", {0, 0, 0}, false, false, false, {0}, true},
      {"keepSign flips on negative limbs", {5, -1}, false, false, true, {999999995}, true},
      {"keepSign keeps on positive limbs", {-5, 1}, false, false, true, {999999995}, false},
      {"keepSign zero is non-negative", {0, 0}, false, false, true, {0}, true},
      {"trimOnly keeps the sign", {5, 0, 0}, false, true, false, {5}, false},
      {"trimOnly zero is non-negative", {0, 0}, false, true, false, {0}, true},
      {"empty limbs read as zero", {}, false, false, false, {0}, true},
      {"most negative limb", {INT32_MIN, 0}, true, false, false, {147483648, 2}, false},
  };
  for (const CorrectCase& c : cases) {
    SCOPED_TRACE(c.name);
    BigInt value;
    // The fields are set directly because limbs that are negative, oversized or absent are the
    // very input under test.
    value.limbs = c.limbs;
    value.nonNegative = c.nonNegative;
    value.correct(c.trimOnly, c.keepSign);
    expectFields(value, c.wantLimbs, c.wantNonNegative);
  }
}

TEST(BigInt, AssignInt) {
  BigInt value = tenTo(30);
  // 10^30 takes four limbs, so the assignment must discard the old ones as well as store the new.
  // The later assignment of 0 must likewise clear the minus sign left by INT_MIN.
  value = INT_MIN;
  expectFields(value, {147483648, 2}, false);
  value = 0;
  expectFields(value, {0}, true);
}

}  // namespace
