// Reads chip amounts as decimal text (the command-line arguments, or a few examples
// when there are none) and prints every text form of each amount. A text that is not
// an optional "-" followed by digits reads as 0.
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/BigInt.h"

int main(int argc, char** argv) {
  std::vector<std::string> texts(argv + 1, argv + argc);
  if (texts.empty()) {
    texts = {"0",          "-50",         "12345",         "1500000",     "999999999",
             "1000000000", "-1500000000", "1234567890123", "-2147483648", "0001x"};
  }
  for (const std::string& text : texts) {
    const BigInt amount(text);
    std::printf("\"%s\"\n", text.c_str());
    std::printf("  toString           %s\n", amount.toString().c_str());
    std::printf("  toDotFormat(false) %s\n", amount.toDotFormat(false).c_str());
    std::printf("  toDotFormat(true)  %s\n", amount.toDotFormat(true).c_str());
    std::printf("  toChipFormat       %s\n", amount.toChipFormat().c_str());
    std::printf("  toSortChipFormat   %s\n", amount.toSortChipFormat().c_str());
  }
  return 0;
}
