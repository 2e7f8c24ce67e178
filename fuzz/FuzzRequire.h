#pragma once

// The property check of the fuzz targets: a property that fails names itself (and the
// input, when given) on standard error and aborts, which libFuzzer and the corpus replay
// both report as a crash.

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzzing {

inline void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

inline void require(bool holds, const char* what, std::string_view input) {
  if (holds) return;
  std::fprintf(stderr, "%s for input \"%.*s\"\n", what, static_cast<int>(input.size()),
               input.data());
  std::abort();
}

}  // namespace fuzzing
