/*
 * Checks the DES block cipher behind ssc, first as a whole against known answers and then through
 * its text helpers. Keys and blocks travel as strings of 16 uppercase hex digits, and bits as
 * strings of '0' and '1'. Bad input is reported by an empty result, so the refusal tests compare
 * with "".
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/ssc.h"

namespace {

// One 64-bit block: key, plain and cipher are 16 uppercase hex digits each, and the same row is
// used for encryption and decryption.
struct KnownAnswer {
  const char* name;
  const char* key;
  const char* plain;
  const char* cipher;
};

// Known answers of the standard and of its validation suites (initial permutation,
// variable key, permutation and substitution tables).
const KnownAnswer kKnownAnswers[] = {
    {"WorkedExample", "133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
    {"NowIsTheTime", "0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},
    {"VariablePlaintextBit1", "0101010101010101", "8000000000000000", "95F8A5E5DD31D900"},
    {"VariablePlaintextBit2", "0101010101010101", "4000000000000000", "DD7F121CA5015619"},
    {"VariableKeyBit1", "8001010101010101", "0000000000000000", "95A8D72813DAA94D"},
    {"PermutationTable", "1046913489980131", "0000000000000000", "88D55E54F54C97B4"},
    {"SubstitutionTable", "7CA110454A1A6E57", "01A1D6D039776742", "690F5B0D9A26939B"},
};

class SscKnownAnswer : public testing::TestWithParam<KnownAnswer> {};

TEST_P(SscKnownAnswer, EncryptsAndDecrypts) {
  const KnownAnswer& v = GetParam();
  const ssc cipher(v.key);
  EXPECT_EQ(cipher.encrypt(v.plain), v.cipher);
  EXPECT_EQ(cipher.decrypt(v.cipher), v.plain);
}

INSTANTIATE_TEST_SUITE_P(Fips, SscKnownAnswer, testing::ValuesIn(kKnownAnswers),
                         [](const testing::TestParamInfo<KnownAnswer>& info) {
                           // The name becomes part of the test name, so googletest needs it to be
                           // unique and made of letters and digits.
                           return std::string(info.param.name);
                         });

// Covers the empty string, one digit too few, one too many, lower case, a letter past F and a
// space inside a block of the right length.
TEST(Ssc, RefusesWhatIsNotSixteenUppercaseHexDigits) {
  const ssc cipher("133457799BBCDFF1");
  for (const char* block : {"", "0123456789ABCDE", "0123456789ABCDEF0", "0123456789abcdef",
                            "0123456789ABCDEG", "0123456789ABCD F"}) {
    EXPECT_EQ(cipher.encrypt(block), "") << block;
    EXPECT_EQ(cipher.decrypt(block), "") << block;
  }
}

// A bad key does not stop construction. The object exists but refuses each block, even a
// well-formed one.
TEST(Ssc, RefusesWithoutAValidKey) {
  for (const char* key : {"", "133457799bbcdff1", "133457799BBCDFF", "133457799BBCDFF12"}) {
    const ssc cipher(key);
    EXPECT_EQ(cipher.encrypt("0123456789ABCDEF"), "") << key;
    EXPECT_EQ(cipher.decrypt("85E813540F0AB405"), "") << key;
  }
}

// This overload takes its round keys from the caller and needs 16 of them, each 48 characters of
// '0' or '1'. The last call, with 16 good keys, shows that the refusals before it came from the
// keys and not from the block.
TEST(Ssc, BlockOperationRefusesMalformedRoundKeys) {
  const ssc cipher("133457799BBCDFF1");
  const std::string good(48, '0');
  std::vector<std::string> fifteen(15, good);
  EXPECT_EQ(cipher.encrypt("0123456789ABCDEF", fifteen, {}), "");
  std::vector<std::string> shortKey(16, good);
  shortKey[7] = std::string(47, '0');
  EXPECT_EQ(cipher.encrypt("0123456789ABCDEF", shortKey, {}), "");
  std::vector<std::string> notBits(16, good);
  notBits[3][5] = '2';
  EXPECT_EQ(cipher.encrypt("0123456789ABCDEF", notBits, {}), "");
  EXPECT_EQ(cipher.encrypt("0123456789ABCDEF", std::vector<std::string>(16, good), {}).size(), 16u);
}

TEST(Ssc, TextHelpers) {
  const ssc cipher("");
  EXPECT_EQ(cipher.hex2bin("A"), "1010");
  EXPECT_EQ(cipher.hex2bin("a"), "");
  EXPECT_EQ(cipher.hex2bin("0F"), "00001111");
  EXPECT_EQ(cipher.bin2hex("1111"), "F");
  EXPECT_EQ(cipher.bin2hex(""), "");
  // Bits are read four at a time: "1x11" is not a valid group and adds nothing, while "0001" gives
  // "1". A group that is cut short, as in "101", adds nothing either.
  EXPECT_EQ(cipher.bin2hex("1x110001"), "1");
  EXPECT_EQ(cipher.bin2hex("101"), "");
  EXPECT_EQ(cipher.xor_("0110", "0101"), "0011");
  // The first operand sets the length: extra bits in the second are ignored, but a second operand
  // that is too short gives an empty result.
  EXPECT_EQ(cipher.xor_("0110", "01011"), "0011");
  EXPECT_EQ(cipher.xor_("0110", "01"), "");
}

// Table entries count from 1, so {3, 1, 2} turns "abc" into "cab". An entry of 0 or past the end
// of the text, or a count larger than the table, gives an empty result instead of a read out of
// bounds.
TEST(Ssc, PermuteReadsOnlyInsideItsInputs) {
  const ssc cipher("");
  const int table[] = {3, 1, 2};
  EXPECT_EQ(cipher.permute("abc", table, 3), "cab");
  EXPECT_EQ(cipher.permute("abc", table, 2), "ca");
  EXPECT_EQ(cipher.permute("ab", table, 3), "");
  EXPECT_EQ(cipher.permute("abc", table, 4), "");
  const int zero[] = {0};
  EXPECT_EQ(cipher.permute("abc", zero, 1), "");
}

// Bits pushed out on the left come back on the right: shifting by 2 moves the leading "11" behind
// the trailing "11". A full turn of 28 changes nothing.
TEST(Ssc, ShiftLeftRotates) {
  const ssc cipher("");
  const std::string k = "1100000000000000000000000011";
  ASSERT_EQ(k.size(), 28u);
  EXPECT_EQ(cipher.shift_left(k, 2), "0000000000000000000000001111");
  EXPECT_EQ(cipher.shift_left(k, 0), k);
  EXPECT_EQ(cipher.shift_left(k, 28), k);
  EXPECT_EQ(cipher.shift_left("", 3), "");
}

}  // namespace

namespace {

// The key is read when an object is built, so the second object, built after the variable is
// removed, has none and refuses to encrypt.
TEST(Ssc, DefaultInstanceTakesItsKeyFromTheEnvironment) {
  ASSERT_EQ(setenv("QUORVAN_SSC_KEY", "133457799BBCDFF1", 1), 0);
  const ssc configured;
  EXPECT_EQ(configured.encrypt("0123456789ABCDEF"), "85E813540F0AB405");
  ASSERT_EQ(unsetenv("QUORVAN_SSC_KEY"), 0);
  const ssc unconfigured;
  EXPECT_EQ(unconfigured.encrypt("0123456789ABCDEF"), "");
  EXPECT_NE(ssc::sharedSSC(), nullptr);
  EXPECT_EQ(ssc::sharedSSC(), ssc::sharedSSC());
}

}  // namespace
