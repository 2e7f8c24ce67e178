// Reads chip amounts as decimal text (the command-line arguments, or a few examples when
// there are none) and prints every text form of each amount. A text that is not an
// optional "-" followed by digits is refused before anything is printed.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "foundation/BigInt.h"

namespace {

bool isDecimalAmount(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> texts;
  app::CommandLine line("chips_demo", "[AMOUNT...]",
                        "Prints every text form of each chip amount (a few examples when no "
                        "amount is given).");
  line.positional("AMOUNT", "a chip amount of any size",
                  {"a decimal amount: an optional - and digits", [&texts](std::string_view text) {
                     if (!isDecimalAmount(text)) return false;
                     texts.emplace_back(text);
                     return true;
                   }});
  if (const auto outcome = line.parse(argc, argv); outcome != app::CommandLine::Outcome::Run) {
    return app::CommandLine::exitStatus(outcome);
  }
  if (texts.empty()) {
    texts = {"0",          "-50",         "12345",         "1500000",     "999999999",
             "1000000000", "-1500000000", "1234567890123", "-2147483648", "0001"};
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
  return line.flushOutput() ? 0 : 1;
}
