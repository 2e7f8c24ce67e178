#pragma once
// The number reader shared by the stored texts (settings lists, save texts): the C library's
// atoi rule with a defined result for every input. Pure; any thread.
#include <string_view>

// Leading white space, an optional sign, then digits up to the first other character. No
// digit at all, or a value beyond the int range, gives 0.
int readDecimalInt(std::string_view text);
