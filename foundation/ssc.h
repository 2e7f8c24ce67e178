#pragma once
// DES (FIPS 46-3) on one 64-bit block, worked on texts: blocks and keys are 16 uppercase
// hex digits, every intermediate value a string of '0'/'1' characters. The key is a setting
// of the cipher (environment variable QUORVAN_SSC_KEY for the shared instance), never a
// constant of the code and never logged. Instances are immutable: any thread may call them.
#include <array>
#include <span>
#include <string>
#include <vector>

class ssc {
 public:
  // Reads the key from QUORVAN_SSC_KEY; without a valid key every encrypt/decrypt refuses.
  ssc();
  // A cipher with the given key (refusing everything when the key is not 16 hex digits).
  explicit ssc(std::string key);

  static ssc* sharedSSC();

  // The bit string of a hex text; characters other than 0-9 and A-F contribute nothing.
  std::string hex2bin(std::string hex) const;
  // One uppercase digit per group of four; a group that is not four '0'/'1' contributes nothing.
  std::string bin2hex(std::string bits) const;
  // n characters: the i-th is k at the 1-based position table[i]. Empty when the table is
  // shorter than n or names a position outside k.
  std::string permute(std::string k, std::span<const int> table, int n) const;
  // '0' where a and b agree, '1' where they differ, over the length of a; empty when b is
  // shorter than a.
  std::string xor_(std::string a, std::string b) const;
  // Rotated left by one position, count times; count <= 0 leaves the string unchanged.
  std::string shift_left(std::string k, int count) const;

  // The DES block operation with 16 round keys of 48 bits (rk is unused). Empty when the
  // block is not 16 uppercase hex digits or the round keys are not 16 strings of 48 bits.
  std::string encrypt(std::string pt, std::vector<std::string> rkb,
                      std::vector<std::string> rk) const;
  // Encryption and decryption with the cipher's key; empty without a valid key or block.
  std::string encrypt(std::string pt) const;
  std::string decrypt(std::string ct) const;

 private:
  struct RoundKeys {
    std::vector<std::string> bits;
    std::vector<std::string> hex;
  };
  RoundKeys keySchedule() const;

  std::array<int, 56> keyp;        // permuted choice 1
  std::array<int, 16> shiftTable;  // left shifts per round
  std::array<int, 48> keyComp;     // permuted choice 2
  std::string key;                 // empty when no valid key was supplied

  static ssc* _instance;
};
