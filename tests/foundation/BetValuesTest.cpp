/*
 * Checks which amounts each mode offers: an amount counts only if the mode has it among its own
 * values, so 1000 passes in mode 0 but not in mode 2.
 */
#include "foundation/BetValues.h"

#include <gtest/gtest.h>

namespace {

TEST(BetValuesTest, OnlyTheSlidersValuesOfTheModeAreOffered) {
  struct Case {
    int mode;
    const char* bet;
    bool offered;
  };
  // Modes 3 and -1 refuse even amounts that modes 2 and 0 offer.
  for (const Case& c : {Case{2, "500", true}, Case{2, "25000", true}, Case{2, "50000000", true},
                        Case{2, "1000", false}, Case{0, "1000", true}, Case{1, "500000000", true},
                        Case{0, "500", false}, Case{2, "0", false}, Case{2, "-500", false},
                        Case{2, "1000000000000000000000000000000", false}, Case{3, "500", false},
                        Case{-1, "1000", false}}) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + c.bet);
    EXPECT_EQ(BetValues::isOffered(c.mode, BigInt(c.bet)), c.offered);
  }
}

}  // namespace
