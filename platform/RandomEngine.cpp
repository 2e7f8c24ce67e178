#include "platform/RandomEngine.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

// A queued result brought into [low, high), or low itself for an empty range.
double clampScripted(double value, double low, double high) {
  if (!(value >= low) || low == high) return low;  // also catches NaN
  return value < high ? value : std::nextafter(high, low);
}

// low + (high - low) x fraction for a fraction in [0, 1), kept below high.
double scaled(double low, double high, double fraction) {
  if (low == high) return low;
  const double value = low + (high - low) * fraction;
  // Rounding can land on high itself; the range excludes it.
  return value < high ? value : std::nextafter(high, low);
}

}  // namespace

bool RandomEngine::takeScripted(double& value) {
  if (scripted_.empty()) return false;
  value = scripted_.front();
  scripted_.pop_front();
  return true;
}

void RandomEngine::script(const std::vector<double>& values) {
  scripted_.insert(scripted_.end(), values.begin(), values.end());
}

int RandomEngine::uniformInt(int low, int high) {
  if (low > high) std::swap(low, high);
  if (double v; takeScripted(v)) {
    if (!(v >= low)) return low;  // also catches NaN
    if (v >= high) return high;
    return static_cast<int>(std::trunc(v));
  }
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1;
  constexpr std::uint64_t kOutputs = std::uint64_t{1} << 32;
  if (span == kOutputs) return static_cast<int>(static_cast<std::int64_t>(low) + nextRaw());
  // Rejection keeps every value equally likely: raw draws at or above the largest multiple
  // of span are thrown away.
  const std::uint64_t limit = kOutputs - kOutputs % span;
  std::uint64_t raw = nextRaw();
  while (raw >= limit) raw = nextRaw();
  return static_cast<int>(static_cast<std::int64_t>(low) + static_cast<std::int64_t>(raw % span));
}

double RandomEngine::uniformReal() {
  if (double v; takeScripted(v)) {
    if (!(v >= 0.0)) return 0.0;
    return v < 1.0 ? v : std::nextafter(1.0, 0.0);
  }
  return nextRaw() * (1.0 / 4294967296.0);
}

double RandomEngine::uniformReal(double low, double high) {
  if (low > high) std::swap(low, high);
  if (double v; takeScripted(v)) return clampScripted(v, low, high);
  return scaled(low, high, nextRaw() * (1.0 / 4294967296.0));
}

double RandomEngine::uniformRealWide(double low, double high) {
  if (low > high) std::swap(low, high);
  if (double v; takeScripted(v)) return clampScripted(v, low, high);
  const double lowBits = nextRaw();
  const double highBits = nextRaw();
  const double fraction = (lowBits + highBits * 4294967296.0) * (1.0 / 18446744073709551616.0);
  // The sum rounds up to 2^64 for the largest draws; the fraction stays below 1.
  return scaled(low, high, fraction < 1.0 ? fraction : std::nextafter(1.0, 0.0));
}

float RandomEngine::uniformFloat(float low, float high) {
  if (low > high) std::swap(low, high);
  const float value = static_cast<float>(uniformReal(low, high));
  if (low < high && value >= high) return std::nextafter(high, low);
  return value;
}

RandomEngine& RandomEngine::shared() {
  static RandomEngine instance;
  return instance;
}

}  // namespace platform
