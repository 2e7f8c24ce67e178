/*
 * Encrypts and decrypts one DES block by moving characters between strings, one character per bit.
 * The block is spread into 64 characters, permuted, split into halves, mixed over 16 rounds and
 * packed back into hex. keySchedule derives the 16 round keys afresh on each call, and decrypt
 * runs the same block operation with those keys in reverse order. Bad input gives an empty string
 * instead of an error, so callers have to check for it.
 */
#include "foundation/ssc.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

constexpr int kRounds = 16;
constexpr int kRoundKeyBits = 48;

// The permutation tables hold 1-based positions counted from the left, as permute expects. The
// leading 58 makes the input's 58th bit the first output bit.
constexpr std::array<int, 64> kInitialPermutation = {
    58, 50, 42, 34, 26, 18, 10, 2,  60, 52, 44, 36, 28, 20, 12, 4,  62, 54, 46, 38, 30, 22,
    14, 6,  64, 56, 48, 40, 32, 24, 16, 8,  57, 49, 41, 33, 25, 17, 9,  1,  59, 51, 43, 35,
    27, 19, 11, 3,  61, 53, 45, 37, 29, 21, 13, 5,  63, 55, 47, 39, 31, 23, 15, 7};

// Widens 32 bits to 48 by repeating the edge bits of neighbouring groups: the first six entries
// are bits 1 to 4 with bit 32 before them and bit 5 after.
constexpr std::array<int, 48> kExpansion = {
    32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11, 12, 13, 12, 13, 14, 15, 16, 17,
    16, 17, 18, 19, 20, 21, 20, 21, 22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};

// Indexed by box, row and column. Each entry is below 16 and so fills four bits, which brings 48
// bits back to 32.
constexpr int kSBoxes[8][4][16] = {{{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
                                    {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
                                    {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
                                    {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
                                   {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
                                    {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
                                    {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
                                    {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
                                   {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
                                    {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
                                    {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
                                    {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
                                   {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
                                    {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
                                    {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
                                    {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
                                   {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
                                    {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
                                    {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
                                    {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
                                   {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
                                    {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
                                    {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
                                    {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
                                   {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
                                    {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
                                    {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
                                    {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
                                   {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
                                    {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
                                    {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
                                    {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}}};

constexpr std::array<int, 32> kStraightPermutation = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23,
                                                      26, 5, 18, 31, 10, 2,  8,  24, 14, 32, 27,
                                                      3,  9, 19, 13, 30, 6,  22, 11, 4,  25};

// The inverse of kInitialPermutation: that table moves bit 58 to place 1, and the 58th entry here
// is 1, which moves it back. A change to one table needs the matching change in the other.
constexpr std::array<int, 64> kFinalPermutation = {
    40, 8,  48, 16, 56, 24, 64, 32, 39, 7,  47, 15, 55, 23, 63, 31, 38, 6,  46, 14, 54, 22,
    62, 30, 37, 5,  45, 13, 53, 21, 61, 29, 36, 4,  44, 12, 52, 20, 60, 28, 35, 3,  43, 11,
    51, 19, 59, 27, 34, 2,  42, 10, 50, 18, 58, 26, 33, 1,  41, 9,  49, 17, 57, 25};

constexpr char kHexDigits[] = "0123456789ABCDEF";

// A block or key the cipher accepts: exactly 16 uppercase hex digits.
bool isBlockText(const std::string& text) {
  // Lowercase digits are refused because hex2bin would skip them, leaving fewer than the 64 bits
  // the permutations index.
  return text.size() == 16 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
         });
}

// The block operation indexes 16 keys and reads 48 characters of each mixed value without further
// checks, so it depends on this test.
bool isRoundKeyList(const std::vector<std::string>& keys) {
  return keys.size() == kRounds && std::all_of(keys.begin(), keys.end(), [](const std::string& k) {
           return k.size() == kRoundKeyBits && k.find_first_not_of("01") == std::string::npos;
         });
}

std::string keyFromEnvironment() {
  // getenv returns null for an unset variable, and a std::string must not be built from null.
  // Unset therefore becomes the empty text, which the constructor treats as no key.
  const char* value = std::getenv("QUORVAN_SSC_KEY");
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

// The environment is read while static objects are initialised, so setting the variable later does
// not change the shared instance.
ssc* ssc::_instance = new ssc();

ssc::ssc() : ssc(keyFromEnvironment()) {}

// Inside the last initialiser, key means the parameter, not the member. keyp leaves out positions
// 8, 16 and so on up to 64, so the lowest bit of each key byte has no effect on the result. The
// shifts add up to 28, the length of one half, so both halves are back where they began after the
// last round.
ssc::ssc(std::string key)
    : keyp{57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
           35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
           46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4},
      shiftTable{1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1},
      keyComp{14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
              26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
              51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32},
      key(isBlockText(key) ? std::move(key) : std::string()) {}

ssc* ssc::sharedSSC() { return _instance; }

std::string ssc::hex2bin(std::string hex) const {
  std::string bits;
  bits.reserve(hex.size() * 4);
  for (char c : hex) {
    int value;
    if (c >= '0' && c <= '9') {
      value = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      value = c - 'A' + 10;
    } else {
      continue;
    }
    // The highest bit goes first: 'B' is 11 and becomes "1011".
    for (int bit = 3; bit >= 0; --bit) bits.push_back(((value >> bit) & 1) != 0 ? '1' : '0');
  }
  return bits;
}

std::string ssc::bin2hex(std::string bits) const {
  std::string hex;
  // One to three characters left over at the end are dropped, so "10110" gives "B".
  for (std::size_t i = 0; i + 4 <= bits.size(); i += 4) {
    int value = 0;
    bool valid = true;
    for (std::size_t j = i; j < i + 4; ++j) {
      if (bits[j] != '0' && bits[j] != '1') valid = false;
      value = value * 2 + (bits[j] == '1' ? 1 : 0);
    }
    if (valid) hex.push_back(kHexDigits[value]);
  }
  return hex;
}

std::string ssc::permute(std::string k, std::span<const int> table, int n) const {
  // The sign is tested first because a negative n would turn into a huge size in the cast. A table
  // longer than n is accepted and its tail ignored.
  if (n < 0 || table.size() < static_cast<std::size_t>(n)) return {};
  std::string out(static_cast<std::size_t>(n), '0');
  for (int i = 0; i < n; ++i) {
    const int position = table[static_cast<std::size_t>(i)];
    // One bad position empties the whole result, so a caller does not get a partly filled string.
    // Positions may repeat or be left out: "ABCD" with the table 4, 1, 1 gives "DAA".
    if (position < 1 || static_cast<std::size_t>(position) > k.size()) return {};
    out[static_cast<std::size_t>(i)] = k[static_cast<std::size_t>(position - 1)];
  }
  return out;
}

std::string ssc::xor_(std::string a, std::string b) const {
  if (b.size() < a.size()) return {};
  std::string out(a.size(), '0');
  // Characters are compared, not converted, and anything in b beyond the length of a is ignored.
  for (std::size_t i = 0; i < a.size(); ++i) out[i] = a[i] == b[i] ? '0' : '1';
  return out;
}

std::string ssc::shift_left(std::string k, int count) const {
  if (k.empty() || count <= 0) return k;
  // Whole turns cancel out, so a count of 5 on four characters rotates by 1 and "1000" becomes
  // "0001". The check for an empty string above also prevents a remainder by zero.
  const auto by = static_cast<std::size_t>(count) % k.size();
  std::rotate(k.begin(), k.begin() + static_cast<std::ptrdiff_t>(by), k.end());
  return k;
}

std::string ssc::encrypt(std::string pt, std::vector<std::string> rkb,
                         std::vector<std::string>) const {
  // With both checks passed, each permute and xor_ below gets operands of the length it needs, so
  // none of them returns an empty string in the middle of a round.
  if (!isBlockText(pt) || !isRoundKeyList(rkb)) return {};
  std::string block = permute(hex2bin(pt), kInitialPermutation, 64);
  std::string left = block.substr(0, 32);
  std::string right = block.substr(32, 32);
  for (int round = 0; round < kRounds; ++round) {
    const std::string mixed = xor_(permute(right, kExpansion, 48), rkb[round]);
    std::string substituted;
    substituted.reserve(32);
    for (int box = 0; box < 8; ++box) {
      const char* six = mixed.data() + box * 6;
      const auto bit = [six](int index) { return six[index] == '1' ? 1 : 0; };
      // The outer two bits choose the row and the inner four the column. For "011011" in the first
      // box that is row 1 and column 13, whose entry 5 is appended as "0101".
      const int row = 2 * bit(0) + bit(5);
      const int column = 8 * bit(1) + 4 * bit(2) + 2 * bit(3) + bit(4);
      const int value = kSBoxes[box][row][column];
      for (int b = 3; b >= 0; --b) substituted.push_back(((value >> b) & 1) != 0 ? '1' : '0');
    }
    // The right half goes through unchanged while its scrambled form is mixed into the left. This
    // is what makes a round reversible, although the boxes themselves are not.
    left = xor_(permute(substituted, kStraightPermutation, 32), left);
    // The swap makes the freshly mixed half the input of the next round. Leaving it out after the
    // last round puts the halves in the order that lets the same routine, given reversed keys,
    // undo the encryption.
    if (round != kRounds - 1) std::swap(left, right);
  }
  return bin2hex(permute(left + right, kFinalPermutation, 64));
}

// Needs a valid key. With an empty one, bits would be empty and the second substr would throw,
// which is why both callers test the key first.
ssc::RoundKeys ssc::keySchedule() const {
  const std::string bits = permute(hex2bin(key), keyp, 56);
  std::string left = bits.substr(0, 28);
  std::string right = bits.substr(28, 28);
  RoundKeys keys;
  for (int round = 0; round < kRounds; ++round) {
    // The rotations build up from round to round rather than restarting from the original halves:
    // by round 3 each half has moved 1 + 1 + 2 = 4 places.
    left = shift_left(left, shiftTable[static_cast<std::size_t>(round)]);
    right = shift_left(right, shiftTable[static_cast<std::size_t>(round)]);
    std::string roundKey = permute(left + right, keyComp, kRoundKeyBits);
    // The hex form has to be made before the next line moves roundKey away.
    keys.hex.push_back(bin2hex(roundKey));
    keys.bits.push_back(std::move(roundKey));
  }
  return keys;
}

std::string ssc::encrypt(std::string pt) const {
  if (key.empty() || !isBlockText(pt)) return {};
  RoundKeys keys = keySchedule();
  return encrypt(std::move(pt), std::move(keys.bits), std::move(keys.hex));
}

std::string ssc::decrypt(std::string ct) const {
  if (key.empty() || !isBlockText(ct)) return {};
  RoundKeys keys = keySchedule();
  // The first decryption round must use the last encryption key. The block operation reads just
  // the bit strings; the hex list is reversed to keep both lists in step.
  std::reverse(keys.bits.begin(), keys.bits.end());
  std::reverse(keys.hex.begin(), keys.hex.end());
  return encrypt(std::move(ct), std::move(keys.bits), std::move(keys.hex));
}
